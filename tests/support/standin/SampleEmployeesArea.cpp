/*
 * Answers the HR employee routes of an in-memory sample store: the employee list, departments,
 * history, pay set-up, the edits and login actions, and the signed-in person's own record. The
 * handlers share one list of employees, kept in an object that hangs off the store and is filled
 * from the sample staff on first use. A write first passes its access check, then finds the
 * employee and tests the body, and changes the record last, so a refusal leaves it as it was. The
 * free functions at the end let other code read or change that same list, so what a write changes
 * shows up there at once. A separate control server gets one switch, which marks a login as
 * erased.
 */
#include "SampleEmployeesArea.h"
#include "SampleInvitesArea.h"
#include "SampleOrganisation.h"
#include "SampleAreas.h"
#include "SampleClock.h"
#include "StandInServer.h"
#include "SamplePositions.h"
#include "SampleStaff.h"
#include "SampleStaffDetails.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <variant>

namespace quoven::standin {

namespace {

// An employee as the HR routes keep it: the shared list's facts with the
// details the file adds, changed by the writes of this area.
struct HeldEmployee
{
    // Held by value, so a write changes this store's copy and leaves the list that sampleStaff()
    // returns as it was.
    SampleStaffMember member;
    SampleStaffDetails details;
    // Ids of the pay items that apply; the salary-components PUT replaces the whole list and takes
    // just ids found in the store's own salaryComponents.
    QStringList componentIds;
    bool deductAbsent = false;
    // Zero stands for no overtime rate of their own; samplePaySetUp then falls back to the rate of
    // the position.
    qint64 otRatePerHour = 0;
    QString photoUrl;
    QString note;
    QJsonArray laterEvents;  // what the writes added to the file's history
};

// It is a QObject so that the store can own it as a child: the employees live and die with their
// store, and two stores never share edits.
class SampleEmployeesHolder final : public QObject
{
public:
    explicit SampleEmployeesHolder(QObject *parent)
        : QObject(parent)
    {
        // employeesOf looks the holder up by this exact name. If the two strings differed, the
        // lookup would miss, each call would build a fresh holder, and earlier writes would seem
        // to vanish.
        setObjectName(QStringLiteral("sampleEmployeesHolder"));
        // Everyone gets the lunch allowance; those on a labour contract also
        // pay the social insurance share. NV005's own hourly rate has an
        // overtime rate; NV002's monthly pay deducts absent days.
        static const QStringList withContract{QStringLiteral("emp-001"), QStringLiteral("emp-002"),
                                              QStringLiteral("emp-003"), QStringLiteral("emp-004"),
                                              QStringLiteral("emp-008")};
        for (const SampleStaffMember &member : sampleStaff()) {
            HeldEmployee held;
            held.member = member;
            held.details = sampleStaffDetails(member.employeeId);
            held.componentIds = {QStringLiteral("sc-an-trua")};
            // Contract staff end up with two items, so emp-001 holds sc-an-trua and sc-bhxh while
            // emp-005 holds sc-an-trua alone.
            if (withContract.contains(member.employeeId))
                held.componentIds.append(QStringLiteral("sc-bhxh"));
            if (member.employeeId == u"emp-005")
                held.otRatePerHour = 39000;
            if (member.employeeId == u"emp-002")
                held.deductAbsent = true;
            employees.append(held);
        }
    }
    // find and byAccount hand out pointers into this list. It grows in the constructor and nowhere
    // else, which keeps those pointers valid; code that adds or removes entries later must not
    // hold one across the change.
    QList<HeldEmployee> employees;

    // Returns null for an unknown id, which the route handlers turn into a 404. The pointer leads
    // to the held record itself, so writing through it is the update and nothing needs storing
    // back.
    HeldEmployee *find(const QString &employeeId)
    {
        for (HeldEmployee &employee : employees) {
            if (employee.member.employeeId == employeeId)
                return &employee;
        }
        return nullptr;
    }
    HeldEmployee *byAccount(const QString &accountId)
    {
        for (HeldEmployee &employee : employees) {
            // Employees without a login have an empty accountId. Without the empty test, a lookup
            // with an empty id would return the first of them as if it were a match.
            if (!accountId.isEmpty() && employee.member.accountId == accountId)
                return &employee;
        }
        return nullptr;
    }
};

SampleEmployeesHolder &employeesOf(SampleStore &store)
{
    // The search stops at the store's direct children, because that is where the constructor's
    // parent argument puts the holder.
    auto *holder = store.findChild<SampleEmployeesHolder *>(QStringLiteral("sampleEmployeesHolder"),
                                                            Qt::FindDirectChildrenOnly);
    // The first call for a store builds and fills the holder. Passing the store as parent hands
    // over ownership, so the bare new needs no matching delete.
    return holder ? *holder : *new SampleEmployeesHolder(&store);
}

// Search folding as the server does it: Vietnamese marks dropped, "đ" as
// "d", any case.
QString searchFolded(const QString &text)
{
    QString plain;
    // Form D splits a marked letter into its base letter and separate combining marks, which the
    // loop can then skip. "Đặng" becomes "Đ", "a", two marks, "n", "g", and comes out as "dang".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // "đ" has no Unicode decomposition, so normalising leaves it whole and it has to be
        // replaced by hand. Both cases map to a small "d", which the final toLower leaves alone.
        plain.append(c == u'đ' || c == u'Đ' ? QChar(u'd') : c);
    }
    return plain.toLower();
}

// An unset date becomes an empty string, so the key stays in the JSON and a reader sees "" instead
// of a missing field.
QString isoDay(const QDate &day)
{
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}


// Joins the staff facts, the details and the names behind the ids. Department and position names
// are looked up on each call and not stored with the employee; a position that can't be found
// gives an empty name.
QJsonObject employeeJson(SampleStore &store, const HeldEmployee &e)
{
    const SampleStaffMember &m = e.member;
    const SampleStaffDetails &d = e.details;
    const SamplePosition *position = samplePositionById(store, m.positionId);
    QJsonObject json{{QStringLiteral("id"), m.employeeId},
                     {QStringLiteral("staff_id"), m.accountId},
                     {QStringLiteral("employee_code"), m.code},
                     {QStringLiteral("full_name"), m.fullName},
                     {QStringLiteral("dob"), isoDay(d.birthday)},
                     {QStringLiteral("gender"), d.gender},
                     {QStringLiteral("phone"), d.phone},
                     {QStringLiteral("email"), d.email},
                     {QStringLiteral("address"), d.address},
                     {QStringLiteral("national_id"), d.nationalId},
                     {QStringLiteral("photo_url"), e.photoUrl},
                     {QStringLiteral("department_id"), m.departmentId},
                     {QStringLiteral("department_name"), sampleDepartmentName(m.departmentId)},
                     {QStringLiteral("position_id"), m.positionId},
                     {QStringLiteral("position_name"), position ? position->name : QString()},
                     {QStringLiteral("hire_date"), isoDay(m.hiredOn)},
                     {QStringLiteral("probation_end"), isoDay(d.probationEnd)},
                     {QStringLiteral("termination_date"), isoDay(m.leftOn)},
                     {QStringLiteral("status"), m.status},
                     {QStringLiteral("emergency_name"), d.emergencyName},
                     {QStringLiteral("emergency_phone"), d.emergencyPhone},
                     {QStringLiteral("note"), e.note},
                     {QStringLiteral("has_login"), !m.accountId.isEmpty()},
                     {QStringLiteral("account_active"), d.loginActive},
                     {QStringLiteral("account_role"), d.loginRole},
                     {QStringLiteral("account_state"), d.loginState}};
    // The key is left out when no allowance is set, because 0 is a value of its own: no minutes of
    // grace, as opposed to none agreed.
    if (d.lateGraceMinutes)
        json.insert(QStringLiteral("late_grace_minutes"), *d.lateGraceMinutes);
    return json;
}

// The caller passes text that is already folded and not empty; name, code and phone are folded
// here so that both sides compare alike. One hit in any of the three is enough.
bool matchesSearch(const HeldEmployee &e, const QString &folded)
{
    // Spaces are dropped from both sides for the phone test, so "0912 345" finds "0912345678" and
    // the other way round. remove() works in place, hence the copy of the const search text.
    return searchFolded(e.member.fullName).contains(folded) || searchFolded(e.member.code).contains(folded)
        || searchFolded(e.details.phone).remove(u' ').contains(QString(folded).remove(u' '));
}

// The file's history: a hire for everyone, and what happened since.
QJsonArray fixedEventsOf(SampleStore &store, const HeldEmployee &e)
{
    // The id is built from the type and the Julian day, so the same event keeps its id however
    // often the history is rebuilt. A hire on 2000-01-01 gives "ev-HIRE-2451545".
    const auto event = [](const char *type, QDate day, const QString &from, const QString &to, const char *note) {
        return QJsonObject{{QStringLiteral("id"), QStringLiteral("ev-%1-%2").arg(QLatin1String(type)).arg(day.toJulianDay())},
                           {QStringLiteral("type"), QString::fromLatin1(type)},
                           {QStringLiteral("effective_date"), day.toString(Qt::ISODate)},
                           {QStringLiteral("from_value"), from},
                           {QStringLiteral("to_value"), to},
                           {QStringLiteral("note"), QString::fromUtf8(note)},
                           {QStringLiteral("created_by_name"), QStringLiteral("Chủ Quán Mẫu")}};
    };
    const SamplePosition *position = samplePositionById(store, e.member.positionId);
    const QString positionName = position ? position->name : QString();
    QJsonArray events;
    // This employee's history has two steps, a hire as pos-thu-ngan and a promotion 14 months
    // later. It returns early so that the general hire event below isn't added as well.
    if (e.member.code == u"NV002") {
        const SamplePosition *before = samplePositionById(store, QStringLiteral("pos-thu-ngan"));
        events.append(event("HIRE", e.member.hiredOn, QString(), before ? before->name : QString(), "Vào làm"));
        events.append(event("PROMOTION", e.member.hiredOn.addMonths(14), before ? before->name : QString(), positionName,
                            "Lên quản lý ca"));
        return events;
    }
    if (e.member.code == u"NV004") {
        events.append(event("HIRE", e.member.hiredOn, QString(), QStringLiteral("Phục vụ"), "Vào làm"));
        events.append(event("TRANSFER", e.member.hiredOn.addMonths(6), QStringLiteral("Phục vụ"),
                            sampleDepartmentName(e.member.departmentId), "Chuyển sang quầy pha chế"));
        return events;
    }
    events.append(event("HIRE", e.member.hiredOn, QString(), positionName, "Vào làm"));
    // The termination is worked out from the status and the leaving day. DELETE sets both of these
    // and stores no event of its own.
    if (e.member.status == u"TERMINATED")
        events.append(event("TERMINATION", e.member.leftOn, positionName, QString(), "Nghỉ việc"));
    return events;
}

// The fixed events come first and the stored ones follow in the order they were written. Nothing
// is sorted by date, so a reader that needs date order has to sort for itself.
QJsonArray eventsOf(SampleStore &store, const HeldEmployee &e)
{
    QJsonArray events = fixedEventsOf(store, e);
    for (const QJsonValue &event : e.laterEvents)
        events.append(event);
    return events;
}

// GET and PUT on the pay set-up both answer with this, so a client sees after a save exactly what
// a later read returns.
QJsonObject salaryConfigJson(const HeldEmployee &e)
{
    QJsonObject json{{QStringLiteral("salary_rate"), e.details.ownPayRate},
                     {QStringLiteral("deduct_absent"), e.deductAbsent},
                     {QStringLiteral("ot_rate_per_hour"), e.otRatePerHour},
                     {QStringLiteral("component_ids"), QJsonArray::fromStringList(e.componentIds)}};
    // Following the position: no mode of its own.
    if (!e.details.ownPayMode.isEmpty())
        json.insert(QStringLiteral("salary_mode"), e.details.ownPayMode);
    return json;
}

Reply employeesForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

Reply noSuchEmployee()
{
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Không có nhân viên này."), QStringLiteral("No such employee")});
}

Reply employeesInvalid(const Wording &message)
{
    return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// The owner may do everything; anyone else reads with "hr.read" and writes
// with "hr.write".
std::optional<Reply> refuseEmployeesAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    // An empty result means the request may go on. A request without a known account gets 401
    // before rights are looked at; one with an account but the wrong store or no right gets 403.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const QString need = write ? QStringLiteral("hr.write") : QStringLiteral("hr.read");
    // The store in the path must be the account's own, and this holds for the owner too: being
    // OWNER lifts the permission test but not the store test.
    if (request.param(QStringLiteral("id")) != account->storeId
        || (account->role != u"OWNER" && !account->permissions.contains(need)))
        return employeesForbidden();
    return std::nullopt;
}

void installEmployeeReads(SampleStore &store)
{
    // The handlers run later, once per request, and reach the store through this pointer. The
    // store must therefore outlive the handlers registered here.
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseEmployeesAccess(*self, request, false))
            return *refused;
        const QString status = request.queryValue(QStringLiteral("status"));
        const QString department = request.queryValue(QStringLiteral("department_id"));
        // The search text is trimmed and folded once, before the loop. Text of nothing but spaces
        // becomes empty and so filters nothing.
        const QString folded = searchFolded(request.queryValue(QStringLiteral("q")).trimmed());
        QJsonArray list;
        for (const HeldEmployee &employee : employeesOf(*self).employees) {
            // An empty or absent query value switches its filter off, and the filters that remain
            // must all hold. With status=TERMINATED and a department_id, just the people who left
            // that department are listed.
            if (!status.isEmpty() && employee.member.status != status)
                continue;
            if (!department.isEmpty() && employee.member.departmentId != department)
                continue;
            if (!folded.isEmpty() && !matchesSearch(employee, folded))
                continue;
            list.append(employeeJson(*self, employee));
        }
        return Reply::json(list);
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/departments"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseEmployeesAccess(*self, request, false))
            return *refused;
        QJsonArray list;
        // The head count is taken from the held employees at the time of the request, so moves and
        // terminations show at once. The empty second argument means any position.
        for (const SampleDepartment &department : sampleDepartmentsIn(*self, request.param(QStringLiteral("id"))))
            list.append(QJsonObject{{QStringLiteral("id"), department.id},
                                    {QStringLiteral("name"), department.name},
                                    {QStringLiteral("head_count"), sampleHeldHeadCount(*self, department.id, QString())}});
        return Reply::json(list);
    });
    // The file's history; its papers and contracts are the file area's
    // (SampleEmployeeFile.h).
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/events"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseEmployeesAccess(*self, request, false))
                     return *refused;
                 const HeldEmployee *employee = employeesOf(*self).find(request.param(QStringLiteral("employeeId")));
                 if (!employee)
                     return noSuchEmployee();
                 return Reply::json(eventsOf(*self, *employee));
             });
}

void installPaySetUps(SampleStore &store)
{
    SampleStore *self = &store;
    const QString path = QStringLiteral("/stores/{id}/hr/employees/{employeeId}/salary-components");
    // The set-up is pay: like a contract's amount it is shown only to those
    // who may set it ("hr.write"), never to a reader of the records.
    store.on(QStringLiteral("GET"), path, [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.write")))
            return *refused;
        const HeldEmployee *employee = employeesOf(*self).find(request.param(QStringLiteral("employeeId")));
        if (!employee)
            return noSuchEmployee();
        return Reply::json(salaryConfigJson(*employee));
    });
    store.on(QStringLiteral("PUT"), path, [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseEmployeesAccess(*self, request, true))
            return *refused;
        // Not const, unlike in the GET above: the new set-up is written straight into the held
        // record through this pointer.
        HeldEmployee *employee = employeesOf(*self).find(request.param(QStringLiteral("employeeId")));
        if (!employee)
            return noSuchEmployee();
        // Nobody but the owner sets their own pay, whatever their rights.
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        // account has a value here, because refuseEmployeesAccess has already turned away a
        // request without one. The test must stay after the lookup, since it compares the caller
        // with the employee found.
        if (account->role != u"OWNER" && employee->member.accountId == account->id)
            return employeesForbidden();
        const QJsonObject body = request.jsonObject();
        // An item ticked must be one of the store's allowances and deductions.
        QStringList known;
        for (const QJsonValue &component : sampleTimePayOf(*self).salaryComponents)
            known.append(component.toObject().value(QStringLiteral("id")).toString());
        // The ids are gathered in a local list first. One unknown id refuses the whole request,
        // and the employee's present items then stay as they were. A body without component_ids
        // gives an empty list, which removes every item.
        QStringList ids;
        for (const QJsonValue &id : body.value(QStringLiteral("component_ids")).toArray()) {
            if (!known.contains(id.toString()))
                return employeesInvalid({QStringLiteral("Không có khoản lương này."),
                                         QStringLiteral("Unknown salary component")});
            ids.append(id.toString());
        }
        const QString mode = body.value(QStringLiteral("salary_mode")).toString();
        const double rate = body.value(QStringLiteral("salary_rate")).toDouble();
        // Both ends are allowed, so 0 and 100000000 pass. Zero matters, as it is one way to ask
        // for the position's pay.
        if (rate < 0 || rate > 100000000)
            return employeesInvalid({QStringLiteral("Mức phải từ 0 đến 100.000.000."),
                                     QStringLiteral("The rate must be between 0 and 100.000.000")});
        // Mode and rate are kept or dropped together. A mode with rate 0.5 clears both, and so
        // does rate 39000 without a mode; a mode with 39000.7 stores 39000. A stored mode thus has
        // a rate of at least 1, which is what samplePaySetUp tests for before it uses them.
        const bool follows = rate < 1 || mode.isEmpty();
        employee->details.ownPayMode = follows ? QString() : mode;
        employee->details.ownPayRate = follows ? 0 : qint64(rate);
        // The PUT replaces the set-up as a whole: a missing deduct_absent reads as false and a
        // missing ot_rate_per_hour as 0.
        employee->deductAbsent = body.value(QStringLiteral("deduct_absent")).toBool();
        employee->otRatePerHour = qint64(body.value(QStringLiteral("ot_rate_per_hour")).toDouble());
        employee->componentIds = ids;
        return Reply::json(salaryConfigJson(*employee));
    });
}

void installOwnEmployee(SampleStore &store)
{
    SampleStore *self = &store;
    // The login's own record; a login without one (the new store's owner)
    // gets 404.
    store.on(QStringLiteral("GET"), QStringLiteral("/me/employee"), [self](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        // The employee comes from the login, not from the path, so no store id or HR permission is
        // needed and a caller can reach no record but their own.
        const HeldEmployee *employee = employeesOf(*self).byAccount(account->id);
        if (!employee)
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có hồ sơ nhân viên."), QStringLiteral("No employee record")});
        return Reply::json(employeeJson(*self, *employee));
    });
    // A person may change three fields of their own record and no others; other keys in the body
    // are ignored. A missing phone is refused, while a missing national_id or address is stored as
    // empty.
    store.on(QStringLiteral("PATCH"), QStringLiteral("/me/employee"), [self](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        HeldEmployee *employee = employeesOf(*self).byAccount(account->id);
        if (!employee)
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có hồ sơ nhân viên."), QStringLiteral("No employee record")});
        const QJsonObject body = request.jsonObject();
        const QString phone = body.value(QStringLiteral("phone")).toString();
        const QString nationalId = body.value(QStringLiteral("national_id")).toString();
        const QString address = body.value(QStringLiteral("address")).toString();
        if (phone.trimmed().isEmpty())
            return employeesInvalid({QStringLiteral("Cần nhập số điện thoại."), QStringLiteral("phone is required")});
        // size() counts UTF-16 units, not bytes, so a Vietnamese letter in composed form counts as
        // one. All tests come before the first assignment, so no field is saved without the
        // others.
        if (phone.size() > 32 || nationalId.size() > 255 || address.size() > 255)
            return employeesInvalid({QStringLiteral("Có một ô nhập quá dài."), QStringLiteral("a field is too long")});
        employee->details.phone = phone;
        employee->details.nationalId = nationalId;
        employee->details.address = address;
        return Reply::json(employeeJson(*self, *employee));
    });
}

// The employee a write names, or the reply that refuses it: no "hr.write",
// an unknown id, or the owner's own record, which nobody ends or locks from
// the HR screens.
std::variant<HeldEmployee *, Reply> writableEmployee(SampleStore &store, const RecordedRequest &request,
                                                     bool ownerRefused)
{
    // Callers must check for the Reply first and return it; after that std::get for the pointer
    // cannot throw. The order decides the answer: a caller without the right gets 401 or 403 even
    // for an unknown id, so the 404 is seen just by those who may write.
    if (const std::optional<Reply> refused = refuseEmployeesAccess(store, request, true))
        return *refused;
    HeldEmployee *employee = employeesOf(store).find(request.param(QStringLiteral("employeeId")));
    if (!employee)
        return noSuchEmployee();
    // DELETE, disable-account and reactivate-account pass true here. The profile PATCH and
    // reset-password pass false, so they do work on the owner's record.
    if (ownerRefused && employee->details.loginRole == u"OWNER")
        return employeesForbidden();
    return employee;
}

// 409 and not 404, because the employee exists and just the login is lacking. reset-password also
// gives this answer for an erased login.
Reply noLogin()
{
    return Reply::refusal(409, QStringLiteral("NO_ACCOUNT"),
                          {QStringLiteral("Nhân viên này chưa có tài khoản đăng nhập."),
                           QStringLiteral("This employee has no login")});
}


// A write's event, effective on the store's today.
QJsonObject historyEvent(const SampleStore &store, const QString &type, const QString &from, const QString &to,
                         const QString &note)
{
    const QDate today = sampleStoreToday(store);
    // The counter is shared by all stores in the process, so ids don't repeat but their numbers
    // depend on what ran before. Tests shouldn't expect a given number. The first is "ev-w-1", and
    // the "w" part keeps them apart from the fixed events' ids.
    static int counter = 0;
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("ev-w-%1").arg(++counter)},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("effective_date"), today.toString(Qt::ISODate)},
                       {QStringLiteral("from_value"), from},
                       {QStringLiteral("to_value"), to},
                       {QStringLiteral("note"), note},
                       {QStringLiteral("created_by_name"), QStringLiteral("Chủ Quán Mẫu")}};
}

// A missing or malformed date gives an invalid QDate, and the caller decides what that means:
// patchEmployee keeps the old hire date but clears birthday and probation end.
QDate bodyDate(const QJsonObject &body, const char *key)
{
    return QDate::fromString(body.value(QLatin1String(key)).toString().trimmed(), Qt::ISODate);
}

// PATCH of the record: lengths as the server checks them, a national ID
// that another current employee holds (409 naming them), and on their own
// record a non-owner keeps position, department and late allowance.
Reply patchEmployee(SampleStore &store, const RecordedRequest &request)
{
    auto found = writableEmployee(store, request, false);
    if (Reply *refused = std::get_if<Reply>(&found))
        return *refused;
    HeldEmployee *employee = std::get<HeldEmployee *>(found);
    const QJsonObject body = request.jsonObject();
    // A missing key, a value that isn't a string and a blank string all read as empty. The PATCH
    // therefore works like a full save: a text field the client leaves out is cleared, except
    // full_name, which is refused, and status, which is kept.
    const auto text = [&body](const char *key) { return body.value(QLatin1String(key)).toString().trimmed(); };
    const QList<QPair<const char *, int>> limits{{"full_name", 255}, {"phone", 32},          {"email", 254},
                                                 {"address", 255},   {"national_id", 255},   {"emergency_name", 255},
                                                 {"emergency_phone", 32}, {"note", 2000}};
    for (const auto &limit : limits) {
        // Lengths are taken after trimming and the limit itself passes: a name of 255 characters
        // is accepted and one of 256 is refused.
        if (text(limit.first).size() > limit.second)
            return employeesInvalid({QStringLiteral("Có một ô nhập quá dài."), QStringLiteral("a field is too long")});
    }
    if (text("full_name").isEmpty())
        return employeesInvalid({QStringLiteral("Cần nhập họ tên."), QStringLiteral("full_name is required")});
    const QString nationalId = text("national_id");
    if (!nationalId.isEmpty()) {
        for (const HeldEmployee &other : employeesOf(store).employees) {
            // The employee's own record is skipped by address, or saving an unchanged ID would
            // clash with itself. People who have left don't block an ID, and an empty ID is never
            // compared, so many records may lack one.
            if (&other == employee || other.member.status == u"TERMINATED" || other.details.nationalId != nationalId)
                continue;
            return Reply::refusal(409, QStringLiteral("DUPLICATE_NATIONAL_ID"),
                                  {QStringLiteral("Số giấy tờ này thuộc về nhân viên khác."),
                                   QStringLiteral("This ID number belongs to another employee")},
                                  QJsonObject{{QStringLiteral("employee_id"), other.member.employeeId}});
        }
    }
    // The default of -1 turns a missing or null value into "not set", while 0 stays a real
    // allowance. So no key gives nullopt, 0 gives 0 and 15 gives 15.
    const qint64 grace = qint64(body.value(QStringLiteral("late_grace_minutes")).toDouble(-1));
    const std::optional<int> newGrace = grace < 0 ? std::nullopt : std::optional<int>(int(grace));
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    // The values are compared with the held ones, so a non-owner's own save must send the present
    // position, department and allowance. Leaving one out reads as empty or unset and counts as a
    // change if a value is held.
    if (account->role != u"OWNER" && employee->member.accountId == account->id
        && (text("position_id") != employee->member.positionId || text("department_id") != employee->member.departmentId
            || newGrace != employee->details.lateGraceMinutes))
        return employeesForbidden();
    SampleStaffMember &m = employee->member;
    SampleStaffDetails &d = employee->details;
    // From here on nothing is refused. The old and new positions are fetched, and the events
    // written, before the fields change, because the events need the old values.
    const SamplePosition *before = samplePositionById(store, m.positionId);
    const SamplePosition *after = samplePositionById(store, text("position_id"));
    if (text("position_id") != m.positionId)
        employee->laterEvents.append(historyEvent(store, QStringLiteral("PROMOTION"), before ? before->name : QString(),
                                                  after ? after->name : QString(), QStringLiteral("Đổi vị trí")));
    if (text("department_id") != m.departmentId)
        employee->laterEvents.append(historyEvent(store, QStringLiteral("TRANSFER"), sampleDepartmentName(m.departmentId),
                                                  sampleDepartmentName(text("department_id")),
                                                  QStringLiteral("Chuyển phòng ban")));
    // An empty status keeps the present one, so a client that leaves it out causes no
    // STATUS_CHANGE event.
    const QString status = text("status").isEmpty() ? m.status : text("status");
    if (status != m.status)
        employee->laterEvents.append(historyEvent(store, QStringLiteral("STATUS_CHANGE"), m.status, status, QString()));
    // Added on each accepted save, even if no value differs. A save that changes just the position
    // therefore adds two events, PROMOTION and then PROFILE_UPDATE.
    employee->laterEvents.append(historyEvent(store, QStringLiteral("PROFILE_UPDATE"), QString(), QString(),
                                              QStringLiteral("Cập nhật hồ sơ")));
    m.fullName = text("full_name");
    m.departmentId = text("department_id");
    m.positionId = text("position_id");
    m.status = status;
    // The hire date is replaced only by a valid one, since the fixed history events are dated from
    // it.
    if (const QDate hired = bodyDate(body, "hire_date"); hired.isValid())
        m.hiredOn = hired;
    d.phone = text("phone");
    d.email = text("email");
    d.address = text("address");
    d.nationalId = nationalId;
    d.gender = text("gender");
    d.birthday = bodyDate(body, "dob");
    d.probationEnd = bodyDate(body, "probation_end");
    d.emergencyName = text("emergency_name");
    d.emergencyPhone = text("emergency_phone");
    d.lateGraceMinutes = newGrace;
    employee->photoUrl = text("photo_url");
    employee->note = text("note");
    // The login follows its new position at once: what the old one granted
    // and the new one does not goes, what the new one grants comes.
    if (before != after && !m.accountId.isEmpty()) {
        // Takes the keys of both positions, so that withdrawn and newly granted rights are both
        // settled. If the old one grants a and b and the new one b and c, then a, b and c are each
        // settled once. m.positionId is already the new position by now, and sampleHeldPosition
        // reports it as such.
        QStringList keys = before ? before->granted() : QStringList();
        if (after)
            keys += after->granted();
        keys.removeDuplicates();
        for (const QString &key : std::as_const(keys))
            settleSampleAccountPermission(store, m.accountId, key);
    }
    return Reply::json(employeeJson(store, *employee));
}

void installEmployeeWrites(SampleStore &store)
{
    SampleStore *self = &store;
    const QString base = QStringLiteral("/stores/{id}/hr/employees/{employeeId}");
    store.on(QStringLiteral("PATCH"), base, [self](const RecordedRequest &request) { return patchEmployee(*self, request); });
    // Ending a job: terminated today, the login locked; the file's history
    // gains the termination from the status.
    store.on(QStringLiteral("DELETE"), base, [self](const RecordedRequest &request) {
        auto found = writableEmployee(*self, request, true);
        if (Reply *refused = std::get_if<Reply>(&found))
            return *refused;
        HeldEmployee *employee = std::get<HeldEmployee *>(found);
        // The record stays in the list, so it can still be read and found by status. Head counts
        // and the national ID test skip it from now on.
        employee->member.status = QStringLiteral("TERMINATED");
        employee->member.leftOn = sampleStoreToday(*self);
        employee->details.loginActive = false;
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
    store.on(QStringLiteral("POST"), base + QStringLiteral("/disable-account"), [self](const RecordedRequest &request) {
        auto found = writableEmployee(*self, request, true);
        if (Reply *refused = std::get_if<Reply>(&found))
            return *refused;
        HeldEmployee *employee = std::get<HeldEmployee *>(found);
        if (employee->member.accountId.isEmpty())
            return noLogin();
        employee->details.loginActive = false;
        // Just an empty state is filled in. An ERASED login stays ERASED, so disabling it can't
        // open a way to reactivate it, and disabling twice changes nothing more.
        if (employee->details.loginState.isEmpty())
            employee->details.loginState = QStringLiteral("DISABLED");
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
    store.on(QStringLiteral("POST"), base + QStringLiteral("/reactivate-account"),
             [self](const RecordedRequest &request) {
                 auto found = writableEmployee(*self, request, true);
                 if (Reply *refused = std::get_if<Reply>(&found))
                     return *refused;
                 HeldEmployee *employee = std::get<HeldEmployee *>(found);
                 if (employee->member.accountId.isEmpty())
                     return noLogin();
                 // An erased login is final here: the request is refused before loginActive or
                 // loginState is touched.
                 if (employee->details.loginState == u"ERASED")
                     return Reply::refusal(409, QStringLiteral("ACCOUNT_ERASED"),
                                           {QStringLiteral("Người này đã xoá tài khoản."),
                                            QStringLiteral("The person deleted their account")});
                 employee->details.loginActive = true;
                 // An empty state is the normal one. Clearing it also lets a later disable-account
                 // write DISABLED again. The employment status isn't changed by this route.
                 employee->details.loginState.clear();
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    // The server mails a link; the password never travels.
    store.on(QStringLiteral("POST"), base + QStringLiteral("/reset-password"), [self](const RecordedRequest &request) {
        auto found = writableEmployee(*self, request, false);
        if (Reply *refused = std::get_if<Reply>(&found))
            return *refused;
        const HeldEmployee *employee = std::get<HeldEmployee *>(found);
        if (employee->member.accountId.isEmpty() || employee->details.loginState == u"ERASED")
            return noLogin();
        // Nothing in the record changes; the answer names the login's address, which is held apart
        // from the contact email that a PATCH can edit.
        return Reply::json(QJsonObject{{QStringLiteral("reset_email_sent_to"), employee->details.loginEmail}});
    });
}

}  // namespace

// The store's employees, departments, each employee's file and pay set-up,
// the writes that end a job, lock a login or send a reset, and the
// signed-in person's own record.
void installEmployeesArea(SampleStore &store)
{
    // These calls just register handlers. The employee list itself is built by the first call to
    // employeesOf.
    installEmployeeReads(store);
    installEmployeeWrites(store);
    installPaySetUps(store);
    installOwnEmployee(store);
}

// An empty id means any, so two empty ids count everyone who hasn't left, and a department with an
// empty position counts that whole department.
int sampleHeldHeadCount(SampleStore &store, const QString &departmentId, const QString &positionId)
{
    int count = 0;
    for (const HeldEmployee &employee : employeesOf(store).employees) {
        if (employee.member.status == u"TERMINATED")
            continue;
        if ((departmentId.isEmpty() || employee.member.departmentId == departmentId)
            && (positionId.isEmpty() || employee.member.positionId == positionId))
            ++count;
    }
    return count;
}

void sampleUnassignEmployees(SampleStore &store, const QString &departmentId, const QString &positionId)
{
    // Here an empty id means leave that side alone, unlike in sampleHeldHeadCount, where it
    // matches everyone. People who have left are cleared too, and no history event is written.
    for (HeldEmployee &employee : employeesOf(store).employees) {
        if (!departmentId.isEmpty() && employee.member.departmentId == departmentId)
            employee.member.departmentId.clear();
        if (!positionId.isEmpty() && employee.member.positionId == positionId)
            employee.member.positionId.clear();
    }
}

// Employees without a login are left out, so the result holds no empty ids. An empty positionId
// gives an empty list, not the accounts of people who have no position.
QStringList sampleHolderAccounts(SampleStore &store, const QString &positionId)
{
    QStringList accounts;
    for (const HeldEmployee &employee : employeesOf(store).employees) {
        if (!positionId.isEmpty() && employee.member.positionId == positionId && !employee.member.accountId.isEmpty())
            accounts.append(employee.member.accountId);
    }
    return accounts;
}

// Empty both for an account with no employee and for an employee with no position; a caller can't
// tell the two apart.
QString sampleHeldPosition(SampleStore &store, const QString &accountId)
{
    const HeldEmployee *employee = employeesOf(store).byAccount(accountId);
    return employee ? employee->member.positionId : QString();
}

// An unknown employee id is ignored without a sign to the caller. The event has today's date by
// the store's clock and empty from and to values.
void addSampleEmployeeEvent(SampleStore &store, const QString &employeeId, const QString &type, const QString &note)
{
    if (HeldEmployee *employee = employeesOf(store).find(employeeId))
        employee->laterEvents.append(historyEvent(store, type, QString(), QString(), note));
}

bool isSampleEmployee(SampleStore &store, const QString &employeeId)
{
    return employeesOf(store).find(employeeId) != nullptr;
}

// Empty for an unknown id as well as for an employee without a login; isSampleEmployee tells the
// two apart.
QString sampleEmployeeAccount(SampleStore &store, const QString &employeeId)
{
    const HeldEmployee *employee = employeesOf(store).find(employeeId);
    return employee ? employee->member.accountId : QString();
}

// Works out the pay that applies, from the employee's own set-up and the position's. An unknown
// employee gets the default SamplePaySetUp.
SamplePaySetUp samplePaySetUp(SampleStore &store, const QString &employeeId)
{
    SamplePaySetUp pay;
    const HeldEmployee *employee = employeesOf(store).find(employeeId);
    if (!employee)
        return pay;
    const SamplePosition *position = samplePositionById(store, employee->member.positionId);
    if (position)
        pay.positionName = position->name;
    // Mode and rate are taken as a pair from one source, first the employee, then a position that
    // has pay, so an own mode is never joined with the position's rate. If neither applies, both
    // keep their defaults.
    if (!employee->details.ownPayMode.isEmpty() && employee->details.ownPayRate >= 1) {
        pay.mode = employee->details.ownPayMode;
        pay.rate = employee->details.ownPayRate;
    } else if (position && position->hasPay()) {
        pay.mode = position->salaryMode;
        pay.rate = position->salaryRate;
    }
    // Overtime falls back by itself, apart from mode and rate: emp-005 starts with 39000 and keeps
    // it, while an employee with 0 takes the position's rate, or 0 without a position.
    pay.otRatePerHour = employee->otRatePerHour > 0 ? employee->otRatePerHour : (position ? position->otRatePerHour : 0);
    pay.deductAbsent = employee->deductAbsent;
    pay.componentIds = employee->componentIds;
    return pay;
}

// Registers on the control server, not among the store's routes, and does no account or permission
// check.
void installEmployeeControlSwitches(StandInServer &control, SampleStore &store)
{
    SampleStore *self = &store;
    // The person deletes their own account of the service: a later
    // reactivation meets ACCOUNT_ERASED.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/erase-login/{employeeId}"),
               [self](const RecordedRequest &request) {
                   HeldEmployee *employee = employeesOf(*self).find(request.param(QStringLiteral("employeeId")));
                   if (!employee || employee->member.accountId.isEmpty())
                       return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                             {QStringLiteral("Không có tài khoản đăng nhập này."),
                                              QStringLiteral("No such login")});
                   // The accountId is kept, so that a later reactivation gets past the no-login
                   // test and reaches the ERASED one.
                   employee->details.loginState = QStringLiteral("ERASED");
                   employee->details.loginActive = false;
                   return Reply::json(QJsonObject{{QStringLiteral("account_state"), QStringLiteral("ERASED")}});
               });
}

}  // namespace quoven::standin
