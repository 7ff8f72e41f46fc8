#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quoven {

class AppLocalizations;
class ShellPopup;

// A small centred card with a title and a message asking a question: a
// cancel and a confirm button; the confirm callback runs after the card has
// closed, only when confirmed.
ShellPopup *showShellConfirm(QWidget *from, const AppLocalizations &texts, const QString &title,
                             const QString &message, const QString &confirmLabel, bool destructive,
                             std::function<void()> onConfirmed);

}  // namespace quoven
