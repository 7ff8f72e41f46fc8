/*
 * Turns the sample's time and pay data into payslips. For each staff member, the worked shifts are
 * summed first, with overtime found by comparing worked and rostered minutes day by day, and
 * approved paid leave is added up next. Those figures then become two lists of lines, earnings and
 * deductions, and gross, deductions and net are summed from the lines. Closed periods go through
 * the same calculation with their slips marked locked, and the results are written back to the
 * shared time and pay data. Money is held in whole qint64 units, and computed shares are cut to
 * full thousands.
 */
#include "SamplePayslips.h"

#include "SampleEmployeesArea.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "SampleTimePay.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QTime>
#include <algorithm>

namespace quoven::standin {

namespace {

// Zero-padded year-month-day text sorts in the same order as the dates, so workIn and
// scheduledMinutes can compare days as strings without parsing every row.
QString payDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The integer division drops the remainder: 41666 becomes 41000, and anything from 0 to 999
// becomes 0.
qint64 roundedDownToThousand(qint64 amount)
{
    return amount / 1000 * 1000;
}

// What one person did in a period, from the worked shifts and the roster.
struct PeriodWork
{
    // Sum of the minutes of all counted shifts; hourly pay is worked out from this total, overtime
    // minutes included.
    qint64 minutes = 0;
    // Summed from the days that ran over; a day that fell short does not reduce it.
    qint64 overtime = 0;
    int shifts = 0;
    int late = 0;
    // A set, so two shifts on the same day count as one day worked while shifts goes up by two.
    // Daily pay and the absent-day check depend on that.
    QSet<QString> days;
};

// The minutes a person was rostered for on each day (a shift's length less
// its break).
QHash<QString, qint64> scheduledMinutes(const SampleTimePay &pay, const QString &employeeId, const QString &from,
                                        const QString &to)
{
    // Gathered before the assignments are read, because an assignment carries a shift id and not
    // the break itself. An id that is not found gives a break of 0.
    QHash<QString, int> breaks;
    for (const QJsonValue &shift : pay.shifts)
        breaks.insert(shift.toObject().value(QStringLiteral("id")).toString(),
                      shift.toObject().value(QStringLiteral("break_minutes")).toInt());
    QHash<QString, qint64> byDay;
    for (const QJsonValue &value : pay.assignments) {
        const QJsonObject a = value.toObject();
        const QString day = a.value(QStringLiteral("work_date")).toString();
        // Both ends of the period are included.
        if (a.value(QStringLiteral("employee_id")).toString() != employeeId || day < from || day > to
            || a.value(QStringLiteral("status")).toString() == u"CANCELLED")
            continue;
        const QTime start = QTime::fromString(a.value(QStringLiteral("start_time")).toString(), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(a.value(QStringLiteral("end_time")).toString(), QStringLiteral("HH:mm"));
        // secsTo is negative when the shift ends after midnight. From 22:00 to 06:00 it gives -960
        // minutes, and adding 1440 makes 480. Equal start and end times count as a full 24 hours.
        qint64 length = start.secsTo(end) / 60;
        if (length <= 0)
            length += 24 * 60;
        // Adds to the day's figure, so a person with two assignments on one day is measured
        // against both together. An overnight shift belongs wholly to its work_date.
        byDay[day] += length - breaks.value(a.value(QStringLiteral("shift_id")).toString());
    }
    return byDay;
}

// Closed, accepted shifts only; a day's minutes beyond its rostered ones
// count as overtime from ten minutes on.
PeriodWork workIn(const SampleTimePay &pay, const QString &employeeId, const QDate &first, const QDate &last)
{
    const QString from = payDay(first);
    const QString to = payDay(last);
    PeriodWork work;
    QHash<QString, qint64> workedByDay;
    for (const QJsonValue &value : pay.history) {
        const QJsonObject row = value.toObject();
        const QString day = row.value(QStringLiteral("work_date")).toString();
        // A shift counts as closed when the clock_out_at key is present; its value is not looked
        // at.
        if (row.value(QStringLiteral("staff_id")).toString() != employeeId || day < from || day > to
            || row.value(QStringLiteral("rejected")).toBool() || !row.contains(QStringLiteral("clock_out_at")))
            continue;
        const qint64 minutes = row.value(QStringLiteral("minutes_worked")).toInteger();
        work.minutes += minutes;
        // Kept per day as well as in total, because overtime is judged on the whole day: two short
        // shifts can pass the rostered minutes together.
        workedByDay[day] += minutes;
        work.late += row.value(QStringLiteral("late")).toBool() ? 1 : 0;
        work.days.insert(day);
        ++work.shifts;
    }
    const QHash<QString, qint64> rostered = scheduledMinutes(pay, employeeId, from, to);
    for (auto it = workedByDay.cbegin(); it != workedByDay.cend(); ++it) {
        // A worked day with no roster entry is measured against 8 hours. With 480 rostered
        // minutes, 495 worked give 15 minutes of overtime, all of them counted, while 489 give 9,
        // which is under the threshold and dropped.
        const qint64 extra = it.value() - rostered.value(it.key(), 8 * 60);
        if (extra >= 10)
            work.overtime += extra;
    }
    return work;
}

// Whole days of approved paid leave inside the period.
int paidLeaveDaysIn(const SampleTimePay &pay, const QString &employeeId, const QDate &first, const QDate &last)
{
    // A double, so that part days can add up: two half days make one whole day before the fraction
    // is cut at the end.
    double days = 0;
    for (const QJsonValue &value : pay.leaveRequests) {
        const QJsonObject l = value.toObject();
        if (l.value(QStringLiteral("employee_id")).toString() != employeeId
            || l.value(QStringLiteral("status")).toString() != u"APPROVED" || !l.value(QStringLiteral("is_paid")).toBool())
            continue;
        // The leave is clipped to the period, so a request that runs across two periods gives each
        // one its own days.
        const QDate from = std::max(first, QDate::fromString(l.value(QStringLiteral("from_date")).toString(), Qt::ISODate));
        const QDate to = std::min(last, QDate::fromString(l.value(QStringLiteral("to_date")).toString(), Qt::ISODate));
        if (!from.isValid() || !to.isValid() || to < from)
            continue;
        // daysTo leaves out the end day, hence the + 1. The smaller figure wins: a 5-day request
        // with 2 days inside the period gives 2, and a half-day request on one date gives 0.5
        // rather than 1.
        days += std::min(double(from.daysTo(to) + 1), l.value(QStringLiteral("days")).toDouble());
    }
    return int(days);
}

// Deductions carry positive amounts too. The kind tells them apart, and the caller subtracts them
// when it works out net.
QJsonObject payLine(const QString &label, const char *kind, qint64 amount)
{
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("kind"), QString::fromLatin1(kind)},
                       {QStringLiteral("amount"), amount}};
}

// 90 minutes become "1,5" and 120 become "2". The ".0" has to go before the dot is turned into a
// comma, or it would not be found.
QString hoursLabel(qint64 minutes)
{
    QString text = QString::number(double(minutes) / 60.0, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text.replace(u'.', u',');
}

// 10.5 goes from "10.50" to "10,5", and 8 from "8.00" through "8." to "8". The two fixed decimals
// guarantee a dot, which stops the loop from eating zeros of the whole part, so 10 stays "10".
QString percentLabel(double percent)
{
    QString text = QString::number(percent, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

// The employee the sample's scores put on top: the best active reward tier
// is theirs.
const QString topScorer = QStringLiteral("emp-003");

// Picks the highest min_score among active tiers that are not penalties. A tier without is_active
// counts as active, and on equal scores the earlier one stays. Empty when no tier qualifies, which
// means no reward line.
std::optional<QJsonObject> bestRewardTier(const SampleTimePay &pay)
{
    std::optional<QJsonObject> best;
    for (const QJsonValue &value : pay.bonusTiers) {
        const QJsonObject tier = value.toObject();
        if (tier.value(QStringLiteral("kind")).toString() == u"PENALTY" || !tier.value(QStringLiteral("is_active")).toBool(true))
            continue;
        if (!best || tier.value(QStringLiteral("min_score")).toDouble() > best->value(QStringLiteral("min_score")).toDouble())
            best = tier;
    }
    return best;
}

// Takes the first row that matches both ids; later rows for the same pair are not added. No row
// means 0.
int recordedCount(const QJsonArray &counts, const QString &employeeId, const QString &ruleId)
{
    for (const QJsonValue &value : counts) {
        const QJsonObject c = value.toObject();
        if (c.value(QStringLiteral("employee_id")).toString() == employeeId && c.value(QStringLiteral("rule_id")).toString() == ruleId)
            return int(c.value(QStringLiteral("count")).toInteger());
    }
    return 0;
}

}  // namespace

QJsonArray sampleCalculatedPayslips(SampleStore &store, const QString &periodId, const QDate &first,
                                    const QDate &last, bool locked)
{
    SampleTimePay &pay = sampleTimePayOf(store);
    const int standardDays = sampleStandardWorkDays(store);
    const bool excludesLeave = sampleAbsenceExcludesPaidLeave(store);
    // A period with nothing recorded gives an empty array, so recordedCount answers 0 for each
    // rule.
    const QJsonArray counts = pay.violationCounts.value(periodId);
    const std::optional<QJsonObject> tier = bestRewardTier(pay);
    QJsonArray slips;
    for (const SampleStaffMember &m : sampleStaff()) {
        const PeriodWork work = workIn(pay, m.employeeId, first, last);
        const int paidLeave = paidLeaveDaysIn(pay, m.employeeId, first, last);
        if (work.shifts == 0 && paidLeave == 0)
            continue;
        const SamplePaySetUp setUp = samplePaySetUp(store, m.employeeId);
        // Someone without a pay mode is treated as hourly, and the slip reports HOUR as the mode.
        const QString mode = setUp.mode.isEmpty() ? QStringLiteral("HOUR") : setUp.mode;
        const qint64 days = work.days.size();
        const bool expectsDays = mode == u"MONTH" || mode == u"DAY";

        QJsonArray earnings;
        QJsonArray deductions;
        qint64 base = 0;
        // Monthly pay starts from the full rate whatever was worked; missing days are taken off as
        // a separate line below. Hourly pay multiplies before it divides to keep precision: 25000
        // for 100 minutes gives 41666, cut to 41000.
        if (mode == u"MONTH")
            base = setUp.rate;
        else if (mode == u"DAY")
            base = setUp.rate * days;
        else if (mode == u"SHIFT")
            base = setUp.rate * work.shifts;
        else
            base = roundedDownToThousand(setUp.rate * work.minutes / 60);
        if (base > 0) {
            const QString label = mode == u"MONTH"  ? QStringLiteral("Lương tháng")
                                  : mode == u"DAY"   ? QStringLiteral("Lương theo ngày công")
                                  : mode == u"SHIFT" ? QStringLiteral("Lương theo ca")
                                                     : QStringLiteral("Lương theo giờ");
            earnings.append(payLine(label, "EARNING", base));
        }
        // The check on standardDays also guards the division below.
        if (mode == u"MONTH" && setUp.deductAbsent && standardDays > 0) {
            // With 26 standard days, 22 worked and 1 of paid leave excluded, 3 are missing. At a
            // rate of 9000000 that is 1038461, cut to 1038000. Working more than the standard
            // gives zero or less, and no line.
            const qint64 missing = standardDays - days - (excludesLeave ? paidLeave : 0);
            if (missing > 0)
                deductions.append(payLine(QStringLiteral("Trừ ngày công thiếu (%1 ngày)").arg(missing), "DEDUCTION",
                                          roundedDownToThousand(setUp.rate * std::min<qint64>(missing, standardDays)
                                                                / standardDays)));
        }
        // The basis for percentage deductions: pay, overtime and allowances. The absent-day
        // deduction does not lower it, and rewards do not raise it.
        qint64 earned = base;
        if (setUp.otRatePerHour > 0 && work.overtime > 0) {
            // Paid on top of the base, at the overtime rate per hour: 30000 for 95 minutes gives
            // 47500, cut to 47000.
            const qint64 overtimePay = roundedDownToThousand(setUp.otRatePerHour * work.overtime / 60);
            earnings.append(payLine(QStringLiteral("Tăng ca (%1 giờ)").arg(hoursLabel(work.overtime)), "EARNING", overtimePay));
            earned += overtimePay;
        }
        QList<QJsonObject> percentDeductions;
        for (const QJsonValue &value : pay.salaryComponents) {
            const QJsonObject c = value.toObject();
            if (!setUp.componentIds.contains(c.value(QStringLiteral("id")).toString())
                || !c.value(QStringLiteral("is_active")).toBool(true))
                continue;
            const QString name = c.value(QStringLiteral("name")).toString();
            const bool percent = c.value(QStringLiteral("calc")).toString() == u"PERCENT";
            const bool allowance = c.value(QStringLiteral("kind")).toString() != u"DEDUCTION";
            // Set aside until the other components are read, because earned is not final before
            // then. Otherwise the result would depend on the order of the components.
            if (percent && !allowance) {
                percentDeductions.append(c);
                continue;
            }
            // A percentage allowance is a share of the base alone, without overtime or other
            // allowances. Fixed amounts are used as they are, without rounding.
            const qint64 amount = percent ? roundedDownToThousand(qint64(double(base) * c.value(QStringLiteral("percent")).toDouble() / 100.0))
                                          : c.value(QStringLiteral("amount")).toInteger();
            if (amount <= 0)
                continue;
            if (allowance) {
                earnings.append(payLine(name, "EARNING", amount));
                earned += amount;
            } else {
                deductions.append(payLine(name, "DEDUCTION", amount));
            }
        }

        qint64 rewards = 0;
        qint64 penalties = 0;
        if (tier && m.employeeId == topScorer) {
            const qint64 amount = tier->value(QStringLiteral("amount")).toInteger();
            earnings.append(payLine(QStringLiteral("Thưởng: ") + tier->value(QStringLiteral("label")).toString(), "EARNING", amount));
            rewards += amount;
        }
        for (const QJsonValue &value : pay.violationRules) {
            const QJsonObject rule = value.toObject();
            if (!rule.value(QStringLiteral("is_active")).toBool(true))
                continue;
            const QString ruleId = rule.value(QStringLiteral("id")).toString();
            // The LATE rule takes its number from the shifts themselves, so a count recorded for
            // it in the period is not used here. Other rules rely on the recorded counts.
            int times = rule.value(QStringLiteral("code")).toString() == u"LATE" ? work.late
                                                                                : recordedCount(counts, m.employeeId, ruleId);
            // A missing or zero max_per_period means no cap. With a cap of 3, five occurrences are
            // charged, and shown in the label, as three.
            const int cap = int(rule.value(QStringLiteral("max_per_period")).toInteger());
            if (cap > 0)
                times = std::min(times, cap);
            if (times <= 0)
                continue;
            const qint64 amount = rule.value(QStringLiteral("amount")).toInteger() * times;
            const QString label = rule.value(QStringLiteral("label")).toString() + QStringLiteral(" (%1 lần)").arg(times);
            // Any kind other than BONUS is treated as a penalty.
            if (rule.value(QStringLiteral("kind")).toString() == u"BONUS") {
                earnings.append(payLine(QStringLiteral("Thưởng: ") + label, "EARNING", amount));
                rewards += amount;
            } else {
                deductions.append(payLine(QStringLiteral("Phạt: ") + label, "DEDUCTION", amount));
                penalties += amount;
            }
        }
        // Insurance and the like: a share of what was earned before rewards.
        for (const QJsonObject &c : std::as_const(percentDeductions)) {
            const double percent = c.value(QStringLiteral("percent")).toDouble();
            // For example, 10.5 percent of 5230000 is 549150, cut to 549000.
            const qint64 amount = roundedDownToThousand(qint64(double(earned) * percent / 100.0));
            if (amount > 0)
                deductions.append(payLine(c.value(QStringLiteral("name")).toString() + QStringLiteral(" (")
                                              + percentLabel(percent) + QStringLiteral("%)"),
                                          "DEDUCTION", amount));
        }

        // Totals are summed from the lines, so they agree with what the slip lists. A new kind of
        // earning or deduction has to be added as a line to reach them.
        QJsonArray lines = earnings;
        qint64 gross = 0;
        qint64 deducted = 0;
        for (const QJsonValue &line : earnings)
            gross += line.toObject().value(QStringLiteral("amount")).toInteger();
        for (const QJsonValue &line : deductions) {
            deducted += line.toObject().value(QStringLiteral("amount")).toInteger();
            lines.append(line);
        }
        // The id is built from the period and the staff code, so recalculating a period gives the
        // same ids. adjustment_total repeats rewards less penalties that gross and deductions
        // already contain, so it must not be added to net again.
        slips.append(QJsonObject{{QStringLiteral("id"), periodId + u'-' + m.code},
                                 {QStringLiteral("employee_id"), m.employeeId},
                                 {QStringLiteral("employee_name"), m.fullName},
                                 {QStringLiteral("position_name"), setUp.positionName},
                                 {QStringLiteral("minutes_worked"), work.minutes},
                                 {QStringLiteral("days_worked"), days},
                                 {QStringLiteral("salary_mode"), mode},
                                 {QStringLiteral("salary_rate"), setUp.rate},
                                 {QStringLiteral("gross"), gross},
                                 {QStringLiteral("deductions"), deducted},
                                 {QStringLiteral("net"), gross - deducted},
                                 {QStringLiteral("locked"), locked},
                                 {QStringLiteral("lines"), lines},
                                 {QStringLiteral("standard_work_days"), expectsDays ? standardDays : 0},
                                 {QStringLiteral("ot_minutes"), work.overtime},
                                 {QStringLiteral("adjustment_total"), rewards - penalties},
                                 {QStringLiteral("paid_leave_days"), paidLeave}});
    }
    return slips;
}

void fillSampleClosedPeriods(SampleStore &store, SampleTimePay &pay)
{
    for (qsizetype i = 0; i < pay.payrollPeriods.size(); ++i) {
        // This is a copy of the array's entry; the changes below take effect through the replace
        // at the end of the loop.
        QJsonObject period = pay.payrollPeriods.at(i).toObject();
        if (period.value(QStringLiteral("status")).toString() == u"DRAFT")
            continue;
        const QString periodId = period.value(QStringLiteral("id")).toString();
        const QDate first = QDate::fromString(period.value(QStringLiteral("period_start")).toString(), Qt::ISODate);
        const QDate last = QDate::fromString(period.value(QStringLiteral("period_end")).toString(), Qt::ISODate);
        // The late arrivals the server counted, as the period's counts list
        // shows them.
        QJsonArray counts;
        for (const SampleStaffMember &m : sampleStaff()) {
            // The shifts are summed here just for the late count; the payslip calculation sums
            // them again for itself.
            const int late = workIn(pay, m.employeeId, first, last).late;
            if (late > 0)
                counts.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("vc-%1-%2").arg(periodId, m.code)},
                                          {QStringLiteral("employee_id"), m.employeeId},
                                          {QStringLiteral("employee_name"), m.fullName},
                                          {QStringLiteral("rule_id"), QStringLiteral("vr-tre")},
                                          {QStringLiteral("rule_label"), QStringLiteral("Đi trễ")},
                                          {QStringLiteral("period_id"), periodId},
                                          {QStringLiteral("count"), late},
                                          {QStringLiteral("note"), QString()}});
        }
        // Stored before the payslips are made, because the calculation looks up the period's
        // counts by this id.
        pay.violationCounts.insert(periodId, counts);
        const QJsonArray slips = sampleCalculatedPayslips(store, periodId, first, last, true);
        qint64 total = 0;
        for (const QJsonValue &slip : slips)
            total += slip.toObject().value(QStringLiteral("net")).toInteger();
        // Count and total come from the finished slips, so the period's summary matches them.
        // Staff who got no slip are not in the count.
        period.insert(QStringLiteral("payslip_count"), slips.size());
        period.insert(QStringLiteral("total_net"), total);
        pay.payslips.insert(periodId, slips);
        pay.payrollPeriods.replace(i, period);
    }
}

}  // namespace quoven::standin
