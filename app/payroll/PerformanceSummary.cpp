/*
 * Loads staff performance for a date range and turns the server's JSON into records. A key made by
 * performanceRangeKey reaches performanceOfKey, which waits for a store, splits the key back into
 * its two days, asks HrRepository for the list and parses it element by element. The provider runs
 * that loader per key, and the reset entry lists it for the app-wide reset. An element that cannot
 * be read fails the whole load, so a range never shows a partial list.
 */
#include "payroll/PerformanceSummary.h"

#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <QJsonArray>

namespace quoven {

PerformanceMetric PerformanceMetric::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    PerformanceMetric m;
    m.key = text(json, QLatin1StringView("key"));
    m.group = text(json, QLatin1StringView("group"));
    optionalReal(json, QLatin1StringView("weight"));
    // A missing score becomes 0.0, the same as a real zero, so the number alone cannot tell the
    // two apart.
    m.score = optionalReal(json, QLatin1StringView("score")).value_or(0.0);
    m.available = flag(json, QLatin1StringView("available"));
    m.detail = text(json, QLatin1StringView("detail"));
    return m;
}

PerformanceSummary PerformanceSummary::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    PerformanceSummary s;
    optionalText(json, QLatin1StringView("employee_id"));
    s.employeeName = text(json, QLatin1StringView("employee_name"));
    s.overall = optionalReal(json, QLatin1StringView("overall")).value_or(0.0);
    s.coverage = optionalReal(json, QLatin1StringView("coverage")).value_or(0.0);
    for (const QJsonObject &metric : objectList(json, QLatin1StringView("metrics")))
        s.metrics.append(PerformanceMetric::fromJson(metric));
    return s;
}

QString performanceRangeKey(const QString &from, const QString &to)
{
    // The separator must stay the one performanceOfKey splits on, and neither day may contain it,
    // or the key falls into more than two parts and loads as empty.
    return from + QStringLiteral("..") + to;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList performanceSegments()
{
    return {QStringLiteral("performance")};
}

QueryItems performanceQuery(const QString &from, const QString &to)
{
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
}

// The store first: without one the list stays loading whatever the key, so
// a malformed key never shows "none" for a store not chosen yet.
QCoro::Task<QList<PerformanceSummary>> performanceOfKey(Ref &ref, QString key)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const QStringList days = key.split(QStringLiteral(".."));
    // "a..b" gives two parts and goes on; "" gives one and "a..b..c" three, and both end here.
    // Only the count is checked: ".." alone passes and sends two empty days.
    if (days.size() != 2)
        co_return QList<PerformanceSummary>{};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    const QStringList segments = performanceSegments();
    const QueryItems query = performanceQuery(days.at(0), days.at(1));
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    QList<PerformanceSummary> summaries;
    summaries.reserve(list.size());
    for (const QJsonValue &element : list) {
        // toObject() turns a non-object into an empty object, which would read as a nameless
        // employee with zero scores, so such an element must be stopped first.
        if (!element.isObject())
            throw RecordParseFailure("performance: an element is not an object");
        summaries.append(PerformanceSummary::fromJson(element.toObject()));
    }
    co_return summaries;
}

}  // namespace

const AsyncFamily<QList<PerformanceSummary>> performanceProvider("performance", performanceOfKey);

namespace {
const AppResetListEntry performanceResetEntry{&performanceProvider};
}  // namespace

}  // namespace quoven
