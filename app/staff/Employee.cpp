/*
 * Converts an employee record from the server's JSON and back into the body of a save. Reading
 * fills the whole record, while writing covers the editable part only, so a record read and then
 * written does not give the same JSON. Each key written is also read here, into the same member,
 * and the two lists must stay in step.
 */
#include "staff/Employee.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"

#include <QJsonValue>
#include <QList>
#include <QPair>

namespace quoven {

Employee Employee::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    Employee e;
    e.id = text(json, QLatin1StringView("id"));
    e.staffId = text(json, QLatin1StringView("staff_id"));
    e.employeeCode = text(json, QLatin1StringView("employee_code"));
    e.fullName = text(json, QLatin1StringView("full_name"));
    e.dob = text(json, QLatin1StringView("dob"));
    e.gender = text(json, QLatin1StringView("gender"));
    e.phone = text(json, QLatin1StringView("phone"));
    e.email = text(json, QLatin1StringView("email"));
    e.address = text(json, QLatin1StringView("address"));
    e.nationalId = text(json, QLatin1StringView("national_id"));
    e.photoUrl = text(json, QLatin1StringView("photo_url"));
    e.departmentId = text(json, QLatin1StringView("department_id"));
    e.departmentName = text(json, QLatin1StringView("department_name"));
    e.positionId = text(json, QLatin1StringView("position_id"));
    e.positionName = text(json, QLatin1StringView("position_name"));
    e.hireDate = text(json, QLatin1StringView("hire_date"));
    e.probationEnd = text(json, QLatin1StringView("probation_end"));
    e.terminationDate = text(json, QLatin1StringView("termination_date"));
    // The member's own initial value is passed as the fallback, so the default status is set in
    // one place, the struct.
    e.status = text(json, QLatin1StringView("status"), e.status);
    e.emergencyName = text(json, QLatin1StringView("emergency_name"));
    e.emergencyPhone = text(json, QLatin1StringView("emergency_phone"));
    e.note = text(json, QLatin1StringView("note"));
    e.hasLogin = flag(json, QLatin1StringView("has_login"), false);
    e.accountActive = flag(json, QLatin1StringView("account_active"), false);
    e.accountRole = text(json, QLatin1StringView("account_role"));
    e.accountState = text(json, QLatin1StringView("account_state"));
    // Kept optional so that a stored 0 stays distinct from no value of its own.
    e.lateGraceMinutes = optionalInteger(json, QLatin1StringView("late_grace_minutes"));
    return e;
}

QByteArray employeeToJson(const Employee &e)
{
    // Tests whether a value is present, not whether it is non-zero: 15 is sent as 15, 0 as 0, and
    // none as an explicit null, so the key is in every body.
    const QJsonValue grace = e.lateGraceMinutes ? QJsonValue(*e.lateGraceMinutes) : QJsonValue(QJsonValue::Null);
    // Built through the ordered writer because QJsonObject sorts its keys and would lose the order
    // listed here.
    return orderedJsonObjectText({
        {QStringLiteral("full_name"), e.fullName},
        {QStringLiteral("dob"), e.dob},
        {QStringLiteral("gender"), e.gender},
        {QStringLiteral("phone"), e.phone},
        {QStringLiteral("email"), e.email},
        {QStringLiteral("address"), e.address},
        {QStringLiteral("national_id"), e.nationalId},
        {QStringLiteral("photo_url"), e.photoUrl},
        {QStringLiteral("department_id"), e.departmentId},
        {QStringLiteral("position_id"), e.positionId},
        {QStringLiteral("hire_date"), e.hireDate},
        {QStringLiteral("probation_end"), e.probationEnd},
        {QStringLiteral("termination_date"), e.terminationDate},
        {QStringLiteral("status"), e.status},
        {QStringLiteral("emergency_name"), e.emergencyName},
        {QStringLiteral("emergency_phone"), e.emergencyPhone},
        {QStringLiteral("note"), e.note},
        {QStringLiteral("late_grace_minutes"), grace},
    });
}

}  // namespace quoven
