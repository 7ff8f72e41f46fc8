#include "reports/ui/RevenueCharts.h"

#include "core/platform/ProgramModule.h"

#include <QWidget>

namespace quoven {

namespace {

// The program keeps the charts in a module of their own (see
// host/CMakeLists.txt).
constinit ModuleSlot<RevenueBarChartMaker> barMaker("quoven_charts");
constinit ModuleSlot<RevenueWeekChartMaker> weekMaker("quoven_charts");

// Where the charts cannot be had, the card keeps its place, empty.
QWidget *missingChart(QWidget *parent)
{
    auto *blank = new QWidget(parent);
    blank->setObjectName(QStringLiteral("bieu-do-thieu"));
    return blank;
}

}  // namespace

void provideRevenueBarChart(RevenueBarChartMaker maker)
{
    barMaker.fill(maker);
}

void provideRevenueWeekChart(RevenueWeekChartMaker maker)
{
    weekMaker.fill(maker);
}

QWidget *makeRevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent)
{
    RevenueBarChartMaker make = barMaker.get();
    return make ? make(series, texts, parent) : missingChart(parent);
}

QWidget *makeRevenueWeekChart(const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                              const AppLocalizations &texts, QWidget *parent)
{
    RevenueWeekChartMaker make = weekMaker.get();
    return make ? make(series, sevenDays, wide, reveal, texts, parent) : missingChart(parent);
}

}  // namespace quoven
