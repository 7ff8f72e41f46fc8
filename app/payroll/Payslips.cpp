/*
 * Loads the payslips of one pay period and parses them, each with its own lines. The period id is
 * the provider's key: it passes through the shared keyed loader to `fetchPayslips`, which puts it
 * in the path. Amounts are taken as the server worked them out; nothing is added up or compared
 * here.
 */
#include "payroll/Payslips.h"

#include "payroll/PayrollLists.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

PayslipLine PayslipLine::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    PayslipLine l;
    l.label = text(json, QLatin1StringView("label"));
    // The kind is kept as sent, without a check against the known kinds, so code that reads it
    // must expect other texts.
    l.kind = text(json, QLatin1StringView("kind"), l.kind);
    l.amount = integer(json, QLatin1StringView("amount"));
    return l;
}

Payslip Payslip::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    Payslip p;
    p.id = text(json, QLatin1StringView("id"));
    p.employeeName = text(json, QLatin1StringView("employee_name"));
    p.minutesWorked = integer(json, QLatin1StringView("minutes_worked"));
    p.daysWorked = integer(json, QLatin1StringView("days_worked"));
    p.salaryMode = text(json, QLatin1StringView("salary_mode"), p.salaryMode);
    p.salaryRate = integer(json, QLatin1StringView("salary_rate"));
    p.gross = integer(json, QLatin1StringView("gross"));
    // The result is dropped on purpose: the call is made for its type check, as is the one for
    // "locked" below. Removing either would let a reply through that now fails with
    // RecordParseFailure.
    optionalInteger(json, QLatin1StringView("deductions"));
    p.net = integer(json, QLatin1StringView("net"));
    optionalFlag(json, QLatin1StringView("locked"));
    // Appending in turn keeps the server's order, and one line that fails to parse fails the whole
    // payslip.
    for (const QJsonObject &line : objectList(json, QLatin1StringView("lines")))
        p.lines.append(PayslipLine::fromJson(line));
    // A missing value gives 0, meaning none set, unlike `PayrollSettings`, where it gives 26. Code
    // that divides by it has to test for 0 first.
    p.standardWorkDays = integer(json, QLatin1StringView("standard_work_days"));
    p.positionName = text(json, QLatin1StringView("position_name"));
    p.otMinutes = integer(json, QLatin1StringView("ot_minutes"));
    p.adjustmentTotal = integer(json, QLatin1StringView("adjustment_total"));
    p.paidLeaveDays = integer(json, QLatin1StringView("paid_leave_days"));
    return p;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList payslipsSegments(const QString &periodId)
{
    // The id is not checked here. The provider's loader answers an empty key before the fetch
    // runs, but a direct caller of `fetchPayslips` has to bring a real id.
    return {QStringLiteral("payroll"), QStringLiteral("periods"), periodId, QStringLiteral("payslips")};
}

}  // namespace

QCoro::Task<QList<Payslip>> fetchPayslips(std::shared_ptr<HrRepository> repository, QString storeId,
                                          QString periodId)
{
    const QStringList segments = payslipsSegments(periodId);
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<Payslip>(list, "payslips");
}

const AsyncFamily<QList<Payslip>> payslipsProvider("payslips", [](Ref &ref, const QString &periodId) {
    // `fetchPayslips` has to keep the signature of `PayrollKeyedFetch`, with the period id last.
    return loadPayrollListOf<QList<Payslip>>(ref, periodId, fetchPayslips);
});

namespace {
// The entry points at the family as a whole, not at the list of one period.
const AppResetListEntry payslipsResetEntry{&payslipsProvider};
}  // namespace

}  // namespace quoven
