/*
 * Checks the dashboard cards and sales charts by building them from small hand-made records and
 * reading back their labels, chips, bars and chart geometry. Most tests show the widget at a fixed
 * size first, because layout, text scaling and plot areas depend on it, and then look children up
 * by type or object name. A virtual clock fixes today for the tests with dates, and the animation
 * override is reset after every test. Helpers at the top build entries and series and collect
 * texts; the functions ending in _data supply the rows for the test of the same name.
 */
#include "reports/ui/DashboardTopList.h"
#include "reports/ui/KpiTile.h"
#include "reports/ui/LowStockCard.h"
#include "reports/ui/MetricTile.h"
#include "reports/ui/OfflineSalesNote.h"
#include "reports/ui/OnShiftCard.h"
#include "reports/ui/PaymentMixPanel.h"
#include "reports/ui/RecentOrderRow.h"
#include "reports/ui/RevenueBarChart.h"
#include "reports/ui/RevenueWeekChart.h"
#include "ui/Format.h"
#include "ui/PainterWidgets.h"
#include "ui/StatusChip.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/WidgetTestKit.h"

#include <QBarSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace quoven;

namespace {

// Searches the whole tree below the root and does not look at visibility, so a hidden label counts
// as present. Checks through this list prove that a text exists, not that it can be seen.
QStringList labelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// The order follows the object tree, which matters to offlineNote(), where the list is compared as
// a whole.
QStringList chipTexts(const QWidget &root)
{
    QStringList texts;
    for (const StatusChip *chip : root.findChildren<StatusChip *>())
        texts.append(chip->text());
    return texts;
}

// A days text also brings the numbers that go with it: 2 days left and a fraction of 2/60, about
// 0.03, or 0 when the level is "OUT". Without a days text those fields keep their defaults, which
// is how the tests reach the threshold wording. An absent level simply compares unequal to "OUT".
LowStockEntry lowEntry(const QString &id, double current, double minimum, std::optional<QString> days = {},
                       std::optional<QString> level = {})
{
    LowStockEntry e;
    e.id = id;
    e.name = QStringLiteral("Nguyên liệu ") + id;
    e.unit = QStringLiteral("kg");
    e.currentQuantity = current;
    e.minQuantity = minimum;
    e.level = level;
    e.daysLeftLabel = days;
    if (days) {
        e.daysLeft = 2;
        e.daysLeftFraction = level == u"OUT" ? 0.0 : 2.0 / 60;
    }
    return e;
}

// The label function gets the index of the point, so callers can derive dates, hours or plain
// numbers from it.
SalesSeries seriesOf(const QList<double> &revenues, const std::function<QString(int)> &label)
{
    SalesSeries s;
    for (int i = 0; i < revenues.size(); ++i)
        s.points.append(SalesPoint{label(i), revenues.at(i)});
    return s;
}

// The last seven days ending today, labelled "dd/MM".
SalesSeries weekEndingOn(const QDate &today)
{
    // Index 6 is today and index 0 six days earlier: for 16 December the labels run from 10/12 to
    // 16/12. The values hold a zero at index 1 and the highest amount, 510000, at index 4; the
    // axis and tooltip checks below depend on these.
    return seriesOf({120000, 0, 340000, 90000, 510000, 260000, 300000},
                    [today](int i) { return today.addDays(i - 6).toString(QStringLiteral("dd/MM")); });
}

// The texts a chart's scene paints now (its axis labels among them), with
// their boxes in scene coordinates; zero-width spaces that keep equal axis
// labels apart are dropped.
QList<std::pair<QString, QRectF>> paintedTexts(QChartView *view)
{
    // The scene also holds bars, lines and other items, so the cast picks out the text items.
    // Texts that are empty once the zero-width spaces are gone are left out, since a blank axis
    // label has nothing to find.
    QList<std::pair<QString, QRectF>> texts;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        QString plain = text->toPlainText();
        plain.remove(QChar(0x200B));
        if (!plain.isEmpty())
            texts.append({plain, text->sceneBoundingRect()});
    }
    return texts;
}

}  // namespace

// The dashboard cards and the sales report's charts and lists, built from
// records and shown offscreen.
class ReportCardsTest : public QObject
{
    Q_OBJECT

    // 16 December 2026, 10:00 in the store (Wednesday).
    test::VirtualClock clock{QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC)};
    // Each card is handed its strings, so one test can build an English and a Vietnamese card side
    // by side, as onShiftCard() does.
    AppLocalizationsEn en;
    AppLocalizationsVi vi;

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the widgets are built with the fixed clock
    // already in place. Tests take today from the same clock rather than from the system.
    void initTestCase() { clock.install(); }
    // Runs after every test function and every data row, also when a failed check has left the
    // test early. Without it, an override set in one test would carry over into the next.
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void kpiSparklineAndSuffix_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<bool>("sparkline");
        // The three rows change one condition at a time: the same points lose their sparkline on a
        // narrow tile, and a wide tile has none for a single point.
        QTest::newRow("wide with a week") << true << QList<double>{1, 3, 2} << true;
        QTest::newRow("wide with one point") << true << QList<double>{4} << false;
        QTest::newRow("narrow") << false << QList<double>{1, 3, 2} << false;
    }
    void kpiSparklineAndSuffix()
    {
        QFETCH(bool, wide);
        QFETCH(QList<double>, points);
        QFETCH(bool, sparkline);
        KpiTile tile(QStringLiteral("Revenue today"), QStringLiteral("3.450.000đ"),
                     KpiDelta{QStringLiteral("+12%"), ChipTone::success}, points, wide, QStringLiteral("vs. yesterday"));
        QVERIFY(test::showWindow(tile, QSize(320, 140)));
        // The change and the comparison text share one chip, separated by a space, and the chip
        // reads the same on wide and narrow tiles.
        QCOMPARE(tile.chip()->text(), QStringLiteral("+12% vs. yesterday"));
        QCOMPARE(tile.chip()->tone(), ChipTone::success);
        // Whether a sparkline exists is checked first; its size can be asked for only in the rows
        // that expect one, as the pointer is null in the others.
        QCOMPARE(tile.sparkline() != nullptr, sparkline);
        if (sparkline)
            QCOMPARE(tile.sparkline()->size(), QSize(72, 26));
    }

    void onShiftCard()
    {
        const QDateTime now = clock.now().toLocalTime();
        // The clock-ins cover three cases. 7500 seconds ago reads 2h05, 30 seconds ago is less
        // than a minute and reads 0h00, and one 600 seconds ahead also reads 0h00 instead of a
        // negative time.
        const QList<OnShiftStaff> staff{
            {QStringLiteral("Nguyễn Thu Hà"), QStringLiteral("Thu ngân"), now.addSecs(-(2 * 3600 + 5 * 60))},
            {QStringLiteral("Võ Thị Mai"), QString(), now.addSecs(-30)},
            // A clock-in stamped ahead of this PC's clock.
            {QStringLiteral("Phạm Quốc Bảo"), QStringLiteral("Pha chế"), now.addSecs(600)},
        };
        OnShiftCard card(staff, en, NextShift{QStringLiteral("Ca chiều"), QStringLiteral("14:00"), true, 3});
        QVERIFY(test::showWindow(card, QSize(420, 400)));
        QVERIFY(chipTexts(card).contains(QStringLiteral("3 people")));
        QStringList durations;
        // Looked up by object name because the card has other chips too, such as the head count.
        // The durations are expected in the order of the staff list.
        for (const StatusChip *chip : card.findChildren<StatusChip *>(QStringLiteral("onShiftDuration")))
            durations.append(chip->text());
        QCOMPARE(durations, (QStringList{QStringLiteral("2h05"), QStringLiteral("0h00"), QStringLiteral("0h00")}));
        const QStringList texts = labelTexts(card);
        // The role and the start time are joined by a dot; the second person has no role, so the
        // line begins with "since" and no stray separator.
        QVERIFY(texts.contains(QStringLiteral("Thu ngân · since ") + staff.at(0).clockInAt.toString(QStringLiteral("HH:mm"))));
        QVERIFY(texts.contains(QStringLiteral("since ") + staff.at(1).clockInAt.toString(QStringLiteral("HH:mm"))));
        QVERIFY(texts.contains(QStringLiteral("Ca chiều shift tomorrow · 14:00")));
        QVERIFY(texts.contains(QStringLiteral("3 assigned")));

        // With nobody on shift the head count chip stays and reads zero, while the line for the
        // next shift is not created at all when there is no next shift.
        OnShiftCard empty({}, vi, std::nullopt);
        QVERIFY(test::showWindow(empty, QSize(420, 200)));
        QVERIFY(labelTexts(empty).contains(QStringLiteral("Chưa có ai vào ca")));
        QVERIFY(chipTexts(empty).contains(QStringLiteral("0 người")));
        QVERIFY(!empty.findChild<QLabel *>(QStringLiteral("nextShiftLine")));
    }

    void recentOrderRow_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("place");
        // A remote order reads "Delivery" even when it carries a table number, and an order that
        // is neither remote nor at a table gets a dash.
        QTest::newRow("wide table") << true << false << "7" << "Table 7";
        QTest::newRow("narrow delivery with a table number") << false << true << "7" << "Delivery";
        QTest::newRow("narrow no table") << false << false << "" << "–";
    }
    void recentOrderRow()
    {
        QFETCH(bool, wide);
        QFETCH(bool, remote);
        QFETCH(QString, table);
        QFETCH(QString, place);
        RecentOrder order{128, 95000, QStringLiteral("2× Bạc xỉu"), table, remote, QStringLiteral("PENDING"),
                          QStringLiteral("PAID")};
        RecentOrderRow row(order, en, wide);
        QVERIFY(test::showWindow(row, QSize(wide ? 640 : 360, 60)));
        QCOMPARE(row.findChild<QLabel *>(QStringLiteral("recentOrderPlace"))->text(), place);
        QVERIFY(labelTexts(row).contains(QStringLiteral("#128")));
        // The order carries both "PENDING" and "PAID", and the chip is expected to show the paid
        // state.
        QCOMPARE(row.findChild<StatusChip *>(QStringLiteral("recentOrderStatus"))->text(), QStringLiteral("Paid"));
    }

    void offlineNote_data()
    {
        QTest::addColumn<qint64>("offline");
        QTest::addColumn<qint64>("mismatch");
        QTest::addColumn<qint64>("notDeducted");
        QTest::addColumn<QStringList>("chips");
        // The warning counts are not zero here on purpose: without offline orders the note stays
        // hidden whatever they say. In the last row the chips come in a fixed order, price
        // differences before stock.
        QTest::newRow("none offline hides the note") << qint64(0) << qint64(2) << qint64(1) << QStringList{};
        QTest::newRow("offline only") << qint64(3) << qint64(0) << qint64(0) << QStringList{"Offline"};
        QTest::newRow("with both warnings")
            << qint64(3) << qint64(1) << qint64(2)
            << QStringList{"Offline", "1 price differences", "2 stock not deducted"};
    }
    void offlineNote()
    {
        QFETCH(qint64, offline);
        QFETCH(qint64, mismatch);
        QFETCH(qint64, notDeducted);
        QFETCH(QStringList, chips);
        DailySalesSummary summary;
        summary.offlineOrders = offline;
        summary.offlineRevenue = 185000;
        summary.offlinePriceMismatch = mismatch;
        summary.offlineStockNotDeducted = notDeducted;
        // The note sits in a layout with a stretch below it, so the window does not force its own
        // size on it and the note's size can be checked.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *note = new OfflineSalesNote(summary, en);
        layout->addWidget(note);
        layout->addStretch(1);
        QVERIFY(test::showWindow(window, QSize(700, 200)));
        QCOMPARE(chipTexts(*note), chips);
        // A hidden note must take up no room, hence the size of 0 by 0. The row ends here because
        // the line with the order count is not expected in it.
        if (offline == 0) {
            QCOMPARE(note->size(), QSize(0, 0));
            return;
        }
        // Only the start is compared; the text after the dot is left open, so the check does not
        // depend on how the rest of the line is written.
        QVERIFY(note->findChild<QLabel *>(QStringLiteral("offlineSalesLine"))
                    ->text()
                    .startsWith(QStringLiteral("3 offline orders · ")));
    }

    void lowStockFullFace_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("more");  // "" for none
        // An empty list shows the full face although compact is asked for, so the healthy message
        // has its place.
        QTest::newRow("empty is healthy, also when compact") << 0 << true << 0 << "";
        QTest::newRow("four rows") << 4 << false << 4 << "";
        // Five entries are the first count past the limit: four rows are drawn and the fifth is
        // counted in "+1 more".
        QTest::newRow("five: four rows and one more") << 5 << false << 4 << "+1 more";
    }
    void lowStockFullFace()
    {
        QFETCH(int, count);
        QFETCH(bool, compact);
        QFETCH(int, rows);
        QFETCH(QString, more);
        QList<LowStockEntry> items;
        // Quantities run from 1 upwards against a threshold of 10, so with at most five entries
        // every one of them is below it.
        for (int i = 0; i < count; ++i)
            items.append(lowEntry(QStringLiteral("i%1").arg(i), 1 + i, 10));
        LowStockCard card(items, en, compact, 400.0);
        QVERIFY(test::showWindow(card, QSize(400, 420)));
        QVERIFY(!card.isCompactFace());
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("dash-stock-subtitle"))->text(),
                 count == 0 ? QStringLiteral("Stock levels are healthy")
                            : QString::number(count) + QStringLiteral(" ingredients running low"));
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("dash-stock-divider")) != nullptr, count > 0);
        // Counts the bars by the prefix of their object names, so that a bar with another purpose
        // would not be taken for a row.
        int shown = 0;
        for (const PillBar *bar : card.findChildren<PillBar *>())
            shown += bar->objectName().startsWith(QStringLiteral("dash-stock-fill-")) ? 1 : 0;
        QCOMPARE(shown, rows);
        auto *moreLine = card.findChild<QLabel *>(QStringLiteral("dash-stock-more"));
        // A missing line and the empty string in the data row compare equal, since QString treats
        // null and empty as the same in comparisons.
        QCOMPARE(moreLine ? moreLine->text() : QString(), more);
    }

    void lowStockRows()
    {
        // Milk has a days text, ice has neither a days text nor a threshold, and tea is out of
        // stock. Tea is given last so that its place at the top shows that the card sorts.
        const QList<LowStockEntry> items{
            lowEntry(QStringLiteral("milk"), 2.5, 5, QStringLiteral("~2 days left"), QStringLiteral("LOW")),
            lowEntry(QStringLiteral("ice"), 3, 0),
            lowEntry(QStringLiteral("tea"), 0, 2, QStringLiteral("Out of stock"), QStringLiteral("OUT")),
        };
        LowStockCard card(items, en, false, 420.0);
        QVERIFY(test::showWindow(card, QSize(420, 420)));
        // With a days text the quantity stands alone, "2.5 kg", and the threshold of 5 is not
        // added to it.
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("dash-stock-qty-milk"))->text(), QStringLiteral("2.5 kg"));
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("dash-stock-days-milk"))->text(), QStringLiteral("~2 days left"));
        // Without a days text the threshold follows, 0 included; the bar is
        // full while there is stock and no threshold.
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("dash-stock-qty-ice"))->text(), QStringLiteral("3 kg / 0 kg"));
        QVERIFY(!card.findChild<QLabel *>(QStringLiteral("dash-stock-days-ice")));
        QCOMPARE(card.findChild<PillBar *>(QStringLiteral("dash-stock-fill-ice"))->fraction(), 1.0);
        QCOMPARE(card.findChild<PillBar *>(QStringLiteral("dash-stock-fill-tea"))->fraction(), 0.0);
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("dash-stock-days-tea"))->text(), QStringLiteral("Out of stock"));
        // Out of stock comes first.
        const QList<PillBar *> bars = card.findChildren<PillBar *>();
        // findChildren() follows the order in which children were added, so the first bar belongs
        // to the first row built.
        QCOMPARE(bars.first()->objectName(), QStringLiteral("dash-stock-fill-tea"));
    }

    void lowStockCompactFace_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("accentBorder");
        QTest::addColumn<QString>("line");
        // The two widths lie on either side of 600. Below it the card has the accent border and
        // the shorter wording; above it the word "left" is added and the border has another
        // colour.
        QTest::newRow("narrow window") << 480 << true << "3 kg · threshold 10 kg · +2 more";
        QTest::newRow("from 600") << 700 << false << "3 kg left · threshold 10 kg · +2 more";
    }
    void lowStockCompactFace()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, accentBorder);
        QFETCH(QString, line);
        // The entries stand at 60, 30 and 90 percent of their threshold. The compact face shows
        // the one with the least left, b, and counts the other two as "+2 more".
        const QList<LowStockEntry> items{lowEntry(QStringLiteral("a"), 6, 10), lowEntry(QStringLiteral("b"), 3, 10),
                                         lowEntry(QStringLiteral("c"), 9, 10)};
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new LowStockCard(items, en, true);
        layout->addWidget(card);
        layout->addStretch(1);
        QVERIFY(test::showWindow(window, QSize(windowWidth, 300)));
        QVERIFY(card->isCompactFace());
        QVERIFY(labelTexts(*card).contains(QStringLiteral("Low stock · Nguyên liệu b")));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("dash-stock-compact"))->text(), line);
        QCOMPARE(card->borderColour() == lowStockAccent(), accentBorder);
        // One bar in total, and it is b's, so the compact face does not build bars for the entries
        // it leaves out.
        QCOMPARE(card->findChildren<PillBar *>().size(), 1);
        QVERIFY(card->findChild<PillBar *>(QStringLiteral("dash-stock-fill-b")));
    }

    void paymentMix()
    {
        // A total of 0 must give 0% for each method instead of a division by zero. The code
        // "zalopay" in lower case still has to find its display name.
        PaymentMix mix{0, {{QStringLiteral("CASH"), 0}, {QStringLiteral("zalopay"), 0}}};
        PaymentMixPanel zero(mix, en);
        QVERIFY(test::showWindow(zero, QSize(360, 260)));
        QStringList shares;
        for (const QLabel *l : zero.findChildren<QLabel *>(QStringLiteral("paymentShare")))
            shares.append(l->text());
        QCOMPARE(shares, (QStringList{QStringLiteral("0%"), QStringLiteral("0%")}));
        QVERIFY(labelTexts(zero).contains(QStringLiteral("ZaloPay")));

        PaymentMix some{300, {{QStringLiteral("CASH"), 200}, {QStringLiteral("CARD"), 100}}};
        PaymentMixPanel panel(some, vi);
        QVERIFY(test::showWindow(panel, QSize(360, 260)));
        shares.clear();
        for (const QLabel *l : panel.findChildren<QLabel *>(QStringLiteral("paymentShare")))
            shares.append(l->text());
        // 200 of 300 is 66.7 percent and 100 of 300 is 33.3, which round to 67 and 33 and already
        // add up to 100.
        QCOMPARE(shares, (QStringList{QStringLiteral("67%"), QStringLiteral("33%")}));

        // Rounded one by one, three equal methods read 99 %.
        PaymentMix thirds{300, {{QStringLiteral("CASH"), 100}, {QStringLiteral("CARD"), 100},
                                {QStringLiteral("BANK_TRANSFER"), 100}}};
        PaymentMixPanel even(thirds, en);
        QVERIFY(test::showWindow(even, QSize(360, 260)));
        shares.clear();
        for (const QLabel *l : even.findChildren<QLabel *>(QStringLiteral("paymentShare")))
            shares.append(l->text());
        // Each share is 33.3 percent and rounds down to 33; the missing point goes to the first
        // method, so that the column adds up to 100.
        QCOMPARE(shares, (QStringList{QStringLiteral("34%"), QStringLiteral("33%"), QStringLiteral("33%")}));
        QVERIFY(labelTexts(even).contains(QStringLiteral("Bank transfer")));

        // No methods at all is a different case from methods with zero amounts: the panel shows a
        // placeholder in place of the shares.
        PaymentMixPanel nothing(PaymentMix{}, en);
        QVERIFY(nothing.findChild<QWidget *>(QStringLiteral("chartPlaceholder")));
    }

    void topListShowsFive()
    {
        QList<BestSeller> six;
        // Six items, one more than the list shows, all with a quantity of 0. The largest quantity
        // is then 0 as well, and the bars must stay at 0 instead of dividing by it.
        for (int i = 0; i < 6; ++i)
            six.append(BestSeller{QStringLiteral("Món %1").arg(i + 1), 0});
        DashboardTopList list(six, vi, false);
        QVERIFY(test::showWindow(list, QSize(360, 400)));
        QCOMPARE(list.findChildren<QWidget *>(QStringLiteral("topSeller")).size(), 5);
        QVERIFY(labelTexts(list).contains(QStringLiteral("5. Món 5")));
        QVERIFY(!labelTexts(list).contains(QStringLiteral("6. Món 6")));
        for (const PillBar *bar : list.findChildren<PillBar *>())
            QCOMPARE(bar->fraction(), 0.0);

        // The wide form writes the quantity out and has no bars. Its labels exist once it is
        // built, so it need not be shown for these checks.
        DashboardTopList wide({BestSeller{QStringLiteral("Bạc xỉu"), 14}}, en, true);
        QVERIFY(labelTexts(wide).contains(QStringLiteral("14 servings")));
        QVERIFY(wide.findChildren<PillBar *>().isEmpty());
    }

    void metricTileRowHeight()
    {
        MetricTile tile(QStringLiteral("Revenue"), QStringLiteral("12.450.000đ"), QStringLiteral("Paid revenue: 11.900.000đ"));
        // 120 pixels are too narrow for the amount, and the scale is settled only by layout, so
        // the tile has to be shown before it is read.
        QVERIFY(test::showWindow(tile, QSize(120, metricTileHeight())));
        QVERIFY(metricTileHeight() >= 96);
        // Wider than the tile: scaled down, not cut.
        auto *value = tile.findChild<FitTextLabel *>(QStringLiteral("metricValue"));
        QVERIFY(value->scale() < 1.0);
    }

    void barChartLabelsAndPeak_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("barPx");
        QTest::addColumn<QList<int>>("labelled");
        // The step between labels grows with the number of points: a week labels every bar, 24
        // hours every third and 30 days every fourth, which gives eight labels in both longer
        // cases. The bars are 13 pixels wide for the week and 7 for the others.
        QTest::newRow("a week") << 7 << 13 << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("hours of a day") << 24 << 7 << QList<int>{0, 3, 6, 9, 12, 15, 18, 21};
        QTest::newRow("thirty days") << 30 << 7 << QList<int>{0, 4, 8, 12, 16, 20, 24, 28};
    }
    void barChartLabelsAndPeak()
    {
        QFETCH(int, points);
        QFETCH(int, barPx);
        QFETCH(QList<int>, labelled);
        QList<double> revenues;
        // Spreads the amounts between 100000 and 200000: index 1 gives 37 % 11 = 4 and so 140000.
        // The 900000 set afterwards in the middle is therefore the one clear peak, at index 3, 12
        // or 15.
        for (int i = 0; i < points; ++i)
            revenues.append(100000 + (i * 37 % 11) * 10000);
        revenues[points / 2] = 900000;
        const SalesSeries series = seriesOf(revenues, [](int i) { return QStringLiteral("L%1").arg(i); });
        RevenueBarChart chart(series, en);
        QVERIFY(test::showWindow(chart, QSize(900, 260)));
        QCOMPARE(chart.barPixelWidth(), barPx);
        QCOMPARE(chart.peak(), std::optional<qsizetype>(points / 2));
        // The axis leaves 15 percent of headroom above the peak: 900000 becomes 1035000.
        QCOMPARE(chart.axisTop(), 900000 * 1.15);
        QList<int> shown;
        // The label list keeps an entry for every bar and leaves the skipped ones empty, so the
        // position in the list is the index of the bar.
        for (int i = 0; i < chart.bottomLabels().size(); ++i) {
            if (!chart.bottomLabels().at(i).isEmpty())
                shown.append(i);
        }
        QCOMPARE(shown, labelled);
    }

    void barChartAllZeroHasNoPeak()
    {
        RevenueBarChart chart(seriesOf({0, 0, 0}, [](int i) { return QString::number(i); }), en);
        // With nothing sold no bar stands out. The axis ends at 1, because 15 percent on top of 0
        // would leave it without any height.
        QCOMPARE(chart.peak(), std::nullopt);
        QCOMPARE(chart.axisTop(), 1.0);
        RevenueBarChart empty(SalesSeries{}, en);
        QVERIFY(empty.findChild<QWidget *>(QStringLiteral("chartPlaceholder")));
    }

    void barTooltipOnHover()
    {
        // Without animation the bars have their full height at once, so the pointer meets a
        // finished bar.
        overrideAnimationsDisabled(true);
        const SalesSeries series = seriesOf({120000, 1500000, 300000}, [](int i) { return QStringLiteral("0%1h").arg(7 + i); });
        RevenueBarChart chart(series, en);
        QVERIFY(test::showWindow(chart, QSize(600, 260)));
        QChartView *view = chart.chartView();
        // The plot area has no width until the chart is laid out, and mapping a value to a
        // position before that gives useless coordinates.
        QTRY_VERIFY(view->chart()->plotArea().width() > 0);
        QAbstractSeries *bars = view->chart()->series().first();
        // Bar 1 reaches 1500000, so a point at 700000 lies well inside it. The label function
        // makes it "08h".
        const QPointF onBar = view->chart()->mapToPosition(QPointF(1, 700000), bars);
        QTest::mouseMove(view->viewport(), view->mapFromScene(onBar));
        QTRY_COMPARE(chart.tooltipText(), QStringLiteral("08h\n1.5tr"));
        chart.showTooltipAt(0);
        QCOMPARE(chart.tooltipText(), QStringLiteral("07h\n120k"));
        // A wheel turn scrolls the page under a still pointer: the tooltip goes.
        const QPoint at = view->mapFromScene(onBar);
        // One notch of the wheel downwards, sent straight to the viewport. The event is handled
        // before sendEvent() returns, so the tooltip can be checked without waiting.
        QWheelEvent wheel(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(chart.tooltipText(), QString());
    }

    void longSeriesPaintsEveryBar()
    {
        overrideAnimationsDisabled(true);
        // 730 bars in a window 900 pixels wide leave about one pixel for each, the case where thin
        // bars could vanish in painting.
        QList<double> revenues(730, 400000.0);
        revenues[500] = 900000;
        RevenueBarChart chart(seriesOf(revenues, [](int i) { return QString::number(i); }), en);
        QVERIFY(test::showWindow(chart, QSize(900, 260)));
        QTRY_VERIFY(chart.chartView()->chart()->plotArea().width() > 0);
        // Positions from the chart are used below as pixels in this picture, which relies on the
        // view starting at the widget's corner and on one image pixel per unit.
        const QImage shot = chart.grab().toImage();
        const QRectF plot = chart.chartView()->chart()->plotArea();
        // Just above the foot, across the plot: pale bars everywhere, the
        // peak solid teal.
        const int y = int(plot.bottom()) - 4;
        const QColor background = shot.pixelColor(2, 2);
        int painted = 0;
        // Samples every tenth pixel and allows a few misses: a plot 800 pixels wide gives 80
        // samples, of which at least 77 must differ from the background.
        for (int x = int(plot.left()) + 2; x < int(plot.right()) - 2; x += 10)
            painted += shot.pixelColor(x, y) != background ? 1 : 0;
        QVERIFY2(painted > int(plot.width() / 10) - 4, qPrintable(QString::number(painted)));
        const QPointF peakFoot = chart.chartView()->chart()->mapToPosition(
            QPointF(500, 0), chart.chartView()->chart()->series().first());
        // The peak, about one pixel wide, far darker than a pale bar.
        const QPointF paleFoot = chart.chartView()->chart()->mapToPosition(
            QPointF(200, 0), chart.chartView()->chart()->series().first());
        const QColor peak = shot.pixelColor(int(peakFoot.x()), y);
        const QColor pale = shot.pixelColor(int(paleFoot.x()), y);
        QVERIFY2(peak.green() + 40 < pale.green() && peak.red() + 80 < pale.red(),
                 qPrintable(peak.name() + u' ' + pale.name()));
        // Hovering a thin bar shows its tooltip.
        const QPointF onBar = chart.chartView()->chart()->mapToPosition(
            QPointF(200, 200000), chart.chartView()->chart()->series().first());
        QTest::mouseMove(chart.chartView()->viewport(), chart.chartView()->mapFromScene(onBar));
        QTRY_COMPARE(chart.tooltipText(), QStringLiteral("200\n400k"));
    }

    void weekChart_data()
    {
        QTest::addColumn<bool>("sevenDays");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("lastLabel");
        QTest::addColumn<int>("ringDots");
        // All rows use the same seven points; the flags alone change the look. The ring dots
        // number six because the last day, today, is drawn differently.
        QTest::newRow("seven days wide") << true << true << "Today" << 6;
        QTest::newRow("seven days narrow") << true << false << "Wed" << 0;
        QTest::newRow("thirty days") << false << true << "16/12" << 0;
    }
    void weekChart()
    {
        QFETCH(bool, sevenDays);
        QFETCH(bool, wide);
        QFETCH(QString, lastLabel);
        QFETCH(int, ringDots);
        const QDate today = clock.now().toLocalTime().date();
        RevenueWeekChart chart(weekEndingOn(today), sevenDays, wide, std::nullopt, en);
        QVERIFY(test::showWindow(chart, QSize(800, 260)));
        QCOMPARE(chart.bottomLabels().last(), lastLabel);
        // Today is set in bold only on the wide seven-day chart; the other two rows expect no
        // index.
        QCOMPARE(chart.boldTodayIndex().has_value(), sevenDays && wide);
        QCOMPARE(chart.ringDotIndexes().size(), ringDots);
        // 16 December 2026 is a Wednesday, so the first point, six days earlier, is Thursday 10
        // December.
        QCOMPARE(chart.bottomLabels().first(), sevenDays ? QStringLiteral("Thu") : QStringLiteral("10/12"));
        // The wide chart keeps 30 percent of headroom, the narrow one 15: the peak of 510000 gives
        // 663000 or 586500.
        QCOMPARE(chart.axisTop(), 510000 * (wide ? 1.3 : 1.15));
    }

    void weekChartRevealAndTooltip()
    {
        // Set to false explicitly, so that a system with reduced motion does not change the
        // expected 150 ms.
        overrideAnimationsDisabled(false);
        const QDate today = clock.now().toLocalTime().date();
        RevenueWeekChart revealing(weekEndingOn(today), true, true, 0.6, vi);
        QCOMPARE(revealing.animationMs(), 0);
        // The reveal progress scales the last dot: 0.6 of its full radius of 4 is 2.4. While a
        // progress is given, the chart's own animation is off.
        QCOMPARE(revealing.lastDotRadius(), 4 * 0.6);
        RevenueWeekChart settled(weekEndingOn(today), true, true, std::nullopt, vi);
        QCOMPARE(settled.animationMs(), 150);
        QCOMPARE(settled.lastDotRadius(), 4.0);
        QCOMPARE(settled.bottomLabels().last(), QStringLiteral("Hôm nay"));
        settled.showTooltipAt(4);
        QCOMPARE(settled.tooltipText(), formatMoney(510000.0));
        // With animations disabled the chart that would otherwise take 150 ms must report 0.
        overrideAnimationsDisabled(true);
        RevenueWeekChart reduced(weekEndingOn(today), true, true, std::nullopt, vi);
        QCOMPARE(reduced.animationMs(), 0);
        RevenueWeekChart empty(SalesSeries{}, true, true, std::nullopt, vi);
        QVERIFY(empty.findChild<QWidget *>(QStringLiteral("chartPlaceholder")));
    }

    // Both revenue charts write amounts up their left side, each beside its
    // height, and their days along the bottom.
    void chartsPaintTheirAxisValues_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QStringList>("values");
        // The labels end at the last step of 200000 below the top of the axis. The wide charts
        // reach 663000 and so include 600k; the narrow one and the bars stop at 586500 and end at
        // 400k.
        QTest::newRow("dashboard week, wide") << "week-wide" << QStringList{"0", "200k", "400k", "600k"};
        QTest::newRow("dashboard week, narrow") << "week-narrow" << QStringList{"0", "200k", "400k"};
        QTest::newRow("dashboard thirty days") << "month" << QStringList{"0", "200k", "400k", "600k"};
        QTest::newRow("sales report bars") << "bars" << QStringList{"0", "200k", "400k"};
    }
    void chartsPaintTheirAxisValues()
    {
        QFETCH(QString, chart);
        QFETCH(QStringList, values);
        overrideAnimationsDisabled(true);
        const QDate today = clock.now().toLocalTime().date();
        // Owns whichever chart is built, so it is also deleted when a failed check leaves the test
        // early. The view belongs to the chart and must not be used after it.
        std::unique_ptr<QWidget> widget;
        QStringList valueLabels;
        QStringList bottom;
        QChartView *view = nullptr;
        if (chart == u"bars") {
            auto *bars = new RevenueBarChart(weekEndingOn(today), en);
            valueLabels = bars->valueAxisLabels();
            bottom = bars->bottomLabels();
            view = bars->chartView();
            widget.reset(bars);
        } else {
            // "week-wide" gives seven days and wide, "week-narrow" seven days and narrow, and
            // "month" thirty days and wide.
            auto *line = new RevenueWeekChart(weekEndingOn(today), chart != u"month", chart != u"week-narrow",
                                              std::nullopt, en);
            valueLabels = line->valueAxisLabels();
            bottom = line->bottomLabels();
            view = line->chartView();
            widget.reset(line);
        }
        QVERIFY(test::showWindow(*widget, QSize(800, 260)));
        QTRY_VERIFY(view->chart()->plotArea().width() > 0);
        // The painted texts have lost their zero-width spaces already, so these labels must lose
        // theirs before the two can be compared.
        for (QString &label : valueLabels)
            label.remove(QChar(0x200B));
        QCOMPARE(valueLabels, values);

        const QRectF plot = view->chart()->plotArea();
        QAbstractSeries *series = view->chart()->series().first();
        QList<std::pair<QString, QRectF>> painted;
        // The axes lay their labels out once the view has its size.
        QTRY_VERIFY((painted = paintedTexts(view)).size() >= values.size());
        for (const QString &value : values) {
            // Turns a label back into its amount: "200k" loses the last letter and becomes 200000.
            // "0" has no letter to lose and is handled apart.
            const double amount = value == u"0" ? 0 : value.chopped(1).toDouble() * 1000;
            const double y = view->chart()->mapToPosition(QPointF(0, amount), series).y();
            // A label counts as beside its height when it ends left of the plot, give or take a
            // pixel, and its middle is within 8 pixels of the amount's position.
            const bool beside = std::any_of(painted.begin(), painted.end(), [&](const auto &text) {
                return text.first == value && text.second.right() <= plot.left() + 1
                       && std::abs(text.second.center().y() - y) <= 8;
            });
            QVERIFY2(beside, qPrintable(value));
        }
        for (const QString &day : bottom) {
            if (day.isEmpty())
                continue;
            // The day must start at the foot of the plot or below it, which tells the axis label
            // from an equal text inside the chart.
            const bool under = std::any_of(painted.begin(), painted.end(), [&](const auto &text) {
                return text.first == day && text.second.top() >= plot.bottom() - 1;
            });
            QVERIFY2(under, qPrintable(day));
        }
    }

    void allZeroWeekDrawsOnUnitAxis()
    {
        const SalesSeries zeros = seriesOf({0, 0, 0, 0, 0, 0, 0}, [](int i) { return QStringLiteral("%1/12").arg(10 + i); });
        RevenueWeekChart chart(zeros, true, false, std::nullopt, en);
        // The line chart follows the same rule as the bars: a week of zeros gets an axis up to 1
        // instead of one without height.
        QCOMPARE(chart.axisTop(), 1.0);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// its generated code has to be compiled here, where the class is known.
QUOVEN_TEST(ReportCardsTest)
#include "ReportCardsTest.moc"
