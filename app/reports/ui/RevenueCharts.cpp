#include "reports/ui/RevenueCharts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QWidget>

namespace quoven {

namespace {

Q_LOGGING_CATEGORY(lcReportCharts, "quoven.reports.charts")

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

// Loads the charts' module, next to the program, once; its code provides
// the makers as it loads. Every symbol is bound at once, so that a module
// that does not fit the program fails here and not at its first call.
void loadChartsModule()
{
    static const bool tried = [] {
        QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quoven_charts")));
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!module.load())
            qCWarning(lcReportCharts).noquote() << "[bao-cao] không nạp được phần biểu đồ:" << module.errorString();
        return true;
    }();
    Q_UNUSED(tried);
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
