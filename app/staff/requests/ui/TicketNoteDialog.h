#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace quoven {

class AccentButton;
class DialogRoute;

constexpr int kTicketNoteMaxChars = 300;

// What a decision's note field calls on each change: `counter` shows the
// characters typed against the limit, and `confirm` closes `route` with the
// trimmed note, or does nothing while a rejection's note is blank.
std::function<void(const QString &)> decisionNoteFollower(QPointer<DialogRoute> route, QPointer<AccentButton> confirm,
                                                          QPointer<QLabel> counter, bool reject);

// Asks for the note of a ticket's approval (optional) or rejection (the
// reason, required: confirm stays disabled while it is blank). The trimmed
// note, or none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showNoteInputDialog(QWidget *context, AppLocalizations texts, QString startNote,
                                                        bool reject, QString title);

}  // namespace quoven
