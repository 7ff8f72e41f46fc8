#pragma once

#include "core/texts/AppTexts.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace quoven {

// What the new task form holds: the texts as typed, who gets the task (one
// target id for all three kinds), the shift's day, the priority and the due
// moment (a whole hour on the store's clock).
struct NewTaskDraft
{
    QString title;
    QString description;
    QString targetKind = QStringLiteral("STAFF");  // "STAFF", "SHIFT" or "POSITION"
    QString targetId;  // "" until one is chosen
    QDate workDate;    // the day of the shift, for "SHIFT"
    bool urgent = false;
    std::optional<QDateTime> due;
};

constexpr int kTaskTitleMaxChars = 120;
constexpr int kTaskDescriptionMaxChars = 2000;

// The first check the draft fails at `now`, in this order: the title (trimmed,
// 1 to 120 characters) and the description (as typed, up to 2000), then the
// target, then a due in the past. None when it may be sent.
std::optional<QString> newTaskDraftError(const NewTaskDraft &draft, const QDateTime &now,
                                         const AppLocalizations &texts);

// The create body, keys in order: title and description (trimmed), priority,
// due_at (UTC with milliseconds and "Z", only with a due), target_kind, then
// the one target key of the kind (and target_work_date for a shift).
QByteArray newTaskBodyText(const NewTaskDraft &draft);

}  // namespace quoven
