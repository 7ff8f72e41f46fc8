/*
 * Builds the shared widgets of the permission dialogs: the rows, their scroll area, the loading
 * ring and the card around them. A caller gives addPermissionList a callback that fills the list,
 * makes its rows with permissionRow and wraps the finished body with permissionsDialog. Nothing
 * here keeps state or reads a provider: a row is drawn from the look it is given and its presses
 * go to the caller's callbacks, so the caller builds the rows again to show changed data.
 */
#include "staff/ui/PermissionRowParts.h"

#include "staff/Positions.h"

#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ClampedLabel.h"
#include "ui/DialogListScroll.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int rowsMaxHeight = 400;
// What the list keeps in a short window: about three rows.
constexpr int rowsLeastHeight = 150;

}  // namespace

// The labels get `box` as their parent, but the returned layout has none yet: the caller has to
// add it to the layout of `box`, as permissionRow does.
QVBoxLayout *permissionTextColumn(const QString &key, const AppLocalizations &t, const QColor &labelColour,
                                  int descriptionMaxLines, QWidget *box)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *label = new ClampedLabel(permissionLabel(key, t.isVietnamese()), appFont(13, 600), labelColour,
                                   kPermissionTextMaxLines, box);
    label->setObjectName(QStringLiteral("permissionLabel"));
    texts->addWidget(label);
    const QString description = permissionDescription(key, t.isVietnamese());
    if (!description.isEmpty()) {
        QLabel *d = nullptr;
        // With 4 the text is clamped to four lines. With 0 a plain label is used, which needs word
        // wrap switched on to show a long text over several lines.
        if (descriptionMaxLines > 0) {
            d = new ClampedLabel(description, appFont(11), palette::muted, descriptionMaxLines, box);
        } else {
            d = plainLabel(description, 11, 400, palette::muted, box);
            d->setWordWrap(true);
        }
        d->setObjectName(QStringLiteral("permissionDescription"));
        texts->addWidget(d);
    }
    return texts;
}

QScrollArea *permissionRowsScroll(QWidget *rows, QWidget *parent)
{
    return new DialogListScroll(rows, rowsMaxHeight, rowsLeastHeight, {}, parent);
}

QWidget *permissionsLoadingFace(const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *centre = new QHBoxLayout(box);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *ring = new ProgressRing(28, 3, palette::brandTeal, 1400, box);
    ring->setObjectName(name);
    centre->addWidget(ring, 0, Qt::AlignCenter);
    return box;
}

// The tag joins the text column, so it sits under the description, or right under the label when
// the key has none. The column takes all the stretch, which keeps the button and the switch at the
// right edge.
QWidget *permissionRow(const QString &key, const AppLocalizations &t, const PermissionRowLook &look, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(look.rowName);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 5, 0, 5);
    line->setSpacing(0);
    QVBoxLayout *texts = permissionTextColumn(key, t, look.labelColour, look.descriptionMaxLines, box);
    QLabel *tag = plainLabel(look.tagText, look.tagPixelSize, look.tagWeight, look.tagColour, box);
    tag->setObjectName(look.tagName);
    texts->addWidget(tag);
    line->addLayout(texts, 1);
    // Without a reset callback there is no button at all, while resetEnabled only greys it out, so
    // a row keeps its shape while it is held.
    if (look.onReset) {
        auto *reset = new SecondaryButton(pickText(t, QStringLiteral("Về mặc định"), QStringLiteral("Reset to default")),
                                          look.onReset, box);
        reset->setObjectName(look.resetName);
        reset->setEnabled(look.resetEnabled);
        line->addWidget(reset, 0, Qt::AlignVCenter);
    }
    line->addSpacing(8);
    auto *toggle = new LabeledSwitch(look.allowed, look.onToggle, permissionLabel(key, t.isVietnamese()), box);
    toggle->setObjectName(look.switchName);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    return box;
}

void addPermissionList(QVBoxLayout *layout, const QString &intro,
                       const std::function<void(QVBoxLayout *column, QWidget *list)> &addRows, QWidget *owner)
{
    // The list has no parent until the scroll view receives it below. addRows runs before this
    // function returns, so the callback may capture the caller's locals by reference.
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(0);
    addRows(column, list);
    QLabel *introLabel = plainLabel(intro, 12, 400, palette::muted, owner);
    introLabel->setWordWrap(true);
    layout->addWidget(introLabel);
    layout->addSpacing(10);
    layout->addWidget(permissionRowsScroll(list, owner));
}

AppDialog *permissionsDialog(DialogRoute &route, const AppLocalizations &t, const QString &title, QWidget *body,
                             const QString &closeName)
{
    // The action holds a guarded pointer, so it does not keep a bare reference to a route that may
    // already be gone.
    auto *close = new AccentButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                   dismissRouteAction(QPointer<DialogRoute>(&route)));
    close->setObjectName(closeName);
    AppDialog::Settings settings;
    settings.title = title;
    settings.content = body;
    settings.actions = {close};
    settings.maxWidth = 560;
    // The rows scroll in their own view; the body around them takes the room
    // the window leaves instead of scrolling as well.
    settings.fit = AppDialogFit::fill;
    return new AppDialog(settings);
}

// The dialog's QVariant answer is dropped here, which leaves callers a task that only tells them
// the dialog has closed.
QCoro::Task<> showPermissionsDialog(QWidget *context, DialogBuilder builder)
{
    QCoro::Task<QVariant> showing = showAppDialog(context, std::move(builder));
    co_await std::move(showing);
}

}  // namespace quoven
