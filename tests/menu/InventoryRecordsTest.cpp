/*
 * Checks the inventory record code as plain functions, with no server or event loop: JSON goes in
 * and an item or a refusal comes out, and an item, number or typed text goes in and a rule result,
 * label or request body comes out. The table-driven tests come in pairs, where the slot ending in
 * _data fills the rows and QTest then runs its partner once per row, fetching columns by name. The
 * tests share no mutable state, so rows can be added or reordered freely.
 */
#include "core/session/SignedInUser.h"
#include "menu/InventoryItem.h"
#include "menu/InventoryProviders.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

// Makes the item usable as a QTest column type, which stockRules needs for addColumn and QFETCH.
// The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(quoven::InventoryItem)

using namespace quoven;

namespace {

// Malformed text or a top-level array gives an empty object here, not an error. A typo in a test
// literal therefore looks like a record with no id, and a row that expects a refusal would pass
// for the wrong reason.
QJsonObject objectOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// An item from its stock fields; id "i" and unit "kg".
InventoryItem stockItem(double current, double minimum, std::optional<QString> level = std::nullopt,
                        std::optional<double> days = std::nullopt)
{
    InventoryItem item;
    item.id = QStringLiteral("i");
    item.unit = QStringLiteral("kg");
    item.currentQuantity = current;
    item.minQuantity = minimum;
    item.level = std::move(level);
    item.daysLeft = days;
    return item;
}

// Stands in for an absent optional string in comparisons, so that "no label" and "an empty label"
// stay different results.
const QString none = QStringLiteral("<none>");

}  // namespace

// The ingredient record, its stock rules and number forms, and the bodies of
// the two writes.
class InventoryRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void readerTakesEveryField()
    {
        // The two raw literals join into one object. Its status and daily_rate have no comparison
        // below; the refusal table covers them by giving each a wrong type.
        const InventoryItem item = parseInventoryItem(objectOf(
            R"({"id":"inv-1","name":"Sữa tươi","unit":"L","current_quantity":12.5,"min_quantity":3,)"
            R"("level":"LOW","days_left":4,"status":"ACTIVE","daily_rate":1.5})"));
        QCOMPARE(item.id, QStringLiteral("inv-1"));
        QCOMPARE(item.name, QStringLiteral("Sữa tươi"));
        QCOMPARE(item.unit, QStringLiteral("L"));
        QCOMPARE(item.currentQuantity, 12.5);
        QCOMPARE(item.minQuantity, 3.0);
        QCOMPARE(item.level.value_or(none), QStringLiteral("LOW"));
        QCOMPARE(item.daysLeft.value_or(-1), 4.0);
    }

    void readerDefaultsAndRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        // An accepted row must leave name, quantities, level and days at their defaults, because
        // the test checks those for every accepted row. A row with real values belongs in
        // readerTakesEveryField.
        QTest::addColumn<bool>("accepted");
        QTest::newRow("only an id: defaults") << QByteArray(R"({"id":"a"})") << true;
        QTest::newRow("nulls are absent") << QByteArray(R"({"id":"a","level":null,"days_left":null,"name":null})") << true;
        QTest::newRow("no id") << QByteArray(R"({"name":"x"})") << false;
        QTest::newRow("numeric id") << QByteArray(R"({"id":7})") << false;
        QTest::newRow("quantity as text") << QByteArray(R"({"id":"a","current_quantity":"3"})") << false;
        QTest::newRow("threshold as text") << QByteArray(R"({"id":"a","min_quantity":"1"})") << false;
        QTest::newRow("numeric level") << QByteArray(R"({"id":"a","level":2})") << false;
        QTest::newRow("days as text") << QByteArray(R"({"id":"a","days_left":"3"})") << false;
        QTest::newRow("numeric status") << QByteArray(R"({"id":"a","status":1})") << false;
        QTest::newRow("daily rate as text") << QByteArray(R"({"id":"a","daily_rate":"1"})") << false;
    }
    void readerDefaultsAndRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // Only RecordParseFailure counts as a refusal. Another exception type is not caught here,
        // so it cannot pass as one.
        bool read = true;
        InventoryItem item;
        try {
            item = parseInventoryItem(objectOf(json));
        } catch (const RecordParseFailure &) {
            read = false;
        }
        QCOMPARE(read, accepted);
        if (accepted) {
            QCOMPARE(item.name, QString());
            QCOMPARE(item.currentQuantity, 0.0);
            QCOMPARE(item.minQuantity, 0.0);
            QVERIFY(!item.level);
            QVERIFY(!item.daysLeft);
        }
    }

    // Low stock, runway fraction, bar fill and days label of one item, in
    // both languages.
    void stockRules_data()
    {
        QTest::addColumn<InventoryItem>("item");
        QTest::addColumn<bool>("low");
        QTest::addColumn<double>("fraction");  // -1: none
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("labelEn");
        QTest::addColumn<QString>("labelVi");
        // The level outranks the numbers: OUT gives an empty bar and the out-of-stock label even
        // with 5 in stock and 10 days left.
        QTest::newRow("out with days left") << stockItem(5, 2, QStringLiteral("OUT"), 10) << true << 0.0 << 0.0
                                            << "Out of stock" << "Đã hết";
        QTest::newRow("empty, no threshold, no days: empty bar")
            << stockItem(0, 0) << true << -1.0 << 0.0 << none << none;
        QTest::newRow("negative stock: empty bar") << stockItem(-2, 3) << true << -1.0 << 0.0 << none << none;
        QTest::newRow("stock without threshold: full bar") << stockItem(4, 0) << false << -1.0 << 1.0 << none << none;
        // With no days the fill comes from stock against threshold: 3 / (4 × 2) = 0.375. In the
        // next row 1 / (4 × 5) = 0.05 is lifted to the smallest visible fill, 0.08.
        QTest::newRow("above threshold, no days") << stockItem(3, 2) << false << -1.0 << 0.375 << none << none;
        QTest::newRow("far under threshold: sliver") << stockItem(1, 5) << true << -1.0 << 0.08 << none << none;
        // With days known, the bar follows the runway over 60 days. Here 0.4 / 60 is about 0.007
        // and is raised to 0.04, while 2.5 / 60, about 0.042, in the next row is just large enough
        // to stand as it is.
        QTest::newRow("low, under a day") << stockItem(1, 5, QStringLiteral("LOW"), 0.4) << true << 0.04 << 0.04
                                          << "under a day left" << "còn dưới 1 ngày";
        QTest::newRow("fractional days") << stockItem(9, 2, QStringLiteral("OK"), 2.5) << false << 2.5 / 60 << 2.5 / 60
                                         << "~2.5 days left" << "còn ~2,5 ngày";
        QTest::newRow("many days: grouped, full") << stockItem(9, 2, QStringLiteral("OK"), 1234) << false << 1.0 << 1.0
                                                  << "~1,234 days left" << "còn ~1.234 ngày";
        // A level that is present decides lowness by itself: 1 under a threshold of 5 is not low
        // when the code is OVERSTOCK, and 9 over 2 is low when it is CRITICAL. Quantities decide
        // only in the rows without a level.
        QTest::newRow("overstock under threshold is not low") << stockItem(1, 5, QStringLiteral("OVERSTOCK")) << false
                                                              << -1.0 << 0.08 << none << none;
        QTest::newRow("critical above threshold is low") << stockItem(9, 2, QStringLiteral("CRITICAL"), 1.2) << true
                                                         << 0.04 << 0.04 << "~1.2 days left" << "còn ~1,2 ngày";
        QTest::newRow("another code is ordinary") << stockItem(0, 5, QStringLiteral("NO_RECENT_USE")) << false << -1.0
                                                  << 0.0 << none << none;
    }
    void stockRules()
    {
        QFETCH(InventoryItem, item);
        QFETCH(bool, low);
        QFETCH(double, fraction);
        QFETCH(double, fill);
        QFETCH(QString, labelEn);
        QFETCH(QString, labelVi);
        QCOMPARE(isLowStock(item), low);
        const std::optional<double> runway = daysLeftFraction(item);
        // -1 can mark a missing runway because the real fractions in the table lie between 0 and
        // 1.
        QCOMPARE(runway.value_or(-1.0), fraction);
        QCOMPARE(stockFillFraction(item), fill);
        QCOMPARE(daysLeftLabel(item, AppLocalizationsEn()).value_or(none), labelEn);
        QCOMPARE(daysLeftLabel(item, AppLocalizationsVi()).value_or(none), labelVi);
    }

    void quantityForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("vi");
        QTest::newRow("grouped with a fraction") << 1234.5 << "1,234.5" << "1.234,5";
        QTest::newRow("three fraction digits") << 0.125 << "0.125" << "0,125";
        QTest::newRow("whole") << 40000.0 << "40,000" << "40.000";
        // 2.00049 rounds to 2.000 at three digits, and the trailing zeros are then dropped
        // together with the separator.
        QTest::newRow("rounded to three digits") << 2.00049 << "2" << "2";
        QTest::newRow("zero") << 0.0 << "0" << "0";
    }
    void quantityForms()
    {
        QFETCH(double, value);
        QFETCH(QString, en);
        QFETCH(QString, vi);
        QCOMPARE(formatStockQuantity(AppLocalizationsEn(), value), en);
        QCOMPARE(formatStockQuantity(AppLocalizationsVi(), value), vi);
    }

    void typedQuantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "2" << 2.0;
        QTest::newRow("real") << "1.5" << 1.5;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("blanks around") << " 3 " << 3.0;
        QTest::newRow("point first") << ".5" << 0.5;
        // Text that is not a plain non-negative number reads as 0 and raises no error, so a caller
        // cannot tell "empty" or "1.2.3" from a typed zero.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("minus") << "-4" << 0.0;
    }
    void typedQuantities()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(readStockQuantity(text), value);
    }

    void adjustBody_data()
    {
        QTest::addColumn<QString>("requestId");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QByteArray>("body");
        // The expected keys are not in alphabetical order, which a QJsonObject would impose on
        // output, so the body's order has to be produced deliberately. A whole 2.0 is written as
        // 2.
        QTest::newRow("keys in order, whole quantity")
            << "r-1" << "Nhập hàng" << 2.0
            << QByteArray(R"({"type":"IMPORT","quantity":2,"note":"Nhập hàng","client_request_id":"r-1"})");
        QTest::newRow("real quantity, empty note sent")
            << "r-2" << "" << 1.5 << QByteArray(R"({"type":"IMPORT","quantity":1.5,"note":"","client_request_id":"r-2"})");
        // An empty request id drops its key altogether, whereas an empty note in the row above is
        // still sent as "".
        QTest::newRow("no id key for an empty holder")
            << "" << "" << 7.0 << QByteArray(R"({"type":"IMPORT","quantity":7,"note":""})");
    }
    void adjustBody()
    {
        QFETCH(QString, requestId);
        QFETCH(QString, note);
        QFETCH(double, quantity);
        QFETCH(QByteArray, body);
        // Compares the exact text instead of parsed JSON, so key order and number form count too.
        QCOMPARE(QString::fromUtf8(inventoryAdjustBody(requestId, note, quantity, stockMovementImport)),
                 QString::fromUtf8(body));
    }

    void pathsEncodeTheirIds()
    {
        QCOMPARE(inventoryItemsPath(QStringLiteral("s-1")), QStringLiteral("/stores/s-1/inventory/items"));
        // The slash inside the id must become %2F; left as it is, it would split the id into two
        // path segments.
        QCOMPARE(inventoryAdjustPath(QStringLiteral("a/b")), QStringLiteral("/inventory/items/a%2Fb/adjust"));
    }
};

// The .moc include has to follow the class: Q_OBJECT in a .cpp file needs moc's output compiled in
// the same unit.
QUOVEN_TEST(InventoryRecordsTest)
#include "InventoryRecordsTest.moc"
