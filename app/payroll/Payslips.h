#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// One line of a payslip. Only a missing or null kind reads "EARNING".
struct PayslipLine
{
    QString label;
    QString kind = QStringLiteral("EARNING");  // or "DEDUCTION"
    qint64 amount = 0;  // whole đồng; the screens put the minus before a deduction

    static PayslipLine fromJson(const QJsonObject &json);
    bool operator==(const PayslipLine &) const = default;
};

// One employee's pay for one period, all money in whole đồng. Missing or
// null values take the defaults beside them (only a missing or null mode
// reads "HOUR"); a value of the wrong JSON type (also under "deductions"
// and "locked", which are only checked) fails the read with
// RecordParseFailure.
struct Payslip
{
    QString id;
    QString employeeName;
    qint64 minutesWorked = 0;
    qint64 daysWorked = 0;
    QString salaryMode = QStringLiteral("HOUR");  // "SHIFT", "DAY", "MONTH": the unit of salaryRate
    qint64 salaryRate = 0;
    qint64 gross = 0;
    qint64 net = 0;
    QList<PayslipLine> lines;  // in the server's order
    qint64 standardWorkDays = 0;  // 0: none set
    QString positionName;
    qint64 otMinutes = 0;
    qint64 adjustmentTotal = 0;  // signed: rewards + penalties −
    qint64 paidLeaveDays = 0;

    static Payslip fromJson(const QJsonObject &json);
    bool operator==(const Payslip &) const = default;
};

// GET "/payroll/periods/{periodId}/payslips" under the store's HR base.
QCoro::Task<QList<Payslip>> fetchPayslips(std::shared_ptr<HrRepository> repository, QString storeId,
                                          QString periodId);

// The payslips of a period keyed by its id; "" is an empty list, nothing
// sent. Stays loading while no store is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<Payslip>> payslipsProvider;

}  // namespace quoven
