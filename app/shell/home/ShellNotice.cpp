/*
 * Builds a question card and opens it as a modal layer. One helper lays out the title, the message
 * and a still empty button row; the public function fills that row, opens the layer and only then
 * wires the buttons, because their handlers need the popup that open returns. Both buttons end in
 * the popup's finish, and its result decides whether the caller's callback runs.
 */
#include "shell/home/ShellNotice.h"

#include "shell/home/ShellPopup.h"
#include "shell/home/ShellWidgets.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Hands the button row back through `buttons`; the row starts with a stretch, so buttons added
// later sit at the right end.
ShellCard *noticeCard(const QString &title, const QString &message, QHBoxLayout *&buttons)
{
    auto *card = new ShellCard(20);
    card->setObjectName(QStringLiteral("shellNotice"));
    card->setFixedWidth(360);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    auto *titleLabel = plainLabel(title, 17, 700, palette::ink);
    titleLabel->setObjectName(QStringLiteral("shellNoticeTitle"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto *messageLabel = plainLabel(message, 14, 400, palette::muted);
    messageLabel->setObjectName(QStringLiteral("shellNoticeMessage"));
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);
    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    column->addLayout(buttons);
    return card;
}

}  // namespace

ShellPopup *showShellConfirm(QWidget *from, const AppLocalizations &texts, const QString &title,
                             const QString &message, const QString &confirmLabel, bool destructive,
                             std::function<void()> onConfirmed)
{
    QHBoxLayout *buttons = nullptr;
    ShellCard *card = noticeCard(title, message, buttons);
    auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("shellConfirmCancel"));
    buttons->addWidget(cancel);
    ContentButton *confirm = nullptr;
    if (destructive) {
        auto *b = new AccentButton(confirmLabel);
        b->setColour(palette::errorText);
        confirm = b;
    } else {
        confirm = new PrimaryButton(confirmLabel);
    }
    confirm->setObjectName(QStringLiteral("shellConfirmOk"));
    buttons->addWidget(confirm);
    ShellPopup::Options options;
    options.barrierLabel = title;
    ShellPopup *popup = ShellPopup::open(from, card, options, [onConfirmed](const std::optional<QString> &result) {
        // Cancel, Escape and a tap on the barrier all give no value, which never equals "ok", so
        // the callback is skipped for them.
        if (result == QStringLiteral("ok") && onConfirmed)
            onConfirmed();
    });
    // The popup deletes itself after finishing, so the handlers hold a guarded pointer instead of
    // a raw one.
    QPointer<ShellPopup> guard(popup);
    cancel->setOnPressed([guard] {
        if (guard)
            guard->finish(std::nullopt);
    });
    confirm->setOnPressed([guard] {
        if (guard)
            guard->finish(QStringLiteral("ok"));
    });
    return popup;
}

}  // namespace quoven
