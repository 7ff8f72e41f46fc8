#pragma once

#include "reports/AnalyticsRecords.h"
#include "reports/DashboardSummary.h"
#include "reports/DishRatings.h"
#include "reports/SalesReport.h"
#include "reports/UnpaidOrdersProvider.h"
#include "core/state/Providers.h"

namespace quoven {

// The store's reports. Each keeps its value for the session, watches the
// current store and is on the app-wide reset list.
//
// Without a store the dashboard, payment mix and sales series answer an
// empty value at once; every other family stays loading until a store is
// chosen.

extern const AsyncProvider<DashboardSummary> dashboardSummaryProvider;
// Sales families, keyed "{from}|{to}"; a key without "|" sends both dates
// empty.
extern const AsyncFamily<PaymentMix> paymentMixProvider;
extern const AsyncFamily<SalesSeries> salesSeriesProvider;
extern const AsyncFamily<QList<BestSeller>> bestSellersProvider;
extern const AsyncFamily<DailySalesSummary> dailySalesProvider;
// Keyed "{from}|{to}|{sort}", sort "worst" (default), "best" or "count".
extern const AsyncFamily<DishRatingsReport> dishRatingsReportProvider;
// Analytics families: "{from}|{to}" for shifts and product trends,
// "{from}|{to}|{0 or 1}" for weekdays (1 asks for the heatmap) and
// "{from}|{to}|{weekday numbers joined with ","}" for day parts.
extern const AsyncFamily<ShiftAnalysis> shiftAnalysisProvider;
extern const AsyncFamily<ProductTrends> productTrendsProvider;
extern const AsyncFamily<WeekdayAnalysis> weekdayAnalysisProvider;
extern const AsyncFamily<DaypartAnalysis> daypartAnalysisProvider;

// The dashboard's 7-day (true, the start) or 30-day (false) chart. Neither
// store-scoped nor reset: the choice lasts until the app ends.
class DashboardToggleNotifier final : public Notifier<bool>
{
public:
    DashboardToggleNotifier()
        : Notifier<bool>(true)
    {
    }
    void set(bool sevenDays) { setState(sevenDays); }
};
extern const NotifierProvider<DashboardToggleNotifier> dashboardRangeToggleProvider;

}  // namespace quoven
