/*
 * Turns the fields of a question into a dialog card. The disc, title and optional message form one
 * content column, and the two buttons go in as the card's actions. The answer travels through the
 * route, which is closed with false or true, so the card itself stores no result. The destructive
 * flag chooses the colours, the kind of confirm button and whether a missing message gets a
 * default.
 */
#include "ui/ConfirmDialog.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A 40 px disc in the tint with a bold "!" centred.
class BangDisc final : public QWidget
{
public:
    BangDisc(QColor tint, QColor mark)
        : m_tint(std::move(tint))
        , m_mark(std::move(mark))
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_tint);
        p.drawEllipse(rect());
        p.setPen(m_mark);
        p.setFont(appFont(20, 700));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("!"));
    }

private:
    QColor m_tint;
    QColor m_mark;
};

}  // namespace

AppDialog *ConfirmDialog::build(DialogRoute &route, const AppLocalizations &texts) const
{
    // The base colour only feeds the tint; the mark and the destructive label use separate text
    // colours.
    const QColor base = destructive ? palette::errorRed : palette::brandTeal;
    const QColor tint = palette::withOpacity(base, 0.12);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BangDisc(tint, destructive ? palette::errorText : palette::deepTeal), 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto *titleLabel = plainLabel(title, 16, 700, palette::ink);
    titleLabel->setObjectName(QStringLiteral("confirmTitle"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    std::optional<QString> shown = message;
    // Only an absent message is replaced. A destructive question without one gets the warning, a
    // harmless one gets no message row, and an empty string given on purpose still counts as a
    // message.
    if (!shown && destructive)
        shown = pickText(texts, QStringLiteral("Hành động không thể hoàn tác."),
                         QStringLiteral("This action cannot be undone."));
    if (shown) {
        column->addSpacing(12);
        auto *text = plainLabel(*shown, 13, 400, palette::muted);
        text->setObjectName(QStringLiteral("confirmMessage"));
        text->setWordWrap(true);
        column->addWidget(text);
    }

    // The buttons may outlive the route, so they hold it weakly and do nothing once it is gone.
    // Their callbacks capture only this guard, so the ConfirmDialog may be a temporary.
    QPointer<DialogRoute> guard(&route);
    auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [guard] {
        if (guard)
            guard->closeWith(false);
    });
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    auto closeTrue = [guard] {
        if (guard)
            guard->closeWith(true);
    };
    QWidget *confirm = nullptr;
    if (destructive) {
        auto *button = new SecondaryButton(confirmLabel, closeTrue);
        // Background and border share the tint, so no separate outline shows.
        button->setBackground(tint);
        button->setBorderColour(tint);
        button->setTextColour(palette::errorText);
        confirm = button;
    } else {
        confirm = new AccentButton(confirmLabel, closeTrue);
    }
    // Both kinds of button get the same name, so a lookup need not know whether the question is
    // destructive.
    confirm->setObjectName(QStringLiteral("confirmAccept"));

    // The card gets no title of its own because the content already draws it beneath the disc.
    auto *card = new AppDialog({.title = std::nullopt,
                                .content = content,
                                .actions = {cancel, confirm},
                                .maxWidth = 400,
                                .maxHeight = std::nullopt,
                                .fit = AppDialogFit::auto_});
    card->setObjectName(QStringLiteral("confirmDialog"));
    return card;
}

}  // namespace quoven
