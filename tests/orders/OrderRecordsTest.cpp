/*
 * Checks how order, table, staff and unpaid-order records are read from JSON, and the plain logic
 * behind the orders list: labels, tones, filters, pager, rows per page and header text. Most tests
 * are tables of input and expected result, with the server and widgets left out. The readers share
 * one attitude: absent or null fields take defaults, while a value of the wrong type makes the
 * read fail. A virtual clock is installed before each test, because unreadable creation times and
 * the word for today both depend on the current time.
 */
#include "orders/DiningTable.h"
#include "reports/OrderLabels.h"
#include "orders/OrderListLogic.h"
#include "orders/OrderRecords.h"
#include "orders/OrdersProviders.h"
#include "core/net/RecordFields.h"
#include "reports/UnpaidOrders.h"
#include "staff/StaffAccount.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// Text that is not a JSON object gives an empty object and no error, so a typo in a literal would
// quietly test the defaults.
QJsonObject jsonOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The id follows from the number, 12 giving "o-12", so expected results can be written as ids.
// Fields not passed in keep the record's defaults.
OrderSummary orderWith(qint64 number, const QString &table, bool remote, const QString &customer,
                       const QString &status = QStringLiteral("PENDING"))
{
    OrderSummary o;
    o.id = QStringLiteral("o-%1").arg(number);
    o.orderNumber = number;
    o.tableNumber = table;
    o.isRemote = remote;
    o.customerName = customer;
    o.status = status;
    return o;
}

// Keeps the list's order, so comparing ids also checks that filtering does not reorder.
QStringList idsOf(const QList<OrderSummary> &orders)
{
    QStringList ids;
    for (const OrderSummary &o : orders)
        ids << o.id;
    return ids;
}

}  // namespace

// Reading the order, table, staff and unpaid records, the order labels and
// the list's narrowing, paging and header arithmetic.
class OrderRecordsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::VirtualClock> m_clock;
    // The clock does not exist until init() has run, and QtTest calls a _data function before
    // that, so this must not be used to build rows.
    QDateTime now() const { return m_clock->now(); }

private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row, so no row sees a
    // clock changed by another.
    void init()
    {
        // 03:00 UTC is 10:00 at the +07:00 offset used in these tests, so the date is the 16th in
        // both.
        m_clock = std::make_unique<test::VirtualClock>(QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC));
        m_clock->install();
    }
    void cleanup() { m_clock.reset(); }

    void summaryDefaults()
    {
        // Mixes the three kinds of gap: missing keys, null, and text that is no time. None of them
        // may throw.
        const OrderSummary o = OrderSummary::fromJson(jsonOf(R"({"id":"a","order_number":12.9,"created_at":"nope",
            "delivered_at":"","stock_deducted":null,"offline_temp_code":"T-1"})"));
        QCOMPARE(o.id, QStringLiteral("a"));
        // A fraction is cut off, not rounded: 12.9 becomes 12.
        QCOMPARE(o.orderNumber, 12);
        QCOMPARE(o.status, QStringLiteral("PENDING"));
        QCOMPARE(o.paymentStatus, QStringLiteral("PENDING"));
        QCOMPARE(o.source, QStringLiteral("ONLINE"));
        // An unreadable creation time falls back to the current time, which can be compared
        // exactly because the clock is pinned.
        QCOMPARE(o.createdAt, now());
        // An empty delivery time means not delivered. It gets no fallback to the current time,
        // which would make the order look delivered.
        QVERIFY(!o.deliveredAt);
        QVERIFY(!o.stockDeducted);
        QCOMPARE(o.totalAmount, 0);
        QVERIFY(!o.isRemote);
    }

    // Rows hold raw bytes because the same reply is read in two ways: from the parsed object
    // alone, and with its bytes. Most rows aim at places where a hand-written byte reader could
    // differ from Qt's parser.
    void listReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");  // -1: the whole reply fails
        // A missing list and a null list both mean no orders; neither is a failure.
        QTest::newRow("no orders key") << QByteArray("{}") << 0;
        QTest::newRow("orders null") << QByteArray(R"({"orders":null})") << 0;
        QTest::newRow("two") << QByteArray(R"({"orders":[{"id":"a"},{"id":"b","total_amount":12000.0}]})") << 2;
        // One bad order fails the whole reply, so the list is never shown with an order silently
        // left out.
        QTest::newRow("one without id") << QByteArray(R"({"orders":[{"id":"a"},{"order_number":3}]})") << -1;
        QTest::newRow("id a number") << QByteArray(R"({"orders":[{"id":7}]})") << -1;
        QTest::newRow("number as text") << QByteArray(R"({"orders":[{"id":"a","order_number":"12"}]})") << -1;
        QTest::newRow("element not an object") << QByteArray(R"({"orders":[{"id":"a"},"b"]})") << -1;
        // A wrong type fails the reply even in this key, so a reader may not skip it unchecked.
        QTest::newRow("kept-out key mistyped") << QByteArray(R"({"orders":[{"id":"a","delivery_staff_id":5}]})") << -1;
        QTest::newRow("orders not a list") << QByteArray(R"({"orders":{"id":"a"}})") << -1;
        // Read from the bytes, these must come out as the parsed object has them.
        QTest::newRow("every field") << QByteArray(R"({"orders":[{"id":"o-1","order_number":100001,"status":"READY",
            "payment_status":"PAID","total_amount":-45000,"table_number":"7","is_remote":true,"customer_name":"Lê Hoàng Nam",
            "created_at":"2026-12-16T09:05:00+07:00","cancel_reason_code":"X","cancel_reason":"y","source":"OFFLINE",
            "price_mismatch":false,"stock_deducted":true,"delivery_staff_name":"Võ Thị Mai",
            "delivered_at":"2026-12-16T09:35:00Z","offline_temp_code":"T-1","delivery_staff_id":"s",
            "delivery_claimed_at":"2026-12-16T09:10:00Z"}]})") << 1;
        // (Plain strings below: the escapes are the JSON text's own.)
        QTest::newRow("escapes and nulls")
            << QByteArray("{\"orders\":[{\"id\":\"a\\\"b\",\"customer_name\":\"An \\u00e1\",\"status\":null,"
                          "\"table_number\":\"\\/7\",\"is_remote\":null,\"total_amount\":null}]}")
            << 1;
        QTest::newRow("escaped key")
            << QByteArray("{\"orders\":[{\"i\\u0064\":\"a\",\"customer_n\\u0061me\":\"An\",\"order_number\":5}]}") << 1;
        // 1.2e3 is the whole number 1200. The sixteen-digit amount is below 2^53, so a double
        // holds it exactly and both readers can agree.
        QTest::newRow("numbers written otherwise") << QByteArray(R"({"orders":[{"id":"a","order_number":1.2e3,
            "total_amount":12000.0},{"id":"b","total_amount":1234567890123456}]})") << 2;
        // Both the list and fields inside an order are repeated. The byte reader must settle
        // repeats just as Qt's parser does, or the comparison of the two results fails.
        QTest::newRow("repeated field and list") << QByteArray(R"({"orders":[{"id":"x"}],"orders":[{"id":"a",
            "status":"READY","status":"PAID","id":"b"}]})") << 1;
        // The "orders" inside "meta" and the "id" inside "items" sit at the wrong depth. Taking
        // the first for the list would meet the number 1 and fail; taking the second would give id
        // z.
        QTest::newRow("spaces and nesting") << QByteArray(" { \"meta\" : {\"orders\":[1]} , \"orders\" : [ { \"id\" : \"a\" ,"
                                                          " \"items\" : [ {\"id\":\"z\"} ] , \"is_remote\" : true } ] } ") << 1;
        // The same texts in several orders (made once, shared), one of them
        // escaped; the members in another order from one order to the next.
        QTest::newRow("texts repeated across orders")
            << QByteArray("{\"orders\":[{\"id\":\"a\",\"status\":\"READY\",\"table_number\":\"7\",\"customer_name\":\"An\"},"
                          "{\"customer_name\":\"An\",\"id\":\"b\",\"table_number\":\"7\",\"status\":\"READY\"},"
                          "{\"id\":\"c\",\"status\":\"RE\\u0041DY\",\"table_number\":\"\",\"customer_name\":\"Án\"}]}")
            << 3;
        // Times that are escaped, lack a zone, carry a very long fraction or end in stray text. As
        // text they may be unreadable without failing the reply, so all four orders are kept.
        QTest::newRow("times written otherwise")
            << QByteArray("{\"orders\":[{\"id\":\"a\",\"created_at\":\"2026-12-16T09:05:00\\u002B07:00\"},"
                          "{\"id\":\"b\",\"created_at\":\"2026-12-16 09:05:00\",\"delivered_at\":\"16/12/2026\"},"
                          "{\"id\":\"c\",\"created_at\":\"2026-12-16T09:05:00.123456789012345678901234567890+07:00\"},"
                          "{\"id\":\"d\",\"created_at\":\"2026-12-16T09:05:00Zé\",\"delivered_at\":null}]}")
            << 4;
        // Unlike an unreadable text, a number in a time field is a wrong type and fails the reply.
        QTest::newRow("time a number") << QByteArray(R"({"orders":[{"id":"a","created_at":5}]})") << -1;
        // The text "true" is not converted to a flag.
        QTest::newRow("flag as text") << QByteArray(R"({"orders":[{"id":"a","is_remote":"true"}]})") << -1;
        QTest::newRow("number as text, read from bytes") << QByteArray(R"({"orders":[{"id":"a","total_amount":"1"}]})") << -1;
    }
    void listReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        const QJsonObject reply = QJsonDocument::fromJson(body).object();
        // Both readers must refuse the reply with the same exception type; a byte reader that was
        // more lenient would hide broken data.
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(RecordParseFailure, orderSummariesFromReply(reply));
            QVERIFY_THROWS_EXCEPTION(RecordParseFailure, orderSummariesFromReply(reply, body));
            return;
        }
        const QList<OrderSummary> parsed = orderSummariesFromReply(reply);
        QCOMPARE(parsed.size(), count);
        // The reader of the reply's bytes gives the very same orders.
        QCOMPARE(orderSummariesFromReply(reply, body), parsed);
    }

    // The second column is filled in just where Qt's own reader would understand the text
    // differently; otherwise both read the same text.
    void isoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sameInstant");  // what Qt's reader is given; empty: the text itself
        QTest::newRow("store offset") << "2026-12-16T09:05:00+07:00" << "";
        QTest::newRow("utc") << "2026-12-16T02:05:00Z" << "";
        QTest::newRow("fraction") << "2026-12-16T09:05:00.250+07:00" << "";
        // An offset of minutes as well as hours, and behind UTC: 09:05 at -05:30 is 14:35 UTC.
        QTest::newRow("negative offset") << "2026-12-16T09:05:00-05:30" << "";
        // Qt would read it on the PC's zone; it is the store's wall time.
        QTest::newRow("no zone") << "2026-12-16T09:05:00" << "2026-12-16T09:05:00+07:00";
        // One digit after the point is tenths, so .5 must come out as 500 ms and not 5.
        QTest::newRow("short fraction") << "2026-12-16T09:05:00.5Z" << "";
        // Well formed, but February has no 30th day. Both readers must refuse it, not roll over
        // into March.
        QTest::newRow("no such day") << "2026-02-30T09:05:00Z" << "";
        QTest::newRow("not a time") << "yesterday" << "";
    }
    void isoTimes()
    {
        // The quick reader agrees with Qt's own on every form it takes.
        QFETCH(QString, text);
        QFETCH(QString, sameInstant);
        const QDateTime qt = QDateTime::fromString(sameInstant.isEmpty() ? text : sameInstant, Qt::ISODateWithMs);
        const std::optional<QDateTime> ours = recordfields::parseIsoTime(text);
        // Validity is compared first, so a form that one reader takes and the other refuses fails
        // here.
        QCOMPARE(bool(ours), qt.isValid());
        // Instants are compared in milliseconds since the epoch, so it does not matter which
        // offset each result carries.
        if (ours)
            QCOMPARE(ours->toMSecsSinceEpoch(), qt.toMSecsSinceEpoch());
    }

    void detailDefaultsAndLines()
    {
        const OrderDetail d = OrderDetail::fromJson(jsonOf(R"({"order_number":5,"items":[
            {"item_name":"Bạc xỉu","item_price":32000,"quantity":2,
             "options":[{"option_name":""},{"option_name":"Ít đá"},{}]}],
            "customer_lat":10.5,"zalo_verified_id":"","offline_server_total":null})"));
        QCOMPARE(d.items.size(), 1);
        // Options with an empty or missing name are dropped, leaving one of the three.
        QCOMPARE(d.items[0].options, QStringList{QStringLiteral("Ít đá")});
        // The item price is for a single piece: 32000 * 2 = 64000.
        QCOMPARE(d.items[0].quantity * d.items[0].itemPrice, 64000);
        QVERIFY(d.discounts.isEmpty());
        QCOMPARE(d.discountAmount, 0);
        QCOMPARE(d.customerLat, std::optional<double>(10.5));
        // An empty text stays present as an empty string, while a missing key or a null below
        // gives no value. Code using these fields must tell the two apart.
        QCOMPARE(d.zaloVerifiedId, std::optional<QString>(QString()));
        QVERIFY(!d.zaloVerifiedName);
        QVERIFY(!d.offlineServerTotal);
        // The strictness reaches into nested lists: an item that is a number fails the whole
        // detail.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, OrderDetail::fromJson(jsonOf(R"({"items":[1]})")));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, OrderDetail::fromJson(jsonOf(R"({"customer_lat":"10"})")));
    }

    void otherRecords()
    {
        // One table carries a number written as 7.0, a start time that is no time and a null
        // session; the other fields are missing and take their defaults.
        const DiningTable only = DiningTable::fromJson(jsonOf(R"({"id":"t1","scan_count":7.0,
            "session_started_at":"later","session_id":null})"));
        QCOMPARE(only.tableNumber, QString());
        QCOMPARE(only.status, QStringLiteral("ACTIVE"));
        QCOMPARE(only.scanCount, 7);
        QCOMPARE(only.pricingMode, QStringLiteral("NONE"));
        QVERIFY(!only.sessionStartedAt);
        QVERIFY(tableSessionSettled(only));
        DiningTable hourlyFree = only;
        // Hourly mode without a price does not count as active hourly pricing, so the table is
        // still settled. Setting 50000 below is what makes it unsettled.
        hourlyFree.pricingMode = QStringLiteral("HOURLY");
        QVERIFY(!hourlyPricingActive(hourlyFree));
        QVERIFY(tableSessionSettled(hourlyFree));
        hourlyFree.hourlyPrice = 50000;
        QVERIFY(!tableSessionSettled(hourlyFree));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, DiningTable::fromJson(jsonOf(R"({"id":"t","table_number":3})")));

        // An account counts as active unless the reply says otherwise.
        QVERIFY(StaffAccount::fromJson(jsonOf(R"({"id":"s"})")).isActive);
        QVERIFY(!StaffAccount::fromJson(jsonOf(R"({"id":"s","is_active":false})")).isActive);

        const UnpaidOrdersSummary unpaid = UnpaidOrdersSummary::fromJson(jsonOf(R"({"orders":[
            {"order_id":"o1","table_number":null,"total_amount":5000,"created_at":"bad"}],"total_unpaid_amount":99000})"));
        QCOMPARE(unpaid.orders.size(), 1);
        QVERIFY(!unpaid.orders[0].tableNumber);
        QCOMPARE(unpaid.orders[0].createdAt, now());
        // The total is taken from the reply as it stands. The one order listed comes to 5000, so
        // summing the list would not give 99000.
        QCOMPARE(unpaid.totalUnpaidAmount, 99000);
        QCOMPARE(UnpaidOrdersSummary::fromJson({}), UnpaidOrdersSummary{});
    }

    // The key is "from|to|status". Parts that are missing at the end are empty, so "||" and an
    // empty key both ask for everything.
    void listKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("status");
        QTest::newRow("all") << "||" << "" << "" << "";
        QTest::newRow("range") << "2026-12-01|2026-12-16" << "2026-12-01" << "2026-12-16" << "";
        QTest::newRow("range and status") << "2026-12-01|2026-12-16|PENDING" << "2026-12-01" << "2026-12-16" << "PENDING";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void listKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, status);
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(OrdersListKey::parse(key), (OrdersListKey{from, to, status}));
    }

    // The labels are computed while the rows are built, before init() installs the clock, so
    // labels that depend on the time do not belong here.
    void labels_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        const AppLocalizationsVi vi;
        const AppLocalizationsEn en;
        QTest::newRow("status vi") << orderStatusLabel(vi, "PREPARING") << "Đang làm";
        // An unknown status is shown as its own code, so a status added on the server still
        // appears as something.
        QTest::newRow("status unknown") << orderStatusLabel(en, "CONFIRMED") << "CONFIRMED";
        QTest::newRow("payment cancelled") << paymentStatusLabel(vi, "CANCELLED") << "–";
        QTest::newRow("payment refunded en") << paymentStatusLabel(en, "REFUNDED") << "Refunded";
        // Codes are matched without regard to case.
        QTest::newRow("reason lower-case code") << cancelReasonLabel(en, "out_of_stock") << "Out of stock";
        // The note comes first and the code second. A note that merely repeats the code says
        // nothing new, so it is dropped.
        QTest::newRow("note token") << cancelReasonNote("out_of_stock", "OUT_OF_STOCK") << "";
        // Spaces around the note and its case are ignored when it is compared with the code.
        QTest::newRow("note repeats code") << cancelReasonNote(" Other ", "OTHER") << "";
        QTest::newRow("note sentence") << cancelReasonNote("Khách đợi lâu", "OUT_OF_STOCK") << "Khách đợi lâu";
        // Being a single word does not make a note a code, so it is kept.
        QTest::newRow("note one word") << cancelReasonNote("busy", "") << "busy";
        // A remote order reads as a delivery even when it carries a table number.
        QTest::newRow("place remote") << orderPlaceLabel(en, true, "4") << "Delivery";
        QTest::newRow("place table") << orderPlaceLabel(vi, false, "4") << "Bàn 4";
        QTest::newRow("place none") << orderPlaceLabel(vi, false, "") << "–";
        QTest::newRow("cash lower case") << paymentMethodLabel(vi, "cash") << "Tiền mặt";
        QTest::newRow("no method") << paymentMethodLabel(en, "") << "–";
        QTest::newRow("bank transfer") << paymentMethodLabel(vi, "BANK_TRANSFER") << "Chuyển khoản";
        QTest::newRow("vnpay") << paymentMethodLabel(en, "VNPAY") << "VNPay";
        // An unknown payment method is shown as sent, with its case kept.
        QTest::newRow("other method") << paymentMethodLabel(en, "ApplePay") << "ApplePay";
    }
    void labels()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void tones()
    {
        QCOMPARE(orderStatusTone("READY"), ChipTone::success);
        QCOMPARE(orderStatusTone("PENDING"), ChipTone::warning);
        // An unknown status gets the same warning tone as a pending one.
        QCOMPARE(orderStatusTone("WHATEVER"), ChipTone::warning);
        QCOMPARE(orderStatusTone("PREPARING"), ChipTone::info);
        QCOMPARE(paymentStatusTone("FAILED"), ChipTone::destructive);
        QCOMPARE(paymentStatusTone("REFUNDED"), ChipTone::neutral);
    }

    // The expected ids refer to the four orders built in narrowing(): 12 at table 5, 112 at table
    // 6, 7 remote with table 5, and 30 at a table named in Vietnamese.
    void narrowing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("everything") << "" << "" << QStringList{"o-12", "o-112", "o-7", "o-30"};
        // The number is matched anywhere within it and the # is left out, so 12 also finds 112.
        QTest::newRow("#12 by number") << "" << "#12" << QStringList{"o-12", "o-112"};
        // Accents and case are folded away, so plain "nguyen" finds "Nguyễn".
        QTest::newRow("folded customer") << "" << "nguyen" << QStringList{"o-7"};
        QTest::newRow("table text") << "" << "san" << QStringList{"o-30"};
        QTest::newRow("remote only") << "REMOTE" << "" << QStringList{"o-7"};
        // Order 7 also has table number 5 but is remote, so the table filter must leave it out.
        QTest::newRow("table 5, never a remote order") << "5" << "" << QStringList{"o-12"};
        // Both filters must hold: 112 matches the query but stands at table 6.
        QTest::newRow("table and query") << "5" << "112" << QStringList{};
    }
    void narrowing()
    {
        QFETCH(QString, table);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        const QList<OrderSummary> orders{orderWith(12, "5", false, ""), orderWith(112, "6", false, ""),
                                         orderWith(7, "5", true, QStringLiteral("Nguyễn Thị Lan")),
                                         orderWith(30, QStringLiteral("Sân 2"), false, "")};
        QCOMPARE(idsOf(narrowOrders(orders, table, query)), ids);
    }

    // Pages count from 0, in the input and in the entries, so "on 6" is index 5. The first and
    // last pages stay in, with the current page and its neighbours between them.
    void pagerSlots_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("entries");
        QTest::newRow("10 pages, on 6") << 5 << 10 << QList<int>{0, pagerGap, 4, 5, 6, pagerGap, 9};
        QTest::newRow("10 pages, on 1") << 0 << 10 << QList<int>{0, 1, pagerGap, 9};
        QTest::newRow("3 pages") << 2 << 3 << QList<int>{0, 1, 2};
        QTest::newRow("one page") << 0 << 1 << QList<int>{0};
        // On index 2 the neighbour 1 directly follows page 0, so there is no gap on the left; on
        // the right, 3 to 9 leaves one.
        QTest::newRow("10 pages, on 3") << 2 << 10 << QList<int>{0, 1, 2, 3, pagerGap, 9};
    }
    void pagerSlots()
    {
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(QList<int>, entries);
        // The qualification is needed because this slot has the same name as the function and
        // would hide it.
        QCOMPARE(quoven::pagerSlots(page, count), entries);
    }

    void rowsPerPageByHeight_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrollsAsWhole");
        // wide: header 54, pager 40, row 78; narrow: header 50, row 99.
        QTest::newRow("wide 600") << 600.0 << true << 6 << false;       // (12 + 506) / 78 = 6.6
        QTest::newRow("wide 800") << 800.0 << true << 9 << false;       // (12 + 706) / 78 = 9.2
        QTest::newRow("narrow 600") << 600.0 << false << 5 << false;    // (12 + 510) / 99 = 5.3
        // There is room for the header, the pager and at least one row, so the page itself does
        // not scroll, but the row count is still raised to three.
        QTest::newRow("two rows' room") << 250.0 << true << 3 << false; // (12 + 156) / 78 = 2.2 -> 3
        // 54 + 40 + 78 = 172 is the least height for a header, a pager and one row. 150 is below
        // it, so everything scrolls together.
        QTest::newRow("too short") << 150.0 << true << 3 << true;       // below 54 + 40 + 78
        QTest::newRow("nothing") << 0.0 << false << 3 << true;
    }
    void rowsPerPageByHeight()
    {
        QFETCH(double, height);
        QFETCH(bool, wide);
        QFETCH(int, rows);
        QFETCH(bool, scrollsAsWhole);
        const OrdersTableLayout l = OrdersTableLayout::forHeight(height, wide);
        QCOMPARE(l.rowsPerPage, rows);
        QCOMPARE(l.scrollsAsWhole, scrollsAsWhole);
        // The available height is shared evenly between the rows. The lower bound of 1 keeps the
        // slot positive when there is no height at all.
        QCOMPARE(l.rowSlot, std::max(1.0, l.available / rows));
    }

    void pageOfOrders()
    {
        // 7 orders, 3 a page: pages 1 2 3, the third holds one.
        const OrdersPage third = OrdersPage::of(7, 3, 2);
        QCOMPARE(third.pageCount, 3);
        // The range is half open: page index 2 starts at 2 * 3 = 6 and ends before 7, cut short by
        // the number of orders.
        QCOMPARE(third.first, 6);
        QCOMPARE(third.end, 7);
        // A page index past the end shows the last page.
        QCOMPARE(OrdersPage::of(4, 3, 5).page, 1);
        // With no orders the index falls back to 0 and the range is empty, so it can be used
        // without a special case.
        QCOMPARE(OrdersPage::of(0, 3, 2).page, 0);
        QCOMPARE(OrdersPage::of(0, 3, 2).end, 0);
    }

    // The words for today appear when both ends of the range are today and the window is wide
    // enough; a width of 599 is already too narrow.
    void headerSummary_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("text");
        // "today" stands for the pinned clock's day: the rows are built before init() installs that clock.
        QTest::newRow("today, wide") << "today" << "today" << 800 << "4 đơn hôm nay · 3 đang chạy";
        QTest::newRow("today, narrow window") << "today" << "today" << 599 << "4 đơn · 3 đang chạy";
        QTest::newRow("another day") << "2026-12-01" << "2026-12-01" << 800 << "4 đơn · 3 đang chạy";
        // Ending today is not enough: a range that starts earlier also holds orders of other days.
        QTest::newRow("a range") << "2026-12-01" << "today" << 800 << "4 đơn · 3 đang chạy";
    }
    void headerSummary()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        if (from == u"today")
            from = todayIsoDate();
        if (to == u"today")
            to = todayIsoDate();
        QFETCH(int, window);
        QFETCH(QString, text);
        AsyncValue<QList<OrderSummary>> all;
        // Ready, pending and preparing count as running and completed does not, hence 4 orders
        // with 3 running.
        all.value = QList<OrderSummary>{orderWith(1, "1", false, "", "READY"), orderWith(2, "1", false, "", "PENDING"),
                                        orderWith(3, "1", false, "", "PREPARING"), orderWith(4, "1", false, "", "COMPLETED")};
        // The value is set by hand, so loading must be switched off as well to stand for a
        // finished load.
        all.isLoading = false;
        QCOMPARE(ordersHeaderSummary(all, from, to, todayIsoDate(), window, AppLocalizationsVi()), std::optional<QString>(text));
        // A failed reload, even beside older data, and a first load give none.
        all.error = std::make_exception_ptr(std::runtime_error("x"));
        QVERIFY(!ordersHeaderSummary(all, from, to, todayIsoDate(), window, AppLocalizationsVi()));
        QVERIFY(!ordersHeaderSummary(AsyncValue<QList<OrderSummary>>{}, from, to, todayIsoDate(), window,
                                     AppLocalizationsVi()));
    }
};

QUOVEN_TEST(OrderRecordsTest)
#include "OrderRecordsTest.moc"
