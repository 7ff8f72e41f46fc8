/*
 * Follows the store settings from the loaded profile to editable text and back to the body of a
 * save. profileOf() reads a JSON document, StoreSettingsValues::fromProfile makes the field texts
 * from it, and a test then edits some of them. The edited values go with the loaded profile to
 * hasUnsavedStoreSettings or buildStoreSettingsBody, which need it to tell what changed and what
 * to keep; the length check takes the values alone. A build ends either in a list of keys and
 * values or in refusals with an empty body.
 */
#include "store/StoreProfile.h"
#include "store/StoreSettingsForm.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quoven;

namespace {

// The sample store's document: decimals where the server sent decimals.
const char *kProfile = R"({"store_name":"Quán Mẫu","logo_url":"","address":"12 Nguyễn Huệ","phone":"0901",
  "wifi_name":"Khach","wifi_password":"pw","pickup_mode":"TABLE","service_fee_percent":5,"tax_percent":7.5,
  "accepting_orders":true,"store_lat":10,"store_lng":106.700806,"shipping_enabled":true,
  "shipping_free_radius_km":2.0,"shipping_fee_mode":"BASE_PER_KM","shipping_flat_fee":15000,
  "shipping_base_fee":10000,"shipping_per_km_fee":4000,"shipping_max_distance_km":7.5,
  "weather_surcharge_enabled":false,"weather_surcharge_fee":5000,"attendance_radius_m":150})";

// Reads the same text twice on purpose. Once parsed, 2 and 2.0 are the same number, so the keys
// written as decimals are collected from the raw text and stored in the profile. Without that step
// the form could not show 2.0 for a radius sent as 2.0 and 5 for a fee sent as 5.
StoreProfile profileOf(const char *json)
{
    StoreProfile profile = storeProfileFromJson(QJsonDocument::fromJson(QByteArray(json)).object());
    profile.decimalNumberKeys = decimalNumberKeysOf(QByteArray(json));
    return profile;
}

// The form's text field by the name the tests give it.
QString *fieldOf(StoreSettingsValues &v, const QString &name)
{
    // Pointers to members let a data row name the field it edits, so one test body covers them
    // all. The keys are the tests' own names and differ from the members in places: "radius"
    // stands for attendanceRadius.
    const QHash<QString, QString StoreSettingsValues::*> fields{
        {QStringLiteral("storeName"), &StoreSettingsValues::storeName},
        {QStringLiteral("address"), &StoreSettingsValues::address},
        {QStringLiteral("phone"), &StoreSettingsValues::phone},
        {QStringLiteral("wifiName"), &StoreSettingsValues::wifiName},
        {QStringLiteral("wifiPassword"), &StoreSettingsValues::wifiPassword},
        {QStringLiteral("logoUrl"), &StoreSettingsValues::logoUrl},
        {QStringLiteral("pickupMode"), &StoreSettingsValues::pickupMode},
        {QStringLiteral("feeMode"), &StoreSettingsValues::feeMode},
        {QStringLiteral("serviceFee"), &StoreSettingsValues::serviceFee},
        {QStringLiteral("tax"), &StoreSettingsValues::tax},
        {QStringLiteral("radius"), &StoreSettingsValues::attendanceRadius},
        {QStringLiteral("latitude"), &StoreSettingsValues::latitude},
        {QStringLiteral("longitude"), &StoreSettingsValues::longitude},
        {QStringLiteral("freeRadius"), &StoreSettingsValues::freeRadius},
        {QStringLiteral("maxDistance"), &StoreSettingsValues::maxDistance},
        {QStringLiteral("flatFee"), &StoreSettingsValues::flatFee},
        {QStringLiteral("baseFee"), &StoreSettingsValues::baseFee},
        {QStringLiteral("perKmFee"), &StoreSettingsValues::perKmFee},
        {QStringLiteral("surchargeFee"), &StoreSettingsValues::surchargeFee},
    };
    // The name must be in the table above: for an unknown one value() returns a null member
    // pointer, which must not be dereferenced. The result points into v and is valid only as long
    // as v is.
    return &(v.*fields.value(name));
}

// The body is an ordered sequence of pairs, not a JSON object, so a key is found by walking it;
// the first match wins.
QJsonValue bodyValue(const StoreSettingsBody &body, const QString &key)
{
    for (const auto &[k, v] : body) {
        if (k == key)
            return v;
    }
    // Undefined rather than Null, so that a key left out of the body cannot pass for a coordinate
    // sent as null.
    return QJsonValue(QJsonValue::Undefined);
}

}  // namespace

class StoreSettingsFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The text depends on the kind of field as well as on the value. The fee sent as 5 shows "5"
    // and the radius sent as 2.0 shows "2.0", but the latitude shows "10.0" although it was sent
    // as 10. Amounts of money are grouped with dots, so 15000 becomes "15.000".
    void fieldsShowNumbersAsTheServerHoldsThem()
    {
        const StoreSettingsValues v = StoreSettingsValues::fromProfile(profileOf(kProfile));
        QCOMPARE(v.serviceFee, QStringLiteral("5"));
        QCOMPARE(v.tax, QStringLiteral("7.5"));
        QCOMPARE(v.freeRadius, QStringLiteral("2.0"));
        QCOMPARE(v.latitude, QStringLiteral("10.0"));
        QCOMPARE(v.longitude, QStringLiteral("106.700806"));
        QCOMPARE(v.attendanceRadius, QStringLiteral("150"));
        QCOMPARE(v.flatFee, QStringLiteral("15.000"));
        QCOMPARE(v.perKmFee, QStringLiteral("4.000"));
        // With nothing loaded, a coordinate is left blank while an amount shows its default of 0.
        const StoreSettingsValues empty = StoreSettingsValues::fromProfile(profileOf("{}"));
        QCOMPARE(empty.latitude, QString());
        QCOMPARE(empty.flatFee, QStringLiteral("0"));
    }

    // Amounts past the 64-bit range show as its ends, never through an
    // undefined cast.
    void amountsPastTheRangeShowTheRangesEnds()
    {
        // 1e300 and -1e300 are far outside the range, while 9.3e18 is only just above the largest
        // 64-bit value, about 9.22e18. All three must end at the nearest limit.
        const StoreSettingsValues v = StoreSettingsValues::fromProfile(
            profileOf(R"({"shipping_flat_fee":1e300,"shipping_base_fee":-1e300,"weather_surcharge_fee":9.3e18})"));
        QCOMPARE(v.flatFee, QStringLiteral("9.223.372.036.854.775.807"));
        QCOMPARE(v.baseFee, QStringLiteral("-9.223.372.036.854.775.808"));
        QCOMPARE(v.surchargeFee, QStringLiteral("9.223.372.036.854.775.807"));
    }

    // Only top-level numbers written with a point or an exponent count. In the text below, "a" is
    // whole, "d" sits in a nested object and "g" holds its decimal in a list, so none of them is
    // reported. "h" is: -1e3 is a whole value but is written with an exponent.
    void decimalKeysReadFromTheText()
    {
        // The value of "e" contains escaped quotes followed by a colon and 2.5. A scan that took
        // an escaped quote for the end of the string would find a decimal key "f" there.
        const QByteArray text("{\"a\":5,\"b\":5.0,\"c\":{\"d\":1.5},\"e\":\"x\\\"f\\\":2.5\",\"g\":[1.5],\"h\":-1e3}");
        const QStringList expected{"b", "h"};
        QCOMPARE(decimalNumberKeysOf(text), expected);
    }

    // Fields are compared as the text the form shows, not as numbers: "7.50" against a loaded
    // "7.5" counts as a change, and so does "15000" against "15.000".
    void unchangedCheckByFieldKind_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same name") << "storeName" << QString::fromUtf8("Quán Mẫu") << false;
        // A trailing blank marks the form as changed even though the save trims the name, so the
        // value sent would equal the loaded one.
        QTest::newRow("trailing blank in name") << "storeName" << QString::fromUtf8("Quán Mẫu ") << true;
        QTest::newRow("blank phone") << "phone" << "" << true;
        QTest::newRow("whole fee as sent") << "serviceFee" << "5" << false;
        QTest::newRow("whole fee typed as decimal") << "serviceFee" << "5.0" << true;
        QTest::newRow("decimal tax as sent") << "tax" << "7.5" << false;
        QTest::newRow("decimal tax with trailing zero") << "tax" << "7.50" << true;
        QTest::newRow("decimal radius kept as decimal") << "freeRadius" << "2.0" << false;
        QTest::newRow("decimal radius typed whole") << "freeRadius" << "2" << true;
        QTest::newRow("grouped amount") << "flatFee" << "15.000" << false;
        QTest::newRow("ungrouped amount") << "flatFee" << "15000" << true;
        // The server sent 10, but the form shows "10.0", and that shown text is the one that
        // counts as unchanged. Typing "10", as in the next row, is a change.
        QTest::newRow("stored whole coordinate as decimal") << "latitude" << "10.0" << false;
        QTest::newRow("stored whole coordinate typed whole") << "latitude" << "10" << true;
        QTest::newRow("cleared coordinate") << "longitude" << "" << true;
        QTest::newRow("clock-in radius") << "radius" << "150" << false;
        QTest::newRow("clock-in radius changed") << "radius" << "200" << true;
        QTest::newRow("pickup mode") << "pickupMode" << "COUNTER" << true;
        QTest::newRow("fee mode") << "feeMode" << "FLAT" << true;
        QTest::newRow("logo") << "logoUrl" << "https://cdn/logo.png" << true;
    }
    void unchangedCheckByFieldKind()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, changed);
        const StoreProfile loaded = profileOf(kProfile);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(loaded);
        // An untouched form must not count as changed. Checking this first ensures that the result
        // below comes from the one edit made in between.
        QVERIFY(!hasUnsavedStoreSettings(v, loaded));
        *fieldOf(v, field) = text;
        QCOMPARE(hasUnsavedStoreSettings(v, loaded), changed);
    }

    // The two switches follow different rules. shippingEnabled is compared with the loaded value,
    // so switching it back clears the change; acceptingOrders also carries a touched flag, which
    // keeps the form changed whatever the switch shows.
    void switchesCountAndTheTouchedOneStaysChanged()
    {
        const StoreProfile loaded = profileOf(kProfile);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(loaded);
        v.shippingEnabled = false;
        QVERIFY(hasUnsavedStoreSettings(v, loaded));
        v.shippingEnabled = true;
        QVERIFY(!hasUnsavedStoreSettings(v, loaded));
        // Off and on again: the switch stands as loaded, yet the form counts
        // as changed once it was touched.
        v.acceptingOrders = false;
        // The flag is a separate field that the test sets by hand; assigning acceptingOrders alone
        // does not set it.
        v.acceptingOrdersTouched = true;
        v.acceptingOrders = true;
        QVERIFY(hasUnsavedStoreSettings(v, loaded));
        const StoreSettingsBuild build = buildStoreSettingsBody(quoven::AppLocalizationsVi(), v, loaded);
        // The touched switch is sent with its current value, even though that equals the loaded
        // one.
        QCOMPARE(bodyValue(build.body, QStringLiteral("accepting_orders")), QJsonValue(true));
    }

    void bodyKeysInOrderTrimmedAndComplete()
    {
        const StoreProfile loaded = profileOf(kProfile);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(loaded);
        v.storeName = QStringLiteral("  Quán Mới ");
        v.wifiPassword = QStringLiteral(" pw ");
        // Hidden fields go too: delivery off hides the fees, which are sent.
        v.shippingEnabled = false;
        const StoreSettingsBuild build = buildStoreSettingsBody(quoven::AppLocalizationsVi(), v, loaded);
        QVERIFY(build.refusals.isEmpty());
        QStringList keys;
        for (const auto &entry : build.body)
            keys << entry.first;
        // The whole list is compared, so an extra, missing or moved key fails. accepting_orders is
        // not in it, because that switch was not touched here; the test above shows it being sent
        // once it is.
        QCOMPARE(keys, (QStringList{"store_name", "logo_url", "address", "phone", "wifi_name", "wifi_password",
                                    "pickup_mode", "service_fee_percent", "tax_percent", "attendance_radius_m",
                                    "store_lat", "store_lng", "shipping_enabled", "shipping_free_radius_km",
                                    "shipping_fee_mode", "shipping_flat_fee", "shipping_base_fee",
                                    "shipping_per_km_fee", "shipping_max_distance_km", "weather_surcharge_enabled",
                                    "weather_surcharge_fee"}));
        QCOMPARE(bodyValue(build.body, QStringLiteral("store_name")), QJsonValue(QStringLiteral("Quán Mới")));
        QCOMPARE(bodyValue(build.body, QStringLiteral("wifi_password")), QJsonValue(QStringLiteral("pw")));
        // The field holds "15.000", and its dot must be read as grouping: the value sent is 15000,
        // not 15.
        QCOMPARE(bodyValue(build.body, QStringLiteral("shipping_flat_fee")), QJsonValue(15000));
        QCOMPARE(bodyValue(build.body, QStringLiteral("store_lat")), QJsonValue(10.0));
    }

    // Blank text means something different for each kind of field: 0 for a percentage or an
    // amount, the loaded 150 for the clock-in radius, and null for a coordinate. Blanks around a
    // number are ignored.
    void numberFieldsRead_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("empty fee is 0") << "serviceFee" << "" << "service_fee_percent" << QJsonValue(0);
        QTest::newRow("whole fee") << "serviceFee" << " 8 " << "service_fee_percent" << QJsonValue(8);
        QTest::newRow("decimal fee") << "tax" << "7.25" << "tax_percent" << QJsonValue(7.25);
        QTest::newRow("empty radius keeps the loaded one") << "radius" << "" << "attendance_radius_m" << QJsonValue(150);
        QTest::newRow("whole radius") << "radius" << "220" << "attendance_radius_m" << QJsonValue(220);
        QTest::newRow("cleared coordinate is null") << "latitude" << " " << "store_lat" << QJsonValue(QJsonValue::Null);
        QTest::newRow("coordinate") << "longitude" << "-0.5" << "store_lng" << QJsonValue(-0.5);
        // In an amount the dot separates thousands, so "7.500" is 7500. In the percentage,
        // coordinate and distance rows it is the decimal point, so "7.25" stays 7.25.
        QTest::newRow("amount digits") << "surchargeFee" << "7.500" << "weather_surcharge_fee" << QJsonValue(7500);
        QTest::newRow("empty amount is 0") << "perKmFee" << "" << "shipping_per_km_fee" << QJsonValue(0);
        QTest::newRow("decimal distance") << "maxDistance" << "12.5" << "shipping_max_distance_km" << QJsonValue(12.5);
    }
    void numberFieldsRead()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        const StoreProfile loaded = profileOf(kProfile);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(loaded);
        *fieldOf(v, field) = text;
        const StoreSettingsBuild build = buildStoreSettingsBody(quoven::AppLocalizationsVi(), v, loaded);
        QVERIFY(build.refusals.isEmpty());
        QCOMPARE(bodyValue(build.body, key), sent);
    }

    // Text that does not read as the field's kind refuses the save instead
    // of sending 0, the old radius or a null coordinate.
    void unreadableNumbersRefuseTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::newRow("letters as fee") << "serviceFee" << "abc" << int(StoreNumberField::serviceFee);
        // A comma is not taken as a decimal separator, so "7,5" is refused rather than read as 7
        // or 75.
        QTest::newRow("comma decimal tax") << "tax" << "7,5" << int(StoreNumberField::tax);
        QTest::newRow("fraction of a metre") << "radius" << "12.5" << int(StoreNumberField::attendanceRadius);
        QTest::newRow("letters as radius") << "radius" << "150m" << int(StoreNumberField::attendanceRadius);
        QTest::newRow("comma coordinate") << "latitude" << "10,762622" << int(StoreNumberField::latitude);
        // The number itself is readable, but a longitude ends at 180 degrees, so the range is
        // checked as well as the form.
        QTest::newRow("coordinate off the globe") << "longitude" << "190" << int(StoreNumberField::longitude);
        QTest::newRow("not a number word") << "freeRadius" << "nan" << int(StoreNumberField::freeRadius);
        QTest::newRow("exponent") << "maxDistance" << "1e3" << int(StoreNumberField::maxDistance);
    }
    void unreadableNumbersRefuseTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, refused);
        const StoreProfile loaded = profileOf(kProfile);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(loaded);
        *fieldOf(v, field) = text;
        const StoreSettingsBuild build = buildStoreSettingsBody(quoven::AppLocalizationsEn(), v, loaded);
        // One unreadable field empties the whole body, so the good fields are not saved without
        // it. The single refusal must name the edited field, which also shows that the untouched
        // ones still read.
        QVERIFY(build.body.isEmpty());
        QCOMPARE(build.refusals.size(), 1);
        QCOMPARE(int(build.refusals.first().field), refused);
        QVERIFY(!build.refusals.first().message.isEmpty());
    }

    // The limits are 255 characters for the name and 32 for the phone, counted after trimming.
    void lengthCheckInFieldOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("Quán");
        QTest::newRow("fits") << ok << "0901" << QString();
        // The raw text has 259 characters, two blanks before and one after; the message must give
        // 256, the count after trimming.
        QTest::newRow("name 256 after trimming") << (QStringLiteral("  ") + QString(256, u'a') + u' ') << "0901"
                                                 << "Too long: at most 255 characters (you have 256).";
        QTest::newRow("name 255 with blanks around") << (u' ' + QString(255, u'a') + u' ') << "0901" << QString();
        // Each of these characters takes two UTF-16 units, so size() would be 510. Counted as code
        // points they are 255, which just fits.
        QTest::newRow("astral characters count once") << QString::fromUtf8("😀").repeated(255) << "0901" << QString();
        QTest::newRow("phone 33") << ok << QString(33, u'9') << "Too long: at most 32 characters (you have 33).";
        // Both fields are too long, but only the first in field order is reported.
        QTest::newRow("name checked before phone") << QString(300, u'b') << QString(40, u'9')
                                                   << "Too long: at most 255 characters (you have 300).";
    }
    void lengthCheckInFieldOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, expected);
        StoreSettingsValues v = StoreSettingsValues::fromProfile(profileOf(kProfile));
        v.storeName = name;
        v.phone = phone;
        // No value means that nothing is too long, which the rows write as an empty string. The
        // English texts are used because the rows compare the full message.
        QCOMPARE(storeSettingsTooLong(quoven::AppLocalizationsEn(), v).value_or(QString()), expected);
    }

    // The flag, not the value, decides whether a whole number gets its ".0": 5.0 is "5" without it
    // and "5.0" with it.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5.0 << false << "5";
        QTest::newRow("decimal without fraction") << 5.0 << true << "5.0";
        QTest::newRow("fraction") << 7.5 << true << "7.5";
        // The shortest digits that still give the same double are wanted; a fixed high precision
        // could bring out the binary rounding error in the last places.
        QTest::newRow("shortest digits") << 10.762622 << true << "10.762622";
        // Small values must stay in plain notation: an exponent would be refused when the form is
        // read back, as "1e3" is above.
        QTest::newRow("small") << 0.0001 << true << "0.0001";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(bool, decimal);
        QFETCH(QString, text);
        QCOMPARE(storeNumberText(value, decimal), text);
    }
};

QUOVEN_TEST(StoreSettingsFormTest)
#include "StoreSettingsFormTest.moc"
