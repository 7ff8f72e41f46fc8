/*
 * Changes the sample roster held in SampleTimePay: its shift templates and the assignments made
 * from them. Each route is wrapped so that the HR right is checked before its handler sees the
 * data. Handlers look up rows by id and check the request before they touch the arrays, so a
 * refused request leaves the roster as it was. Assignments carry their template's id, which is how
 * bulk assigning spots days already rostered and how removing a template finds out whether it is
 * still needed.
 */
#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "SampleTimePay.h"
#include "StandInServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace quoven::standin {

namespace {

// The roster's writes refuse without "hr.operate", as the server does.
const QString rosterWriteRight = QStringLiteral("hr.operate");

// Takes one or two hour digits but always two minute digits: "7:30", "07:30" and "23:59" pass,
// "24:00" and "7:5" do not. A JSON number or null fails the string test.
bool rosterTimeReadable(const QJsonValue &value)
{
    static const QRegularExpression clock(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]$"));
    return value.isString() && clock.match(value.toString()).hasMatch();
}

// 400 for an empty name or a time that is not H:mm; none when `body` may be
// stored (an update may leave any field out).
std::optional<Reply> refuseTemplateBody(const QJsonObject &body, bool creating)
{
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    // A name that is not a string reads as empty, so it is refused like a blank one. On an update
    // the name is looked at only when the body has the key.
    if ((creating || body.contains(QStringLiteral("name"))) && name.isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Ca làm cần có tên."), QStringLiteral("A shift needs a name")});
    // Both times follow the same rule: required when creating, checked on an update only if sent.
    // Their order is not compared, so an end earlier than the start gets through.
    for (const char *key : {"start_time", "end_time"}) {
        const QString k = QString::fromLatin1(key);
        if ((creating || body.contains(k)) && !rosterTimeReadable(body.value(k)))
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Giờ phải viết dạng H:mm."), QStringLiteral("Times are H:mm")});
    }
    return std::nullopt;
}

// Lays the body over a copy of the row and returns it. Fields missing from the body keep their old
// value, and keys outside the list, "id" among them, are ignored, so a client cannot rename a row.
// Call it after refuseTemplateBody, since it checks nothing itself.
QJsonObject storedTemplate(QJsonObject row, const QJsonObject &body)
{
    for (const char *key : {"name", "start_time", "end_time", "break_minutes", "color", "is_active", "late_grace_minutes"}) {
        const QString k = QString::fromLatin1(key);
        // The name is stored trimmed, the same form the check looked at; the other values go in as
        // sent.
        if (body.contains(k))
            row.insert(k, k == u"name" ? QJsonValue(body.value(k).toString().trimmed()) : body.value(k));
    }
    return row;
}

// Position of the first row with this id, or -1 when there is none. The position is good only
// until the array changes.
qsizetype rowIndexById(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    return -1;
}

// Finds the sample staff member by employee id, and gives nullptr for an unknown one, which
// callers must test.
const SampleStaffMember *rosterMember(const QString &employeeId)
{
    for (const SampleStaffMember &m : sampleStaff())
        if (m.employeeId == employeeId)
            return &m;
    return nullptr;
}

// Makes one assignment per employee and chosen day, and answers how many were new. The template,
// all employees and the dates are checked before the first append, so one unknown employee stops
// the whole request with nothing written.
Reply bulkAssign(SampleTimePay &data, const QJsonObject &body)
{
    const qsizetype shiftAt = rowIndexById(data.shifts, body.value(QStringLiteral("shift_id")).toString());
    if (shiftAt < 0)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Không có mẫu ca này."), QStringLiteral("Unknown shift template")});
    const QJsonObject shift = data.shifts.at(shiftAt).toObject();
    QList<const SampleStaffMember *> members;
    // A missing list reads as an empty array, which leads to a count of 0 and not to a refusal.
    for (const QJsonValue &id : body.value(QStringLiteral("employee_ids")).toArray()) {
        const SampleStaffMember *m = rosterMember(id.toString());
        if (!m)
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Không có nhân viên này."), QStringLiteral("Unknown employee")});
        members.append(m);
    }
    const QDate from = QDate::fromString(body.value(QStringLiteral("from_date")).toString(), Qt::ISODate);
    const QDate to = QDate::fromString(body.value(QStringLiteral("to_date")).toString(), Qt::ISODate);
    // Validity is tested first because the comparison and daysTo mean nothing for an unreadable
    // date. The same day at both ends is allowed and covers that one day.
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > 400)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Khoảng thời gian tối đa 400 ngày."),
                               QStringLiteral("A range of up to 400 days")});
    // Days are numbered as QDate::dayOfWeek gives them, 1 for Monday to 7 for Sunday. An empty set
    // means no filter, so every day in the range counts.
    QSet<int> weekdays;
    for (const QJsonValue &day : body.value(QStringLiteral("weekdays")).toArray())
        weekdays.insert(day.toInt());
    // Keys of employee, shift and date joined by '|', for a quick test of what is already there.
    // The shift is part of the key, so one person may hold two different shifts on one day.
    QSet<QString> rostered;
    for (const QJsonValue &value : std::as_const(data.assignments)) {
        const QJsonObject a = value.toObject();
        // Cancelled rows are left out, so a cancelled day can be rostered again.
        if (a.value(QStringLiteral("status")).toString() == u"CANCELLED")
            continue;
        rostered.insert(a.value(QStringLiteral("employee_id")).toString() + u'|' + a.value(QStringLiteral("shift_id")).toString()
                        + u'|' + a.value(QStringLiteral("work_date")).toString());
    }
    // Static, so the numbers run on across requests and stores and an id is not handed out twice
    // in one run.
    static int made = 0;
    int created = 0;
    const QString shiftId = shift.value(QStringLiteral("id")).toString();
    for (const SampleStaffMember *m : std::as_const(members)) {
        // Both ends are included. A Monday to Sunday range with weekdays [1, 3] gives two rows per
        // employee; sending the same request again gives created 0.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (!weekdays.isEmpty() && !weekdays.contains(day.dayOfWeek()))
                continue;
            const QString date = day.toString(Qt::ISODate);
            const QString key = m->employeeId + u'|' + shiftId + u'|' + date;
            if (rostered.contains(key))
                continue;
            // Noted at once, so an employee listed twice in the request still gets one row per
            // day.
            rostered.insert(key);
            // Names and times are copied from the template, so changing the template later leaves
            // the assignments already made as they are.
            data.assignments.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("as-bulk-%1").arg(++made)},
                                                {QStringLiteral("employee_id"), m->employeeId},
                                                {QStringLiteral("employee_name"), m->fullName},
                                                {QStringLiteral("shift_id"), shiftId},
                                                {QStringLiteral("shift_name"), shift.value(QStringLiteral("name"))},
                                                {QStringLiteral("work_date"), date},
                                                {QStringLiteral("start_time"), shift.value(QStringLiteral("start_time"))},
                                                {QStringLiteral("end_time"), shift.value(QStringLiteral("end_time"))},
                                                {QStringLiteral("status"), QStringLiteral("SCHEDULED")}});
            ++created;
        }
    }
    return Reply::json(QJsonObject{{QStringLiteral("created"), created}});
}

}  // namespace

// Writing the roster: shift templates made, changed and removed (not while
// shifts from today on use them), shifts assigned in bulk (days already
// rostered skipped) and removed one by one. Every write needs "hr.operate".
void installRosterWritesArea(SampleStore &store)
{
    SampleStore *self = &store;
    // Wraps a handler with the access check and fetches the time and pay data anew for each
    // request. The wrapper copies both the pointer and the handler, because it runs long after
    // this function has returned.
    const auto guarded = [self](std::function<Reply(SampleTimePay &, const RecordedRequest &)> handle) {
        return [self, handle](const RecordedRequest &request) {
            if (const std::optional<Reply> refused = refuseHrAccess(*self, request, rosterWriteRight))
                return *refused;
            return handle(sampleTimePayOf(*self), request);
        };
    };
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/shifts"),
             guarded([](SampleTimePay &data, const RecordedRequest &request) {
                 const QJsonObject body = request.jsonObject();
                 if (const std::optional<Reply> refused = refuseTemplateBody(body, true))
                     return *refused;
                 // This counter is separate from the one in bulkAssign; the "sh-new-" and
                 // "as-bulk-" prefixes keep the ids apart.
                 static int made = 0;
                 QJsonObject row{{QStringLiteral("id"), QStringLiteral("sh-new-%1").arg(++made)},
                                 {QStringLiteral("break_minutes"), 0},
                                 {QStringLiteral("is_active"), true}};
                 // The defaults are set first so that the body can override the break and the
                 // active flag, while the new id stays.
                 row = storedTemplate(row, body);
                 data.shifts.append(row);
                 return Reply::json(row, 201);
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{id}/hr/shifts/{shiftId}"),
             guarded([](SampleTimePay &data, const RecordedRequest &request) {
                 // The row is looked up before the body is checked, so an unknown id gives 404
                 // even with a bad body.
                 const qsizetype at = rowIndexById(data.shifts, request.param(QStringLiteral("shiftId")));
                 if (at < 0)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có mẫu ca này."),
                                            QStringLiteral("No such shift template")});
                 const QJsonObject body = request.jsonObject();
                 if (const std::optional<Reply> refused = refuseTemplateBody(body, false))
                     return *refused;
                 // QJsonArray::at gives a value, so the changed row has to be put back with
                 // replace; it keeps its place in the list.
                 const QJsonObject row = storedTemplate(data.shifts.at(at).toObject(), body);
                 data.shifts.replace(at, row);
                 return Reply::json(row);
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/shifts/{shiftId}"),
             guarded([self](SampleTimePay &data, const RecordedRequest &request) {
                 const QString id = request.param(QStringLiteral("shiftId"));
                 const qsizetype at = rowIndexById(data.shifts, id);
                 if (at < 0)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có mẫu ca này."),
                                            QStringLiteral("No such shift template")});
                 // ISO dates sort as text in date order, so plain string comparison works. An
                 // assignment dated today blocks the removal, yesterday's does not, nor does a
                 // cancelled one.
                 const QString today = sampleStoreToday(*self).toString(Qt::ISODate);
                 for (const QJsonValue &value : std::as_const(data.assignments)) {
                     const QJsonObject a = value.toObject();
                     if (a.value(QStringLiteral("shift_id")).toString() == id
                         && a.value(QStringLiteral("work_date")).toString() >= today
                         && a.value(QStringLiteral("status")).toString() != u"CANCELLED")
                         return Reply::refusal(409, QStringLiteral("SHIFT_IN_USE"),
                                               {QStringLiteral("Có ca từ hôm nay trở đi đang dùng mẫu này."),
                                                QStringLiteral("Shifts from today on use this template")});
                 }
                 // The loop above only reads, so the position found earlier still points at the
                 // same template.
                 data.shifts.removeAt(at);
                 return Reply::empty();
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/assignments/bulk"),
             guarded([](SampleTimePay &data, const RecordedRequest &request) {
                 return bulkAssign(data, request.jsonObject());
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/assignments/{assignmentId}"),
             guarded([](SampleTimePay &data, const RecordedRequest &request) {
                 const qsizetype at = rowIndexById(data.assignments, request.param(QStringLiteral("assignmentId")));
                 if (at < 0)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có ca này."), QStringLiteral("No such shift")});
                 // The row is taken out altogether and not marked as cancelled; a later bulk
                 // request may fill that day again.
                 data.assignments.removeAt(at);
                 return Reply::empty();
             }));
}

}  // namespace quoven::standin
