// quoven_analytics_bench: how long the analytics page takes from the bytes of
// its four replies (heat map on, 50 dishes in each trend group) to its first
// paint at 1280 px, and how long a switch of trend group takes (the group's
// table built, laid out and painted), each against building and painting as
// many plain QLabels in a grid as the page paints texts, measured in the
// same run. The texts are counted as painted (a table's cells, chips, the
// chart's axes), so a card that paints its cells itself is held to the same
// count as one made of a label per cell.

#include "reports/AnalyticsRecords.h"
#include "reports/ui/DaypartCard.h"
#include "reports/ui/ProductTrendsCard.h"
#include "reports/ui/ShiftAnalysisCard.h"
#include "reports/ui/WeekdayCard.h"
#include "ui/theme/Motion.h"

#include "../BenchRow.h"
#include "PaintRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quoven;

namespace {

// An odd count gives the median a true middle: of 11 sorted times it is the one at index 5, with
// five on either side. An even count would pick the upper of the two middle values.
constexpr int analyticsBenchRuns = 11;

// The four reply bodies are kept as bytes, not parsed objects, so that parsing them falls inside
// the timed page build.
struct AnalyticsBenchReplies
{
    QByteArray dayparts;
    QByteArray weekdays;
    QByteArray trends;
    QByteArray shifts;
};

QByteArray analyticsBenchJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Every value is a constant or computed from loop indexes, so each launch measures the same data
// and results from different builds can be compared.
AnalyticsBenchReplies analyticsBenchReplies()
{
    AnalyticsBenchReplies replies;
    QJsonArray hours;
    for (int h = 0; h < 24; ++h)
        hours.append(QJsonObject{{"hour", h}, {"orders", 10 + h}, {"avg_revenue_per_day", 100000 + h * 9000}});
    QJsonArray parts;
    // The five dayparts differ only in their key; the hours, revenue and top items are the same
    // for each.
    for (const char *key : {"MORNING", "LUNCH", "AFTERNOON", "EVENING", "NIGHT"}) {
        QJsonArray top;
        for (int i = 0; i < 3; ++i)
            top.append(QJsonObject{{"name", QStringLiteral("Cà phê sữa %1").arg(i)}, {"quantity", 40 - i}});
        parts.append(QJsonObject{{"key", key}, {"from_hour", 6}, {"to_hour", 11}, {"revenue", 12500000},
                                 {"share", 21.5}, {"orders", 180}, {"top_items", top}});
    }
    replies.dayparts = analyticsBenchJson({{"days_in_range", 28}, {"hours", hours}, {"dayparts", parts}});
    QJsonArray days;
    QJsonArray cells;
    for (int d = 1; d <= 7; ++d) {
        days.append(QJsonObject{{"weekday", d}, {"occurrences", 4}, {"avg_revenue", 4000000 + d * 250000},
                                {"avg_orders", 80.5}, {"avg_guests", 120.2}, {"index", 90 + d * 3}});
        // The modulus spreads the 168 cells over 0 to 16 instead of a plain ramp: weekday 1 gives
        // 7 at hour 0, 10 at hour 1 and 2 at hour 4 (19 % 17).
        for (int h = 0; h < 24; ++h)
            cells.append(QJsonObject{{"weekday", d}, {"hour", h}, {"avg_orders", (d * 7 + h * 3) % 17}});
    }
    replies.weekdays = analyticsBenchJson(
        {{"insufficient_data", false}, {"avg_revenue_all_days", 4800000}, {"weekdays", days}, {"heatmap", cells}});
    // Builds one trend group of 50 rows, each with eight weekly values. The values wrap at 40, so
    // a row's series rises and drops: row 1 runs 13, 20, 27, 34, 1, 8, 15, 22.
    const auto group = [](const char *prefix, bool withChange) {
        QJsonArray rows;
        for (int i = 0; i < 50; ++i) {
            QJsonArray weekly;
            for (int w = 0; w < 8; ++w)
                weekly.append((i * 13 + w * 7) % 40);
            // The prefix keeps ids distinct across the groups, "r-0" beside "f-0". Without
            // withChange the percentage is sent as JSON null rather than left out, which is how
            // the "new" group is built.
            rows.append(QJsonObject{{"menu_item_id", QStringLiteral("%1-%2").arg(QLatin1StringView(prefix)).arg(i)},
                                    {"name", QStringLiteral("Món thử số %1").arg(i)},
                                    {"qty_now", 100 + i},
                                    {"qty_prev", 80 + i},
                                    {"change_pct", withChange ? QJsonValue(12.5 + i) : QJsonValue(QJsonValue::Null)},
                                    {"revenue_now", 3500000 + i * 1000},
                                    {"order_penetration", 12.4},
                                    {"weekly", weekly}});
        }
        return rows;
    };
    // Both periods span 28 days and the previous one ends the day before the current one starts.
    replies.trends = analyticsBenchJson({{"period", QJsonObject{{"from", "2026-11-19"}, {"to", "2026-12-16"}}},
                                         {"previous", QJsonObject{{"from", "2026-10-22"}, {"to", "2026-11-18"}}},
                                         {"rising", group("r", true)},
                                         {"falling", group("f", true)},
                                         {"new", group("n", false)},
                                         {"gone", group("g", true)},
                                         {"stable_count", 12},
                                         {"low_volume_count", 4}});
    QJsonArray shifts;
    for (int s = 0; s < 3; ++s)
        shifts.append(QJsonObject{{"shift_id", QStringLiteral("s%1").arg(s)}, {"name", "Ca sáng"}, {"start_time", "06:00"},
                                  {"end_time", "11:00"}, {"days", 28}, {"revenue", 42000000}, {"orders", 900},
                                  {"avg_revenue_per_day", 1500000}, {"avg_order", 46000}, {"staff_hours", 480.5},
                                  {"revenue_per_staff_hour", 87000}, {"scheduled_staff", 112}, {"attended_staff", 108},
                                  {"cancelled_orders", 6}});
    replies.shifts = analyticsBenchJson({{"shifts", shifts}, {"outside_shifts", QJsonObject{{"revenue", 800000}, {"orders", 14}}}});
    return replies;
}

// The text runs a shown widget paints, its children's included.
int analyticsPaintedTexts(QWidget &widget)
{
    // The tests' recorder writes one "text …" line per text run drawn.
    const QStringList lines = quoven::test::PaintRecorder::record(widget);
    // Recording paints the widget once more, so callers ask for this count only after they have
    // read their clock.
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [](const QString &line) { return line.startsWith(QLatin1String("text ")); }));
}

// Takes its vector by value, so sorting leaves the caller's run order alone. The median keeps one
// slow run from shifting the result as it would a mean; an empty list gives 0.
double analyticsBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Reads nanoseconds so that fractions survive: 2500000 ns becomes 2.5 ms, where the timer's own
// elapsed() counts whole milliseconds.
double analyticsElapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Shows the widget, lets the event loop deliver the pending layout and paint events, then repaints
// synchronously, so that painting is finished when this returns. The cards and the plain label
// grid both go through here, so whatever it costs falls on both sides of the ratio.
void analyticsPaint(QWidget &page)
{
    page.show();
    QCoreApplication::processEvents();
    page.repaint();
}

// Bytes to the painted page; the texts it painted in `texts`, its labels in
// `labels`.
double analyticsBytesToPaint(const AnalyticsBenchReplies &replies, int *texts, int *labels)
{
    // The clock starts before the parsing and stops after the paint, so JSON, records, widgets,
    // layout and painting all count.
    QElapsedTimer timer;
    timer.start();
    const AppLocalizationsVi vi;
    auto page = std::make_unique<QWidget>();
    page->resize(1280, 800);
    auto *column = new QVBoxLayout(page.get());
    // The layout hands each panel to the page as its parent, so deleting the page deletes the
    // panels.
    column->addWidget(new WeekdayTotalsPanel(parseDaypartAnalysis(QJsonDocument::fromJson(replies.dayparts).object()), vi));
    column->addWidget(
        new WeekdayHeatmapPanel(parseWeekdayAnalysis(QJsonDocument::fromJson(replies.weekdays).object()), true, vi));
    column->addWidget(
        new ItemTrendPanel(parseProductTrends(QJsonDocument::fromJson(replies.trends).object()), NhomXuHuong::tang, vi));
    column->addWidget(new ShiftAnalysisTable(parseShiftAnalysis(QJsonDocument::fromJson(replies.shifts).object()), vi));
    analyticsPaint(*page);
    // Read before the counts below and before the page is destroyed, so neither is part of the
    // time.
    const double ms = analyticsElapsedMs(timer);
    if (texts)
        *texts = analyticsPaintedTexts(*page);
    // The search is recursive, so labels nested inside the cards count too, visible or not.
    if (labels)
        *labels = int(page->findChildren<QLabel *>().size());
    return ms;
}

// Times a fresh panel for one group, built from records that are already parsed; unlike the page
// measurement, no JSON work is included.
double analyticsGroupSwitch(const ProductTrends &trends, NhomXuHuong group, int *texts, int *labels)
{
    QElapsedTimer timer;
    timer.start();
    auto panel = std::make_unique<ItemTrendPanel>(trends, group, AppLocalizationsVi());
    panel->resize(1280, 800);
    analyticsPaint(*panel);
    const double ms = analyticsElapsedMs(timer);
    if (texts)
        *texts = analyticsPaintedTexts(*panel);
    if (labels)
        *labels = int(panel->findChildren<QLabel *>().size());
    return ms;
}

// The yardstick: `count` labels, eight to a row, so label 19 lands in row 2, column 3. It has the
// same window size and paint path as the measured widgets. The result is read before the labels
// are destroyed.
double analyticsLabelGrid(int count)
{
    QElapsedTimer timer;
    timer.start();
    auto page = std::make_unique<QWidget>();
    page->resize(1280, 800);
    auto *grid = new QGridLayout(page.get());
    for (int i = 0; i < count; ++i)
        grid->addWidget(new QLabel(QStringLiteral("Nhãn %1").arg(i)), i / 8, i % 8);
    analyticsPaint(*page);
    return analyticsElapsedMs(timer);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before the first widget exists, so the warm-up and all the timed runs work under the
    // same setting.
    overrideAnimationsDisabled(true);
    const AnalyticsBenchReplies replies = analyticsBenchReplies();
    // Parsed once outside the clock and shared by all the group switches.
    const ProductTrends trends = parseProductTrends(QJsonDocument::fromJson(replies.trends).object());
    int pageTexts = 0;
    int pageLabels = 0;
    int groupTexts = 0;
    int groupLabels = 0;
    // Warm-up: fonts, styles and the chart's first scene.
    analyticsBytesToPaint(replies, &pageTexts, &pageLabels);
    // The counts taken here on giam size the label grid for every switch run, so this must come
    // before the loop.
    analyticsGroupSwitch(trends, NhomXuHuong::giam, &groupTexts, &groupLabels);
    // Needs pageTexts from the page warm-up above; with 0 the grid would be empty.
    analyticsLabelGrid(pageTexts);

    std::vector<double> pageMs, pageBase, switchMs, switchBase;
    // Each run measures a page, its grid, a switch and its grid in turn, so a slow spell of the
    // machine touches both sides of a ratio instead of one.
    for (int run = 0; run < analyticsBenchRuns; ++run) {
        pageMs.push_back(analyticsBytesToPaint(replies, nullptr, nullptr));
        pageBase.push_back(analyticsLabelGrid(pageTexts));
        // Even runs show moi and odd runs giam, so consecutive switches never build the same
        // group: of 11 runs, six are moi and five giam.
        switchMs.push_back(analyticsGroupSwitch(trends, run % 2 ? NhomXuHuong::giam : NhomXuHuong::moi, nullptr, nullptr));
        switchBase.push_back(analyticsLabelGrid(groupTexts));
    }
    const double page = analyticsBenchMedian(pageMs);
    const double pageRef = analyticsBenchMedian(pageBase);
    const double sw = analyticsBenchMedian(switchMs);
    const double swRef = analyticsBenchMedian(switchBase);
    // A page of 100 ms against a grid of 40 ms prints 2.50 x; a zero reference prints 0.00 instead
    // of dividing by it.
    std::printf("analytics page, bytes to first paint at 1280 px: %.1f ms median (%d texts painted, %d of them "
                "labels; %.1f ms for as many plain labels: %.2f x)\n",
                page, pageTexts, pageLabels, pageRef, pageRef > 0 ? page / pageRef : 0.0);
    std::printf("trend group switch: %.1f ms median (%d texts painted, %d of them labels; %.1f ms for as many plain "
                "labels: %.2f x)\n",
                sw, groupTexts, groupLabels, swRef, swRef > 0 ? sw / swRef : 0.0);
    std::printf("targets: at most 4 x, page under 150 ms, switch under 50 ms\n");
    // The limits 4.0, 150 and 50 repeat the targets printed above; change them together.
    bench::printRatioRow("analytics", "page at 1280 px, bytes to first paint", page, pageRef, "ms", 4.0, 150);
    bench::printRatioRow("analytics", "trend group switch", sw, swRef, "ms", 4.0, 50);
    return 0;
}
