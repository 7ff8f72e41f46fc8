/*
 * Turns a task's JSON into a StaffTask and answers the small questions asked of it: urgent, still
 * open, and how a moment is written. The two tests compare the raw codes that fromJson stored, and
 * the time text goes through the store's clock.
 */
#include "payroll/StaffTask.h"

#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

namespace quoven {

const QString taskTimeFormat = QStringLiteral("HH:mm dd/MM");

StaffTask StaffTask::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    StaffTask t;
    t.id = text(json, QLatin1StringView("id"));
    t.title = text(json, QLatin1StringView("title"));
    t.description = text(json, QLatin1StringView("description"));
    // The record's own default is the fallback, so a reply without a priority gives "THUONG" and
    // the task is not urgent.
    t.priority = text(json, QLatin1StringView("priority"), t.priority);
    t.dueAt = optionalTime(json, QLatin1StringView("due_at"));
    t.overdue = flag(json, QLatin1StringView("overdue"));
    t.targetKind = text(json, QLatin1StringView("target_kind"), t.targetKind);
    t.targetStaffName = text(json, QLatin1StringView("target_staff_name"));
    t.targetShiftName = text(json, QLatin1StringView("target_shift_name"));
    t.targetWorkDate = text(json, QLatin1StringView("target_work_date"));
    t.targetPositionName = text(json, QLatin1StringView("target_position_name"));
    t.status = text(json, QLatin1StringView("status"), t.status);
    t.assigneeName = text(json, QLatin1StringView("assignee_name"));
    t.finishedAt = optionalTime(json, QLatin1StringView("finished_at"));
    t.resultNote = text(json, QLatin1StringView("result_note"));
    t.cancelledByName = text(json, QLatin1StringView("cancelled_by_name"));
    return t;
}

bool isUrgentTask(const StaffTask &task)
{
    return task.priority == u"GAP";
}

bool isOpenTask(const StaffTask &task)
{
    // Compares with the two open codes, so a status unknown to this code counts as not open.
    return task.status == u"CHO_NHAN" || task.status == u"DANG_LAM";
}

QString taskTimeText(const QDateTime &moment)
{
    return formatStoreTime(moment, taskTimeFormat);
}

}  // namespace quoven
