#pragma once

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace quoven {

constexpr int kTicketNoteMaxChars = 300;

// Asks for the note of a ticket's approval (optional) or rejection (the
// reason, required: confirm stays disabled while it is blank). The trimmed
// note, or none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showNoteInputDialog(QWidget *context, AppLocalizations texts, QString startNote,
                                                        bool reject, QString title);

}  // namespace quoven
