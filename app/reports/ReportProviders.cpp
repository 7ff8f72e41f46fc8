/*
 * Loads the reports of the current store and exposes them as providers. A provider turns its key
 * into query items, and listReport or analyticsReport then gets the store id, sends the GET and
 * returns the reply object, which a parse function makes into a record. The store id always comes
 * first, because the path is built from it. The dashboard toggle stands apart: it holds a bool and
 * requests nothing.
 */
#include "reports/ReportProviders.h"

#include "reports/ReportJson.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"
#include "core/net/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"

namespace quoven {

namespace {

// Both items are sent even when empty: "2024-05-01" without a "|" gives an empty from and an empty
// to.
QueryItems salesQuery(const QString &key)
{
    const SalesRange range = salesRangeOf(key);
    return {{QStringLiteral("from"), range.from}, {QStringLiteral("to"), range.to}};
}

// Unlike salesQuery, a key of only "2024-05-01" still sends that date as from, with to empty.
QueryItems analyticsRange(const AnalyticsKey &key)
{
    return {{QStringLiteral("from"), key.from}, {QStringLiteral("to"), key.to}};
}

// What a report provider does while no store is chosen.
enum class WithoutStore { answerEmpty, wait };
using StorePath = QString (*)(const QString &);

// The common start of every report provider: keep the value for the
// session, watch the store and, while there is none, either answer none (the
// caller gives its empty value) or stay loading until one is chosen.
QCoro::Task<std::optional<QString>> reportStoreId(Ref &ref, WithoutStore withoutStore)
{
    // Both calls come before the wait below, so the store is already watched while the provider is
    // loading.
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty()) {
        // None is returned in this mode only; with `wait` the result holds an id.
        if (withoutStore == WithoutStore::answerEmpty)
            co_return std::nullopt;
        // Holds the caller at its own co_await, so no request goes out while there is no store.
        co_await UntilStoreChosen{ref};
    }
    co_return storeId;
}

// A report of the list repository: its reply object, or none without a
// store when the provider answers empty.
QCoro::Task<std::optional<QJsonObject>> listReport(Ref &ref, WithoutStore withoutStore, StorePath path,
                                                   QueryItems query, QString what)
{
    // The path comes in as a function because the id it needs is known only after this step.
    // Without an id the function ends before it touches the repository.
    const std::optional<QString> storeId = co_await reportStoreId(ref, withoutStore);
    if (!storeId)
        co_return std::nullopt;
    const auto repository = ref.read(reportListsRepositoryProvider);
    co_return co_await repository->fetchObject(path(*storeId), query, what);
}

// An analytics report through the report GET; stays loading without a store.
QCoro::Task<QJsonObject> analyticsReport(Ref &ref, QString name, QueryItems query)
{
    // With `wait` the optional is not left empty, so value_or below only unwraps it.
    const std::optional<QString> storeId = co_await reportStoreId(ref, WithoutStore::wait);
    const auto repository = ref.read(reportsRepositoryProvider);
    co_return co_await repository->fetchReportJson(reportPath(storeId.value_or(QString()), name), query);
}

QueryItems dishRatingsQuery(const QString &key)
{
    // The sort is always sent, since dishRatingsKeyOf fills it in: "a|b" asks for sort=worst.
    const DishRatingsKey parts = dishRatingsKeyOf(key);
    return {{QStringLiteral("from"), parts.from}, {QStringLiteral("to"), parts.to}, {QStringLiteral("sort"), parts.sort}};
}

QueryItems productTrendsQuery(const QString &key)
{
    // Only the dates of the key count; a third part has no effect. The limit is the same for all
    // keys.
    QueryItems query = analyticsRange(analyticsKeyOf(key));
    query.append({QStringLiteral("limit"), QStringLiteral("50")});
    return query;
}

QueryItems weekdaysQuery(const QString &key)
{
    const AnalyticsKey parts = analyticsKeyOf(key);
    QueryItems query = analyticsRange(parts);
    // Just the exact text "1" adds the item. With "0" or no third part, heatmap is left out rather
    // than sent as false.
    if (parts.option == u"1")
        query.append({QStringLiteral("heatmap"), QStringLiteral("true")});
    return query;
}

QueryItems daypartsQuery(const QString &key)
{
    const AnalyticsKey parts = analyticsKeyOf(key);
    QueryItems query = analyticsRange(parts);
    // "a|b|1,,3" sends weekdays=1,3, while "a|b|" sends no weekdays item. A piece that is not a
    // number throws from this call.
    const QString weekdays = daypartWeekdaysOf(parts.option);
    if (!weekdays.isEmpty())
        query.append({QStringLiteral("weekdays"), weekdays});
    return query;
}

}  // namespace

const AsyncProvider<DashboardSummary> dashboardSummaryProvider(
    "dashboardSummary", [](Ref &ref) -> QCoro::Task<DashboardSummary> {
        // The query is empty, as the dashboard takes no date range.
        const auto reply =
            co_await listReport(ref, WithoutStore::answerEmpty, dashboardPath, {}, QStringLiteral("dashboard"));
        // The empty record stands only for "no store". A reply goes through the parser, so a wrong
        // shape fails the load instead of looking like an empty dashboard.
        co_return reply ? parseDashboardSummary(*reply) : DashboardSummary{};
    });

const AsyncFamily<PaymentMix> paymentMixProvider(
    "paymentMix", [](Ref &ref, const QString &key) -> QCoro::Task<PaymentMix> {
        // `key` is a reference, and it is read only to build the query, before this coroutine can
        // suspend. Keep uses of it ahead of the co_await.
        const auto reply = co_await listReport(ref, WithoutStore::answerEmpty, paymentMixPath, salesQuery(key),
                                               QStringLiteral("payment mix"));
        co_return reply ? parsePaymentMix(*reply) : PaymentMix{};
    });

const AsyncFamily<SalesSeries> salesSeriesProvider(
    "salesSeries", [](Ref &ref, const QString &key) -> QCoro::Task<SalesSeries> {
        // The key holds dates but no store. The store comes from the watch in reportStoreId, so
        // one range key serves whichever store is current.
        const auto reply = co_await listReport(ref, WithoutStore::answerEmpty, salesSeriesPath, salesQuery(key),
                                               QStringLiteral("sales series"));
        // Without a store the series has no points and the default granularity "day".
        co_return reply ? parseSalesSeries(*reply) : SalesSeries{};
    });

const AsyncFamily<QList<BestSeller>> bestSellersProvider(
    "bestSellers", [](Ref &ref, const QString &key) -> QCoro::Task<QList<BestSeller>> {
        // `wait` keeps this loading without a store, where the sales series would answer an empty
        // value.
        const auto reply = co_await listReport(ref, WithoutStore::wait, bestSellersPath, salesQuery(key),
                                               QStringLiteral("best sellers"));
        // In `wait` mode the reply is present, so value_or only unwraps it and the empty object is
        // a formality.
        co_return parseBestSellers(reply.value_or(QJsonObject{}));
    });

const AsyncFamily<DailySalesSummary> dailySalesProvider(
    "dailySales", [](Ref &ref, const QString &key) -> QCoro::Task<DailySalesSummary> {
        const auto reply = co_await listReport(ref, WithoutStore::wait, dailySalesPath, salesQuery(key),
                                               QStringLiteral("daily sales"));
        // Unwrapped as for the best sellers. Absent numbers in the reply itself read as 0.
        co_return parseDailySales(reply.value_or(QJsonObject{}));
    });

const AsyncFamily<DishRatingsReport> dishRatingsReportProvider(
    "dishRatingsReport", [](Ref &ref, const QString &key) -> QCoro::Task<DishRatingsReport> {
        // Uses its own query builder because the key has a sort as its third part.
        const auto reply = co_await listReport(ref, WithoutStore::wait, dishRatingsPath, dishRatingsQuery(key),
                                               QStringLiteral("dish ratings"));
        co_return parseDishRatingsReport(reply.value_or(QJsonObject{}));
    });

const AsyncFamily<ShiftAnalysis> shiftAnalysisProvider(
    "shiftAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<ShiftAnalysis> {
        // The query is built first, then the reply awaited, then parsed. An exception from the
        // request or the parser ends the load as a failure.
        co_return parseShiftAnalysis(
            co_await analyticsReport(ref, QStringLiteral("shifts"), analyticsRange(analyticsKeyOf(key))));
    });

const AsyncFamily<ProductTrends> productTrendsProvider(
    "productTrends", [](Ref &ref, const QString &key) -> QCoro::Task<ProductTrends> {
        // The name becomes the last path segment, so it must match the server's spelling, hyphen
        // included.
        co_return parseProductTrends(
            co_await analyticsReport(ref, QStringLiteral("product-trends"), productTrendsQuery(key)));
    });

const AsyncFamily<WeekdayAnalysis> weekdayAnalysisProvider(
    "weekdayAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<WeekdayAnalysis> {
        // The third key part decides whether the heatmap is asked for, so "a|b|0" and "a|b|1" are
        // separate entries of the family.
        co_return parseWeekdayAnalysis(co_await analyticsReport(ref, QStringLiteral("weekdays"), weekdaysQuery(key)));
    });

const AsyncFamily<DaypartAnalysis> daypartAnalysisProvider(
    "daypartAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<DaypartAnalysis> {
        // A key whose weekdays do not read fails before any request.
        QueryItems query = daypartsQuery(key);
        // The query was built before the store is looked up, so a bad weekday fails even while no
        // store is chosen.
        co_return parseDaypartAnalysis(co_await analyticsReport(ref, QStringLiteral("dayparts"), std::move(query)));
    });

const NotifierProvider<DashboardToggleNotifier> dashboardRangeToggleProvider(
    "dashboardRangeToggle", [](Ref &) { return std::make_unique<DashboardToggleNotifier>(); });

namespace {
// Holds the addresses of the ten report providers, defined after them so that they are already
// constructed. A new report provider must be added by hand to be reset with the others;
// dashboardRangeToggleProvider is left out because its choice outlasts a reset.
const AppResetListEntry reportListsResetEntry{
    &dashboardSummaryProvider, &paymentMixProvider,     &salesSeriesProvider,   &bestSellersProvider,
    &dailySalesProvider,       &dishRatingsReportProvider, &shiftAnalysisProvider, &productTrendsProvider,
    &weekdayAnalysisProvider,  &daypartAnalysisProvider,
};
}  // namespace

}  // namespace quoven
