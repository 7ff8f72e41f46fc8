/*
 * Checks the conversion between JSON and the payroll records without a server or a signed-in user.
 * Reading goes through payrollFieldOf(), which parses a whole record and hands back one field as
 * text, so that defaults, truncation and refusals fit in one table. Writing compares toJsonText()
 * with exact text, mostly starting from records that fromJson() built. Period labels are made from
 * a PayrollPeriod filled in by hand.
 */
#include "core/session/SignedInUser.h"
#include "payroll/BonusRules.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/Reviews.h"
#include "payroll/SalaryComponents.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

using namespace quoven;
using namespace quoven::test;

namespace {

// One field of one record read from `json`, as text; "fails" when the
// reader refuses the object.
QString payrollFieldOf(const QString &name, const QJsonObject &json)
{
    // Each entry parses the whole record before picking its field, so a bad value in another field
    // fails the row too. A name that isn't in the table yields an empty std::function, and calling
    // that throws an exception the catch below doesn't take, so a misspelt name can't pass as
    // "fails".
    const QHash<QString, std::function<QString(const QJsonObject &)>> fields{
        {QStringLiteral("rule.kind"), [](const QJsonObject &j) { return ViolationRule::fromJson(j).kind; }},
        {QStringLiteral("rule.code"), [](const QJsonObject &j) { return ViolationRule::fromJson(j).code; }},
        {QStringLiteral("tier.kind"), [](const QJsonObject &j) { return BonusTier::fromJson(j).kind; }},
        {QStringLiteral("tier.minScore"),
         [](const QJsonObject &j) { return QString::number(BonusTier::fromJson(j).minScore); }},
        {QStringLiteral("count.count"),
         [](const QJsonObject &j) { return QString::number(ViolationCount::fromJson(j).count); }},
        {QStringLiteral("payslip.mode"), [](const QJsonObject &j) { return Payslip::fromJson(j).salaryMode; }},
        {QStringLiteral("payslip.lines"),
         [](const QJsonObject &j) {
             // Written as kind:amount and joined with spaces, so one string shows the lines'
             // order, kinds and amounts together.
             QStringList lines;
             for (const PayslipLine &line : Payslip::fromJson(j).lines)
                 lines << line.kind + u':' + QString::number(line.amount);
             return lines.join(u' ');
         }},
        {QStringLiteral("period.status"), [](const QJsonObject &j) { return PayrollPeriod::fromJson(j).status; }},
        {QStringLiteral("component.calc"),
         [](const QJsonObject &j) {
             // Three fields in one string let a single row check the defaults together, as in
             // "ALLOWANCE FIXED 0".
             const SalaryComponent c = SalaryComponent::fromJson(j);
             return c.kind + u' ' + c.calc + u' ' + QString::number(c.percent);
         }},
        {QStringLiteral("criterion.weight"),
         [](const QJsonObject &j) { return QString::number(ReviewCriterion::fromJson(j).weight); }},
        {QStringLiteral("review.read"), [](const QJsonObject &j) {
             // The record is thrown away; what counts is whether reading it threw.
             Review::fromJson(j);
             return QStringLiteral("read");
         }},
        {QStringLiteral("cycle.read"), [](const QJsonObject &j) {
             ReviewCycle::fromJson(j);
             return QStringLiteral("read");
         }},
    };
    // Catches the record reader's own refusal and nothing else, so a different exception isn't
    // mistaken for an expected "fails".
    try {
        return fields.value(name)(json);
    } catch (const RecordParseFailure &) {
        return QStringLiteral("fails");
    }
}

// Text that isn't valid JSON, or whose top level isn't an object, becomes an empty object without
// an error. A slip in a test's JSON therefore shows up as default values in the record.
QJsonObject payrollObjectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace

// The pay and review records read from the server's JSON, the bodies their
// saves send, and the label of a pay period.
class PayrollRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // An empty kind falls back to the default. The code two rows below behaves differently:
        // null gives LATE, but an empty text is kept.
        QTest::newRow("rule, empty kind") << "rule.kind" << QByteArray(R"({"kind": ""})") << "PENALTY";
        QTest::newRow("rule, no code") << "rule.code" << QByteArray(R"({"code": null})") << "LATE";
        QTest::newRow("rule, empty code stays") << "rule.code" << QByteArray(R"({"code": ""})") << "";
        QTest::newRow("tier, empty kind") << "tier.kind" << QByteArray(R"({"kind": ""})") << "BONUS";
        QTest::newRow("tier, whole min score") << "tier.minScore" << QByteArray(R"({"min_score": 4})") << "4";
        // The fraction is dropped, not rounded: 2.9 gives 2. A number written as text is refused,
        // as the next row shows.
        QTest::newRow("count truncates") << "count.count" << QByteArray(R"({"count": 2.9})") << "2";
        QTest::newRow("count as text fails") << "count.count" << QByteArray(R"({"count": "2"})") << "fails";
        // A missing mode becomes HOUR, while an empty one, in the next row, stays empty.
        QTest::newRow("payslip, no mode") << "payslip.mode" << QByteArray("{}") << "HOUR";
        QTest::newRow("payslip, empty mode stays") << "payslip.mode" << QByteArray(R"({"salary_mode": ""})") << "";
        // The field asked for is the mode, yet the text gross fails the row: amounts are checked
        // while the record is read. The deductions and locked rows work the same way.
        QTest::newRow("payslip, gross as text fails") << "payslip.mode" << QByteArray(R"({"gross": "1000"})")
                                                      << "fails";
        QTest::newRow("payslip, checked deductions") << "payslip.mode" << QByteArray(R"({"deductions": "0"})")
                                                     << "fails";
        QTest::newRow("payslip, checked locked") << "payslip.mode" << QByteArray(R"({"locked": 1})") << "fails";
        // The first line has no kind and takes EARNING; the second one's 2.5 is cut to 2. The
        // lines keep the order of the array.
        QTest::newRow("payslip lines in order")
            << "payslip.lines" << QByteArray(R"({"lines": [{"amount": 5}, {"kind": "DEDUCTION", "amount": 2.5}]})")
            << "EARNING:5 DEDUCTION:2";
        QTest::newRow("payslip line not an object") << "payslip.lines" << QByteArray(R"({"lines": [1]})")
                                                    << "fails";
        QTest::newRow("period, no status") << "period.status" << QByteArray(R"({"status": null})") << "DRAFT";
        QTest::newRow("period, month as text fails") << "period.status" << QByteArray(R"({"month": "3"})")
                                                     << "fails";
        // An empty object gives all three defaults at once: ALLOWANCE, FIXED and 0 percent.
        QTest::newRow("component defaults") << "component.calc" << QByteArray("{}") << "ALLOWANCE FIXED 0";
        // Unlike the whole amounts above, a percent keeps its fraction.
        QTest::newRow("component percent") << "component.calc"
                                           << QByteArray(R"({"kind": "DEDUCTION", "calc": "PERCENT", "percent": 10.5})")
                                           << "DEDUCTION PERCENT 10.5";
        // A missing weight counts as 1, not 0.
        QTest::newRow("criterion without weight") << "criterion.weight" << QByteArray("{}") << "1";
        QTest::newRow("criterion's checked id") << "criterion.weight" << QByteArray(R"({"id": 3})") << "fails";
        // The check reaches into the nested scores: a score given as text fails the whole review.
        QTest::newRow("review scores checked") << "review.read"
                                               << QByteArray(R"({"scores": [{"criteria_id": "c", "score": "4"}]})")
                                               << "fails";
        QTest::newRow("review overall checked") << "review.read" << QByteArray(R"({"overall": "4.5"})") << "fails";
        // A score entry may lack its criteria_id and score; missing fields are accepted where
        // wrongly typed ones aren't.
        QTest::newRow("review read") << "review.read"
                                     << QByteArray(R"({"id": "r", "overall": 4.5, "scores": [{"weight": 2}]})")
                                     << "read";
        QTest::newRow("cycle count checked") << "cycle.read" << QByteArray(R"({"review_count": "3"})") << "fails";
    }
    void readsEachField()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(payrollFieldOf(field, QJsonDocument::fromJson(json).object()), expected);
    }

    // Each body is written while its row is added, so changing a record afterwards doesn't alter
    // rows already in the table.
    void bodiesKeepTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // The empty id is left out of the body and is_system isn't sent back, while is_active,
        // missing here, is written as true.
        const BonusTier tier = BonusTier::fromJson(payrollObjectOf(
            R"({"id": "", "kind": "BONUS", "label": "Tốt", "min_score": 4, "amount": 200000, "is_system": true})"));
        // min_score keeps a decimal point even when whole, so 4 goes out as 4.0; amount stays a
        // plain integer.
        QTest::newRow("tier without id or slot")
            << tier.toJsonText()
            << QByteArray(R"({"kind":"BONUS","label":"Tốt","min_score":4.0,"amount":200000,"is_active":true})");
        // A copy that gains an id and a slot: the id then leads the body and the slot closes it.
        BonusTier slotted = tier;
        slotted.id = QStringLiteral("bt-1");
        slotted.slot = QStringLiteral("TOP");
        slotted.minScore = 4.5;
        QTest::newRow("tier with id and slot")
            << slotted.toJsonText()
            << QByteArray(R"({"id":"bt-1","kind":"BONUS","label":"Tốt","min_score":4.5,"amount":200000,)"
                          R"("is_active":true,"slot":"TOP"})");
        // Kind, code and max_per_period aren't given, so the expected body shows the defaults
        // PENALTY, LATE and 0.
        ViolationRule rule = ViolationRule::fromJson(payrollObjectOf(R"({"label": "Đi trễ", "amount": 20000})"));
        QTest::newRow("new rule")
            << rule.toJsonText()
            << QByteArray(R"({"kind":"PENALTY","code":"LATE","label":"Đi trễ","amount":20000,"max_per_period":0,)"
                          R"("is_active":true})");
        // The same rule with an id now set; apart from the id at the front, the body is unchanged.
        rule.id = QStringLiteral("vr-1");
        QTest::newRow("rule with id") << rule.toJsonText()
                                      << QByteArray(R"({"id":"vr-1","kind":"PENALTY","code":"LATE","label":"Đi trễ",)"
                                                    R"("amount":20000,"max_per_period":0,"is_active":true})");
        // The input has an id and the employee and rule names as well. These are read but not
        // sent: the body refers to employee, rule and period by id.
        const ViolationCount count = ViolationCount::fromJson(payrollObjectOf(
            R"({"id": "vc-1", "employee_id": "emp-002", "employee_name": "A", "rule_id": "vr-1", "rule_label": "L",)"
            R"( "period_id": "pp-1", "count": 3, "note": "ghi chú"})"));
        QTest::newRow("count") << count.toJsonText()
                               << QByteArray(R"({"employee_id":"emp-002","rule_id":"vr-1","period_id":"pp-1",)"
                                             R"("count":3,"note":"ghi chú"})");
        // The id is given but absent from the body. Percent is written as 10.0 and the amount as a
        // bare 0.
        const SalaryComponent component = SalaryComponent::fromJson(
            payrollObjectOf(R"({"id": "sc-1", "name": "BHXH", "kind": "DEDUCTION", "calc": "PERCENT", "percent": 10})"));
        QTest::newRow("component, whole percent keeps its point")
            << component.toJsonText()
            << QByteArray(R"({"name":"BHXH","kind":"DEDUCTION","calc":"PERCENT","amount":0,"percent":10.0,)"
                          R"("is_active":true})");
        // Weight is written as 1 without a decimal point, unlike min_score and percent.
        const ReviewCriterion criterion = ReviewCriterion::fromJson(payrollObjectOf(R"({"name": "Chuyên cần"})"));
        QTest::newRow("criterion") << criterion.toJsonText()
                                   << QByteArray(R"({"name":"Chuyên cần","weight":1,"sort_order":0,"is_active":true})");
    }
    void bodiesKeepTheirOrder()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        // Both sides are decoded from UTF-8 in the same way, so key order, spacing and the way
        // numbers are written still have to match.
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
    }

    // With both days present the label is start – end, and the year is taken from the end day
    // alone. Month and year serve as the fallback when either day is empty.
    void periodLabels_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("label");
        QTest::newRow("two days") << "2025-03-01" << "2025-03-31" << 3 << 2025 << QString::fromUtf8("01/03 – 31/03/2025");
        // The start's 2025 isn't shown: 2025-12-26 becomes 26/12 and 2026-01-25 becomes
        // 25/01/2026.
        QTest::newRow("across a year") << "2025-12-26" << "2026-01-25" << 1 << 2026
                                       << QString::fromUtf8("26/12 – 25/01/2026");
        // Days are split at their dashes. "1/3/2025" doesn't give three parts, so it is shown as
        // it stands beside a normally formatted end.
        QTest::newRow("a day not in three parts") << "1/3/2025" << "2025-03-31" << 3 << 2025
                                                  << QString::fromUtf8("1/3/2025 – 31/03/2025");
        QTest::newRow("no start") << "" << "2025-03-31" << 3 << 2025 << "3/2025";
        QTest::newRow("no end") << "2025-03-01" << "" << 3 << 2025 << "3/2025";
        // Zeros aren't treated specially, so an untouched period reads 0/0.
        QTest::newRow("nothing at all") << "" << "" << 0 << 0 << "0/0";
    }
    void periodLabels()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, label);
        // Filled in directly and not through fromJson(), so the label is tested apart from the
        // reader's defaults.
        PayrollPeriod period;
        period.periodStart = start;
        period.periodEnd = end;
        period.month = month;
        period.year = year;
        QCOMPARE(payPeriodLabel(period), label);
    }
};

QUOVEN_TEST(PayrollRecordsTest)
#include "PayrollRecordsTest.moc"
