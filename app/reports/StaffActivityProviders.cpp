/*
 * Turns a text key into a staff-activities request for the current store and hands on the parsed
 * reply. Both providers split their key on "|" and go through fetchStaffActivities, which builds
 * the query, awaits the client and parses the body. The store id is watched, so another store
 * means another load, while the client is only read.
 */
#include "reports/StaffActivityProviders.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/net/RecordFields.h"
#include "reports/ReportPaths.h"

#include <QLoggingCategory>

namespace quoven {

namespace {
Q_LOGGING_CATEGORY(lcStaffActivity, "quoven.reports.activity")
}  // namespace

// The parameters are taken by value because the coroutine suspends on the request: its own copies
// stay alive until the reply comes, whatever the caller does meanwhile.
QCoro::Task<StaffActivityLog> fetchStaffActivities(std::shared_ptr<ApiClient> client, QString storeId, QString from,
                                                   QString to, QString staffId)
{
    QueryItems query;
    if (!from.isEmpty())
        query.append({QStringLiteral("from"), from});
    if (!to.isEmpty())
        query.append({QStringLiteral("to"), to});
    if (!staffId.isEmpty())
        query.append({QStringLiteral("staff_id"), staffId});
    const ApiReply reply = co_await client->get(staffActivitiesPath(storeId), query);
    StaffActivityLog log = staffActivityLogFromReply(reply.json, reply.body);
    qCDebug(lcStaffActivity) << "activities" << log.activities.size() << "truncated" << log.truncated;
    co_return log;
}

QString activityRangeKey(const QString &from, const QString &to)
{
    return from + u'|' + to;
}

const AsyncFamily<StaffActivityLog> staffActivityLogProvider(
    "staffActivityLog", [](Ref &ref, const QString &key) -> QCoro::Task<StaffActivityLog> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return StaffActivityLog{};
        // "a|b" gives the bounds a and b. split() returns a single part for a key without "|", and
        // the empty bounds it leads to then stay out of the query.
        const QStringList parts = key.split(u'|');
        const QString from = parts.size() >= 2 ? parts.at(0) : QString();
        const QString to = parts.size() >= 2 ? parts.at(1) : QString();
        const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider);
        co_return co_await fetchStaffActivities(client, storeId, from, to);
    });

const AsyncFamily<QList<StaffActivity>> employeeActivityProvider(
    "employeeActivity", [](Ref &ref, const QString &key) -> QCoro::Task<QList<StaffActivity>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const QStringList parts = key.split(u'|');
        // value() gives an empty string past the end of the list, so the key "42" reads as staff
        // id 42 without bounds, and "42|a|b" fills all three.
        const QString staffId = parts.value(0);
        if (staffId.isEmpty())
            co_return QList<StaffActivity>{};
        const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider);
        StaffActivityLog log = co_await fetchStaffActivities(client, storeId, parts.value(1), parts.value(2), staffId);
        // Only the list is handed on; the log's truncated flag stops here.
        co_return std::move(log.activities);
    });

namespace {
const AppResetListEntry staffActivityResetEntry{&staffActivityLogProvider, &employeeActivityProvider};
}  // namespace

}  // namespace quoven
