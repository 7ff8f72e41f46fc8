#pragma once

#include "payroll/StaffTask.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QList>
#include <QString>
#include <exception>

namespace quoven {

// One status filter of the board: its key ("" for all) and pill text.
struct TaskStatusFilter
{
    QString key;
    QString label;
};
// "" (all), CHO_NHAN, DANG_LAM, XONG, KHONG_LAM_DUOC, HUY, in this order.
QList<TaskStatusFilter> taskStatusFilters(const AppLocalizations &texts);

// The text and tone of one of a task's chips.
struct TaskChipFace
{
    QString text;
    ChipTone tone = ChipTone::neutral;
    bool operator==(const TaskChipFace &) const = default;
};
// The status chip (an unknown status reads as waiting), then "Quá hạn"
// when the server says overdue, then "Gấp" for an urgent task.
QList<TaskChipFace> taskChipFaces(const StaffTask &task, const AppLocalizations &texts);

// "Ca <shift> · dd/MM", "Vị trí: <position>" or "Nhân viên: <staff>".
QString taskTargetText(const StaffTask &task, const AppLocalizations &texts);
// Who cancelled it, who is on it, or who finished it and when; "" for
// nobody yet.
QString taskPeopleText(const StaffTask &task, const AppLocalizations &texts);
// "Lý do: …" for a task that could not be done, else "Ghi chú: …"; "" when
// the staff member left no note.
QString taskResultNote(const StaffTask &task, const AppLocalizations &texts);

// The sentence of a failed task list, cancel or assign: the two task codes
// of the server in words, anything else friendlyError.
QString taskErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
