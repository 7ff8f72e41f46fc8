/*
 * Checks the functions that turn a staff activity reply into records and the records into
 * Vietnamese and English text, with no server or signed-in user. A reply goes in twice, as parsed
 * JSON and as raw bytes, because QJsonObject sorts its keys and only the bytes still hold the
 * server's order. That order is stored with the metadata, and describeActivityMetadata follows it
 * when it joins the details into one line. Most tests are table driven: a function ending in _data
 * lists the rows, and the test of the same name runs once for each.
 */
#include "core/session/SignedInUser.h"
#include "reports/ActivityDescriptions.h"
#include "reports/OrderedJsonKeys.h"
#include "reports/StaffActivity.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// An activity with the given metadata JSON text, its keys in the text's order.
StaffActivity activityWithMetadata(const QByteArray &metadata)
{
    const QByteArray body = "{\"activities\":[{\"action\":\"X\",\"metadata\":" + metadata + "}]}";
    const StaffActivityLog log = staffActivityLogFromReply(QJsonDocument::fromJson(body).object(), body);
    return log.activities.value(0);
}

QStringList keysOf(const ActivityMetadata &metadata)
{
    QStringList keys;
    for (const auto &entry : metadata)
        keys.append(entry.first);
    return keys;
}

}  // namespace

// The texts of staff activities: the label tables, the one-line details in
// their own order, masked secrets, and the key order read from the bytes.
class StaffActivityTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unknown codes come back unchanged in both languages, except that an unknown key gets a
    // capital first letter: webhook_url becomes Webhook_url. The empty key has no first letter and
    // has to stay empty.
    void labels_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("action") << "action" << "CANCEL_ORDER" << QString::fromUtf8("Huỷ đơn") << "Cancelled order";
        QTest::newRow("action payOS") << "action" << "REGISTER_PAYOS_WEBHOOK" << QString::fromUtf8("Đăng ký webhook payOS")
                                      << "Registered payOS webhook";
        QTest::newRow("unknown action unchanged") << "action" << "CLOCK_IN" << "CLOCK_IN" << "CLOCK_IN";
        QTest::newRow("resource") << "resource" << "TABLE_QR" << QString::fromUtf8("Mã QR bàn") << "Table QR";
        QTest::newRow("unknown resource unchanged") << "resource" << "SHIFT" << "SHIFT" << "SHIFT";
        QTest::newRow("key") << "key" << "to_name" << QString::fromUtf8("Chuyển cho") << "Reassigned to";
        QTest::newRow("unknown key capitalised") << "key" << "webhook_url" << "Webhook_url" << "Webhook_url";
        QTest::newRow("empty key") << "key" << "" << "" << "";
        QTest::newRow("setting") << "setting" << "shipping_per_km_fee" << QString::fromUtf8("Phí giao mỗi km vượt")
                                 << "Delivery fee per extra km";
        QTest::newRow("unknown setting unchanged") << "setting" << "theme" << "theme" << "theme";
    }
    void labels()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // Picks the label function by the row's table name. Any name but action, resource or key
        // ends up in the settings table, so a misspelt one would be looked up there.
        const auto label = [&](const QString &language) {
            if (table == u"action")
                return activityActionLabel(code, language);
            if (table == u"resource")
                return resourceTypeLabel(code, language);
            if (table == u"key")
                return metadataKeyLabel(code, language);
            return settingFieldLabel(code, language);
        };
        QCOMPARE(label(QStringLiteral("vi")), vi);
        QCOMPARE(label(QStringLiteral("en")), en);
    }

    // Labels fall back to English for any language but "vi"; value texts to
    // Vietnamese for any language but "en".
    void otherLanguageCodes()
    {
        QCOMPARE(activityActionLabel(QStringLiteral("STOCKTAKE"), QStringLiteral("fr")), QStringLiteral("Stocktake"));
        QCOMPARE(onOffText(QStringLiteral("true"), QStringLiteral("fr")), QString::fromUtf8("Bật"));
        QCOMPARE(onOffText(QStringLiteral("yes"), QStringLiteral("en")), QStringLiteral("yes"));
    }

    // Entries read label: value and are joined by a bullet in the order of the bytes. Metadata
    // with a field entry is a settings change instead and gives a single label: from → to text,
    // with the values formatted to suit the field: 8 becomes 8% for tax_percent.
    void describe_data()
    {
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("empty") << QByteArray("{}") << "" << "";
        QTest::newRow("settings change tax") << QByteArray("{\"field\":\"tax_percent\",\"from\":\"8\",\"to\":\"10\"}")
                                             << QString::fromUtf8("Thuế: 8% → 10%") << QString::fromUtf8("Tax: 8% → 10%");
        // The keys stand as to, from, field, yet the text runs from old to new: a settings change
        // does not depend on the key order.
        QTest::newRow("settings change on off")
            << QByteArray("{\"to\":false,\"from\":true,\"field\":\"accepting_orders\"}")
            << QString::fromUtf8("Nhận đơn: Bật → Tắt") << QString::fromUtf8("Accepting orders: On → Off");
        // Amounts are grouped with dots in both languages, 15000 giving 15.000đ. The stored text
        // for an unset value is Vietnamese, so the English line has to translate it.
        QTest::newRow("settings change fee to unset")
            << QByteArray("{\"field\":\"shipping_base_fee\",\"from\":\"15000\",\"to\":\"(chưa đặt)\"}")
            << QString::fromUtf8("Phí giao mốc ban đầu: 15.000đ → (chưa đặt)")
            << QString::fromUtf8("Base delivery fee: 15.000đ → (not set)");
        QTest::newRow("settings modes and radius")
            << QByteArray("{\"field\":\"pickup_mode\",\"from\":\"COUNTER\",\"to\":\"BOTH\"}")
            << QString::fromUtf8("Hình thức nhận món: Tại quầy → Tại quầy và tại bàn")
            << QString::fromUtf8("Pickup mode: At counter → Counter and table");
        QTest::newRow("wifi password stays readable")
            << QByteArray("{\"field\":\"wifi_password\",\"from\":\"caphe2024\",\"to\":\"caphe2025\"}")
            << QString::fromUtf8("Mật khẩu Wi-Fi: caphe2024 → caphe2025")
            << QString::fromUtf8("Wi-Fi password: caphe2024 → caphe2025");
        // Both values are replaced, so the line tells that the setting changed but not how. The
        // field has no label of its own and appears under its raw name.
        QTest::newRow("secret setting masked")
            << QByteArray("{\"field\":\"payos_api_key\",\"from\":\"old-key\",\"to\":\"new-key\"}")
            << QString::fromUtf8("payos_api_key: (đã đổi) → (đã đổi)")
            << QString::fromUtf8("payos_api_key: (changed) → (changed)");
        QTest::newRow("secret entries masked")
            << QByteArray("{\"webhook_url\":\"https://h\",\"checksum_key\":\"ck1\",\"access_token\":\"t\",\"admin_password\":\"p\"}")
            << QString::fromUtf8("Webhook_url: https://h • Checksum_key: (đã đổi) • Access_token: (đã đổi) • "
                                 "Admin_password: (đã đổi)")
            << QString::fromUtf8("Webhook_url: https://h • Checksum_key: (changed) • Access_token: (changed) • "
                                 "Admin_password: (changed)");
        // The unit is folded into the quantity, 2 and kg giving 2 kg, and gets no entry of its
        // own; a note of spaces alone is dropped. With no quantity to join, the unit has to appear
        // by itself, as the following row checks.
        QTest::newRow("unit mode, blank note dropped")
            << QByteArray("{\"quantity\":2,\"unit\":\"kg\",\"note\":\"  \"}") << QString::fromUtf8("Số lượng: 2 kg")
            << QStringLiteral("Quantity: 2 kg");
        QTest::newRow("unit without quantity is shown")
            << QByteArray("{\"unit\":\"kg\",\"name\":\"Sữa\"}") << QString::fromUtf8("Đơn vị: kg • Tên: Sữa")
            << QString::fromUtf8("Unit: kg • Name: Sữa");
        // The unit comes first in the bytes and still follows both numbers, so it cannot simply be
        // written where it is met. Sorted keys would put counted_quantity before result_quantity,
        // so the row also fails if the order is lost.
        QTest::newRow("stocktake in own order")
            << QByteArray("{\"unit\":\"kg\",\"result_quantity\":4.5,\"counted_quantity\":4}")
            << QString::fromUtf8("Tồn sau kiểm kê: 4.5 kg • Tồn đếm được: 4 kg")
            << QString::fromUtf8("Stock after count: 4.5 kg • Counted stock: 4 kg");
        // A collected amount of 0 has a text of its own rather than 0đ, and order_id is left out.
        QTest::newRow("prepaid, order id hidden")
            << QByteArray("{\"order_id\":\"o1\",\"collected\":0,\"method\":\"cash\"}")
            << QString::fromUtf8("Đã thu: không (đơn đã trả trước) • Hình thức: Tiền mặt")
            << QString::fromUtf8("Collected: none (prepaid order) • Method: Cash");
        // transaction_id can hold a payment method or a reference. A known method such as
        // bank_transfer is translated and labelled as the method; FT2412 in the next row is kept
        // as written under the wider label.
        QTest::newRow("money and transaction method")
            << QByteArray("{\"transaction_id\":\"bank_transfer\",\"amount\":1250000}")
            << QString::fromUtf8("Hình thức: Chuyển khoản • Số tiền: 1.250.000đ")
            << QString::fromUtf8("Method: Bank transfer • Amount: 1.250.000đ");
        QTest::newRow("transaction reference unchanged")
            << QByteArray("{\"transaction_id\":\"FT2412\"}") << QString::fromUtf8("Hình thức / mã giao dịch: FT2412")
            << QStringLiteral("Method / transaction: FT2412");
        // For to_name a null or empty value carries meaning and is shown as unassigned, whereas a
        // null reason or a blank note is dropped.
        QTest::newRow("to_name null unassigned, staff id hidden")
            << QByteArray("{\"to_staff_id\":\"a1\",\"to_name\":null}") << QString::fromUtf8("Chuyển cho: (bỏ gán)")
            << QStringLiteral("Reassigned to: (unassigned)");
        QTest::newRow("to_name empty unassigned")
            << QByteArray("{\"to_name\":\"\",\"delivery_staff_id\":\"d\"}") << QString::fromUtf8("Chuyển cho: (bỏ gán)")
            << QStringLiteral("Reassigned to: (unassigned)");
        // false and 0 are real values and must not be dropped like null. pending is translated,
        // while SERVED stays as written.
        QTest::newRow("statuses, note, flags kept")
            << QByteArray("{\"old_status\":\"pending\",\"new_status\":\"SERVED\",\"has_note\":false,\"reason\":null,\"lines\":0}")
            << QString::fromUtf8("Trạng thái cũ: Chờ nhận • Trạng thái mới: SERVED • Có ghi chú: Không • Số dòng món: 0")
            << QStringLiteral("Old status: Pending • New status: SERVED • Has a note: No • Line items: 0");
        QTest::newRow("unknown values as text, flags as words")
            << QByteArray("{\"zone\":{\"a\":1},\"price\":\"free\",\"returned\":true}")
            << QString::fromUtf8("Zone: {\"a\":1} • Giá: free • Trả lại: Có")
            << QStringLiteral("Zone: {\"a\":1} • Price: free • Returned: Yes");
        // Masking reaches into nested objects and lists and replaces only the secret's value, so
        // api_key is hidden two objects down while mode beside it still reads live.
        QTest::newRow("secret nested in an object")
            << QByteArray("{\"config\":{\"gateway\":{\"api_key\":\"k-1\",\"mode\":\"live\"}}}")
            << QString::fromUtf8("Config: {\"gateway\":{\"api_key\":\"(đã đổi)\",\"mode\":\"live\"}}")
            << QStringLiteral("Config: {\"gateway\":{\"api_key\":\"(changed)\",\"mode\":\"live\"}}");
        QTest::newRow("secret inside a list, wifi password readable")
            << QByteArray("{\"hooks\":[{\"secret\":\"s\"},{\"wifi_password\":\"w\"}]}")
            << QString::fromUtf8("Hooks: [{\"secret\":\"(đã đổi)\"},{\"wifi_password\":\"w\"}]")
            << QStringLiteral("Hooks: [{\"secret\":\"(changed)\"},{\"wifi_password\":\"w\"}]");
        QTest::newRow("setting changed from one object to another")
            << QByteArray("{\"field\":\"gateway\",\"from\":{\"token\":\"a\"},\"to\":{\"token\":\"b\"}}")
            << QString::fromUtf8("gateway: {\"token\":\"(đã đổi)\"} → {\"token\":\"(đã đổi)\"}")
            << QStringLiteral("gateway: {\"token\":\"(changed)\"} → {\"token\":\"(changed)\"}");
    }
    void describe()
    {
        QFETCH(QByteArray, metadata);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        const StaffActivity activity = activityWithMetadata(metadata);
        QCOMPARE(describeActivityMetadata(activity.metadata, QStringLiteral("vi")), vi);
        QCOMPARE(describeActivityMetadata(activity.metadata, QStringLiteral("en")), en);
    }

    // The parsed object sorts its keys; the bytes keep the server's order,
    // per element, with nested and escaped keys read right.
    void keyOrderFromBytes()
    {
        // Covers what a walk over the bytes can trip on: a metadata key under x, outside
        // activities; the nested keys inner and m, which must not be listed; an escaped é; an
        // escaped quote within a value; and a repeated from.
        const QByteArray body = "{\"truncated\":true,\"x\":[{\"metadata\":{\"b\":1}}],\"activities\":[\n"
"            {\"metadata\":{\"zeta\":1,\"alpha\":{\"inner\":[1,{\"m\":2}]},\"m\\u00e9\":\"a\\\"b\",\"beta\":null},\"action\":\"A\"},\n"
"            {\"action\":\"B\"},\n"
"            {\"metadata\":{\"to\":\"2\",\"from\":\"1\",\"field\":\"tax_percent\",\"from\":\"3\"}}]}";
        const QList<QStringList> orders = activityMetadataKeyOrders(body);
        // One list per element, empty for the one without metadata, so that the index of a list
        // matches the index of its activity.
        QCOMPARE(orders.size(), 3);
        QCOMPARE(orders.at(0), (QStringList{"zeta", "alpha", QString::fromUtf8("mé"), "beta"}));
        QCOMPARE(orders.at(1), QStringList{});
        // from stands second and again last in the bytes. It is listed once, at its last place,
        // which goes with the last value, 3, being the one kept.
        QCOMPARE(orders.at(2), (QStringList{"to", "field", "from"}));
        const StaffActivityLog log = staffActivityLogFromReply(QJsonDocument::fromJson(body).object(), body);
        QVERIFY(log.truncated);
        QCOMPARE(log.activities.size(), 3);
        QCOMPARE(keysOf(log.activities.at(0).metadata), orders.at(0));
        QCOMPARE(log.activities.at(2).metadataValue(QStringLiteral("from")).toString(), QStringLiteral("3"));
    }

    // Bytes that do not walk (cut short) fall back to the parsed order
    // rather than losing entries.
    void unreadableBytesKeepEveryEntry()
    {
        const QByteArray body = "{\"activities\":[{\"metadata\":{\"b\":1,\"a\":2}}]}";
        const QJsonObject parsed = QJsonDocument::fromJson(body).object();
        // The first 20 bytes end inside the key metadata, after met. No order is returned for
        // them, and the entries then come from the parsed object, whose sorted keys give a, b
        // where the full bytes had b, a.
        QVERIFY(activityMetadataKeyOrders(body.left(20)).isEmpty());
        const StaffActivityLog log = staffActivityLogFromReply(parsed, body.left(20));
        QCOMPARE(keysOf(log.activities.at(0).metadata), (QStringList{"a", "b"}));
    }

    // The text fields are read straight from the bytes; whatever the bytes
    // hold, the record is the one the parsed object gives.
    void fieldsFromBytesMatchParsed_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("plain") << QByteArray("{\"id\":\"a1\",\"action\":\"CANCEL_ORDER\",\"resource_type\":\"ORDER\","
                                             "\"resource_id\":\"o1\",\"resource_name\":\"Đơn #12\",\"staff_name\":\"Thu\","
                                             "\"created_at\":\"2026-05-02T10:21:05Z\",\"metadata\":{\"b\":1,\"a\":2}}");
        QTest::newRow("escaped values")
            << QByteArray("{\"action\":\"A\\\"B\",\"staff_name\":\"Nguy\\u1ec5n\\nThu\",\"resource_name\":\"x\\\\y\"}");
        QTest::newRow("null and absent") << QByteArray("{\"action\":null,\"resource_name\":null,\"metadata\":null}");
        QTest::newRow("repeated key keeps the last") << QByteArray("{\"staff_name\":\"Thu\",\"staff_name\":\"Minh\"}");
        // The escape stands for the letter a, so both keys are action and, as in QJsonObject, the
        // later value wins. Testing both orders makes sure that neither the escaped nor the plain
        // spelling is preferred.
        QTest::newRow("escaped key, repeated") << QByteArray("{\"action\":\"FIRST\",\"\\u0061ction\":\"SECOND\"}");
        QTest::newRow("escaped key first") << QByteArray("{\"\\u0061ction\":\"FIRST\",\"action\":\"SECOND\"}");
        QTest::newRow("unknown and nested keys")
            << QByteArray("{\"extra\":{\"action\":\"NO\"},\"action\":\"YES\",\"list\":[{\"staff_name\":\"NO\"}]}");
        QTest::newRow("spaces around") << QByteArray(" { \"action\" : \"A\" ,\n \"staff_name\"\t:\"B\" } ");
    }
    void fieldsFromBytesMatchParsed()
    {
        QFETCH(QByteArray, element);
        // The element is sent twice to check that reading the first leaves the reader at the right
        // place for the second.
        const QByteArray body = "{\"activities\":[" + element + "," + element + "]}";
        const QJsonObject parsed = QJsonDocument::fromJson(body).object();
        QVERIFY(!parsed.isEmpty());
        const StaffActivityLog log = staffActivityLogFromReply(parsed, body);
        QCOMPARE(log.activities.size(), 2);
        const QJsonArray items = parsed.value(QStringLiteral("activities")).toArray();
        // The expected record takes its fields from the parsed object and only the key order from
        // the bytes, so a difference in the comparison points at the fields read from the bytes.
        const QList<QStringList> orders = activityMetadataKeyOrders(body);
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(log.activities.at(i), parseStaffActivity(items.at(i).toObject(), orders.value(i)));
    }

    // A text field of another type fails the same way from the bytes.
    void wrongFieldTypeFails_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("number") << QByteArray("{\"action\":12}");
        QTest::newRow("object") << QByteArray("{\"staff_name\":{\"a\":1}}");
        QTest::newRow("escaped key") << QByteArray("{\"\\u0069d\":true}");
    }
    void wrongFieldTypeFails()
    {
        QFETCH(QByteArray, element);
        const QByteArray body = "{\"activities\":[" + element + "]}";
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure,
                                 staffActivityLogFromReply(QJsonDocument::fromJson(body).object(), body));
    }

    // The check ignores case and finds the secret word within a longer key. wifi_password is
    // exempt as a whole key, but old_wifi_password counts as secret. The long keys put 80 other
    // characters first, so a check that stops early would miss the word after them.
    void secretKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::newRow("upper case") << "API_KEY" << true;
        QTest::newRow("mixed case token") << "RefreshToken" << true;
        QTest::newRow("wifi password any case") << "WiFi_Password" << false;
        QTest::newRow("wifi password inside another") << "old_wifi_password" << true;
        QTest::newRow("accented key") << QString::fromUtf8("mật_khẩu_password") << true;
        QTest::newRow("accented plain") << QString::fromUtf8("ghi_chú") << false;
        QTest::newRow("long key") << QString(QStringLiteral("x").repeated(80) + QStringLiteral("_Secret")) << true;
        QTest::newRow("long plain") << QStringLiteral("y").repeated(80) << false;
        QTest::newRow("empty") << "" << false;
    }
    void secretKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(isSecretActivityKey(key), secret);
    }

    // Missing or null parts are accepted as defaults, but a present value of the wrong type fails,
    // from the body down to the metadata; the text yes for truncated is not read as true.
    void wrongShapesFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("list body") << QByteArray("[1,2]");
        QTest::newRow("activities not a list") << QByteArray("{\"activities\":{\"a\":1}}");
        QTest::newRow("element not an object") << QByteArray("{\"activities\":[1]}");
        QTest::newRow("metadata not an object") << QByteArray("{\"activities\":[{\"metadata\":[1]}]}");
        QTest::newRow("truncated not a boolean") << QByteArray("{\"activities\":[],\"truncated\":\"yes\"}");
    }
    void wrongShapesFail()
    {
        QFETCH(QByteArray, body);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // object() on a list document gives an empty object, which would read as a reply without
        // activities, so the list has to be passed on as a list to be refused.
        const QJsonValue json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, staffActivityLogFromReply(json, body));
    }

    void absentFieldsDefault()
    {
        // null stands for an absent list here and gives no activities, unlike an object in its
        // place, which fails.
        const QByteArray body = "{\"activities\":null}";
        const StaffActivityLog log = staffActivityLogFromReply(QJsonDocument::fromJson(body).object(), body);
        QVERIFY(log.activities.isEmpty());
        QVERIFY(!log.truncated);
        const StaffActivity bare = activityWithMetadata("null");
        QVERIFY(bare.metadata.isEmpty());
        QCOMPARE(bare.staffName, QString());
    }
};

QUOVEN_TEST(StaffActivityTextsTest)
#include "StaffActivityTextsTest.moc"
