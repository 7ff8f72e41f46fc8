/*
 * Marks cached report results stale in the container: four providers are addressed by the range
 * key, while the dish ratings are passed without one.
 */
#include "reports/SalesReportRefresh.h"

#include "reports/ReportProviders.h"
#include "core/state/ProviderContainer.h"

namespace quoven {

void refreshSalesReport(ProviderContainer &container, const QString &rangeKey)
{
    container.invalidate(dailySalesProvider(rangeKey));
    container.invalidate(bestSellersProvider(rangeKey));
    container.invalidate(salesSeriesProvider(rangeKey));
    container.invalidate(paymentMixProvider(rangeKey));
    container.invalidate(dishRatingsReportProvider);
}

}  // namespace quoven
