/*
 * Turns small JSON documents into a StoreProfile and checks the fields that come out. Each case
 * goes through read(), which parses the text and hands the object to storeProfileFromJson, so a
 * test sees either a finished profile or the exception. A missing or null key falls back to its
 * default, while a value of the wrong JSON kind rejects the document. The tests share no state and
 * can run in any order.
 */
#include "core/session/SignedInUser.h"
#include "store/StoreProfile.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;

// Reading the store's settings document: defaults for what is missing or
// null, numbers as they came, and a wrong kind failing the whole document.
class StoreProfileReadingTest : public QObject
{
    Q_OBJECT

    static StoreProfile read(const QByteArray &json)
    {
        // Malformed text gives a null QJsonDocument whose object() is empty, so a typo in a test's
        // JSON reads like "{}" and yields the defaults instead of a parse error.
        return storeProfileFromJson(QJsonDocument::fromJson(json).object());
    }

private Q_SLOTS:
    void emptyDocumentGivesTheDefaults()
    {
        const StoreProfile p = read("{}");
        QCOMPARE(p.storeName, QString());
        QCOMPARE(p.logoUrl, QString());
        QCOMPARE(p.wifiName, QString());
        QCOMPARE(p.wifiPassword, QString());
        QCOMPARE(p.pickupMode, QStringLiteral("COUNTER"));
        QCOMPARE(p.shippingFeeMode, QStringLiteral("FLAT"));
        QCOMPARE(p.serviceFeePercent, 0.0);
        QCOMPARE(p.shippingMaxDistanceKm, 0.0);
        QVERIFY(p.acceptingOrders);
        QVERIFY(!p.shippingEnabled);
        QVERIFY(!p.weatherSurchargeEnabled);
        // The coordinates are optionals because 0 is a real latitude and longitude; a default of
        // 0.0 could not be told from a store on the equator.
        QVERIFY(!p.storeLat && !p.storeLng);
        QVERIFY(!p.hasLocation());
        QCOMPARE(p.attendanceRadiusM, 150);
        // Nulls read as missing.
        QCOMPARE(read(R"({"store_name":null,"accepting_orders":null,"pickup_mode":null,"store_lat":null})"), p);
    }

    void fields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // The fraction is cut, not rounded: 120.7 gives 120, where rounding would give 121.
        QTest::newRow("radius drops the fraction") << QByteArray(R"({"attendance_radius_m":120.7})")
                                                   << "attendanceRadiusM" << QVariant(120);
        QTest::newRow("radius null is 150") << QByteArray(R"({"attendance_radius_m":null})") << "attendanceRadiusM"
                                            << QVariant(150);
        QTest::newRow("whole latitude is a decimal") << QByteArray(R"({"store_lat":10})") << "storeLat"
                                                     << QVariant(10.0);
        QTest::newRow("decimal fee kept") << QByteArray(R"({"service_fee_percent":7.5})") << "serviceFeePercent"
                                          << QVariant(7.5);
        QTest::newRow("closed store") << QByteArray(R"({"accepting_orders":false})") << "acceptingOrders"
                                      << QVariant(false);
        QTest::newRow("table pickup") << QByteArray(R"({"pickup_mode":"TABLE"})") << "pickupMode"
                                      << QVariant(QStringLiteral("TABLE"));
        // Unknown keys, whatever their kind, must neither fail the document nor disturb the
        // store_name beside them.
        QTest::newRow("fields the app does not keep are ignored")
            << QByteArray(R"({"store_name":"Quán A","egress_ip":"2001:db8::1","require_onsite_ordering":true})")
            << "storeName" << QVariant(QStringLiteral("Quán A"));
    }
    void fields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        const StoreProfile p = read(json);
        // Fields of different types meet here as QVariants, so one data table can serve them all.
        // A new row needs its field name in this hash: an unlisted name gives an invalid QVariant.
        // An empty storeLat is also mapped to an invalid one.
        const QHash<QString, QVariant> values{
            {QStringLiteral("attendanceRadiusM"), p.attendanceRadiusM},
            {QStringLiteral("storeLat"), p.storeLat ? QVariant(*p.storeLat) : QVariant()},
            {QStringLiteral("serviceFeePercent"), p.serviceFeePercent},
            {QStringLiteral("acceptingOrders"), p.acceptingOrders},
            {QStringLiteral("pickupMode"), p.pickupMode},
            {QStringLiteral("storeName"), p.storeName},
        };
        QCOMPARE(values.value(field), expected);
    }

    // A latitude alone is kept as read, but hasLocation() stays false until the longitude is there
    // too.
    void oneCoordinateIsNotALocation()
    {
        const StoreProfile p = read(R"({"store_lat":10.5})");
        QCOMPARE(p.storeLat, std::optional<double>(10.5));
        QVERIFY(!p.storeLng);
        QVERIFY(!p.hasLocation());
    }

    // A value of the wrong kind is treated differently from null: null falls back to the default,
    // these rows must throw. Near misses such as "5" for a number or "true" for a switch are not
    // converted.
    void wrongKindFailsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("name as a number") << QByteArray(R"({"store_name":5})");
        QTest::newRow("fee as text") << QByteArray(R"({"service_fee_percent":"5"})");
        QTest::newRow("switch as text") << QByteArray(R"({"accepting_orders":"true"})");
        QTest::newRow("latitude as text") << QByteArray(R"({"store_lat":"10.7"})");
        QTest::newRow("radius as a list") << QByteArray(R"({"attendance_radius_m":[150]})");
        QTest::newRow("Wi-Fi as an object") << QByteArray(R"({"wifi_name":{"a":1}})");
    }
    void wrongKindFailsTheDocument()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, read(json));
    }
};

QUOVEN_TEST(StoreProfileReadingTest)
#include "StoreProfileReadingTest.moc"
