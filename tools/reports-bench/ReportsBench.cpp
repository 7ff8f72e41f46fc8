// quoven_reports_bench: how long a sales series takes from the bytes of its
// reply to the painted bar chart at 900 × 260 (parse, record, chart, first
// paint) for 730 points (two years of days), against the same for 7 points
// measured in the same run; and how long one tooltip move takes on the
// 730-point chart (the tooltip placed and the chart repainted).

#include "reports/SalesReport.h"
#include "reports/ui/RevenueBarChart.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

constexpr int reportsBenchRuns = 15;

QByteArray reportsBenchReply(int points)
{
    QJsonArray list;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < points; ++i) {
        const double revenue = 2'000'000 + (i * 7919 % 97) * 45'000 + (i % 7 == 5 ? 1'800'000 : 0);
        list.append(QJsonObject{{QStringLiteral("label"), first.addDays(i).toString(QStringLiteral("dd/MM"))},
                                {QStringLiteral("revenue"), revenue},
                                {QStringLiteral("orders"), 40 + i % 30}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("granularity"), QStringLiteral("day")},
                                     {QStringLiteral("points"), list}})
        .toJson(QJsonDocument::Compact);
}

double reportsBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Bytes to painted chart, in ms; the chart is kept in `keep` when given.
double reportsBytesToPaint(const QByteArray &bytes, std::unique_ptr<RevenueBarChart> *keep = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const SalesSeries series = parseSalesSeries(QJsonDocument::fromJson(bytes).object());
    auto chart = std::make_unique<RevenueBarChart>(series, AppLocalizationsVi());
    chart->resize(900, 260);
    chart->show();
    // The chart lays out on posted layout requests: let them run, then paint.
    QCoreApplication::processEvents();
    chart->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (keep)
        *keep = std::move(chart);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    overrideAnimationsDisabled(true);
    const QByteArray large = reportsBenchReply(730);
    const QByteArray small = reportsBenchReply(7);
    // Warm-up: fonts, the chart's first scene and the style.
    reportsBytesToPaint(small);
    reportsBytesToPaint(large);

    std::vector<double> largeMs;
    std::vector<double> smallMs;
    for (int run = 0; run < reportsBenchRuns; ++run) {
        smallMs.push_back(reportsBytesToPaint(small));
        largeMs.push_back(reportsBytesToPaint(large));
    }

    std::unique_ptr<RevenueBarChart> kept;
    reportsBytesToPaint(large, &kept);
    std::vector<double> moveMs;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        kept->showTooltipAt((i * 37) % 730);
        // What reaches the screen: the view repaints the region that changed.
        QCoreApplication::processEvents();
        moveMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const double largeMedian = reportsBenchMedian(largeMs);
    const double smallMedian = reportsBenchMedian(smallMs);
    std::printf("sales series to painted bar chart, 900 x 260, median of %d runs\n", reportsBenchRuns);
    std::printf("  7 points:   %.1f ms (%lld bytes)\n", smallMedian, qlonglong(small.size()));
    std::printf("  730 points: %.1f ms (%lld bytes)\n", largeMedian, qlonglong(large.size()));
    std::printf("  ratio:      %.2f x (target at most 12 x and under 60 ms)\n",
                smallMedian > 0 ? largeMedian / smallMedian : 0.0);
    std::printf("tooltip move on 730 points: median %.2f ms, max %.2f ms (target under 16 ms)\n",
                reportsBenchMedian(moveMs), *std::max_element(moveMs.begin(), moveMs.end()));
    bench::printRatioRow("reports", "730-point chart, bytes to paint", largeMedian, smallMedian, "ms", 12.0, 60);
    bench::printLimitRow("reports", "tooltip move, median", reportsBenchMedian(moveMs), "ms", 16);
    return 0;
}
