/*
 * Checks the pure functions that turn pay periods and payslips into chips, rate lines, hour
 * figures, layouts and date ranges. Qt Test runs each slot once for every row that its `_data`
 * partner adds, and the slot fetches the row by column name, so names and types must agree between
 * the two. Two helpers supply the language and a small payslip; no state passes from one row to
 * the next. The expected strings are exact, down to separators, dashes and letter case.
 */
#include "core/texts/AppTexts.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/ui/NewPayPeriodDialog.h"
#include "payroll/ui/PayPeriodTexts.h"
#include "payroll/ui/PayslipTable.h"
#include "support/TestRegistry.h"

#include <QJsonObject>
#include <QTest>

using namespace quoven;

// `addColumn` and `QFETCH` carry values as Qt metatypes, so these enums have to be declared as
// such. The macro specialises a Qt template, so it must stand outside any namespace, with the type
// name qualified, and before the first use.
Q_DECLARE_METATYPE(quoven::ChipTone)
Q_DECLARE_METATYPE(quoven::PayslipStatus)
Q_DECLARE_METATYPE(quoven::PayslipLayout)

namespace {

// Wrapping both choices in `AppLocalizations` gives the two branches of the conditional one common
// type.
AppLocalizations payTextsIn(bool english)
{
    return english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
}

// Sets only the fields the rate line rows depend on; the rest keep their defaults. Minutes and
// days are both filled in so that one payslip serves hourly and daily modes alike.
Payslip payTextsPayslip(const QString &mode, qint64 rate, qint64 minutes, qint64 days)
{
    Payslip p;
    p.salaryMode = mode;
    p.salaryRate = rate;
    p.minutesWorked = minutes;
    p.daysWorked = days;
    return p;
}

}  // namespace

// The period panel's and payslips' own texts, figures and choices, in both
// languages.
class PayPeriodTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodStatusChip_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ChipTone>("tone");
        QTest::newRow("locked vi") << "LOCKED" << false << "Đã chốt" << ChipTone::success;
        QTest::newRow("locked en") << "LOCKED" << true << "Locked" << ChipTone::success;
        QTest::newRow("paid vi") << "PAID" << false << "Đã trả" << ChipTone::primary;
        QTest::newRow("paid en") << "PAID" << true << "Paid" << ChipTone::primary;
        QTest::newRow("draft vi") << "DRAFT" << false << "Nháp" << ChipTone::warning;
        QTest::newRow("draft en") << "DRAFT" << true << "Draft" << ChipTone::warning;
        // Status is matched by exact case, so "locked" falls through to the draft face, as does a
        // status the function doesn't know.
        QTest::newRow("lower case is no lock") << "locked" << true << "Draft" << ChipTone::warning;
        QTest::newRow("unknown") << "ARCHIVED" << false << "Nháp" << ChipTone::warning;
    }
    void periodStatusChip()
    {
        QFETCH(QString, status);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QFETCH(ChipTone, tone);
        // The parentheses keep the comma inside the braces from being read by the preprocessor as
        // another macro argument. Text and tone are compared together.
        QCOMPARE(payPeriodStatusFace(payTextsIn(english), status), (PayChipFace{text, tone}));
    }

    void payslipStatus_data()
    {
        QTest::addColumn<qint64>("paidLeave");
        QTest::addColumn<qint64>("standard");
        QTest::addColumn<qint64>("worked");
        QTest::addColumn<PayslipStatus>("status");
        // Order of precedence: 20 of 26 days alone would count as missing days, but one day of
        // paid leave decides the status first.
        QTest::newRow("leave wins over missing days") << qint64(1) << qint64(26) << qint64(20) << PayslipStatus::onLeave;
        QTest::newRow("missing days") << qint64(0) << qint64(26) << qint64(25) << PayslipStatus::missingDays;
        QTest::newRow("all days") << qint64(0) << qint64(26) << qint64(26) << PayslipStatus::ready;
        // With zero standard days there is no target to fall short of, so 3 days worked count as
        // ready.
        QTest::newRow("no standard days") << qint64(0) << qint64(0) << qint64(3) << PayslipStatus::ready;
    }
    void payslipStatus()
    {
        QFETCH(qint64, paidLeave);
        QFETCH(qint64, standard);
        QFETCH(qint64, worked);
        QFETCH(PayslipStatus, status);
        Payslip p;
        p.paidLeaveDays = paidLeave;
        p.standardWorkDays = standard;
        p.daysWorked = worked;
        QCOMPARE(payslipStatusOf(p), status);
    }

    void payslipStatusChip_data()
    {
        QTest::addColumn<PayslipStatus>("status");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ChipTone>("tone");
        QTest::newRow("on leave vi") << PayslipStatus::onLeave << false << "Nghỉ phép" << ChipTone::info;
        QTest::newRow("on leave en") << PayslipStatus::onLeave << true << "On leave" << ChipTone::info;
        QTest::newRow("missing vi") << PayslipStatus::missingDays << false << "Thiếu công" << ChipTone::warning;
        QTest::newRow("missing en") << PayslipStatus::missingDays << true << "Missing days" << ChipTone::warning;
        QTest::newRow("ready vi") << PayslipStatus::ready << false << "Sẵn sàng" << ChipTone::success;
        QTest::newRow("ready en") << PayslipStatus::ready << true << "Ready" << ChipTone::success;
    }
    void payslipStatusChip()
    {
        QFETCH(PayslipStatus, status);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QFETCH(ChipTone, tone);
        QCOMPARE(payslipStatusFace(payTextsIn(english), status), (PayChipFace{text, tone}));
    }

    // Every row is read with 510 minutes and 22 days, so the expected line shows which of the two
    // a mode uses: DAY prints 22, HOUR prints 510 / 60 = 8,5, while MONTH and SHIFT print neither.
    // Amounts keep dots between thousands and hours keep a decimal comma in English too.
    void payRateLine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("line");
        QTest::newRow("month vi") << "MONTH" << qint64(9000000) << false << "Lương tháng 9.000.000đ";
        QTest::newRow("month en") << "MONTH" << qint64(9000000) << true << "Monthly salary 9.000.000đ";
        QTest::newRow("day vi") << "DAY" << qint64(450000) << false << "Đơn giá 450.000đ/ngày công · 22 công";
        QTest::newRow("day en") << "DAY" << qint64(450000) << true << "Rate 450.000đ/workday · 22 days";
        QTest::newRow("shift vi") << "SHIFT" << qint64(180000) << false << "Đơn giá 180.000đ/ca";
        QTest::newRow("shift en") << "SHIFT" << qint64(180000) << true << "Rate 180.000đ/shift";
        QTest::newRow("hour vi") << "HOUR" << qint64(26000) << false << "Đơn giá 26.000đ/giờ · 8,5 giờ";
        QTest::newRow("hour en") << "HOUR" << qint64(26000) << true << "Rate 26.000đ/hour · 8,5 hours";
        QTest::newRow("an unknown mode is hourly") << "WEEK" << qint64(26000) << true << "Rate 26.000đ/hour · 8,5 hours";
        // A zero rate gives an empty line instead of a salary of 0đ.
        QTest::newRow("no rate") << "MONTH" << qint64(0) << false << "";
    }
    void payRateLine()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, rate);
        QFETCH(bool, english);
        QFETCH(QString, line);
        // The `quoven::` is needed here: inside the class the plain name finds the test slot of
        // the same name before the function under test.
        QCOMPARE(quoven::payRateLine(payTextsIn(english), payTextsPayslip(mode, rate, 510, 22)), line);
    }

    // A payslip without a mode reads as hourly and gets the hourly line.
    void aMissingModeGivesTheHourlyLine()
    {
        // Built through `fromJson`, not the helper, because the point is what parsing leaves in
        // the mode when the key is absent. 480 / 60 gives a whole 8, printed without a decimal.
        Payslip p = Payslip::fromJson(QJsonObject{{QStringLiteral("salary_rate"), 25000},
                                                  {QStringLiteral("minutes_worked"), 480}});
        QCOMPARE(quoven::payRateLine(payTextsIn(false), p), QStringLiteral("Đơn giá 25.000đ/giờ · 8 giờ"));
    }

    // Up to two decimals, with trailing zeros dropped: 500 / 60 = 8.333 becomes "8,33", 510 / 60
    // becomes "8,5" and not "8,50", and 480 / 60 becomes "8".
    void hoursText_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << qint64(510) << "8,5";
        QTest::newRow("whole") << qint64(480) << "8";
        QTest::newRow("two decimals") << qint64(500) << "8,33";
        QTest::newRow("none") << qint64(0) << "0";
        QTest::newRow("a quarter") << qint64(15) << "0,25";
    }
    void hoursText()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(quoven::hoursText(minutes), text);
    }

    void overtimeHoursText_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("rounded") << 1.6666 << "1,7";
        // Whether to drop the decimal is decided on the value before rounding: 2.0 is whole and
        // prints "2", while 1.96 is not and prints "2,0" once rounded to one place.
        QTest::newRow("a fraction rounding up keeps its decimal") << 1.96 << "2,0";
    }
    void overtimeHoursText()
    {
        QFETCH(double, hours);
        QFETCH(QString, text);
        QCOMPARE(quoven::overtimeHoursText(hours), text);
    }

    // Zero shows an en dash instead of an amount, and the penalty carries the true minus sign, not
    // the keyboard hyphen. The characters look alike but compare as different, so keep them when
    // editing these rows.
    void signedAdjustmentText_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << QStringLiteral("–");
        QTest::newRow("reward") << qint64(300000) << QStringLiteral("+300.000đ");
        QTest::newRow("penalty") << qint64(-50000) << QStringLiteral("−50.000đ");
    }
    void signedAdjustmentText()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(quoven::signedAdjustmentText(amount), text);
    }

    // The payslip list has its own format, unlike `hoursText`: a decimal point and exactly one
    // decimal, so 480 minutes give "8.0" and 500 minutes give 8.333, cut to "8.3".
    void theListsHours_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << qint64(510) << "8.5";
        QTest::newRow("whole keeps its decimal") << qint64(480) << "8.0";
        QTest::newRow("one decimal") << qint64(500) << "8.3";
    }
    void theListsHours()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(payslipListHoursText(minutes), text);
    }

    void totalOvertimeAddsThePayslips()
    {
        // 90 + 60 + 0 minutes are 150, or 2.5 hours; the default payslip shows that one without
        // overtime adds nothing. An empty list gives zero.
        Payslip a;
        a.otMinutes = 90;
        Payslip b;
        b.otMinutes = 60;
        QCOMPARE(totalOvertimeHours({a, b, Payslip()}), 2.5);
        QCOMPARE(totalOvertimeHours({}), 0.0);
    }

    // The `shown` column lists the visible controls, separated by single spaces and in the order
    // the test below adds them. Payslips turn a draft's "calculate" into "recalculate" and bring
    // in "view" and "lock".
    void controlsByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("payslips");
        QTest::addColumn<QString>("shown");
        QTest::newRow("draft without payslips") << "DRAFT" << qint64(0) << "counts calculate delete";
        QTest::newRow("draft with payslips") << "DRAFT" << qint64(8) << "counts recalculate view delete lock";
        QTest::newRow("locked") << "LOCKED" << qint64(8) << "view";
        QTest::newRow("paid") << "PAID" << qint64(8) << "view";
        // "view" hangs on there being payslips, not on the status: LOCKED with none shows nothing,
        // while OPEN with 8 still shows it.
        QTest::newRow("locked without payslips") << "LOCKED" << qint64(0) << "";
        QTest::newRow("another status") << "OPEN" << qint64(8) << "view";
        // Lower-case "draft" is not taken for a draft, so none of the draft controls appear, and
        // without payslips there is nothing to view.
        QTest::newRow("lower-case draft") << "draft" << qint64(0) << "";
    }
    void controlsByStatus()
    {
        QFETCH(QString, status);
        QFETCH(qint64, payslips);
        QFETCH(QString, shown);
        PayrollPeriod period;
        period.status = status;
        period.payslipCount = payslips;
        const PayPeriodControls c = payPeriodControlsFor(period);
        QStringList names;
        // Collects the names of the flags that are on, so a failure prints the whole set of
        // controls instead of a single boolean. The calls that follow fix the order the rows rely
        // on.
        const auto add = [&names](bool on, const char *name) {
            if (on)
                names << QString::fromLatin1(name);
        };
        add(c.counts, "counts");
        add(c.calculate, "calculate");
        add(c.recalculate, "recalculate");
        add(c.view, "view");
        add(c.remove, "delete");
        add(c.lock, "lock");
        // With no control on, the join is an empty string, which equals the "" of the rows that
        // show nothing.
        QCOMPARE(names.join(u' '), shown);
    }

    // Pairs of widths on either side of each threshold: 600 and 900 already belong to the wider
    // layout, 599 and 899 still to the narrower one.
    void payslipLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<PayslipLayout>("layout");
        QTest::newRow("599") << 599 << PayslipLayout::cards;
        QTest::newRow("600") << 600 << PayslipLayout::table;
        QTest::newRow("899") << 899 << PayslipLayout::table;
        QTest::newRow("900") << 900 << PayslipLayout::wideTable;
    }
    void payslipLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(PayslipLayout, layout);
        QCOMPARE(payslipLayoutFor(width), layout);
    }

    // `offset` counts months from the month of `today`, and both ends of the range are inclusive.
    // The rows cover what month arithmetic can get wrong: January going back into the previous
    // year, and the 31st going back to a shorter month, such as 31 May 2026 with -1 giving 1 to 30
    // April.
    void monthPresets_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("this month") << QDate(2026, 12, 15) << 0 << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("last month in january") << QDate(2027, 1, 10) << -1 << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        // 2028 is a leap year, so February ends on the 29th; the next row expects the 28th for
        // 2027.
        QTest::newRow("february of a leap year") << QDate(2028, 3, 31) << -1 << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("february of another year") << QDate(2027, 3, 1) << -1 << QDate(2027, 2, 1) << QDate(2027, 2, 28);
        QTest::newRow("a thirty-day month") << QDate(2026, 5, 31) << -1 << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    }
    void monthPresets()
    {
        QFETCH(QDate, today);
        QFETCH(int, offset);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QCOMPARE(payPeriodMonthDates(today, offset), (PayPeriodDates{start, end}));
    }
};

// The class with `Q_OBJECT` is defined in a source file, so moc's output has to be included here,
// after the definition it refers to.
QUOVEN_TEST(PayPeriodTextsTest)
#include "PayPeriodTextsTest.moc"
