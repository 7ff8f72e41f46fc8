#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>

namespace quoven::standin {

class SampleStore;
class SampleTimePay;

// The payslips of one period as the server calculates them, from what the
// sample store holds now: each person's closed shifts in the period (no
// rejected ones), their pay set-up (own rate, else the position's), the
// allowances and deductions ticked for them, paid leave, the store's
// standard work days (only monthly and daily pay expect days), late
// arrivals against the late rule, the period's recorded counts against the
// other active rules, and the best score tier for the store's top scorer.
// Lines in order: pay, absent-day deduction, overtime, allowances,
// rewards, penalties, deductions; gross and net add them up. Nobody
// without a shift or paid leave in the period gets one.
QJsonArray sampleCalculatedPayslips(SampleStore &store, const QString &periodId, const QDate &first,
                                    const QDate &last, bool locked);

// Fills the sample's closed periods (every period that is not a draft):
// their payslips, the late counts recorded on them, their payslip count and
// total. Run once when the time and pay data is made.
void fillSampleClosedPeriods(SampleStore &store, SampleTimePay &pay);

// The store's payroll settings the calculation reads (kept by the payroll
// settings routes).
int sampleStandardWorkDays(SampleStore &store);
bool sampleAbsenceExcludesPaidLeave(SampleStore &store);

}  // namespace quoven::standin
