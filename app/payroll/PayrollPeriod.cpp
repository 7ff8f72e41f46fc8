/*
 * Loads a store's pay periods and writes the short label that names one. The provider runs
 * `fetchPayrollPeriods` through the loader shared by the payroll lists, and each element of the
 * reply becomes a record through `fromJson`. The label is worked out from the record alone, with
 * no request.
 */
#include "payroll/PayrollPeriod.h"

#include "payroll/PayrollLists.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

PayrollPeriod PayrollPeriod::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    PayrollPeriod p;
    p.id = text(json, QLatin1StringView("id"));
    p.periodStart = text(json, QLatin1StringView("period_start"));
    p.periodEnd = text(json, QLatin1StringView("period_end"));
    p.month = integer(json, QLatin1StringView("month"));
    p.year = integer(json, QLatin1StringView("year"));
    p.status = text(json, QLatin1StringView("status"), p.status);
    p.payslipCount = integer(json, QLatin1StringView("payslip_count"));
    p.totalNet = integer(json, QLatin1StringView("total_net"));
    return p;
}

namespace {

// "2025-03-01" as "01/03"; anything else as stored.
QString payPeriodDayText(const QString &day)
{
    // Only the number of parts is checked, not that they are digits: "2025-03" has two parts and
    // comes back unchanged.
    const QStringList parts = day.split(u'-');
    if (parts.size() != 3)
        return day;
    return parts.at(2) + u'/' + parts.at(1);
}

}  // namespace

QString payPeriodLabel(const PayrollPeriod &period)
{
    // One empty day is enough to fall back to month and year, since half a range would mislead.
    if (period.periodStart.isEmpty() || period.periodEnd.isEmpty())
        return QString::number(period.month) + u'/' + QString::number(period.year);
    // The year is written once, from the end day: 2024-12-28 to 2025-01-27 reads "28/12 –
    // 27/01/2025".
    return payPeriodDayText(period.periodStart) + QStringLiteral(" – ") + payPeriodDayText(period.periodEnd) + u'/'
           + period.periodEnd.split(u'-').first();
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList payrollPeriodsSegments()
{
    return {QStringLiteral("payroll"), QStringLiteral("periods")};
}

}  // namespace

QCoro::Task<QList<PayrollPeriod>> fetchPayrollPeriods(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = payrollPeriodsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<PayrollPeriod>(list, "payroll periods");
}

const AsyncProvider<QList<PayrollPeriod>> payrollPeriodsProvider("payrollPeriods", [](Ref &ref) {
    // The fetch is passed as a plain function pointer, so its signature has to keep matching
    // `PayrollFetch`.
    return loadPayrollList<QList<PayrollPeriod>>(ref, fetchPayrollPeriods);
});

namespace {
// Nothing here reads this object; it exists to put the provider on the reset list, which is why it
// has static lifetime.
const AppResetListEntry payrollPeriodsResetEntry{&payrollPeriodsProvider};
}  // namespace

}  // namespace quoven
