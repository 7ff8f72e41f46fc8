/*
 * Lists the shift templates in a dialog, with edit, delete and add buttons for those who may
 * operate the roster. The panel binds an async view to the templates provider, and buildList turns
 * each loaded list into rows. A permission change replaces that whole view, since the buttons are
 * decided while the rows are built. The panel writes nothing itself: the buttons call the actions
 * the caller passed in.
 */
#include "attendance/ui/ShiftTemplatesDialog.h"

#include "attendance/RosterWeek.h"
#include "attendance/ShiftPalette.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogListScroll.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/IconTextButton.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

QWidget *templateSwatch(QRgb fill, QWidget *parent)
{
    auto *swatch = new QWidget(parent);
    swatch->setObjectName(QStringLiteral("template-swatch"));
    swatch->setFixedSize(14, 14);
    swatch->setAttribute(Qt::WA_StyledBackground);
    // QColor::fromRgb ignores alpha, so a fill of 0x80FF8800 is drawn as opaque #ff8800.
    swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(QColor::fromRgb(fill).name()));
    // Carries the colour as upper-case text, such as "#FF8800", for code that wants to read it;
    // the painting goes by the style sheet.
    swatch->setProperty("fill", QColor::fromRgb(fill).name(QColor::HexRgb).toUpper());
    return swatch;
}

}  // namespace

ShiftTemplatesPanel::ShiftTemplatesPanel(ProviderContainer &container, ShiftTemplateActions actions, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("shift-templates"));
    // The layout must exist before the first rebuild, which fetches it back through layout().
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // buildList asks mayOperateRoster just once per build, so without this the buttons would stay
    // as they were when the permissions change.
    listenWhileAlive(this, container, permissionSetProvider, [this](const auto &) { rebuild(); });
}

// Makes a new view and puts it where the old one stood. The retry callback keeps a plain pointer
// to the container, which therefore has to outlive the view.
void ShiftTemplatesPanel::rebuild()
{
    const AppLocalizations t = appTextsOf(m_container);
    ProviderContainer *c = &m_container;
    const QPointer<ShiftTemplatesPanel> self(this);
    auto *view = asyncValueView<QList<ShiftTemplate>>(
        c->read(shiftTemplatesProvider),
        [self](const QList<ShiftTemplate> &templates, bool) -> QWidget * {
            // The builder has to return a widget, so an empty one stands in if the panel is
            // already gone.
            return self ? self->buildList(templates) : new QWidget;
        },
        friendlyAsyncSettings(t, [c] { c->invalidate(shiftTemplatesProvider); }));
    view->setObjectName(QStringLiteral("shift-templates-view"));
    bindAsyncValue(view, *c, shiftTemplatesProvider);
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_face) {
        // replaceWidget hands back the old layout item, which is then ours to delete; deleting it
        // leaves the old widget itself alive.
        QLayoutItem *old = column->replaceWidget(m_face, view);
        delete old;
        // Out of the layout but still a child of the panel, the old view would stay visible over
        // the new one until its deletion, so it is hidden at once.
        m_face->hide();
        // Deleted later, not now, because the rebuild may have been set off from code still
        // running inside the old view.
        m_face->deleteLater();
    } else {
        column->addWidget(view);
    }
    // Stored last, as the swap above still needs the previous view.
    m_face = view;
}

// Builds the face for one loaded list: a sentence when it is empty, otherwise a scrolling row per
// template. Permission is read once, so the rows and the add button agree.
QWidget *ShiftTemplatesPanel::buildList(const QList<ShiftTemplate> &templates)
{
    const AppLocalizations t = appTextsOf(m_container);
    const bool mayOperate = mayOperateRoster(m_container);
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (templates.isEmpty()) {
        QLabel *empty = plainLabel(pickText(t, QStringLiteral("Chưa có mẫu ca. Thêm mẫu (Sáng/Chiều/Tối) rồi mới xếp được lịch."),
                                            QStringLiteral("No shift templates yet. Add some (Morning/Afternoon/Evening) before rostering.")),
                                   13, 400, palette::muted, face);
        empty->setObjectName(QStringLiteral("templates-empty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        auto *rows = new QWidget;
        auto *rowColumn = new QVBoxLayout(rows);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(4);
        // The button callbacks below copy the actions and the template, so they depend neither on
        // the panel nor on the list, which is just a reference valid during this call. An action
        // receives the template as its row shows it.
        const ShiftTemplateActions actions = m_actions;
        for (const ShiftTemplate &shift : templates) {
            auto *row = new QWidget(rows);
            row->setObjectName(QStringLiteral("template-row-") + shift.id);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            line->setSpacing(8);
            line->addWidget(templateSwatch(shiftPaletteEntry(shift.name, shift.color).fill, row));
            // Gives, for example, "Night  22:00–06:00 (Overnight)", or "Morning  07:00–12:00" for
            // a shift that ends the same day.
            QString text = shift.name + QStringLiteral("  ") + shift.startTime + u'–' + shift.endTime;
            if (isOvernightTemplate(shift))
                text += QStringLiteral(" (") + pickText(t, QStringLiteral("Qua đêm"), QStringLiteral("Overnight")) + u')';
            // One line, cut with an ellipsis; the whole text stays in the tooltip.
            auto *label = new ElidedLabel(text, appFont(14, 500), palette::ink, row);
            label->setObjectName(QStringLiteral("template-text"));
            label->setToolTip(text);
            line->addWidget(label, 1);
            // Without the permission the buttons are left out rather than disabled, and the row
            // stays readable.
            if (mayOperate) {
                auto *edit = new IconTextButton(QStringLiteral("edit"), pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                                [actions, shift] { actions.edit(shift); }, 18, 36, row);
                edit->setObjectName(QStringLiteral("template-edit"));
                line->addWidget(edit);
                auto *remove = new IconTextButton(QStringLiteral("delete_forever"),
                                                  pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                                  [actions, shift] { actions.remove(shift); }, 18, 36, row);
                remove->setObjectName(QStringLiteral("template-delete"));
                remove->setColour(palette::errorText);
                line->addWidget(remove);
            }
            rowColumn->addWidget(row);
        }
        // Keeps a few rows at the top instead of spreading them over the height.
        rowColumn->addStretch(1);
        // About three rows are kept in a short window.
        column->addWidget(new DialogListScroll(rows, 320, 150, QStringLiteral("templates-scroll")));
    }
    // Outside the branch above, so the first template can be added from the empty state too.
    if (mayOperate) {
        const ShiftTemplateActions actions = m_actions;
        auto *add = new IconLabelAction(pickText(t, QStringLiteral("Thêm ca mẫu"), QStringLiteral("Add template")),
                                        AppIcon::plus, [actions] { actions.add(); }, face);
        add->setObjectName(QStringLiteral("template-add"));
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    return face;
}

// Both `route` and `container` must outlive the card: the close button keeps a pointer to the one,
// the panel a reference to the other. Closing dismisses the route without a result, as edits go
// through the actions while the dialog is open.
QWidget *shiftTemplatesDialogCard(DialogRoute &route, ProviderContainer &container, ShiftTemplateActions actions)
{
    const AppLocalizations t = appTextsOf(container);
    DialogRoute *r = &route;
    auto *close = new AccentButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), [r] { r->dismiss(); });
    close->setObjectName(QStringLiteral("templates-close"));
    AppDialog::Settings card;
    card.title = pickText(t, QStringLiteral("Mẫu ca làm việc"), QStringLiteral("Shift templates"));
    card.content = new ShiftTemplatesPanel(container, std::move(actions));
    card.actions = {close};
    card.maxWidth = 520;
    // The templates scroll in their own list, which gives way in a short
    // window; the body around it does not scroll as well.
    card.fit = AppDialogFit::fill;
    return new AppDialog(card);
}

}  // namespace quoven
