/*
 * Loads a store's leave requests and offers them to the app as a family keyed by status. A read of
 * leaveRequestsProvider goes through loadForChosenStore, which hands the repository and store id
 * to fetchLeaveRequests; that sends the GET and turns the reply into LeaveRequest values. A field
 * of the wrong kind throws while the list is read, so the caller gets a failure and not a
 * half-filled list.
 */
#include "attendance/LeaveRequests.h"

#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/StoreScopedLoad.h"
#include "core/session/SignedInUser.h"

namespace quoven {

LeaveRequest LeaveRequest::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    LeaveRequest r;
    r.id = text(json, QLatin1StringView("id"));
    r.employeeName = text(json, QLatin1StringView("employee_name"));
    r.typeName = text(json, QLatin1StringView("type_name"));
    r.isPaid = flag(json, QLatin1StringView("is_paid"), true);
    r.fromDate = text(json, QLatin1StringView("from_date"));
    r.toDate = text(json, QLatin1StringView("to_date"));
    r.days = optionalReal(json, QLatin1StringView("days")).value_or(0.0);
    r.reason = text(json, QLatin1StringView("reason"));
    // The field's own initial value is the fallback, so the default status is spelled only in the
    // struct.
    r.status = text(json, QLatin1StringView("status"), r.status);
    r.approverName = text(json, QLatin1StringView("approver_name"));
    r.decisionNote = text(json, QLatin1StringView("decision_note"));
    const QJsonValue balance = json.value(QLatin1StringView("balance"));
    // Three cases: an object fills the figures, a missing or null balance leaves hasBalance false,
    // and anything else, such as 5 or [], throws.
    if (balance.isObject()) {
        const QJsonObject b = balance.toObject();
        r.hasBalance = true;
        r.unlimited = flag(b, QLatin1StringView("unlimited"));
        r.used = optionalReal(b, QLatin1StringView("used")).value_or(0.0);
        r.entitled = optionalReal(b, QLatin1StringView("entitled")).value_or(0.0);
    } else if (!balance.isUndefined() && !balance.isNull()) {
        throw RecordParseFailure("leave request: \"balance\" is not an object");
    }
    r.rosteredDays = integer(json, QLatin1StringView("rostered_days"));
    optionalFlag(json, QLatin1StringView("half_day"));
    return r;
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList leaveRequestsSegments()
{
    return {QStringLiteral("leave-requests")};
}

}  // namespace

// The parameters are taken by value because the coroutine outlives the call that starts it: its
// frame owns the texts and keeps the repository alive until the reply is in.
QCoro::Task<QList<LeaveRequest>> fetchLeaveRequests(std::shared_ptr<HrRepository> repository, QString storeId,
                                                    QString status)
{
    QueryItems query;
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    const QStringList segments = leaveRequestsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    co_return recordListOf<LeaveRequest>(list, "leave requests");
}

const AsyncFamily<QList<LeaveRequest>> leaveRequestsProvider(
    "leaveRequests", [](Ref &ref, const QString &status) {
        return loadForChosenStore<QList<LeaveRequest>, HrRepository>(
            ref, hrRepositoryProvider, [status](std::shared_ptr<HrRepository> repository, QString storeId) {
                // This lambda is no coroutine itself: status is copied into the task's own frame
                // here, so the task does not depend on the capture afterwards.
                return fetchLeaveRequests(std::move(repository), std::move(storeId), status);
            });
    });

namespace {
// Must stay below the provider: objects at namespace scope in one file are initialized from top to
// bottom.
const AppResetListEntry leaveRequestsResetEntry{&leaveRequestsProvider};
}  // namespace

}  // namespace quoven
