/*
 * Runs the report cards' formatting, chart and stock rules against tables of exact expected
 * results. Each slot ending in _data declares typed columns and fills named rows; Qt Test then
 * calls the slot of the same name once per row, and that slot fetches the columns by name and
 * compares. The helpers in front of the class build stock entries, sales points and localized
 * texts, so a row holds only plain values. The adaptertest namespace supplies a separate item
 * type, with its own free functions, to drive the template that turns inventory items into
 * low-stock entries. Slots share no state, so rows can be added or reordered freely.
 */
#include "reports/ReportFormat.h"
#include "reports/SalesReport.h"
#include "reports/ui/DashboardCardRules.h"
#include "reports/ui/LowStockInventory.h"
#include "reports/ui/LowStockRules.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <cmath>

using namespace quoven;

namespace adaptertest {

// An item with the inventory's published names, to run the card's adapter.
struct StockItem
{
    // The member order matters because the adapter test fills these items by position with brace
    // initialization.
    QString id;
    QString name;
    QString unit;
    double currentQuantity = 0;
    double minQuantity = 0;
    // When this is empty, isLowStock falls back to comparing the two quantities.
    std::optional<QString> level;
    // Empty means no forecast, which leaves both the fraction and the label empty unless the level
    // is OUT.
    std::optional<double> daysLeft;
};
// Found through argument-dependent lookup when lowStockEntriesOf is instantiated for StockItem, so
// it has to stay in the same namespace as the type. A level that is present decides alone: OK is
// not low whatever the quantities say. Without a level the quantities decide, and equality counts
// as low, so 5 of 5 is low and 2 of 5 is too.
bool isLowStock(const StockItem &item)
{
    return item.level ? (*item.level == u"OUT" || *item.level == u"CRITICAL" || *item.level == u"LOW")
                      : item.currentQuantity <= item.minQuantity;
}
// Scales the days left against 60 and keeps the result between 0.04 and 1. For example, 30 days
// give 0.5, 3 days give 0.05, half a day is raised to 0.04, and 60 days or more fill the bar.
std::optional<double> daysLeftFraction(const StockItem &item)
{
    // Tested before the days, so an item marked OUT with 3 days still forecast gives 0 and not
    // 0.05. An empty level compares unequal to the text, so no separate check is needed.
    if (item.level == u"OUT")
        return 0.0;
    // No forecast is reported as no value, not as 0, because 0 already means out of stock.
    if (!item.daysLeft)
        return std::nullopt;
    return std::clamp(*item.daysLeft / 60, 0.04, 1.0);
}
// The localizations parameter is unnamed because the texts are fixed in English here; it only has
// to fit the call the adapter makes.
std::optional<QString> daysLeftLabel(const StockItem &item, const AppLocalizations &)
{
    // The same order of checks as in daysLeftFraction keeps the label and the bar in agreement for
    // an item that is OUT and still has days left.
    if (item.level == u"OUT")
        return QStringLiteral("Out of stock");
    return item.daysLeft ? std::optional<QString>(QStringLiteral("~%1 days left").arg(*item.daysLeft)) : std::nullopt;
}

}  // namespace adaptertest

namespace {

// Builds an entry the way the adapter would, with the id doubling as the name. It leaves
// daysLeftLabel empty, so a test that needs the label sets it afterwards.
LowStockEntry stockEntry(const QString &id, double current, double minimum, std::optional<QString> level = {},
                         std::optional<double> daysLeft = {})
{
    LowStockEntry e;
    e.id = id;
    e.name = id;
    // The expected lines in lowStockCompactLines_data contain this unit.
    e.unit = QStringLiteral("kg");
    e.currentQuantity = current;
    e.minQuantity = minimum;
    e.level = level;
    e.daysLeft = daysLeft;
    // OUT wins over the days here as well: the ordering test passes 12 days with OUT, which would
    // otherwise give 12 / 60 = 0.2. With neither OUT nor days the fraction stays unset, and
    // lowStockFill then works from the quantities.
    if (level == u"OUT")
        e.daysLeftFraction = 0;
    else if (daysLeft)
        e.daysLeftFraction = std::clamp(*daysLeft / 60, 0.04, 1.0);
    return e;
}

// The labels stay empty, since the chart tops and the peak are tested on revenue alone. The order
// of the list is kept, which the peak index relies on.
QList<SalesPoint> pointsOf(const QList<double> &revenues)
{
    QList<SalesPoint> points;
    for (double r : revenues)
        points.append(SalesPoint{QString(), r});
    return points;
}

// Lets a row choose the language with a plain bool: true for Vietnamese, false for English.
AppLocalizations textsFor(bool vietnamese)
{
    if (vietnamese)
        return AppLocalizationsVi();
    return AppLocalizationsEn();
}

}  // namespace

// The formatting and chart rules the report cards share.
class ReportFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unit is chosen from the raw amount, before rounding: k from 1,000 and tr from 1,000,000.
    // Thousands are rounded to whole numbers, while millions show one decimal unless they are
    // whole.
    void moneyShortTexts_data()
    {
        // The values streamed into a row must have exactly the type of their column, hence the
        // literals written as 15'400.0. String literals are the exception: Qt Test turns them into
        // QString.
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("a million and a half") << 1'500'000.0 << "1.5tr";
        QTest::newRow("whole millions") << 2'000'000.0 << "2tr";
        QTest::newRow("exactly a million") << 1'000'000.0 << "1tr";
        // Whole is judged before rounding: 1.04 million is not whole, so it shows as 1.0tr, while
        // exactly 1,000,000 shows as 1tr.
        QTest::newRow("not whole keeps one decimal") << 1'040'000.0 << "1.0tr";
        QTest::newRow("thousands rounded") << 15'400.0 << "15k";
        QTest::newRow("thousands half up") << 1'500.0 << "2k";
        QTest::newRow("thousands below half") << 1'499.0 << "1k";
        // 999.6 thousand rounds up to 1000 but stays in k, because the amount itself is below a
        // million.
        QTest::newRow("just under a million") << 999'600.0 << "1000k";
        QTest::newRow("below a thousand") << 999.0 << "999";
        QTest::newRow("small") << 850.0 << "850";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void moneyShortTexts()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(moneyShort(amount), text);
    }

    // An ISO date turns into day/month. Text that is no real date comes back unchanged, including
    // one with the right shape such as 30 February.
    void dayMonthLabels_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("a date") << "2026-12-05" << "05/12";
        QTest::newRow("not a day") << "2026-02-30" << "2026-02-30";
        QTest::newRow("other text") << "tuần này" << "tuần này";
        QTest::newRow("empty") << "" << "";
    }
    void dayMonthLabels()
    {
        QFETCH(QString, date);
        QFETCH(QString, label);
        QCOMPARE(dayMonthLabel(date), label);
    }

    // The label carries only day and month, so the year has to be worked out from today. Labels
    // that cannot be read as such a day come back as they are, with the today flag false.
    void weekdayLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isToday");
        // 16 December 2026 is a Wednesday.
        QTest::newRow("today vi") << "16/12" << QDate(2026, 12, 16) << true << "T4" << true;
        QTest::newRow("today en") << "16/12" << QDate(2026, 12, 16) << false << "Wed" << true;
        // Three days before Wednesday the 16th is a Sunday, which Vietnamese writes as CN and not
        // as T plus a number.
        QTest::newRow("sunday") << "13/12" << QDate(2026, 12, 16) << true << "CN" << false;
        QTest::newRow("monday en") << "14/12" << QDate(2026, 12, 16) << false << "Mon" << false;
        // 31 December 2026 is a Thursday: a December label in January is
        // last year's.
        QTest::newRow("last year's december") << "31/12" << QDate(2027, 1, 2) << false << "Thu" << false;
        // February never has 30 days, so no choice of year can make this label a date.
        QTest::newRow("no such day") << "30/02" << QDate(2026, 3, 1) << true << "30/02" << false;
        QTest::newRow("not a date") << "Tuần 1" << QDate(2026, 12, 16) << true << "Tuần 1" << false;
        // Only the two-part form is accepted: this label names today's date in full and is still
        // neither translated nor flagged as today.
        QTest::newRow("three parts") << "16/12/2026" << QDate(2026, 12, 16) << true << "16/12/2026" << false;
    }
    void weekdayLabels()
    {
        QFETCH(QString, label);
        QFETCH(QDate, today);
        QFETCH(bool, vietnamese);
        QFETCH(QString, text);
        QFETCH(bool, isToday);
        // The result is taken apart into the text and the today flag, and both are compared, so a
        // right weekday with a wrong flag still fails.
        const auto [shown, flag] = weekdayDayLabel(textsFor(vietnamese), label, today);
        QCOMPARE(shown, text);
        QCOMPARE(flag, isToday);
    }

    // Codes match regardless of case, and BANK, TRANSFER and BANK_TRANSFER share one name.
    void paymentMethodNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("cash") << "CASH" << "Tiền mặt" << "Cash";
        QTest::newRow("zalopay lower case") << "zalopay" << "ZaloPay" << "ZaloPay";
        QTest::newRow("card") << "CARD" << "Thẻ" << "Card";
        QTest::newRow("bank") << "BANK" << "Chuyển khoản" << "Bank transfer";
        QTest::newRow("transfer") << "TRANSFER" << "Chuyển khoản" << "Bank transfer";
        QTest::newRow("unknown") << "UNKNOWN" << "Không rõ" << "Unknown";
        QTest::newRow("bank transfer") << "BANK_TRANSFER" << "Chuyển khoản" << "Bank transfer";
        QTest::newRow("momo lower case") << "momo" << "MoMo" << "MoMo";
        // A code without a translation is shown upper-cased, the same in both languages.
        QTest::newRow("other upper-cased") << "applepay" << "APPLEPAY" << "APPLEPAY";
    }
    void paymentMethodNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(paymentMethodLabel(code, textsFor(true)), vi);
        QCOMPARE(paymentMethodLabel(code, textsFor(false)), en);
    }

    // One function gives the whole percentage and the other the unrounded fraction for the bar. A
    // total of zero or less gives 0 for both, so nothing is divided by it.
    void paymentShares_data()
    {
        QTest::addColumn<double>("revenue");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("fill");
        QTest::newRow("a third") << 100.0 << 300.0 << 33 << 1.0 / 3;
        // 1 / 8 is 12.5 percent, which rounds up to 13, while the bar keeps 0.125.
        QTest::newRow("half rounds away") << 1.0 << 8.0 << 13 << 0.125;
        QTest::newRow("all") << 50.0 << 50.0 << 100 << 1.0;
        QTest::newRow("zero total") << 50.0 << 0.0 << 0 << 0.0;
        QTest::newRow("negative total") << 50.0 << -10.0 << 0 << 0.0;
    }
    void paymentShares()
    {
        QFETCH(double, revenue);
        QFETCH(double, total);
        QFETCH(int, percent);
        QFETCH(double, fill);
        QCOMPARE(paymentSharePercent(revenue, total), percent);
        // qFuzzyCompare is relative and useless when one side is 0, which two rows expect. Adding
        // 1 to both sides moves the comparison away from zero.
        QVERIFY(qFuzzyCompare(1 + paymentShare(revenue, total), 1 + fill));
    }

    // The rows fit the point count divided by 8 and rounded up, which keeps the axis at eight
    // labels or fewer: 30 / 8 = 3.75 gives 4, and 730 / 8 = 91.25 gives 92.
    void labelStep_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("seven labels every point") << 7 << 1;
        QTest::newRow("eight") << 8 << 1;
        QTest::newRow("nine") << 9 << 2;
        QTest::newRow("hours of a day") << 24 << 3;
        QTest::newRow("thirty days") << 30 << 4;
        QTest::newRow("two years") << 730 << 92;
    }
    void labelStep()
    {
        QFETCH(int, points);
        QFETCH(int, step);
        QCOMPARE(chartLabelStep(points), step);
    }

    // The top is the highest revenue with headroom: × 1.3 for the wide line chart, × 1.15 for the
    // narrow one and the bars. So 400 gives 520, 460 and 460.
    void topsAndPeak_data()
    {
        QTest::addColumn<QList<double>>("revenues");
        QTest::addColumn<double>("lineWide");
        QTest::addColumn<double>("lineNarrow");
        QTest::addColumn<double>("bar");
        QTest::addColumn<int>("peak");  // -1: none
        QTest::newRow("plain") << QList<double>{100, 400, 200} << 520.0 << 460.0 << 460.0 << 1;
        // On a tie the earliest point is the peak, so the index is 0 and not 2.
        QTest::newRow("first of equal highs") << QList<double>{300, 100, 300} << 390.0 << 345.0 << 345.0 << 0;
        // Without revenue the top is 1 and not 0, so a height divided by it stays defined, and no
        // point counts as the peak.
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << 1.0 << 1.0 << 1.0 << -1;
        QTest::newRow("empty") << QList<double>{} << 1.0 << 1.0 << 1.0 << -1;
    }
    void topsAndPeak()
    {
        QFETCH(QList<double>, revenues);
        QFETCH(double, lineWide);
        QFETCH(double, lineNarrow);
        QFETCH(double, bar);
        QFETCH(int, peak);
        const QList<SalesPoint> points = pointsOf(revenues);
        // QCOMPARE compares doubles with a small tolerance, so products such as 400 × 1.15 need
        // not match to the last bit.
        QCOMPARE(lineChartTop(points, true), lineWide);
        QCOMPARE(lineChartTop(points, false), lineNarrow);
        QCOMPARE(barChartTop(points), bar);
        // A missing peak becomes -1 to fit the int column, and the cast gives both sides of
        // QCOMPARE the same type.
        QCOMPARE(peakIndex(points).value_or(-1), qsizetype(peak));
    }

    // Ticks start at 0 and climb in round steps without passing the top. The rows use steps of 1,
    // 2, 2.5 and 5 times a power of ten.
    void revenueAxisValues_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<QStringList>("labels");
        // Tops as the charts compute them: the week's high × 1.3 or × 1.15.
        QTest::newRow("wide week") << 510000 * 1.3 << QStringList{"0", "200k", "400k", "600k"};
        // The top is 586,500, so the 600k tick of the wide chart no longer fits and the axis ends
        // at 400k.
        QTest::newRow("narrow week") << 510000 * 1.15 << QStringList{"0", "200k", "400k"};
        QTest::newRow("millions") << 900000 * 1.15 << QStringList{"0", "500k", "1tr"};
        // The next tick would be 10 million, above the top of 9 million, so the axis ends at
        // 7.5tr.
        QTest::newRow("step of 2.5") << 9'000'000.0 << QStringList{"0", "2.5tr", "5tr", "7.5tr"};
        // A tick that falls exactly on the top is kept.
        QTest::newRow("top on a step") << 8'000'000.0 << QStringList{"0", "2tr", "4tr", "6tr", "8tr"};
        QTest::newRow("small amounts keep whole steps") << 2.0 << QStringList{"0", "1", "2"};
        // A top of 1 is what the chart functions return when there is no revenue, and then only
        // the zero line is wanted, although a tick at 1 would fit.
        QTest::newRow("no revenue") << 1.0 << QStringList{"0"};
        QTest::newRow("not a number") << std::nan("") << QStringList{"0"};
    }
    void revenueAxisValues()
    {
        QFETCH(double, top);
        QFETCH(QStringList, labels);
        const QList<double> ticks = revenueAxisTicks(top);
        QStringList shown;
        for (const double tick : ticks) {
            // Written as a negation because every comparison with NaN is false: tick <= top would
            // fail the row whose top is not a number, while this form lets its single 0 through.
            QVERIFY2(!(tick > top), qPrintable(QString::number(tick)));
            shown.append(moneyShort(tick));
        }
        QCOMPARE(shown, labels);
    }

    // Hours are unpadded, minutes have two digits and seconds are dropped: 7,530 seconds are 2
    // hours, 5 minutes and 30 seconds, shown as 2h05. The separator is g in Vietnamese and h in
    // English.
    void timeOnShift_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("two hours five") << qint64(2 * 3600 + 5 * 60 + 30) << "2g05" << "2h05";
        QTest::newRow("thirty seconds") << qint64(30) << "0g00" << "0h00";
        QTest::newRow("ten hours") << qint64(10 * 3600 + 59 * 60) << "10g59" << "10h59";
        // A clock-in stamped ahead of this PC's clock is not negative time.
        QTest::newRow("clock-in ahead of the PC") << qint64(-25 * 60) << "0g00" << "0h00";
    }
    void timeOnShift()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // A fixed moment stands in for the current time, so the result does not depend on when the
        // test runs. A negative secondsAgo puts the clock-in after it, here at 10:25.
        const QDateTime now(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
        QCOMPARE(timeOnShiftText(textsFor(true), now.addSecs(-secondsAgo), now), vi);
        QCOMPARE(timeOnShiftText(textsFor(false), now.addSecs(-secondsAgo), now), en);
    }

    // A payment status of PAID overrides the order status; otherwise the order status alone picks
    // the text and the tone.
    void recentOrderChips_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("paid wins") << "PENDING" << "PAID" << "Paid" << "success";
        QTest::newRow("pending") << "PENDING" << "PENDING" << "Pending" << "warning";
        QTest::newRow("preparing") << "PREPARING" << "" << "Preparing" << "info";
        QTest::newRow("ready") << "READY" << "" << "Ready" << "success";
        // The pending payment does not show through: the order status decides once the payment is
        // not PAID.
        QTest::newRow("completed") << "COMPLETED" << "PENDING" << "Completed" << "neutral";
        // A status without a text of its own is shown as its raw code in the neutral tone, and
        // REFUNDED does not count as paid.
        QTest::newRow("other code") << "CANCELLED" << "REFUNDED" << "CANCELLED" << "neutral";
    }
    void recentOrderChips()
    {
        QFETCH(QString, status);
        QFETCH(QString, payment);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        RecentOrder order;
        order.status = status;
        order.paymentStatus = payment;
        const RecentOrderChip chip = recentOrderChip(textsFor(false), order);
        QCOMPARE(chip.text, text);
        // The tone is compared by its name, so the rows can hold plain text and a failure prints
        // something readable.
        QCOMPARE(enumName(chip.tone), tone);
    }

    // The expected order follows the bar fill from lowest to highest: out 0, halfDay 0.04 (raised
    // from 0.5 / 60), threeDays 0.05, tenth 0.1, half 0.5.
    void lowStockOrdering()
    {
        const QList<LowStockEntry> items{
            stockEntry(QStringLiteral("half"), 5, 10),
            stockEntry(QStringLiteral("threeDays"), 4, 10, QStringLiteral("LOW"), 3),
            stockEntry(QStringLiteral("tenth"), 1, 10),
            stockEntry(QStringLiteral("out"), 0, 10, QStringLiteral("OUT"), 12),
            stockEntry(QStringLiteral("halfDay"), 2, 10, QStringLiteral("CRITICAL"), 0.5),
        };
        QStringList order;
        for (const LowStockEntry &e : sortedLowStock(items))
            order.append(e.id);
        // The extra parentheses keep the preprocessor from splitting the braced list into several
        // macro arguments at its commas.
        QCOMPARE(order, (QStringList{"out", "halfDay", "threeDays", "tenth", "half"}));
        // The input keeps its order.
        QCOMPARE(items.first().id, QStringLiteral("half"));
    }

    // The adapter filters but does not sort: "ok" is dropped because of its level, and milk stays
    // ahead of tea although tea is out of stock.
    void lowStockAdapterKeepsInventoryOrderAndRules()
    {
        using adaptertest::StockItem;
        const QList<StockItem> items{
            {QStringLiteral("milk"), QStringLiteral("Sữa"), QStringLiteral("L"), 2, 5, std::nullopt, std::nullopt},
            {QStringLiteral("ok"), QStringLiteral("Đường"), QStringLiteral("kg"), 9, 5, QStringLiteral("OK"), 40.0},
            {QStringLiteral("tea"), QStringLiteral("Trà"), QStringLiteral("kg"), 0, 1, QStringLiteral("OUT"), 3.0},
            {QStringLiteral("ice"), QStringLiteral("Đá"), QStringLiteral("kg"), 4, 10, QStringLiteral("LOW"), 30.0},
        };
        const QList<LowStockEntry> entries = lowStockEntriesOf(items, textsFor(false));
        QStringList ids;
        for (const LowStockEntry &e : entries)
            ids.append(e.id);
        QCOMPARE(ids, (QStringList{"milk", "tea", "ice"}));
        // Tea is OUT with 3 days left, so both its bar and its label must follow the level and
        // ignore the days.
        QCOMPARE(entries.at(1).daysLeftFraction, std::optional<double>(0.0));
        QCOMPARE(entries.at(1).daysLeftLabel, std::optional<QString>(QStringLiteral("Out of stock")));
        QCOMPARE(entries.at(2).daysLeftFraction, std::optional<double>(0.5));
        QCOMPARE(entries.at(0).daysLeftLabel, std::nullopt);
        // Milk has no forecast, so its fill comes from the quantities: 2 / 5.
        QCOMPARE(lowStockFill(entries.at(0)), 0.4);
    }

    // The fill comes from the days-left fraction when there is one, and otherwise from current /
    // minimum held between 0 and 1.
    void lowStockFillOf_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("daysLeft");  // < 0: none
        QTest::addColumn<double>("fill");
        QTest::newRow("half of the minimum") << 5.0 << 10.0 << "" << -1.0 << 0.5;
        QTest::newRow("above the minimum") << 15.0 << 10.0 << "" << -1.0 << 1.0;
        // With a minimum of 0 there is nothing to divide by, so any stock at all counts as full.
        QTest::newRow("no threshold, some stock: full") << 3.0 << 0.0 << "" << -1.0 << 1.0;
        // Nothing left and no threshold: an empty bar, not a full one.
        QTest::newRow("no stock, no threshold: empty") << 0.0 << 0.0 << "" << -1.0 << 0.0;
        QTest::newRow("negative stock") << -2.0 << 0.0 << "" << -1.0 << 0.0;
        QTest::newRow("days left") << 4.0 << 10.0 << "LOW" << 30.0 << 0.5;
        // 0.5 / 60 is about 0.008. The raise to 0.04 happens in stockEntry, and lowStockFill has
        // to hand it on unchanged.
        QTest::newRow("a sliver while time is left") << 4.0 << 10.0 << "LOW" << 0.5 << 0.04;
        QTest::newRow("out of stock") << 0.0 << 10.0 << "OUT" << 12.0 << 0.0;
    }
    void lowStockFillOf()
    {
        QFETCH(double, current);
        QFETCH(double, minimum);
        QFETCH(QString, level);
        QFETCH(double, daysLeft);
        QFETCH(double, fill);
        // An empty level and negative days are the table's markers for none and are turned into
        // empty optionals here.
        const LowStockEntry e = stockEntry(QStringLiteral("x"), current, minimum,
                                           level.isEmpty() ? std::nullopt : std::optional<QString>(level),
                                           daysLeft < 0 ? std::nullopt : std::optional<double>(daysLeft));
        QCOMPARE(lowStockFill(e), fill);
    }

    // The line describes the first entry and only counts the rest. A days text replaces the
    // threshold, and the word "left" after the quantity appears only in the wide threshold form.
    void lowStockCompactLines_data()
    {
        QTest::addColumn<bool>("withDays");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QString>("line");
        QTest::newRow("days text, alone") << true << 1 << false << "2.5 kg · ~3 days left";
        QTest::newRow("days text, with others") << true << 3 << true << "2.5 kg · ~3 days left · +2 more";
        QTest::newRow("threshold, narrow") << false << 1 << true << "2.5 kg · threshold 5 kg";
        QTest::newRow("threshold, wide") << false << 2 << false << "2.5 kg left · threshold 5 kg · +1 more";
    }
    void lowStockCompactLines()
    {
        QFETCH(bool, withDays);
        QFETCH(int, count);
        QFETCH(bool, narrow);
        QFETCH(QString, line);
        QList<LowStockEntry> sorted;
        for (int i = 0; i < count; ++i) {
            // Quantities rise as 2.5, 3.5, 4.5, so a line built from any entry but the first would
            // show the wrong amount.
            LowStockEntry e = stockEntry(QStringLiteral("i%1").arg(i), 2.5 + i, 5);
            if (withDays)
                e.daysLeftLabel = QStringLiteral("~3 days left");
            sorted.append(e);
        }
        QCOMPARE(lowStockCompactLine(sorted, textsFor(false), narrow), line);
    }

    // A remote order reads as delivery even if it has a table number, and an order with neither
    // shows a dash.
    void recentOrderPlaces_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("table") << false << "5" << "Bàn 5" << "Table 5";
        QTest::newRow("remote with a table number") << true << "5" << "Giao hàng" << "Delivery";
        QTest::newRow("no table number") << false << "" << "–" << "–";
    }
    void recentOrderPlaces()
    {
        QFETCH(bool, remote);
        QFETCH(QString, table);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        RecentOrder order;
        order.isRemote = remote;
        order.tableNumber = table;
        QCOMPARE(recentOrderPlace(textsFor(true), order), vi);
        QCOMPARE(recentOrderPlace(textsFor(false), order), en);
    }
};

// The moc include that follows must stay after the class: a Q_OBJECT class defined in a .cpp file
// gets its meta-object code from there.
QUOVEN_TEST(ReportFormatTest)
#include "ReportFormatTest.moc"
