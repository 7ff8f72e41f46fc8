/*
 * Renders the report panels from small fixed fixtures and checks what they paint as lists of text
 * lines, one per fill or text drawn. Each test puts a panel in a real window, waits until it is
 * exposed and then records it or queries it, because positions and cut texts depend on the final
 * layout. The fixture builders and the expected lists form one unit: a changed number in a fixture
 * changes the painted texts, bar sizes or shades that the lists hold. One test is driven by a data
 * table over panels and widths; the other two cover the heat map's shades and the trend table's
 * tooltips.
 */
#include "PaintRecorder.h"
#include "reports/ui/DaypartCard.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/ProductTrendsCard.h"
#include "reports/ui/WeekdayCard.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstdio>

using namespace quoven;
using namespace quoven::test;

namespace {

// The three rows cover the three kinds of change chip: a rise, no earlier sales and a fall. Their
// weekly lists have four, no and two values, so bar count and bar width vary as well.
ProductTrends paintTrends()
{
    ProductTrends trends;
    trends.period = {QStringLiteral("2026-11-01"), QStringLiteral("2026-11-28")};
    // These two counts appear only in the footer line, "3 món ổn định · 1 món bán quá ít để so";
    // they add no rows to the table.
    trends.stableCount = 3;
    trends.lowVolumeCount = 1;
    // d2 has no percentage because its earlier count is 0, and its chip reads "Mới" instead of a
    // number. Its long name fits at 1280 px but is cut at 620 px, so shortening it would lose the
    // elision case.
    trends.rising = {
        ProductTrendRow{QStringLiteral("d1"), QStringLiteral("Cà phê sữa đá"), 120, 80, 50.0, 3600000, 12.5, {1, 5, 3, 0}},
        ProductTrendRow{QStringLiteral("d2"), QStringLiteral("Bánh mì thịt nướng đặc biệt của quán, phần lớn có trứng ốp la"),
                        7, 0, std::nullopt, 245000, 1.5, {}},
        ProductTrendRow{QStringLiteral("d3"), QStringLiteral("Trà đào"), 40, 52, -23.1, 1200000, 4, {2, 2}},
    };
    return trends;
}

// Days run from 1 for Monday (T2) to 7 for Sunday (CN). The Sunday row has zero figures and no
// index, which gives an empty track and a dash in place of a chip.
WeekdayAnalysis paintWeekdays()
{
    WeekdayAnalysis analysis;
    analysis.avgRevenueAllDays = 4000000;
    // The index is painted as given, not worked out again from the average: 4200000 over 4000000
    // would be 105, while the expected chip says 104. The 2100000 row is exactly half the highest
    // revenue, which makes its bar easy to check.
    analysis.weekdays = {
        WeekdayStats{1, 4, 4200000, 80.5, 120.25, 104.0},
        WeekdayStats{6, 4, 2100000, 40, 61, 52.5},
        WeekdayStats{7, 3, 0, 0, 0, std::nullopt},
    };
    // Each entry is weekday, hour and order count. The entry with 0 matters: a listed hour without
    // orders still gets the faintest shade, while hours left out of the list add no record in that
    // colour.
    analysis.heatmap = {{1, 8, 4}, {1, 9, 0}, {6, 12, 8}, {7, 20, 2}};
    return analysis;
}

// One daypart has sales and one has none, so the tiles show both an item list and the "Chưa bán
// món nào" line. No hourly figures are set, and the chart below the tiles therefore paints its
// no-data text.
DaypartAnalysis paintDayparts()
{
    DaypartAnalysis analysis;
    analysis.daysInRange = 28;
    analysis.dayparts = {
        DaypartStats{QStringLiteral("MORNING"), 6, 11, 12500000, 21.5, 180,
                     {{QStringLiteral("Cà phê sữa đá"), 40}, {QStringLiteral("Bánh mì ốp la thêm pa tê và chả lụa"), 12}}},
        DaypartStats{QStringLiteral("NIGHT"), 21, 24, 0, 0, 0, {}},
    };
    return analysis;
}

}  // namespace

// The dense analytics cards, painted by one item each, against what their
// label-per-cell build painted for the same fixture: the same texts in the
// same colours and weights, the same chips, bars, rows and tiles, at the
// wide and the compact widths. Recorded from that build, and kept where the
// painted tables differ on purpose: the columns share the row by their
// flexes exactly (the label rows gave the chip and track columns a few
// pixels more); a row without weekly values keeps its columns (its label
// row spread its other six cells over the whole row); and the weekday revenue
// amounts and the "—" of a day without an index are painted, where the label
// build squeezed those labels to no width. The tiles are as the label build drew
// them, to the pixel.
class AnalyticsPaintTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with cardsPaintTheCells by the _data suffix and runs that test once per
    // row. The values streamed into a row must follow the order and types of the columns, and
    // QFETCH looks them up by the same names.
    void cardsPaintTheCells_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // A text record holds the left edge and baseline, the colour with alpha first, the weight
        // and the string; a fill holds its corner, size and colour. Numbers are right-aligned, so
        // their left edges move with their length: 120 starts at 553 and 7 at 570, both ending
        // near 579. Weekly bars scale to their own row's peak, up to 22 px: 1, 5, 3, 0 give 4, 22,
        // 13 and a 1 px stub. Four bars of 39 px or two of 80 px, with 2 px gaps, both fill 162
        // px.
        QTest::newRow("trends wide") << "trends" << 1280 << QStringList{
            "text 4,20 #ff576862 700 Món",
            "text 536,20 #ff576862 700 Kỳ này",
            "text 644,20 #ff576862 700 Kỳ trước",
            "text 706,20 #ff576862 700 Thay đổi",
            "text 922,20 #ff576862 700 Doanh thu",
            "text 1017,20 #ff576862 700 % đơn có món",
            "text 1114,20 #ff576862 700 Theo tuần",
            "fill 0,33 1280x1 #ffeef3f1",
            "text 4,60 #ff0f211d 700 Cà phê sữa đá",
            "text 553,60 #ff0f211d 400 120",
            "text 679,60 #ff5d6f6a 400 80",
            "fill 706,46 52x17 #ffe4f3ed",
            "text 714,58 #ff146b48 600 +50%",
            "text 912,60 #ff0f211d 400 3.600.000đ",
            "text 1063,60 #ff0f211d 400 12,5%",
            "fill 1114,62 39x4 #ff067a82",
            "fill 1155,44 39x22 #ff067a82",
            "fill 1196,53 39x13 #ff067a82",
            "fill 1237,65 39x1 #ff067a82",
            "fill 0,76 1280x1 #ffeef3f1",
            "text 4,103 #ff0f211d 700 Bánh mì thịt nướng đặc biệt của quán, phần lớn có trứng ốp la",
            "text 570,103 #ff0f211d 400 7",
            "text 688,103 #ff5d6f6a 400 0",
            "fill 706,89 39x17 #ffe4ecfd",
            "text 714,101 #ff2460e5 600 Mới",
            "text 924,103 #ff0f211d 400 245.000đ",
            "text 1071,103 #ff0f211d 400 1,5%",
            "fill 0,119 1280x1 #ffeef3f1",
            "text 4,146 #ff0f211d 700 Trà đào",
            "text 561,146 #ff0f211d 400 40",
            "text 679,146 #ff5d6f6a 400 52",
            "fill 706,132 59x17 #fffbedea",
            "text 714,144 #ffb23325 600 -23,1%",
            "text 912,146 #ff0f211d 400 1.200.000đ",
            "text 1083,146 #ff0f211d 400 4%",
            "fill 1114,130 80x22 #ff067a82",
            "fill 1196,130 80x22 #ff067a82",
            "fill 0,162 1280x1 #ffeef3f1",
            "text 0,184 #ff576862 400 3 món ổn định · 1 món bán quá ít để so",
        };
        // The compact table leaves out "Kỳ trước" and "% đơn có món". Bar heights stay as in the
        // wide table and only the widths shrink. The steps between bars alternate between 16 and
        // 17 px because fractional positions are rounded.
        QTest::newRow("trends compact") << "trends" << 620 << QStringList{
            "text 4,20 #ff576862 700 Món",
            "text 347,20 #ff576862 700 Kỳ này",
            "text 399,20 #ff576862 700 Thay đổi",
            "text 479,20 #ff576862 700 Doanh thu",
            "text 553,20 #ff576862 700 Theo tuần",
            "fill 0,33 620x1 #ffeef3f1",
            "text 4,60 #ff0f211d 700 Cà phê sữa đá",
            "text 364,60 #ff0f211d 400 120",
            "fill 399,46 52x17 #ffe4f3ed",
            "text 407,58 #ff146b48 600 +50%",
            "text 469,60 #ff0f211d 400 3.600.000đ",
            "fill 553,62 14x4 #ff067a82",
            "fill 569,44 14x22 #ff067a82",
            "fill 586,53 14x13 #ff067a82",
            "fill 602,65 14x1 #ff067a82",
            "fill 0,76 620x1 #ffeef3f1",
            "text 4,103 #ff0f211d 700 Bánh mì thịt nướng đặc biệt của quán, phầ…",
            "text 381,103 #ff0f211d 400 7",
            "fill 399,89 39x17 #ffe4ecfd",
            "text 407,101 #ff2460e5 600 Mới",
            "text 481,103 #ff0f211d 400 245.000đ",
            "fill 0,119 620x1 #ffeef3f1",
            "text 4,146 #ff0f211d 700 Trà đào",
            "text 372,146 #ff0f211d 400 40",
            "fill 399,132 59x17 #fffbedea",
            "text 407,144 #ffb23325 600 -23,1%",
            "text 469,146 #ff0f211d 400 1.200.000đ",
            "fill 553,130 31x22 #ff067a82",
            "fill 586,130 31x22 #ff067a82",
            "fill 0,162 620x1 #ffeef3f1",
            "text 0,184 #ff576862 400 3 món ổn định · 1 món bán quá ít để so",
        };
        // Each row paints its pale track first and the bar over it. The highest revenue fills the
        // track, so 4200000 gives 436 px and 2100000 gives 218 px; zero leaves the track alone.
        // Averages show at most one decimal, so 120.25 reads "120,2" and 40 has no decimal part.
        QTest::newRow("weekdays wide") << "weekdays" << 1280 << QStringList{
            "text 4,20 #ff576862 700 Thứ",
            "text 190,20 #ff576862 700 DT TB/ngày",
            "text 728,20 #ff576862 700 Chỉ số",
            "text 1046,20 #ff576862 700 Đơn TB",
            "text 1218,20 #ff576862 700 Khách TB",
            "fill 0,33 1280x1 #ffeef3f1",
            "text 4,57 #ff0f211d 700 T2",
            "fill 190,48 436x8 #ffeef3f1",
            "fill 190,48 436x8 #ff067a82",
            "text 649,56 #ff0f211d 400 4.200.000đ",
            "fill 728,44 39x17 #ffe4f3ed",
            "text 736,56 #ff146b48 600 104",
            "text 1061,57 #ff0f211d 400 80,5",
            "text 1239,57 #ff0f211d 400 120,2",
            "fill 0,71 1280x1 #ffeef3f1",
            "text 4,95 #ff0f211d 700 T7",
            "fill 190,86 436x8 #ffeef3f1",
            "fill 190,86 218x8 #ff067a82",
            "text 649,94 #ff0f211d 400 2.100.000đ",
            "fill 728,82 44x17 #fff9f1e0",
            "text 736,94 #ff936402 600 52,5",
            "text 1073,95 #ff0f211d 400 40",
            "text 1259,95 #ff0f211d 400 61",
            "fill 0,109 1280x1 #ffeef3f1",
            "text 4,133 #ff0f211d 700 CN",
            "fill 190,124 436x8 #ffeef3f1",
            "text 703,132 #ff0f211d 400 0đ",
            "text 728,133 #ff5d6f6a 400 —",
            "text 1082,133 #ff0f211d 400 0",
            "text 1268,133 #ff0f211d 400 0",
            "fill 0,146 1280x1 #ffeef3f1",
            "text 0,164 #ff5d6f6a 400 100 = ngày trung bình",
        };
        // The guest column "Khách TB" is dropped at this width. The track is 189 px, and the
        // half-length bar of 94.5 px is recorded as 95.
        QTest::newRow("weekdays compact") << "weekdays" << 600 << QStringList{
            "text 4,20 #ff576862 700 Thứ",
            "text 108,20 #ff576862 700 DT TB/ngày",
            "text 399,20 #ff576862 700 Chỉ số",
            "text 552,20 #ff576862 700 Đơn TB",
            "fill 0,33 600x1 #ffeef3f1",
            "text 4,57 #ff0f211d 700 T2",
            "fill 108,48 189x8 #ffeef3f1",
            "fill 108,48 189x8 #ff067a82",
            "text 320,56 #ff0f211d 400 4.200.000đ",
            "fill 399,44 39x17 #ffe4f3ed",
            "text 407,56 #ff146b48 600 104",
            "text 567,57 #ff0f211d 400 80,5",
            "fill 0,71 600x1 #ffeef3f1",
            "text 4,95 #ff0f211d 700 T7",
            "fill 108,86 189x8 #ffeef3f1",
            "fill 108,86 95x8 #ff067a82",
            "text 320,94 #ff0f211d 400 2.100.000đ",
            "fill 399,82 44x17 #fff9f1e0",
            "text 407,94 #ff936402 600 52,5",
            "text 579,95 #ff0f211d 400 40",
            "fill 0,109 600x1 #ffeef3f1",
            "text 4,133 #ff0f211d 700 CN",
            "fill 108,124 189x8 #ffeef3f1",
            "text 374,132 #ff0f211d 400 0đ",
            "text 399,133 #ff5d6f6a 400 —",
            "text 588,133 #ff0f211d 400 0",
            "fill 0,146 600x1 #ffeef3f1",
            "text 0,164 #ff5d6f6a 400 100 = ngày trung bình",
        };
        // The row name counts columns, not tiles: the fixture has two tiles. Their places fit five
        // equal columns with a single 10 px gap, (1280 - 10) / 5 = 254, so the second tile starts
        // 264 px after the first. Cutting the long item line also removes its "×12". The chart's
        // message wraps and so gives two text records.
        QTest::newRow("tiles five") << "tiles" << 1280 << QStringList{
            "fill 1,1 253x120 #ffffffff",
            "text 16,27 #ff0f211d 700 Sáng",
            "text 193,26 #ff5d6f6a 400 6h–11h",
            "text 16,51 #ff0f211d 700 12.500.000đ",
            "text 16,68 #ff5d6f6a 400 21,5% doanh thu · 180 đơn",
            "text 16,90 #ff0f211d 400 Cà phê sữa đá ×40",
            "text 16,104 #ff0f211d 400 Bánh mì ốp la thêm pa tê và chả l…",
            "fill 265,1 253x120 #ffffffff",
            "text 280,27 #ff0f211d 700 Đêm",
            "text 450,26 #ff5d6f6a 400 21h–24h",
            "text 280,51 #ff0f211d 700 0đ",
            "text 280,68 #ff5d6f6a 400 0% doanh thu · 0 đơn",
            "text 280,90 #ff5d6f6a 400 Chưa bán món nào",
            "text 0,152 #ff0f211d 700 Doanh thu trung bình mỗi ngày theo giờ",
            "text 570,270 #ff5d6f6a 400 Chưa có số liệu để vẽ",
            "text 614,286 #ff5d6f6a 400 biểu đồ.",
        };
        // With three columns the same sum gives (600 - 10) / 3, about 196.7 px, which is why the
        // two tiles come out 196 and 195 px wide. The long item is cut earlier than in the wide
        // layout.
        QTest::newRow("tiles three") << "tiles" << 600 << QStringList{
            "fill 1,1 196x120 #ffffffff",
            "text 16,27 #ff0f211d 700 Sáng",
            "text 136,26 #ff5d6f6a 400 6h–11h",
            "text 16,51 #ff0f211d 700 12.500.000đ",
            "text 16,68 #ff5d6f6a 400 21,5% doanh thu · 180 đơn",
            "text 16,90 #ff0f211d 400 Cà phê sữa đá ×40",
            "text 16,104 #ff0f211d 400 Bánh mì ốp la thêm pa tê…",
            "fill 208,1 195x120 #ffffffff",
            "text 223,27 #ff0f211d 700 Đêm",
            "text 335,26 #ff5d6f6a 400 21h–24h",
            "text 223,51 #ff0f211d 700 0đ",
            "text 223,68 #ff5d6f6a 400 0% doanh thu · 0 đơn",
            "text 223,90 #ff5d6f6a 400 Chưa bán món nào",
            "text 0,152 #ff0f211d 700 Doanh thu trung bình mỗi ngày theo giờ",
            "text 230,270 #ff5d6f6a 400 Chưa có số liệu để vẽ",
            "text 274,286 #ff5d6f6a 400 biểu đồ.",
        };
    }
    void cardsPaintTheCells()
    {
        QFETCH(QString, panel);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        const AppLocalizationsVi vi;
        // The panel at the top of a taller window, at its own height.
        QWidget window;
        // The layout is installed on the window, so a panel added to it becomes the window's child
        // and is deleted with it at the end of the test, also when a check returns early.
        auto *column = new QVBoxLayout(&window);
        // Without this the style's default margins would narrow the panel, and every recorded x
        // position and width would be off.
        column->setContentsMargins(0, 0, 0, 0);
        QWidget *widget = nullptr;
        // Any name other than "trends" or "weekdays" builds the tiles, so a misspelt panel in the
        // data table shows up as a mismatch, not as an unknown panel. The trend panel is asked for
        // the group tang, matching the fixture, which fills only the rising list.
        if (panel == u"trends")
            widget = new ItemTrendPanel(paintTrends(), NhomXuHuong::tang, vi);
        else if (panel == u"weekdays")
            widget = new WeekdayHeatmapPanel(paintWeekdays(), false, vi);
        else
            widget = new WeekdayTotalsPanel(paintDayparts(), vi);
        column->addWidget(widget);
        // The stretch takes the spare height, so the panel is not pulled to the window's 1200 px
        // and its rows keep their own spacing.
        column->addStretch(1);
        window.resize(width, 1200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // processEvents does not by itself deliver deferred deletions, so they are sent explicitly
        // first. Any child given to deleteLater while the panel was laid out is then gone before
        // recording, and the next call handles the layout and paint events still waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const QStringList got = PaintRecorder::record(*widget);
        // With this variable set, the records are printed as quoted, comma-ended lines that can be
        // pasted into an expected list. It runs before the comparison, so the output is there even
        // when the check fails.
        if (qEnvironmentVariableIsSet("QUOVEN_PAINT_DUMP")) {
            for (const QString &line : got)
                std::printf("    \"%s\",\n", line.toUtf8().constData());
        }
        QString why;
        QVERIFY2(paintRecordsMatch(got, expected, 1, &why), qPrintable(why));
    }

    // The heat map's cells in their shades: the peak full, the others by
    // their share, an hour with no orders at the floor.
    void heatmapPaintsItsShades()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The true flag brings in the heat map; the card rows above pass false, and their lists
        // contain no such cells.
        auto *panel = new WeekdayHeatmapPanel(paintWeekdays(), true, AppLocalizationsVi());
        column->addWidget(panel);
        column->addStretch(1);
        window.resize(1280, 1200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shaded;
        // Heat cells are picked out by their 18 px height and the last six colour digits. The two
        // digits before those are the alpha, which differs per cell, so the match must leave them
        // out.
        for (const QString &line : PaintRecorder::record(*panel))
            if (line.contains(QStringLiteral("x18 ")) && line.endsWith(QStringLiteral("067a82")))
                shaded << line;
        QString why;
        // The recorded alphas fit 0.12 + 0.88 × orders / peak, with a peak of 8: 4 orders give
        // 0.56, or 8f; 0 gives 0.12, or 1f; 2 give 0.34, or 57. Hours are 40 px apart and days 20
        // px, so hour 12 lies 160 px right of hour 8 and Saturday 100 px below Monday.
        QVERIFY2(paintRecordsMatch(shaded,
                                   {"fill 357,200 38x18 #8f067a82", "fill 397,200 38x18 #1f067a82",
                                    "fill 517,300 38x18 #ff067a82", "fill 837,320 38x18 #57067a82"},
                                   0, &why),
                 qPrintable(why));
    }

    // A text cell's whole text is its tooltip, as a table label's was, also
    // when it is cut; a chip and the bars have none.
    void trendTableTooltips()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new ItemTrendPanel(paintTrends(), NhomXuHuong::tang, AppLocalizationsVi()));
        column->addStretch(1);
        window.resize(1280, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintedReportTable *table = nullptr;
        // The lookup is repeated until the table exists or the wait times out. The inner
        // parentheses make the assignment itself the tested value, so table is set once the check
        // passes.
        QTRY_VERIFY((table = window.findChild<PaintedReportTable *>(QStringLiteral("xu-huong-bo-cuc-0"))));
        // The name is copied because the fixture it comes from is a temporary that ends with this
        // statement.
        const QString longName = paintTrends().rising.at(1).name;
        // The header is not part of the row count; it is addressed as row -1 below.
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->toolTipAt(table->cellRect(-1, 1).center()), QStringLiteral("Kỳ này"));
        QCOMPARE(table->toolTipAt(table->cellRect(1, 0).center()), longName);
        QCOMPARE(table->toolTipAt(table->cellRect(1, 4).center()), QStringLiteral("245.000đ"));
        // At this width all seven columns are shown, so column 3 is the change chip and column 6
        // the weekly bars.
        QCOMPARE(table->toolTipAt(table->cellRect(0, 3).center()), QString());
        QCOMPARE(table->toolTipAt(table->cellRect(0, 6).center()), QString());
        const QPoint at = table->cellRect(1, 0).center();
        // Sending the help event directly avoids moving the pointer and waiting for the hover
        // delay. It carries the same point twice, in the table's coordinates and in screen
        // coordinates.
        QHelpEvent help(QEvent::ToolTip, at, table->mapToGlobal(at));
        QApplication::sendEvent(table, &help);
        QTRY_COMPARE(QToolTip::text(), longName);
        // The tooltip is shared by the whole application, so it is dismissed here to keep it out
        // of later tests.
        QToolTip::hideText();
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc output has to be included here,
// after the full class definition; without it the test slots have no meta-object code to link
// against.
QUOVEN_TEST(AnalyticsPaintTest)

#include "AnalyticsPaintTest.moc"
