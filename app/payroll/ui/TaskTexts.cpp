/*
 * Puts the fields of a task, and the errors of task calls, into Vietnamese or English words for
 * the board. The functions keep no state and pick the language from the texts passed in, so a
 * caller must ask again after a language change. The filter list is the one source of status
 * labels: the chips look their text up in it, which keeps pill and chip wording the same.
 */
#include "payroll/ui/TaskTexts.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"

#include <QDate>

namespace quoven {

// The keys are compared literally with the status of a task, so they must stay equal to the codes
// it carries, whatever the label says.
QList<TaskStatusFilter> taskStatusFilters(const AppLocalizations &texts)
{
    return {
        {QString(), pickText(texts, QStringLiteral("Tất cả"), QStringLiteral("All"))},
        {QStringLiteral("CHO_NHAN"), pickText(texts, QStringLiteral("Chờ nhận"), QStringLiteral("Waiting"))},
        {QStringLiteral("DANG_LAM"), pickText(texts, QStringLiteral("Đang làm"), QStringLiteral("In progress"))},
        {QStringLiteral("XONG"), pickText(texts, QStringLiteral("Đã xong"), QStringLiteral("Done"))},
        {QStringLiteral("KHONG_LAM_DUOC"),
         pickText(texts, QStringLiteral("Không làm được"), QStringLiteral("Couldn't do"))},
        {QStringLiteral("HUY"), pickText(texts, QStringLiteral("Đã huỷ"), QStringLiteral("Cancelled"))},
    };
}

namespace {

// CHO_NHAN has no branch of its own and takes the last line, as would an unknown code.
ChipTone taskStatusTone(const QString &status)
{
    if (status == u"DANG_LAM")
        return ChipTone::info;
    if (status == u"XONG")
        return ChipTone::success;
    if (status == u"KHONG_LAM_DUOC")
        return ChipTone::destructive;
    if (status == u"HUY")
        return ChipTone::neutral;
    return ChipTone::warning;
}

}  // namespace

QList<TaskChipFace> taskChipFaces(const StaffTask &task, const AppLocalizations &texts)
{
    // The chip shares the pill's label; a status the table does not know
    // reads as waiting.
    QString status = QStringLiteral("CHO_NHAN");
    QString label;
    for (const TaskStatusFilter &filter : taskStatusFilters(texts)) {
        // Sets the fallback label, which a later match overwrites. For DANG_LAM the label is first
        // "Waiting", then "In progress"; for an unknown code it stays "Waiting". Once a match has
        // changed status, no later entry equals it, so the result does not depend on the order of
        // the list.
        if (filter.key == status)
            label = filter.label;
        // The empty key is skipped, or a task with an empty status would be labelled "All".
        if (!filter.key.isEmpty() && filter.key == task.status) {
            status = filter.key;
            label = filter.label;
        }
    }
    const ChipTone tone = taskStatusTone(status);
    QList<TaskChipFace> chips{{label, tone}};
    // Independent of the status and of each other, so a task can have three chips.
    if (task.overdue)
        chips.append({pickText(texts, QStringLiteral("Quá hạn"), QStringLiteral("Overdue")), ChipTone::destructive});
    if (isUrgentTask(task))
        chips.append({pickText(texts, QStringLiteral("Gấp"), QStringLiteral("Urgent")), ChipTone::warning});
    return chips;
}

// Any kind other than SHIFT and POSITION is read as a staff member.
QString taskTargetText(const StaffTask &task, const AppLocalizations &texts)
{
    if (task.targetKind == u"SHIFT") {
        const QDate day = QDate::fromString(task.targetWorkDate, QStringLiteral("yyyy-MM-dd"));
        // Day 9 of month 3 reads 09/03; a date that cannot be parsed is shown as it came.
        const QString date = day.isValid() ? day.toString(QStringLiteral("dd/MM")) : task.targetWorkDate;
        const QString rest = task.targetShiftName + QStringLiteral(" · ") + date;
        return pickText(texts, QStringLiteral("Ca ") + rest, QStringLiteral("Shift ") + rest);
    }
    if (task.targetKind == u"POSITION")
        return pickText(texts, QStringLiteral("Vị trí: "), QStringLiteral("Position: ")) + task.targetPositionName;
    return pickText(texts, QStringLiteral("Nhân viên: "), QStringLiteral("Staff: ")) + task.targetStaffName;
}

QString taskPeopleText(const StaffTask &task, const AppLocalizations &texts)
{
    // Tested before the assignee, so a cancelled task that somebody had taken names who cancelled
    // it.
    if (task.status == u"HUY")
        return pickText(texts, QStringLiteral("Đã huỷ bởi "), QStringLiteral("Cancelled by ")) + task.cancelledByName;
    if (task.assigneeName.isEmpty())
        return QString();
    // The finish time decides, not the status: a task that could not be done also reads as name
    // and time once it has one.
    if (!task.finishedAt)
        return task.assigneeName + pickText(texts, QStringLiteral(" đang làm"), QStringLiteral(" is on it"));
    return task.assigneeName + QStringLiteral(" · ") + taskTimeText(*task.finishedAt);
}

QString taskResultNote(const StaffTask &task, const AppLocalizations &texts)
{
    if (task.resultNote.isEmpty())
        return QString();
    if (task.status == u"KHONG_LAM_DUOC")
        return pickText(texts, QStringLiteral("Lý do: "), QStringLiteral("Reason: ")) + task.resultNote;
    return pickText(texts, QStringLiteral("Ghi chú: "), QStringLiteral("Note: ")) + task.resultNote;
}

QString taskErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts)
{
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. A null pointer throws
        // nothing and goes on to the general sentence.
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        // An answer without a code gives an empty optional, which equals neither string below.
        const std::optional<QString> code = apiErrorCode(failure.json);
        if (code == u"TASK_TARGET_INVALID")
            return pickText(texts,
                            QStringLiteral("Không giao được cho đích này (đã nghỉ, đã tắt hoặc không thuộc quán)."),
                            QStringLiteral("Can't assign to this target (inactive, turned off, or not in this store)."));
        if (code == u"TASK_NOT_AVAILABLE")
            return pickText(texts, QStringLiteral("Việc này đã kết thúc — không huỷ được nữa."),
                            QStringLiteral("This task is already finished — it can no longer be cancelled."));
    } catch (...) {
    }
    // Reached for a null error, for HTTP failures with other codes and for other exception types.
    return friendlyError(error, texts);
}

}  // namespace quoven
