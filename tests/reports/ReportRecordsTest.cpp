/*
 * Checks how report records are read from JSON, by parsing short texts and comparing single fields
 * of the result. A table of readers, keyed by family name, calls the parser for that family and
 * flattens its record into a map of named values. readsRecord looks up one field of that map per
 * row, while wrongTypeFails runs the same readers and expects them to throw. jsonHelpers tests the
 * value converters directly, without a record around them. A virtual clock is installed before the
 * first test, since a dashboard clock-in without a usable time falls back to the current time.
 */
#include "reports/AnalyticsRecords.h"
#include "reports/DashboardSummary.h"
#include "reports/DishRatings.h"
#include "reports/ReportJson.h"
#include "reports/SalesReport.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <functional>

using namespace quoven;

namespace {

// Parses the text of a row. Malformed JSON is a mistake in the table and not a case under test, so
// it ends the whole run through qFatal and cannot pass for a parser failure.
QJsonObject recordJson(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", text.constData());
    return doc.object();
}

// An empty optional becomes an invalid QVariant, which the rows write as QVariant(). That keeps
// "none" distinct from a real 0 or an empty text.
QVariant optionalVariant(const auto &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Each family's record flattened to the fields a row of the table names.
using FieldReader = std::function<QVariantMap(const QJsonObject &)>;

// The readers are built on the first call and kept for the run. The keys must match the family
// column of the tables: an unknown name yields an empty std::function, and calling that throws
// std::bad_function_call. A new family needs an entry here before rows can use it.
const QHash<QString, FieldReader> &fieldReaders()
{
    static const QHash<QString, FieldReader> readers{
        {QStringLiteral("dashboard"),
         [](const QJsonObject &json) {
             const DashboardSummary s = parseDashboardSummary(json);
             // Lists appear in the map by their size. Fields of a first element are added further
             // down and only if there is one, under keys with a 0 index.
             QVariantMap m{{"today.revenue", s.today.revenue},
                           {"today.avg", s.today.avg},
                           {"yesterday.orders", s.yesterday.orders},
                           {"series", s.series.size()},
                           {"onShift", s.onShift.size()},
                           {"recentOrders", s.recentOrders.size()},
                           {"currentShiftName", s.currentShiftName},
                           {"nextShift", s.nextShift.has_value()}};
             // first() must not be called on an empty list, and a text such as {} gives one, so
             // each access to a first element is guarded.
             if (!s.series.isEmpty())
                 m.insert("series.0.revenue", s.series.first().revenue);
             if (!s.onShift.isEmpty()) {
                 m.insert("onShift.0.name", s.onShift.first().name);
                 // Converted to UTC before it becomes text, so the expected value is the same in
                 // every time zone the tests run in.
                 m.insert("onShift.0.clockInAt", s.onShift.first().clockInAt.toUTC().toString(Qt::ISODate));
             }
             if (!s.recentOrders.isEmpty()) {
                 const RecentOrder &o = s.recentOrders.first();
                 m.insert("recent.0.number", o.number);
                 m.insert("recent.0.isRemote", o.isRemote);
                 m.insert("recent.0.paymentStatus", o.paymentStatus);
             }
             // These keys exist only when there is a next shift; the nextShift key itself is
             // present in both cases and holds true or false.
             if (s.nextShift) {
                 m.insert("nextShift.name", s.nextShift->name);
                 m.insert("nextShift.isTomorrow", s.nextShift->isTomorrow);
                 m.insert("nextShift.assignedCount", s.nextShift->assignedCount);
             }
             return m;
         }},
        {QStringLiteral("paymentMix"),
         [](const QJsonObject &json) {
             const PaymentMix mix = parsePaymentMix(json);
             QVariantMap m{{"totalRevenue", mix.totalRevenue}, {"methods", mix.methods.size()}};
             if (!mix.methods.isEmpty()) {
                 m.insert("methods.0.method", mix.methods.first().method);
                 // Stays a double, unlike the dashboard's revenue, so a fraction such as 10.5
                 // survives.
                 m.insert("methods.0.revenue", mix.methods.first().revenue);
             }
             return m;
         }},
        {QStringLiteral("salesSeries"),
         [](const QJsonObject &json) {
             const SalesSeries s = parseSalesSeries(json);
             // The granularity is put in the map even when there are no points, because its
             // default is tested on an empty object.
             QVariantMap m{{"granularity", s.granularity}, {"points", s.points.size()}};
             if (!s.points.isEmpty()) {
                 m.insert("points.0.label", s.points.first().label);
                 m.insert("points.0.revenue", s.points.first().revenue);
             }
             return m;
         }},
        {QStringLiteral("bestSellers"),
         [](const QJsonObject &json) {
             const QList<BestSeller> list = parseBestSellers(json);
             QVariantMap m{{"items", list.size()}};
             if (!list.isEmpty()) {
                 m.insert("items.0.name", list.first().name);
                 m.insert("items.0.quantitySold", list.first().quantitySold);
             }
             return m;
         }},
        {QStringLiteral("dailySales"),
         [](const QJsonObject &json) {
             const DailySalesSummary d = parseDailySales(json);
             // This record has no lists to guard, so the map is returned directly.
             return QVariantMap{{"totalOrders", d.totalOrders},
                                {"grossRevenue", d.grossRevenue},
                                {"avgOrder", d.avgOrder},
                                {"offlineOrders", d.offlineOrders},
                                {"offlineStockNotDeducted", d.offlineStockNotDeducted}};
         }},
        {QStringLiteral("shifts"),
         [](const QJsonObject &json) {
             const ShiftAnalysis a = parseShiftAnalysis(json);
             QVariantMap m{{"shifts", a.shifts.size()}, {"outsideRevenue", a.outsideRevenue},
                           {"outsideOrders", a.outsideOrders}};
             if (!a.shifts.isEmpty()) {
                 const ShiftAnalysisRow &r = a.shifts.first();
                 m.insert("shifts.0.staffHours", r.staffHours);
                 // Goes through optionalVariant because a shift without this figure must read as
                 // none, while staffHours beside it falls back to 0.
                 m.insert("shifts.0.revenuePerStaffHour", optionalVariant(r.revenuePerStaffHour));
                 m.insert("shifts.0.days", r.days);
             }
             return m;
         }},
        {QStringLiteral("trends"),
         [](const QJsonObject &json) {
             const ProductTrends t = parseProductTrends(json);
             // The list kept as "added" is read from the JSON key "new".
             QVariantMap m{{"period.from", t.period.from}, {"previous.to", t.previous.to},
                           {"added", t.added.size()}, {"stableCount", t.stableCount}};
             if (!t.rising.isEmpty()) {
                 QVariantList weekly;
                 // Copied element by element into a QVariantList, so that a row can compare the
                 // whole sequence, including its length and order.
                 for (qint64 w : t.rising.first().weekly)
                     weekly.append(w);
                 m.insert("rising.0.weekly", weekly);
                 m.insert("rising.0.changePct", optionalVariant(t.rising.first().changePct));
             }
             return m;
         }},
        {QStringLiteral("weekdays"),
         [](const QJsonObject &json) {
             const WeekdayAnalysis a = parseWeekdayAnalysis(json);
             QVariantMap m{{"insufficientData", a.insufficientData}, {"weekdays", a.weekdays.size()},
                           {"heatmap", a.heatmap.size()}};
             // The index is optional: a weekday sent without one must not look like a weekday with
             // index 0.
             if (!a.weekdays.isEmpty())
                 m.insert("weekdays.0.index", optionalVariant(a.weekdays.first().index));
             return m;
         }},
        {QStringLiteral("dayparts"),
         [](const QJsonObject &json) {
             const DaypartAnalysis a = parseDaypartAnalysis(json);
             QVariantMap m{{"daysInRange", a.daysInRange}, {"hours", a.hours.size()}, {"dayparts", a.dayparts.size()}};
             // The order of the two conditions matters: the second calls first() on the dayparts
             // and may only run once the list is known to hold something.
             if (!a.dayparts.isEmpty() && !a.dayparts.first().topItems.isEmpty())
                 m.insert("dayparts.0.top.0.quantity", a.dayparts.first().topItems.first().quantity);
             return m;
         }},
        {QStringLiteral("dishRatings"),
         [](const QJsonObject &json) {
             const DishRatingsReport r = parseDishRatingsReport(json);
             QVariantMap m{{"totalRatings", r.totalRatings}, {"items", r.items.size()}};
             if (!r.items.isEmpty()) {
                 const DishRatingRow &row = r.items.first();
                 QVariantList distribution;
                 // Every entry is copied, not just the first five, so a distribution of the wrong
                 // length fails the comparison as well.
                 for (qint64 d : row.distribution)
                     distribution.append(d);
                 QStringList tags;
                 // Each tag is joined with its count, for example BLAND=2, so one list comparison
                 // covers both.
                 for (const TagCount &t : row.topTags)
                     tags.append(t.tag + u'=' + QString::number(t.count));
                 // An item without a usable id reads as none here, whether the key was absent,
                 // empty or not text.
                 m.insert("items.0.menuItemId", optionalVariant(row.menuItemId));
                 m.insert("items.0.distribution", distribution);
                 m.insert("items.0.topTags", tags);
             }
             return m;
         }},
        {QStringLiteral("feed"),
         [](const QJsonObject &json) {
             const DishRatingFeedPage page = parseDishRatingFeedPage(json);
             // nextBefore is put in the map even when there is no further page; its value is then
             // an invalid QVariant.
             QVariantMap m{{"ratings", page.ratings.size()}, {"nextBefore", optionalVariant(page.nextBefore)}};
             if (!page.ratings.isEmpty()) {
                 const DishRating &r = page.ratings.first();
                 m.insert("ratings.0.tags", r.tags);
                 // Keeps two cases apart: no list at all gives an invalid QVariant, while an empty
                 // list gives a valid one holding an empty QStringList.
                 m.insert("ratings.0.staffNames", r.staffNames ? QVariant(*r.staffNames) : QVariant());
                 // Only whether a time was read is kept, since the rows test readability and not
                 // the moment itself.
                 m.insert("ratings.0.createdAt", r.createdAt.has_value());
                 m.insert("ratings.0.score", r.score);
             }
             return m;
         }},
    };
    return readers;
}

}  // namespace

// The report records read from JSON: defaults for what is absent or null,
// a failure for a value of the wrong type (also under keys read and not
// kept), integers truncated toward zero.
class ReportRecordsTest : public QObject
{
    Q_OBJECT

    test::VirtualClock clock{QDateTime(QDate(2026, 12, 16), QTime(2, 30), Qt::UTC)};

private Q_SLOTS:
    // Qt Test calls this once before the first test function. The clock must be in place before a
    // dashboard is parsed, because the rows for a missing or unreadable clock-in expect exactly
    // its time, 02:30 UTC on 16 December 2026.
    void initTestCase() { clock.install(); }

    // One row per converter and kind of value. Null and absent are accepted and give the default;
    // a value of another type makes the call fail.
    void jsonHelpers_data()
    {
        QTest::addColumn<QByteArray>("value");  // the value of key "v"; "" for absent
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QVariant>("expected");  // invalid: the call fails
        // The value column needs an explicit QByteArray, because a bare string literal would be
        // streamed as a QString and not fit the column.
        QTest::newRow("int whole") << QByteArray("7") << "int" << QVariant(qint64(7));
        QTest::newRow("int cut") << QByteArray("7.99") << "int" << QVariant(qint64(7));
        // Truncation goes toward zero: -0.5 becomes 0, where rounding down would give -1.
        QTest::newRow("int cut toward zero") << QByteArray("-0.5") << "int" << QVariant(qint64(0));
        QTest::newRow("int negative fraction") << QByteArray("-3.7") << "int" << QVariant(qint64(-3));
        QTest::newRow("int null") << QByteArray("null") << "int" << QVariant(qint64(0));
        QTest::newRow("int absent") << QByteArray() << "int" << QVariant(qint64(0));
        // Digits inside a text are not converted; a quoted number is a wrong type like any other
        // text.
        QTest::newRow("int of text fails") << QByteArray("\"7\"") << "int" << QVariant();
        QTest::newRow("double of int") << QByteArray("3") << "double" << QVariant(3.0);
        QTest::newRow("double null") << QByteArray("null") << "double" << QVariant(0.0);
        QTest::newRow("double of flag fails") << QByteArray("true") << "double" << QVariant();
        // None needs a marker of its own in this table, as an invalid expected value already
        // stands for a failing call.
        QTest::newRow("doubleOrNull null") << QByteArray("null") << "doubleOrNull" << QVariant(QStringLiteral("none"));
        // A sent 0 must stay a 0 and not be taken for none.
        QTest::newRow("doubleOrNull zero") << QByteArray("0") << "doubleOrNull" << QVariant(0.0);
        QTest::newRow("mapList empty") << QByteArray("[]") << "mapList" << QVariant(0);
        QTest::newRow("mapList null") << QByteArray("null") << "mapList" << QVariant(0);
        QTest::newRow("mapList objects") << QByteArray("[{},{}]") << "mapList" << QVariant(2);
        // The list itself has the right type here; the failure comes from its element, which is
        // not an object.
        QTest::newRow("mapList of a number fails") << QByteArray("[1]") << "mapList" << QVariant();
        // An object in place of a list is an error even when it is empty, whereas null gives an
        // empty list.
        QTest::newRow("mapList of a map fails") << QByteArray("{}") << "mapList" << QVariant();
    }
    void jsonHelpers()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, helper);
        QFETCH(QVariant, expected);
        // The value is pasted in as raw JSON, so text values in the table carry their own quotes.
        // An empty value leaves the key out, and the lookup then gives an undefined QJsonValue and
        // not a null one.
        const QJsonObject holder = recordJson(value.isEmpty() ? QByteArray("{}") : "{\"v\":" + value + "}");
        const QJsonValue v = holder.value(QStringLiteral("v"));
        QVariant got;
        bool failed = false;
        try {
            if (helper == u"int")
                got = jsonInt(v);
            else if (helper == u"double")
                got = jsonDouble(v);
            else if (helper == u"doubleOrNull")
                got = jsonDoubleOrNull(v) ? QVariant(*jsonDoubleOrNull(v)) : QVariant(QStringLiteral("none"));
            else {
                QList<QJsonObject> list = jsonMapList(v);
                // The size is narrowed to int to match the plain integers in the expected column.
                got = int(list.size());
                list.append(QJsonObject{});  // a list of its own, that can grow
            }
        } catch (const RecordParseFailure &) {
            // Only this exception counts as the expected failure; any other type passes the
            // handler by and is not taken for a rejected value.
            failed = true;
        }
        // Rows that expect a failure end here, since there is no value left to compare.
        if (!expected.isValid()) {
            QVERIFY(failed);
            return;
        }
        QVERIFY(!failed);
        QCOMPARE(got, expected);
    }

    // Each row gives the smallest JSON that shows one rule and names one field to check. The field
    // has to be a key that the family's reader puts into its map.
    void readsRecord_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // Dashboard.
        QTest::newRow("dash empty totals") << "dashboard" << QByteArray("{}") << "today.revenue" << QVariant(qint64(0));
        QTest::newRow("dash empty series") << "dashboard" << QByteArray("{}") << "series" << QVariant(qsizetype(0));
        QTest::newRow("dash empty shift name") << "dashboard" << QByteArray("{}") << "currentShiftName" << QVariant(QString());
        QTest::newRow("dash no next shift") << "dashboard" << QByteArray("{}") << "nextShift" << QVariant(false);
        // A next shift that is null, or a text instead of an object, counts as no shift and does
        // not fail. Once it is an object, its fields are type-checked.
        QTest::newRow("dash next shift null") << "dashboard" << QByteArray("{\"next_shift\":null}") << "nextShift" << QVariant(false);
        QTest::newRow("dash next shift text") << "dashboard" << QByteArray("{\"next_shift\":\"Ca chiều\"}") << "nextShift" << QVariant(false);
        // Counts are truncated, not rounded: 3.6 assigned people read as 3.
        QTest::newRow("dash next shift read")
            << "dashboard" << QByteArray("{\"next_shift\":{\"name\":\"Ca chiều\",\"is_tomorrow\":true,\"assigned_count\":3.6}}")
            << "nextShift.assignedCount" << QVariant(qint64(3));
        // The dashboard's money is kept as a whole number, so the fraction is cut and 1,250,000.9
        // does not become 1,250,001.
        QTest::newRow("dash truncated revenue") << "dashboard" << QByteArray("{\"today\":{\"revenue\":1250000.9}}") << "today.revenue" << QVariant(qint64(1250000));
        QTest::newRow("dash yesterday") << "dashboard" << QByteArray("{\"yesterday\":{\"orders\":41}}") << "yesterday.orders" << QVariant(qint64(41));
        QTest::newRow("dash series label not kept")
            << "dashboard" << QByteArray("{\"series\":[{\"label\":\"10/12\",\"revenue\":5}]}") << "series.0.revenue" << QVariant(qint64(5));
        // The offset in the text must be honoured: 06:52 at +07:00 is 23:52 UTC on the day before.
        QTest::newRow("dash clock-in read as local")
            << "dashboard" << QByteArray("{\"on_shift\":[{\"name\":\"Hà\",\"clock_in_at\":\"2026-12-16T06:52:00+07:00\"}]}")
            << "onShift.0.clockInAt" << QVariant(QStringLiteral("2026-12-15T23:52:00Z"));
        // The expected time is that of the virtual clock, which shows that a missing clock-in
        // takes the current time.
        QTest::newRow("dash clock-in missing is now")
            << "dashboard" << QByteArray("{\"on_shift\":[{\"name\":\"Hà\"}]}") << "onShift.0.clockInAt"
            << QVariant(QStringLiteral("2026-12-16T02:30:00Z"));
        // Unreadable text is treated like a missing time here, while a number in a text field
        // elsewhere in the dashboard is a failure.
        QTest::newRow("dash clock-in unreadable is now")
            << "dashboard" << QByteArray("{\"on_shift\":[{\"clock_in_at\":\"soon\"}]}") << "onShift.0.clockInAt"
            << QVariant(QStringLiteral("2026-12-16T02:30:00Z"));
        QTest::newRow("dash recent order defaults")
            << "dashboard" << QByteArray("{\"recent_orders\":[{}]}") << "recent.0.isRemote" << QVariant(false);
        // Sales.
        QTest::newRow("mix method default") << "paymentMix" << QByteArray("{\"methods\":[{\"revenue\":10}]}") << "methods.0.method" << QVariant(QStringLiteral("UNKNOWN"));
        // Payment revenue keeps its fraction, in contrast to the truncated dashboard revenue.
        QTest::newRow("mix fraction kept") << "paymentMix" << QByteArray("{\"methods\":[{\"revenue\":10.5}]}") << "methods.0.revenue" << QVariant(10.5);
        QTest::newRow("mix empty") << "paymentMix" << QByteArray("{}") << "methods" << QVariant(qsizetype(0));
        QTest::newRow("series granularity default") << "salesSeries" << QByteArray("{}") << "granularity" << QVariant(QStringLiteral("day"));
        // Null and absent lead to the same default, so both are listed.
        QTest::newRow("series granularity null") << "salesSeries" << QByteArray("{\"granularity\":null}") << "granularity" << QVariant(QStringLiteral("day"));
        QTest::newRow("series point") << "salesSeries" << QByteArray("{\"points\":[{\"label\":\"08h\",\"revenue\":120000,\"orders\":3}]}") << "points.0.label" << QVariant(QStringLiteral("08h"));
        QTest::newRow("best sellers absent") << "bestSellers" << QByteArray("{}") << "items" << QVariant(qsizetype(0));
        QTest::newRow("best seller truncated") << "bestSellers" << QByteArray("{\"items\":[{\"name\":\"Bạc xỉu\",\"quantity_sold\":12.9}]}") << "items.0.quantitySold" << QVariant(qint64(12));
        QTest::newRow("daily defaults") << "dailySales" << QByteArray("{}") << "offlineOrders" << QVariant(qint64(0));
        // The average keeps its decimals, because it is read as a double and not as a count.
        QTest::newRow("daily avg kept as sent") << "dailySales" << QByteArray("{\"avg_order\":48333.33}") << "avgOrder" << QVariant(48333.33);
        // Analytics.
        QTest::newRow("shift per hour absent is none") << "shifts" << QByteArray("{\"shifts\":[{}]}") << "shifts.0.revenuePerStaffHour" << QVariant();
        // Hours default to 0 while the revenue per hour of the same empty shift is none, so the
        // two defaults must not be merged.
        QTest::newRow("shift staff hours absent is 0") << "shifts" << QByteArray("{\"shifts\":[{}]}") << "shifts.0.staffHours" << QVariant(0.0);
        // Truncation toward zero holds for optional figures too: -3.7 gives -3, not -4.
        QTest::newRow("shift per hour truncated") << "shifts" << QByteArray("{\"shifts\":[{\"revenue_per_staff_hour\":-3.7}]}") << "shifts.0.revenuePerStaffHour" << QVariant(qint64(-3));
        QTest::newRow("shift outside") << "shifts" << QByteArray("{\"outside_shifts\":{\"revenue\":90000,\"orders\":2}}") << "outsideOrders" << QVariant(qint64(2));
        // A null week counts as 0 and is not dropped, so the later weeks keep their positions; 5.5
        // is cut to 5.
        QTest::newRow("trends weekly null is 0") << "trends" << QByteArray("{\"rising\":[{\"weekly\":[3,null,5.5]}]}") << "rising.0.weekly" << QVariant(QVariantList{qint64(3), qint64(0), qint64(5)});
        QTest::newRow("trends change absent") << "trends" << QByteArray("{\"rising\":[{}]}") << "rising.0.changePct" << QVariant();
        QTest::newRow("trends period absent") << "trends" << QByteArray("{}") << "period.from" << QVariant(QString());
        // The JSON key is "new", while the record calls the list added.
        QTest::newRow("trends new list") << "trends" << QByteArray("{\"new\":[{},{}]}") << "added" << QVariant(qsizetype(2));
        QTest::newRow("weekdays no heatmap") << "weekdays" << QByteArray("{\"weekdays\":[{}]}") << "heatmap" << QVariant(qsizetype(0));
        QTest::newRow("weekdays index none") << "weekdays" << QByteArray("{\"weekdays\":[{}]}") << "weekdays.0.index" << QVariant();
        // Reaches through two nested lists, so it fails if either the dayparts or their top items
        // are not read.
        QTest::newRow("dayparts top item") << "dayparts" << QByteArray("{\"dayparts\":[{\"top_items\":[{\"menu_item_id\":\"m1\",\"quantity\":4}]}]}") << "dayparts.0.top.0.quantity" << QVariant(qint64(4));
        // Dish ratings.
        QTest::newRow("ratings total truncated") << "dishRatings" << QByteArray("{\"total_ratings\":12.9}") << "totalRatings" << QVariant(qint64(12));
        // The distribution has five places in every case: a shorter list is filled up with zeros
        // at the end.
        QTest::newRow("distribution short") << "dishRatings" << QByteArray("{\"items\":[{\"distribution\":[3,1]}]}") << "items.0.distribution" << QVariant(QVariantList{qint64(3), qint64(1), qint64(0), qint64(0), qint64(0)});
        // Entries beyond the fifth are ignored without an error.
        QTest::newRow("distribution long") << "dishRatings" << QByteArray("{\"items\":[{\"distribution\":[1,2,3,4,5,6,7]}]}") << "items.0.distribution" << QVariant(QVariantList{qint64(1), qint64(2), qint64(3), qint64(4), qint64(5)});
        QTest::newRow("distribution absent") << "dishRatings" << QByteArray("{\"items\":[{}]}") << "items.0.distribution" << QVariant(QVariantList{qint64(0), qint64(0), qint64(0), qint64(0), qint64(0)});
        QTest::newRow("menu item id empty") << "dishRatings" << QByteArray("{\"items\":[{\"menu_item_id\":\"\"}]}") << "items.0.menuItemId" << QVariant();
        // A number is accepted here and read as none, unlike text fields such as the payment
        // method, where a number makes the parse fail.
        QTest::newRow("menu item id number") << "dishRatings" << QByteArray("{\"items\":[{\"menu_item_id\":7}]}") << "items.0.menuItemId" << QVariant();
        // A tag with an empty name is left out together with its count, so the 4 does not appear
        // anywhere.
        QTest::newRow("top tags drop empty") << "dishRatings" << QByteArray("{\"items\":[{\"top_tags\":[{\"tag\":\"\",\"count\":4},{\"tag\":\"BLAND\",\"count\":2}]}]}") << "items.0.topTags" << QVariant(QStringList{QStringLiteral("BLAND=2")});
        // An empty cursor means the same as no cursor: there is no further page to ask for.
        QTest::newRow("feed cursor empty ends") << "feed" << QByteArray("{\"next_before\":\"\"}") << "nextBefore" << QVariant();
        QTest::newRow("feed cursor") << "feed" << QByteArray("{\"next_before\":\"r-40\"}") << "nextBefore" << QVariant(QStringLiteral("r-40"));
        // Empty tags are dropped here as well, and the order of the others is kept.
        QTest::newRow("feed tags drop empty") << "feed" << QByteArray("{\"ratings\":[{\"tags\":[\"TASTY\",\"\"]}]}") << "ratings.0.tags" << QVariant(QStringList{QStringLiteral("TASTY")});
        QTest::newRow("feed staff absent") << "feed" << QByteArray("{\"ratings\":[{}]}") << "ratings.0.staffNames" << QVariant();
        // An empty list is still a list and must not collapse into none, which the row before
        // expects for an absent key.
        QTest::newRow("feed staff empty list") << "feed" << QByteArray("{\"ratings\":[{\"staff_names\":[]}]}") << "ratings.0.staffNames" << QVariant(QStringList{});
        // A rating time that cannot be read is none; it does not fall back to the current time as
        // a clock-in on the dashboard does.
        QTest::newRow("feed time unreadable") << "feed" << QByteArray("{\"ratings\":[{\"created_at\":\"hôm qua\"}]}") << "ratings.0.createdAt" << QVariant(false);
        QTest::newRow("feed time") << "feed" << QByteArray("{\"ratings\":[{\"created_at\":\"2026-12-15T12:00:00Z\"}]}") << "ratings.0.createdAt" << QVariant(true);
    }
    void readsRecord()
    {
        QFETCH(QString, family);
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // Each row parses its text anew, so no state carries over from one row to the next.
        const QVariantMap fields = fieldReaders().value(family)(recordJson(json));
        // A key that is not in the map reads as an invalid QVariant, the same value that stands
        // for none. Rows that expect a real value therefore have to find their key first, and the
        // message names the field when it is not there.
        QVERIFY2(fields.contains(field) || !expected.isValid(), qPrintable(field));
        QCOMPARE(fields.value(field), expected);
    }

    // The texts are all valid JSON; in each, one value has the wrong type and the whole parse has
    // to fail. There is no field column, because no record comes back to look into.
    void wrongTypeFails_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("dash today text") << "dashboard" << QByteArray("{\"today\":\"x\"}");
        QTest::newRow("dash series of numbers") << "dashboard" << QByteArray("{\"series\":[1]}");
        // The label must be text even though readsRecord only looks at the revenue of such a
        // point.
        QTest::newRow("dash series label number") << "dashboard" << QByteArray("{\"series\":[{\"label\":5}]}");
        QTest::newRow("dash shift name number") << "dashboard" << QByteArray("{\"current_shift_name\":3}");
        // The counterpart to the next shift given as text: here it is an object, so its flag has
        // to be a real boolean.
        QTest::newRow("dash next shift bad field") << "dashboard" << QByteArray("{\"next_shift\":{\"is_tomorrow\":\"yes\"}}");
        // A count sent as text is not converted, even when it holds only digits.
        QTest::newRow("mix orders not kept text") << "paymentMix" << QByteArray("{\"methods\":[{\"orders\":\"3\"}]}");
        QTest::newRow("mix method number") << "paymentMix" << QByteArray("{\"methods\":[{\"method\":1}]}");
        // An empty object is not taken for an empty list, and an empty list is not taken for an
        // object in the row on outside shifts.
        QTest::newRow("series points map") << "salesSeries" << QByteArray("{\"points\":{}}");
        QTest::newRow("best revenue not kept text") << "bestSellers" << QByteArray("{\"items\":[{\"revenue\":\"a\"}]}");
        QTest::newRow("daily paid orders not kept text") << "dailySales" << QByteArray("{\"paid_orders\":\"3\"}");
        QTest::newRow("shift outside not object") << "shifts" << QByteArray("{\"outside_shifts\":[]}");
        QTest::newRow("shift guests not kept text") << "shifts" << QByteArray("{\"shifts\":[{\"guests\":\"x\"}]}");
        QTest::newRow("trends weekly text") << "trends" << QByteArray("{\"rising\":[{\"weekly\":[\"3\"]}]}");
        QTest::newRow("trends period text") << "trends" << QByteArray("{\"period\":\"2026\"}");
        QTest::newRow("weekdays revenue not kept text") << "weekdays" << QByteArray("{\"weekdays\":[{\"revenue\":\"x\"}]}");
        // The first element is fine and the second is not, so the check has to cover the whole
        // list and not just its start.
        QTest::newRow("dayparts weekdays text") << "dayparts" << QByteArray("{\"weekdays\":[1,\"2\"]}");
        QTest::newRow("dayparts from number") << "dayparts" << QByteArray("{\"from\":20261201}");
        QTest::newRow("ratings from number") << "dishRatings" << QByteArray("{\"from\":1}");
        QTest::newRow("ratings items element") << "dishRatings" << QByteArray("{\"items\":[3]}");
        QTest::newRow("feed tags number") << "feed" << QByteArray("{\"ratings\":[{\"tags\":[1]}]}");
    }
    void wrongTypeFails()
    {
        QFETCH(QString, family);
        QFETCH(QByteArray, json);
        // The macro wants this exception type in particular, so a misspelt family, which throws
        // std::bad_function_call, fails the row. Malformed JSON cannot satisfy it either, because
        // recordJson then ends the run.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, fieldReaders().value(family)(recordJson(json)));
    }
};

QUOVEN_TEST(ReportRecordsTest)
#include "ReportRecordsTest.moc"
