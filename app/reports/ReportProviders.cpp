#include "reports/ReportProviders.h"

#include "reports/ReportJson.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"
#include "orders/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"

namespace quoven {

namespace {

QueryItems salesQuery(const QString &key)
{
    const SalesRange range = salesRangeOf(key);
    return {{QStringLiteral("from"), range.from}, {QStringLiteral("to"), range.to}};
}

QueryItems analyticsRange(const AnalyticsKey &key)
{
    return {{QStringLiteral("from"), key.from}, {QStringLiteral("to"), key.to}};
}

}  // namespace

const AsyncProvider<DashboardSummary> dashboardSummaryProvider(
    "dashboardSummary", [](Ref &ref) -> QCoro::Task<DashboardSummary> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return DashboardSummary{};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply = co_await repository->fetchObject(dashboardPath(storeId), {}, QStringLiteral("dashboard"));
        co_return parseDashboardSummary(reply);
    });

const AsyncFamily<PaymentMix> paymentMixProvider(
    "paymentMix", [](Ref &ref, const QString &key) -> QCoro::Task<PaymentMix> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return PaymentMix{};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply =
            co_await repository->fetchObject(paymentMixPath(storeId), salesQuery(key), QStringLiteral("payment mix"));
        co_return parsePaymentMix(reply);
    });

const AsyncFamily<SalesSeries> salesSeriesProvider(
    "salesSeries", [](Ref &ref, const QString &key) -> QCoro::Task<SalesSeries> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return SalesSeries{};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply =
            co_await repository->fetchObject(salesSeriesPath(storeId), salesQuery(key), QStringLiteral("sales series"));
        co_return parseSalesSeries(reply);
    });

const AsyncFamily<QList<BestSeller>> bestSellersProvider(
    "bestSellers", [](Ref &ref, const QString &key) -> QCoro::Task<QList<BestSeller>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply =
            co_await repository->fetchObject(bestSellersPath(storeId), salesQuery(key), QStringLiteral("best sellers"));
        co_return parseBestSellers(reply);
    });

const AsyncFamily<DailySalesSummary> dailySalesProvider(
    "dailySales", [](Ref &ref, const QString &key) -> QCoro::Task<DailySalesSummary> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply =
            co_await repository->fetchObject(dailySalesPath(storeId), salesQuery(key), QStringLiteral("daily sales"));
        co_return parseDailySales(reply);
    });

const AsyncFamily<DishRatingsReport> dishRatingsReportProvider(
    "dishRatingsReport", [](Ref &ref, const QString &key) -> QCoro::Task<DishRatingsReport> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const DishRatingsKey parts = dishRatingsKeyOf(key);
        const QueryItems query{{QStringLiteral("from"), parts.from},
                               {QStringLiteral("to"), parts.to},
                               {QStringLiteral("sort"), parts.sort}};
        const auto repository = ref.read(reportListsRepositoryProvider);
        const QJsonObject reply =
            co_await repository->fetchObject(dishRatingsPath(storeId), query, QStringLiteral("dish ratings"));
        co_return parseDishRatingsReport(reply);
    });

const AsyncFamily<ShiftAnalysis> shiftAnalysisProvider(
    "shiftAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<ShiftAnalysis> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const auto repository = ref.read(reportsRepositoryProvider);
        const QString path = reportPath(storeId, QStringLiteral("shifts"));
        co_return parseShiftAnalysis(co_await repository->fetchReportJson(path, analyticsRange(analyticsKeyOf(key))));
    });

const AsyncFamily<ProductTrends> productTrendsProvider(
    "productTrends", [](Ref &ref, const QString &key) -> QCoro::Task<ProductTrends> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        QueryItems query = analyticsRange(analyticsKeyOf(key));
        query.append({QStringLiteral("limit"), QStringLiteral("50")});
        const auto repository = ref.read(reportsRepositoryProvider);
        const QString path = reportPath(storeId, QStringLiteral("product-trends"));
        co_return parseProductTrends(co_await repository->fetchReportJson(path, query));
    });

const AsyncFamily<WeekdayAnalysis> weekdayAnalysisProvider(
    "weekdayAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<WeekdayAnalysis> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const AnalyticsKey parts = analyticsKeyOf(key);
        QueryItems query = analyticsRange(parts);
        if (parts.option == u"1")
            query.append({QStringLiteral("heatmap"), QStringLiteral("true")});
        const auto repository = ref.read(reportsRepositoryProvider);
        const QString path = reportPath(storeId, QStringLiteral("weekdays"));
        co_return parseWeekdayAnalysis(co_await repository->fetchReportJson(path, query));
    });

const AsyncFamily<DaypartAnalysis> daypartAnalysisProvider(
    "daypartAnalysis", [](Ref &ref, const QString &key) -> QCoro::Task<DaypartAnalysis> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const AnalyticsKey parts = analyticsKeyOf(key);
        QueryItems query = analyticsRange(parts);
        const QString weekdays = daypartWeekdaysOf(parts.option);
        if (!weekdays.isEmpty())
            query.append({QStringLiteral("weekdays"), weekdays});
        const auto repository = ref.read(reportsRepositoryProvider);
        const QString path = reportPath(storeId, QStringLiteral("dayparts"));
        co_return parseDaypartAnalysis(co_await repository->fetchReportJson(path, query));
    });

const NotifierProvider<DashboardToggleNotifier> dashboardRangeToggleProvider(
    "dashboardRangeToggle", [](Ref &) { return std::make_unique<DashboardToggleNotifier>(); });

namespace {
const AppResetListEntry reportListsResetEntry{
    &dashboardSummaryProvider, &paymentMixProvider,     &salesSeriesProvider,   &bestSellersProvider,
    &dailySalesProvider,       &dishRatingsReportProvider, &shiftAnalysisProvider, &productTrendsProvider,
    &weekdayAnalysisProvider,  &daypartAnalysisProvider,
};
}  // namespace

}  // namespace quoven
