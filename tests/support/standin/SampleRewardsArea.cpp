/*
 * Handles the writes to the bonus tiers, violation rules and violation counts of the sample store.
 * installRewardsArea registers PUT and DELETE routes whose handlers share one flow: refuse callers
 * without access, validate the request, find the entry by id, then change the lists held in
 * sampleTimePayOf. These changes are made in memory on the store's own data, so later requests see
 * them. The helpers above the routes look up entries, staff and periods, and report "not found" as
 * -1, an empty optional or an empty string, which the handlers turn into a refusal.
 */
#include "SampleAreas.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <string_view>

namespace quoven::standin {

namespace {

Reply rewardsError(int status, const char *code, const Wording &message)
{
    return Reply::refusal(status, QString::fromLatin1(code), message);
}

// Returns the first match, or -1. An entry without an id reads as an empty string and would match
// an empty id, so the tier and rule writes deal with an empty id before they search.
qsizetype indexOfId(const QJsonArray &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id)
            return i;
    }
    return -1;
}

// The sample staff member behind an employee id, if any.
std::optional<SampleStaffMember> staffMember(const QString &employeeId)
{
    for (const SampleStaffMember &m : sampleStaff()) {
        if (m.employeeId == employeeId)
            return m;
    }
    return std::nullopt;
}

// True when a signed-in account that is not the owner is linked to this employee. Staff without an
// account have an empty accountId and never match. The result is also false when the request has
// no account, so this does not replace refuseHrAccess, which the handlers call first.
bool isOwnRecord(const SampleStore &store, const RecordedRequest &request, const QString &employeeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    const std::optional<SampleStaffMember> member = staffMember(employeeId);
    return account && account->role != u"OWNER" && member && !member->accountId.isEmpty()
           && member->accountId == account->id;
}

// Gives an empty string when no period has this id. The caller must test for that before comparing
// with DRAFT, or an unknown period would be answered as a conflict instead of 404.
QString periodStatus(SampleStore &store, const QString &periodId)
{
    for (const QJsonValue &period : sampleTimePayOf(store).payrollPeriods) {
        if (period.toObject().value(QStringLiteral("id")).toString() == periodId)
            return period.toObject().value(QStringLiteral("status")).toString();
    }
    return {};
}

}  // namespace

// The writes of the bonus tiers, violation rules and counts ("hr.write").
// A PUT without an id creates, with an id replaces (a tier keeps its slot
// and an item its system flag); system items cannot be deleted; counts are
// one number per employee, rule and period, written only in a draft period,
// and never by a manager for their own record.
void installRewardsArea(SampleStore &store)
{
    SampleStore *self = &store;
    const QString base = QStringLiteral("/stores/{id}/hr");
    const QString write = QStringLiteral("hr.write");
    // One counter shared by the three PUT handlers. It sits behind a pointer because a lambda's
    // captured copies are const and separate. The numbers run on across the kinds: a new tier,
    // rule and count in turn get bt-new-1, vr-new-2 and vc-new-3.
    const std::shared_ptr<int> nextId = std::make_shared<int>(1);
    store.on(QStringLiteral("PUT"), base + QStringLiteral("/bonus-tiers"), [self, write, nextId](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
            return *refused;
        QJsonObject body = request.jsonObject();
        // A min_score that is missing or is not a JSON number becomes -1 and fails the range test.
        // Both limits are allowed, so 0 and 5 pass and 5.5 does not.
        const double score = body.value(QStringLiteral("min_score")).toDouble(-1);
        if (score < 0 || score > 5)
            return rewardsError(400, "VALIDATION_ERROR",
                                {QStringLiteral("min_score phải từ 0 đến 5."),
                                 QStringLiteral("min_score must be between 0 and 5")});
        // This must be a reference: append and replace below have to change the store's list and
        // not a copy.
        QJsonArray &tiers = sampleTimePayOf(*self).bonusTiers;
        const QString id = body.value(QStringLiteral("id")).toString();
        if (id.isEmpty()) {
            // Inserting after the body was read overwrites what the client sent, so a request
            // cannot create a tier marked as a system one.
            body.insert(QStringLiteral("id"), QStringLiteral("bt-new-%1").arg((*nextId)++));
            body.insert(QStringLiteral("is_system"), false);
            tiers.append(body);
            return Reply::json(body);
        }
        const qsizetype at = indexOfId(tiers, id);
        if (at < 0)
            return rewardsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có bậc này."), QStringLiteral("No such tier")});
        // The body replaces the whole entry, so a field the client leaves out is lost. The system
        // flag and the slot are therefore copied from the old entry before the replace.
        const QJsonObject old = tiers.at(at).toObject();
        body.insert(QStringLiteral("is_system"), old.value(QStringLiteral("is_system")).toBool());
        if (old.contains(QStringLiteral("slot")))
            body.insert(QStringLiteral("slot"), old.value(QStringLiteral("slot")));
        tiers.replace(at, body);
        return Reply::json(body);
    });
    store.on(QStringLiteral("PUT"), base + QStringLiteral("/violation-rules"), [self, write, nextId](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
            return *refused;
        QJsonObject body = request.jsonObject();
        QJsonArray &rules = sampleTimePayOf(*self).violationRules;
        const QString id = body.value(QStringLiteral("id")).toString();
        // Here -1 can mean two things: an empty id, which creates a rule, or an id that was not
        // found. The next test separates them, so from there on a negative index means create.
        const qsizetype at = id.isEmpty() ? -1 : indexOfId(rules, id);
        if (!id.isEmpty() && at < 0)
            return rewardsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có quy tắc này."), QStringLiteral("No such rule")});
        // The flag comes from the stored rule, never from the body; a new rule is not a system
        // one. It also decides whether a blank label is accepted, since a system rule may be saved
        // without one. A label of spaces counts as blank.
        const bool system = at >= 0 && rules.at(at).toObject().value(QStringLiteral("is_system")).toBool();
        if (!system && body.value(QStringLiteral("label")).toString().trimmed().isEmpty())
            return rewardsError(400, "VALIDATION_ERROR",
                                {QStringLiteral("Quy tắc nhập tay cần có tên."),
                                 QStringLiteral("A manual rule needs a label")});
        body.insert(QStringLiteral("is_system"), system);
        if (at < 0) {
            body.insert(QStringLiteral("id"), QStringLiteral("vr-new-%1").arg((*nextId)++));
            rules.append(body);
        } else {
            rules.replace(at, body);
        }
        return Reply::json(body);
    });
    for (const char *list : {"bonus-tiers", "violation-rules"}) {
        // Comparing through string_view compares the characters; two char pointers would compare
        // addresses. The result is worked out once per route and captured, so the handler does not
        // need the name.
        const bool tiersList = list == std::string_view("bonus-tiers");
        store.on(QStringLiteral("DELETE"), base + u'/' + QString::fromLatin1(list) + QStringLiteral("/{itemId}"),
                 [self, write, tiersList](const RecordedRequest &request) {
                     if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
                         return *refused;
                     SampleTimePay &pay = sampleTimePayOf(*self);
                     QJsonArray &items = tiersList ? pay.bonusTiers : pay.violationRules;
                     const qsizetype at = indexOfId(items, request.param(QStringLiteral("itemId")));
                     if (at < 0)
                         return rewardsError(404, "NOT_FOUND",
                                             {QStringLiteral("Không có mục này."), QStringLiteral("No such item")});
                     // Checked before the removal, so a refused delete leaves the list as it was.
                     if (items.at(at).toObject().value(QStringLiteral("is_system")).toBool())
                         return rewardsError(409, "CONFLICT",
                                             {QStringLiteral("Không xoá được mục của hệ thống."),
                                              QStringLiteral("A system item cannot be deleted")});
                     items.removeAt(at);
                     return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 });
    }
    store.on(QStringLiteral("PUT"), base + QStringLiteral("/violation-counts"), [self, write, nextId](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
            return *refused;
        const QJsonObject body = request.jsonObject();
        const QString employeeId = body.value(QStringLiteral("employee_id")).toString();
        const QString ruleId = body.value(QStringLiteral("rule_id")).toString();
        const QString periodId = body.value(QStringLiteral("period_id")).toString();
        // The checks run in a fixed order: employee, own record, period, draft status, rule. The
        // first that fails decides the reply, and nothing is written until all have passed.
        const std::optional<SampleStaffMember> member = staffMember(employeeId);
        if (!member)
            return rewardsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có nhân viên này."), QStringLiteral("No such employee")});
        if (isOwnRecord(*self, request, employeeId))
            return rewardsError(403, "FORBIDDEN",
                                {QStringLiteral("Bạn không được làm việc này trên hồ sơ của chính mình."),
                                 QStringLiteral("Not allowed on your own record")});
        const QString status = periodStatus(*self, periodId);
        if (status.isEmpty())
            return rewardsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có kỳ này."), QStringLiteral("No such period")});
        if (status != u"DRAFT")
            return rewardsError(409, "CONFLICT",
                                {QStringLiteral("Kỳ này không còn là bản nháp."),
                                 QStringLiteral("The period is not a draft")});
        SampleTimePay &pay = sampleTimePayOf(*self);
        const qsizetype rule = indexOfId(pay.violationRules, ruleId);
        if (rule < 0)
            return rewardsError(404, "NOT_FOUND",
                                {QStringLiteral("Không có quy tắc này."), QStringLiteral("No such rule")});
        // This is a working copy, empty when the period has no counts yet. The changes below reach
        // the store only through the insert at the end.
        QJsonArray counts = pay.violationCounts.value(periodId);
        // The employee name and rule label are copied into the row, so renaming a rule later does
        // not change rows already written. A missing count reads as 0, and the row is still
        // stored.
        QJsonObject row{{QStringLiteral("employee_id"), employeeId},
                        {QStringLiteral("employee_name"), member->fullName},
                        {QStringLiteral("rule_id"), ruleId},
                        {QStringLiteral("rule_label"),
                         pay.violationRules.at(rule).toObject().value(QStringLiteral("label")).toString()},
                        {QStringLiteral("period_id"), periodId},
                        {QStringLiteral("count"), body.value(QStringLiteral("count")).toInteger()},
                        {QStringLiteral("note"), body.value(QStringLiteral("note")).toString()}};
        bool replaced = false;
        // Looks for the row of the same employee and rule. If found, it is replaced in place and
        // keeps its id, so sending 2 and then 3 leaves one row with count 3. One match is enough,
        // as this handler adds a row only when the pair is absent.
        for (qsizetype i = 0; i < counts.size(); ++i) {
            const QJsonObject old = counts.at(i).toObject();
            if (old.value(QStringLiteral("employee_id")).toString() == employeeId
                && old.value(QStringLiteral("rule_id")).toString() == ruleId) {
                row.insert(QStringLiteral("id"), old.value(QStringLiteral("id")));
                counts.replace(i, row);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            row.insert(QStringLiteral("id"), QStringLiteral("vc-new-%1").arg((*nextId)++));
            counts.append(row);
        }
        pay.violationCounts.insert(periodId, counts);
        return Reply::json(row);
    });
    store.on(QStringLiteral("DELETE"), base + QStringLiteral("/violation-counts/{countId}"), [self, write](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, write))
            return *refused;
        SampleTimePay &pay = sampleTimePayOf(*self);
        const QString countId = request.param(QStringLiteral("countId"));
        // The request names no period, so the lists of the periods are searched in turn. The
        // iterator is not const because the row is removed through it.
        for (auto it = pay.violationCounts.begin(); it != pay.violationCounts.end(); ++it) {
            const qsizetype at = indexOfId(*it, countId);
            if (at < 0)
                continue;
            // The employee is known only once the row is found, so the own-record check has to sit
            // here, before the removal.
            if (isOwnRecord(*self, request, it->at(at).toObject().value(QStringLiteral("employee_id")).toString()))
                return rewardsError(403, "FORBIDDEN",
                                    {QStringLiteral("Bạn không được làm việc này trên hồ sơ của chính mình."),
                                     QStringLiteral("Not allowed on your own record")});
            // Changes the stored list directly, so nothing has to be inserted back. Returning at
            // once also means the loop does not go on after the change.
            it->removeAt(at);
            return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
        }
        return rewardsError(404, "NOT_FOUND",
                            {QStringLiteral("Không có lượt tính này."), QStringLiteral("No such count")});
    });
}

}  // namespace quoven::standin
