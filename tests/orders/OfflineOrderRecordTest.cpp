/*
 * Checks the two JSON forms of an offline order: the body uploaded to the server and the record
 * stored in the queue file. Orders built in code are written out and compared by value and by key
 * order, and hand-written records are read back to fix what counts as readable. Parsing into a
 * QJsonObject loses the written order of keys, so order is checked on the raw text and values on
 * the parsed object.
 */
#include "orders/OfflineOrder.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// A sale with its edge cases built in: an empty note, one option that costs extra and one that is
// free, and a time whose 42 ms must be padded to .042. The error fields and the send count keep
// their defaults; tests that need others change their own copy.
OfflineOrder recordWithOptions()
{
    OfflineOrder order;
    order.key = QStringLiteral("3f2c9a1e-0b7d-4c55-9a41-2f0d6e8b7c10");
    order.storeId = QStringLiteral("s-1");
    order.tempCode = QStringLiteral("N0905-K7");
    order.soldAt = QDateTime(QDate(2026, 12, 15), QTime(2, 5, 7, 42), Qt::UTC);
    OfflineOrderLine line;
    line.menuItemId = QStringLiteral("item-1");
    line.name = QStringLiteral("Cà phê sữa đá");
    line.basePrice = 30000;
    line.quantity = 2;
    line.note = QString();
    line.options = {OfflineOrderOption{QStringLiteral("opt-l"), QStringLiteral("Lớn"), 5000},
                    OfflineOrderOption{QStringLiteral("opt-ice"), QStringLiteral("Ít đá"), 0}};
    order.lines = {line};
    order.sellerId = QStringLiteral("u-7");
    order.sellerName = QStringLiteral("Lan");
    return order;
}

// A small scanner that takes a string as a key when it stands at depth 1 right after the opening
// brace or a comma. For {"a":"x","b":[1,2]} it takes a, skips x because the flag was cleared,
// takes b, and ignores the comma at depth 2. Keys must be plain ASCII without escapes, since they
// are gathered byte by byte; values may hold any text.
QStringList keysInOrder(const QByteArray &objectText)
{
    // Top-level keys as written, read off the text (QJsonObject sorts them).
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QString current;
    bool expectKey = false;
    for (qsizetype i = 0; i < objectText.size(); ++i) {
        const char c = objectText.at(i);
        if (inString) {
            // Skips the escaped character as well, so that \" inside a note does not end the
            // string.
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey)
                    keys << current;
                // Cleared at the end of the key, so the string after the colon is not taken for
                // another key. The next comma at depth 1 sets it again.
                expectKey = false;
            } else if (depth == 1 && expectKey) {
                current += QLatin1Char(c);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
            if (depth == 1)
                expectKey = true;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

}  // namespace

class OfflineOrderRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void uploadBodyWithOptionsAndEmptyNote()
    {
        const OfflineOrder order = recordWithOptions();
        const QByteArray text = offlineOrderUploadText(order);
        QCOMPARE(keysInOrder(text), (QStringList{"client_order_id", "sold_at", "temp_code", "total_amount", "items",
                                                 "sold_by_staff_id"}));
        const QJsonObject body = QJsonDocument::fromJson(text).object();
        QCOMPARE(body.value("client_order_id").toString(), order.key);
        QCOMPARE(body.value("sold_at").toString(), QStringLiteral("2026-12-15T02:05:07.042Z"));
        QCOMPARE(body.value("total_amount").toInteger(), 70000);  // (30000 + 5000 + 0) × 2
        // The store belongs in the request path, not in the body.
        QVERIFY(!body.contains("store_id"));
        const QJsonArray items = body.value("items").toArray();
        QCOMPARE(items.size(), 1);
        // The line is written out on its own, because the items parsed above have already lost
        // their key order.
        const QByteArray itemText = offlineLineUploadText(order.lines.first());
        QCOMPARE(keysInOrder(itemText), (QStringList{"menu_item_id", "quantity", "item_name", "unit_price", "options"}));
        const QJsonObject item = items.first().toObject();
        QVERIFY(!item.contains("note"));  // an empty note is left out
        QCOMPARE(item.value("unit_price").toInteger(), 30000);  // the base price, without options
        // The array comparison fixes the order of the options and shows that a free option is sent
        // with a delta of 0 rather than left out.
        QCOMPARE(item.value("options").toArray(),
                 (QJsonArray{QJsonObject{{"option_id", "opt-l"}, {"option_name", "Lớn"}, {"price_delta", 5000}},
                             QJsonObject{{"option_id", "opt-ice"}, {"option_name", "Ít đá"}, {"price_delta", 0}}}));
    }

    void uploadBodyLeavesOutAnEmptySellerAndKeepsANote()
    {
        OfflineOrder order = recordWithOptions();
        // The seller's name stays set, so this shows that the id alone decides whether the seller
        // is sent.
        order.sellerId.clear();
        order.lines[0].note = QStringLiteral("không đường");
        order.lines[0].options.clear();
        const QJsonObject body = offlineOrderToUploadJson(order);
        QVERIFY(!body.contains("sold_by_staff_id"));
        const QJsonObject item = body.value("items").toArray().first().toObject();
        QCOMPARE(item.value("note").toString(), QStringLiteral("không đường"));
        // toArray() also gives an empty array for a missing key. The key list below is what proves
        // that "options" is still written when there are none, and that a note goes between
        // quantity and item_name.
        QCOMPARE(item.value("options").toArray(), QJsonArray{});
        QCOMPARE(keysInOrder(offlineLineUploadText(order.lines.first())),
                 (QStringList{"menu_item_id", "quantity", "note", "item_name", "unit_price", "options"}));
    }

    // Sets the error fields and the send count too, so the round trip covers what the queue adds
    // to a record after a failed upload.
    void storedFormRoundTripsWithItsKeysInOrder()
    {
        OfflineOrder order = recordWithOptions();
        order.errorCode = QStringLiteral("OFFLINE_TOTAL_MISMATCH");
        order.errorMessage = QStringLiteral("total differs");
        order.sendCount = 3;
        const QByteArray text = offlineQueueToText({order});
        const QJsonArray list = QJsonDocument::fromJson(text).array();
        QCOMPARE(list.size(), 1);
        // The outer brackets are cut off so that the record's own keys, not the list, stand at
        // depth 1 for the scanner.
        QCOMPARE(keysInOrder(text.mid(1, text.size() - 2)),
                 (QStringList{"khoa", "store_id", "ma_tam", "ban_luc", "mon", "nguoi_ban_id", "nguoi_ban", "ma_loi",
                              "cau_loi", "so_lan_gui"}));
        QCOMPARE(offlineOrderFromJson(list.first().toObject()), order);
        QCOMPARE(list.first().toObject().value("so_lan_gui"), QJsonValue(3));
    }

    // A required field that is missing or of the wrong kind makes the whole record unreadable, and
    // so does one bad line within it. Optional fields may be absent or null.
    void readingARecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        const QByteArray line = R"({"mon_id":"i","gia_goc":1000.9,"so_luong":2})";
        QTest::newRow("only required keys")
            << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00.000+07:00","mon":[)" + line + "]}")
            << true;
        QTest::newRow("nulls take defaults")
            << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00Z","mon":[],"nguoi_ban":null,"ma_loi":null,"so_lan_gui":null})")
            << true;
        QTest::newRow("no khoa") << QByteArray(R"({"store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00Z","mon":[]})") << false;
        QTest::newRow("bad time") << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"hôm qua","mon":[]})") << false;
        QTest::newRow("mon not a list") << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00Z","mon":{}})") << false;
        QTest::newRow("line without price")
            << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00Z","mon":[{"mon_id":"i","so_luong":1}]})")
            << false;
        // A null seller name takes the default, but a number does not: a wrong type is treated as
        // damage, even in an optional field.
        QTest::newRow("seller name a number")
            << QByteArray(R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T02:00:00Z","mon":[],"nguoi_ban":5})")
            << false;
    }

    void readingARecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        bool read = true;
        OfflineOrder order;
        // No other exception type is caught, so a different one fails the test instead of passing
        // for an unreadable record.
        try {
            order = offlineOrderFromJson(object);
        } catch (const OfflineRecordUnreadable &) {
            read = false;
        }
        QCOMPARE(read, readable);
        if (read) {
            // The first row gives its time with a +07:00 offset, so this checks that the time is
            // converted on reading and not just kept with its offset.
            QCOMPARE(order.soldAt.timeSpec(), Qt::UTC);
            QCOMPARE(order.errorCode, QString());
            QCOMPARE(order.sendCount, 0);
        }
    }

    // Fractions are cut off, not rounded: 1000.9, 2.7 and 4.9 become 1000, 2 and 4, where rounding
    // would give 1001, 3 and 5. The time keeps its instant, so 09:00 at +07:00 is written as
    // 02:00Z.
    void numbersAreTruncatedAndTimesConvertedToUtc()
    {
        const QJsonObject object = QJsonDocument::fromJson(
            R"({"khoa":"k","store_id":"s","ma_tam":"N","ban_luc":"2026-12-15T09:00:00.000+07:00","mon":[{"mon_id":"i","gia_goc":1000.9,"so_luong":2.7}],"so_lan_gui":4.9})")
                                       .object();
        const OfflineOrder order = offlineOrderFromJson(object);
        QCOMPARE(order.lines.first().basePrice, 1000);
        QCOMPARE(order.lines.first().quantity, 2);
        QCOMPARE(order.sendCount, 4);
        QCOMPARE(offlineTimeText(order.soldAt), QStringLiteral("2026-12-15T02:00:00.000Z"));
    }
};

QUOVEN_TEST(OfflineOrderRecordTest)
#include "OfflineOrderRecordTest.moc"
