/*
 * Checks the promotion editor's logic as plain functions, with no widgets, server or sign-in. An
 * event, or nothing for a new promotion, is turned into a PromotionForm; the tests change its
 * fields as a user would and then look at the rules, the error text or the JSON body built from
 * it. Today's date is passed in, so the results do not depend on the day the tests run. Small
 * parsing and formatting helpers for money, times and date ranges are checked on their own.
 */
#include "support/PromotionForm.h"
#include "support/TestRegistry.h"
#include "core/net/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// The tests rely on the uneven values here: a start time with seconds, an end time that is no time
// at all, an amount rule without a percent, and a minimum order stored as a floating-point number.
MarketingEvent happyHour()
{
    MarketingEvent e;
    e.id = QStringLiteral("ev-9");
    e.name = QStringLiteral("Giờ vàng");
    e.type = QStringLiteral("HAPPY_HOUR");
    e.status = QStringLiteral("ACTIVE");
    e.startDate = QStringLiteral("2026-12-01");
    e.endDate = QStringLiteral("2026-12-31");
    e.startTime = QStringLiteral("17:00:00");
    e.endTime = QStringLiteral("late");
    e.rules = QJsonObject{{QStringLiteral("fixed_amount"), 15000}, {QStringLiteral("min_order"), 60000.0}};
    return e;
}

// The rules and the body as objects, for the checks of single values.
QJsonObject rulesOf(const PromotionForm &form)
{
    // A QJsonObject sorts its keys, so this is only good for looking up values. The order of the
    // rules is checked on the raw bytes in bodyBytesKeepTheirOrder.
    QJsonObject rules;
    for (const auto &[key, value] : buildPromotionRules(form))
        rules.insert(key, value);
    return rules;
}
// Parses the very text that would be sent. Text that is not valid JSON would give an empty object,
// and the value checks would fail.
QJsonObject bodyOf(const PromotionForm &form)
{
    return QJsonDocument::fromJson(orderedJsonObjectFromTexts(buildPromotionBody(form))).object();
}

}  // namespace

// The editor's form without its widgets: what it opens with, which rule
// keys it shows and sends, its checks and the body it builds.
class PromotionFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newPromotionDefaults()
    {
        // With no event given, the start is the date passed in and the end is seven days later: 16
        // December gives 23 December.
        const PromotionForm form = promotionFormFor(std::nullopt, QDate(2026, 12, 16));
        QCOMPARE(form.type, QStringLiteral("VOUCHER"));
        QCOMPARE(form.status, QStringLiteral("DRAFT"));
        QCOMPARE(form.targetType, QStringLiteral("STORE"));
        QCOMPARE(form.mode, QStringLiteral("percent"));
        QCOMPARE(form.startDate, QDate(2026, 12, 16));
        QCOMPARE(form.endDate, QDate(2026, 12, 23));
        QVERIFY(!form.startTime && !form.endTime && !form.isEdit());
        // The keys are compared as a list, so their order counts too; it is the order in which the
        // rules are later sent.
        QCOMPARE(promotionRuleKeys(form.type, form.mode),
                 (QStringList{"discount_percent", "max_discount", "min_order", "voucher_code", "usage_limit"}));
    }

    void editedEventFillsTheForm()
    {
        const PromotionForm form = promotionFormFor(happyHour(), QDate(2026, 12, 16));
        // The event has fixed_amount and no discount_percent, so the form opens in amount mode.
        QCOMPARE(form.mode, QStringLiteral("amount"));
        // Money is shown with dots between the thousands, so 15000 becomes "15.000". Building the
        // rules must undo this, or the dot would be read as a decimal point and give 15.
        QCOMPARE(form.ruleTexts.value(QStringLiteral("fixed_amount")), QStringLiteral("15.000"));
        QCOMPARE(form.ruleTexts.value(QStringLiteral("min_order")), QStringLiteral("60.000"));
        QCOMPARE(form.startTime, (PromotionTime{17, 0}));
        // "late" cannot be read as a time, so the field opens unset instead of failing the whole
        // form.
        QVERIFY(!form.endTime);
        const QJsonObject rules = rulesOf(form);
        QCOMPARE(rules, (QJsonObject{{QStringLiteral("fixed_amount"), 15000}, {QStringLiteral("min_order"), 60000}}));
        // Guards against sending the field's text: the amount must go back as a JSON number.
        QVERIFY(rules.value(QStringLiteral("fixed_amount")).isDouble());
    }

    void moneyRulePastTheRangeShowsItsEnd()
    {
        // 1e300 does not fit a 64-bit integer, and converting it directly is undefined in C++. The
        // text stops at the largest value, 2^63 - 1, and for negative amounts at the smallest,
        // -2^63.
        QCOMPARE(ruleFieldText(QStringLiteral("max_discount"), QJsonValue(1e300)),
                 QStringLiteral("9.223.372.036.854.775.807"));
        QCOMPARE(ruleFieldText(QStringLiteral("min_order"), QJsonValue(-1e300)),
                 QStringLiteral("-9.223.372.036.854.775.808"));
    }

    void modeFromTheRules_data()
    {
        QTest::addColumn<QJsonObject>("rules");
        QTest::addColumn<QString>("mode");
        // Percent wins when both kinds of discount are present.
        QTest::newRow("percent") << QJsonObject{{"discount_percent", 10}, {"discount_amount", 5000}} << "percent";
        QTest::newRow("amount") << QJsonObject{{"discount_amount", 5000}} << "amount";
        // A null percent counts as absent, so the amount key decides. Either discount_amount or
        // fixed_amount leads to amount mode.
        QTest::newRow("null percent") << QJsonObject{{"discount_percent", QJsonValue::Null}, {"fixed_amount", 1}} << "amount";
        QTest::newRow("none") << QJsonObject{} << "percent";
    }
    void modeFromTheRules()
    {
        QFETCH(QJsonObject, rules);
        QFETCH(QString, mode);
        MarketingEvent e = happyHour();
        e.rules = rules;
        QCOMPARE(promotionFormFor(e, QDate(2026, 12, 16)).mode, mode);
    }

    void switchingTypeKeepsHiddenValuesAndSendsOnlyShownKeys()
    {
        // All rule texts live in one map whatever the type. The type and mode only select which
        // keys are sent, so switching type loses nothing the user has typed.
        PromotionForm form = promotionFormFor(std::nullopt, QDate(2026, 12, 16));
        form.name = QStringLiteral("Mua 2 tặng 1");
        form.ruleTexts.insert(QStringLiteral("discount_percent"), QStringLiteral("12.5"));
        form.ruleTexts.insert(QStringLiteral("voucher_code"), QStringLiteral(" MA10 "));
        // Text that is not a number is passed on as typed, so "1.2.3" stays a string, while "12.5"
        // becomes a number and " MA10 " is trimmed.
        form.ruleTexts.insert(QStringLiteral("usage_limit"), QStringLiteral("1.2.3"));
        form.ruleTexts.insert(QStringLiteral("buy_qty"), QStringLiteral("2"));
        form.type = QStringLiteral("BUY_X_GET_Y");
        // Only buy_qty belongs to this type, so the voucher values are left out though they are
        // still in the map.
        QCOMPARE(rulesOf(form), (QJsonObject{{QStringLiteral("buy_qty"), 2}}));
        // Switching back brings the earlier values out again, and buy_qty is now the hidden one.
        form.type = QStringLiteral("VOUCHER");
        const QJsonObject rules = rulesOf(form);
        QCOMPARE(rules.value(QStringLiteral("discount_percent")).toDouble(), 12.5);
        QCOMPARE(rules.value(QStringLiteral("voucher_code")).toString(), QStringLiteral("MA10"));
        QCOMPARE(rules.value(QStringLiteral("usage_limit")).toString(), QStringLiteral("1.2.3"));
        QVERIFY(!rules.contains(QStringLiteral("buy_qty")));
        QVERIFY(!rules.contains(QStringLiteral("max_discount")));  // empty fields are left out
        form.type = QStringLiteral("FREE_ITEM");
        QVERIFY(rulesOf(form).isEmpty());
    }

    void bodyCarriesEveryKeyAndOnlyTheTargetsIds()
    {
        PromotionForm form = promotionFormFor(happyHour(), QDate(2026, 12, 16));
        form.name = QStringLiteral("  Giờ vàng  ");
        // Both id lists are filled, but the target is CATEGORIES, so only the categories are sent
        // and the items go out as an empty array.
        form.chosenItems = {QStringLiteral("mon-01")};
        form.chosenCategories = {QStringLiteral("cat-tra")};
        form.targetType = QStringLiteral("CATEGORIES");
        form.startTime.reset();
        const QJsonObject body = bodyOf(form);
        // Every key is present even when it has no value: unset times are sent as empty strings
        // and unused id lists as [].
        QCOMPARE(body.keys().size(), 13);
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Giờ vàng"));
        QCOMPARE(body.value(QStringLiteral("target_category_ids")).toArray(), QJsonArray{QStringLiteral("cat-tra")});
        QCOMPARE(body.value(QStringLiteral("target_item_ids")).toArray(), QJsonArray());
        QCOMPARE(body.value(QStringLiteral("start_time")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("end_time")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("start_date")).toString(), QStringLiteral("2026-12-01"));
        // The form does not know about the request id. The repository adds it when it sends a
        // create, so the same body also serves for an update.
        QVERIFY(!body.contains(QStringLiteral("client_request_id")));
    }

    // The body goes out with its keys in the documented order, the rules in
    // the editor's field order, never sorted.
    void bodyBytesKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        // The part that both rows share, up to the type's value. The rows continue from inside
        // that open string.
        const QByteArray head = "{\"name\":\"Giờ vàng\",\"description\":\"\",\"banner_image_url\":\"\",\"type\":\"";
        QTest::newRow("voucher by percent, whole store")
            << "VOUCHER" << "percent" << "STORE"
            << head + "VOUCHER\",\"status\":\"ACTIVE\",\"start_date\":\"2026-12-01\",\"end_date\":\"2026-12-31\",\"start_time\":\"17:00\","
                      "\"end_time\":\"\",\"target_type\":\"STORE\",\"target_category_ids\":[],\"target_item_ids\":[],"
                      "\"rules\":{\"discount_percent\":10,\"max_discount\":20000,\"min_order\":60000,\"voucher_code\":\"MA10\",\"usage_limit\":5}}";
        // Only fixed_amount and min_order are expected here. The percent, cap, code and limit that
        // the test fills in must stay out of the bytes.
        QTest::newRow("happy hour by amount, chosen items")
            << "HAPPY_HOUR" << "amount" << "ITEMS"
            << head + "HAPPY_HOUR\",\"status\":\"ACTIVE\",\"start_date\":\"2026-12-01\",\"end_date\":\"2026-12-31\",\"start_time\":\"17:00\","
                      "\"end_time\":\"\",\"target_type\":\"ITEMS\",\"target_category_ids\":[],\"target_item_ids\":[\"mon-01\"],"
                      "\"rules\":{\"fixed_amount\":15000,\"min_order\":60000}}";
    }
    void bodyBytesKeepTheirOrder()
    {
        QFETCH(QString, type);
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        PromotionForm form = promotionFormFor(happyHour(), QDate(2026, 12, 16));
        form.type = type;
        form.mode = mode;
        form.targetType = target;
        form.chosenItems = {QStringLiteral("mon-01")};
        form.chosenCategories = {QStringLiteral("cat-tra")};
        // Filled in an order different from the expected one, with usage_limit first. The bytes
        // can then only match if the order comes from the form's key list. min_order is not set
        // here; it comes from the event.
        form.ruleTexts.insert(QStringLiteral("usage_limit"), QStringLiteral("5"));
        form.ruleTexts.insert(QStringLiteral("voucher_code"), QStringLiteral(" MA10 "));
        form.ruleTexts.insert(QStringLiteral("max_discount"), QStringLiteral("20.000"));
        form.ruleTexts.insert(QStringLiteral("discount_percent"), QStringLiteral("10"));
        QCOMPARE(orderedJsonObjectFromTexts(buildPromotionBody(form)), bytes);
    }

    void unofferedCodesGoBackUnchanged()
    {
        MarketingEvent e = happyHour();
        // These three codes stand for values the editor does not offer. Saving must return them as
        // they came, not swap them for a default.
        e.type = QStringLiteral("LOYALTY");
        e.status = QStringLiteral("ARCHIVED");
        e.targetType = QStringLiteral("BRANCHES");
        const QJsonObject body = bodyOf(promotionFormFor(e, QDate(2026, 12, 16)));
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("LOYALTY"));
        QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("ARCHIVED"));
        QCOMPARE(body.value(QStringLiteral("target_type")).toString(), QStringLiteral("BRANCHES"));
        // The event still holds fixed_amount and min_order, but no rule key is sent for this type,
        // so the rules go out as an empty object.
        QVERIFY(body.value(QStringLiteral("rules")).toObject().isEmpty());
    }

    void checksInSubmitOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("endShift");  // days from the start
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("codeLength");
        QTest::addColumn<QString>("error");
        // Two things are wrong in this row and the name's message is expected, which fixes the
        // order: the name is checked before the dates.
        QTest::newRow("spaces only, dates reversed too") << "   " << -1 << "VOUCHER" << 0 << "Vui lòng nhập tên";
        QTest::newRow("end before start") << "A" << -1 << "VOUCHER" << 0 << "Ngày kết thúc phải bằng hoặc sau ngày bắt đầu";
        QTest::newRow("same day") << "A" << 0 << "VOUCHER" << 0 << "";
        // One past the limit of 255; the message gives both the limit and the current length.
        QTest::newRow("name of 256") << QString(256, u'n') << 0 << "VOUCHER" << 0 << "Quá dài: tối đa 255 ký tự (đang có 256).";
        QTest::newRow("code of 65 for a voucher") << "A" << 0 << "VOUCHER" << 65 << "Quá dài: tối đa 64 ký tự (đang có 65).";
        // The same code of 65 characters raises no error when the type does not show the field, as
        // the user could not see what to correct.
        QTest::newRow("code of 65 hidden") << "A" << 0 << "DISCOUNT_CAMPAIGN" << 65 << "";
    }
    void checksInSubmitOrder()
    {
        QFETCH(QString, name);
        QFETCH(int, endShift);
        QFETCH(QString, type);
        QFETCH(int, codeLength);
        QFETCH(QString, error);
        PromotionForm form = promotionFormFor(std::nullopt, QDate(2026, 12, 16));
        form.name = name;
        form.type = type;
        // A shift of -1 puts the end on 15 December, one day before the start. A shift of 0 is a
        // one-day promotion and is allowed.
        form.endDate = form.startDate.addDays(endShift);
        form.ruleTexts.insert(QStringLiteral("voucher_code"), QString(codeLength, u'v'));
        // No error is compared as an empty string, which is what the passing rows expect.
        QCOMPARE(promotionFormError(AppLocalizationsVi(), form).value_or(QString()), error);
        // Skipping the length check is only right if the overlong code is not sent either.
        if (error.isEmpty() && type != u"VOUCHER")
            QVERIFY(!rulesOf(form).contains(QStringLiteral("voucher_code")));
    }

    void timesReadAsHourAndMinute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A single-digit hour is accepted and padded. In the next row 17:00:59 becomes 17:00, so
        // seconds are cut off and not rounded.
        QTest::newRow("plain") << "7:05" << "07:05";
        QTest::newRow("seconds ignored") << "17:00:59" << "17:00";
        QTest::newRow("no colon") << "1700" << "";
        QTest::newRow("words") << "chiều:tối" << "";
        QTest::newRow("empty") << "" << "";
    }
    void timesReadAsHourAndMinute()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Text that cannot be read gives no time, which is then shown as an empty string, so both
        // steps are covered at once.
        QCOMPARE(promotionTimeText(parsePromotionTime(text)), shown);
    }

    // The date buttons used to offer 2024-01-01 to 2030-01-01 and move a
    // value outside it to the nearer bound: from 2030 on the default dates
    // moved when the picker opened, and an older event's dates changed.
    void dateSpanHoldsTheValueAndFollowsToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("value");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // The span runs from five years before today to five years after: 2031-03-01 gives
        // 2026-03-01 to 2036-03-01. The value lies inside, so neither end moves.
        QTest::newRow("a 2031 default") << QDate(2031, 3, 1) << QDate(2031, 3, 8) << QDate(2026, 3, 1) << QDate(2036, 3, 1);
        // The value is older than today less five years (2021-12-16), so the lower end moves down
        // to it while the upper end stays. The next row does the same at the upper end.
        QTest::newRow("an old event") << QDate(2026, 12, 16) << QDate(2019, 5, 2) << QDate(2019, 5, 2) << QDate(2031, 12, 16);
        QTest::newRow("far ahead") << QDate(2026, 12, 16) << QDate(2040, 1, 1) << QDate(2021, 12, 16) << QDate(2040, 1, 1);
    }
    void dateSpanHoldsTheValueAndFollowsToday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, value);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto [from, to] = promotionDateSpan(value, today);
        QCOMPARE(from, first);
        QCOMPARE(to, last);
        // The rule the picker depends on, whatever the exact ends: a value outside the span would
        // be changed just by opening it.
        QVERIFY(from <= value && value <= to);
    }
};

QUOVEN_TEST(PromotionFormTest)
#include "PromotionFormTest.moc"
