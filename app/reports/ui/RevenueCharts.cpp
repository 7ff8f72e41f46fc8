#include "reports/ui/RevenueCharts.h"

#include "core/platform/ProgramModule.h"

#include <QWidget>

namespace quoven {

namespace {

struct Makers
{
    RevenueBarChartMaker bar = nullptr;
    RevenueWeekChartMaker week = nullptr;
};

Makers &makers()
{
    static Makers registered;
    return registered;
}

// The program keeps the charts in a module of their own (see
// host/CMakeLists.txt); the library carries them, and has provided already.
void loadChartsModule()
{
    loadProgramModule(QStringLiteral("quoven_charts"));
}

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
    makers().bar = maker;
}

void provideRevenueWeekChart(RevenueWeekChartMaker maker)
{
    makers().week = maker;
}

QWidget *makeRevenueBarChart(const SalesSeries &series, const AppLocalizations &texts, QWidget *parent)
{
    if (!makers().bar)
        loadChartsModule();
    return makers().bar ? makers().bar(series, texts, parent) : missingChart(parent);
}

QWidget *makeRevenueWeekChart(const SalesSeries &series, bool sevenDays, bool wide, std::optional<double> reveal,
                              const AppLocalizations &texts, QWidget *parent)
{
    if (!makers().week)
        loadChartsModule();
    return makers().week ? makers().week(series, sevenDays, wide, reveal, texts, parent) : missingChart(parent);
}

}  // namespace quoven
