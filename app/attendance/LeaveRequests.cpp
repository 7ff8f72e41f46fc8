#include "attendance/LeaveRequests.h"

#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

namespace quoven {

LeaveRequest LeaveRequest::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    LeaveRequest r;
    r.id = text(json, QLatin1StringView("id"));
    r.employeeName = text(json, QLatin1StringView("employee_name"));
    r.fromDate = text(json, QLatin1StringView("from_date"));
    r.toDate = text(json, QLatin1StringView("to_date"));
    r.status = text(json, QLatin1StringView("status"), r.status);
    return r;
}

namespace {

QStringList leaveRequestsSegments()
{
    return {QStringLiteral("leave-requests")};
}

QCoro::Task<QList<LeaveRequest>> fetchLeaveRequestsOf(Ref &ref, QString status)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    QueryItems query;
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    const QStringList segments = leaveRequestsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    QList<LeaveRequest> requests;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw RecordParseFailure("leave requests: an element is not an object");
        requests.append(LeaveRequest::fromJson(element.toObject()));
    }
    co_return requests;
}

}  // namespace

const AsyncFamily<QList<LeaveRequest>> leaveRequestsProvider(
    "leaveRequests", [](Ref &ref, const QString &status) { return fetchLeaveRequestsOf(ref, status); });

namespace {
const AppResetListEntry leaveRequestsResetEntry{&leaveRequestsProvider};
}  // namespace

}  // namespace quoven
