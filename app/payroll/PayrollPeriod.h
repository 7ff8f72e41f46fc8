#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// One pay period: "DRAFT" until it is locked ("LOCKED") or paid ("PAID").
// Dates stay the texts the server sent. Missing or null values take the
// defaults beside them (only a missing or null status reads "DRAFT"); a
// value of the wrong JSON type fails the read with RecordParseFailure.
struct PayrollPeriod
{
    QString id;
    QString periodStart;  // "yyyy-MM-dd"
    QString periodEnd;
    qint64 month = 0;
    qint64 year = 0;
    QString status = QStringLiteral("DRAFT");
    qint64 payslipCount = 0;
    qint64 totalNet = 0;  // whole đồng

    static PayrollPeriod fromJson(const QJsonObject &json);
    bool operator==(const PayrollPeriod &) const = default;
};

// The period's label: "01/03 – 31/03/2025" from its two days (a day that is
// not three parts on "-" written as stored; the year from the end day), or
// "3/2025" from its month and year when either day is empty.
QString payPeriodLabel(const PayrollPeriod &period);

// GET "/payroll/periods" under the store's HR base.
QCoro::Task<QList<PayrollPeriod>> fetchPayrollPeriods(std::shared_ptr<HrRepository> repository, QString storeId);

// The store's pay periods in the server's order. Stays loading while no
// store is chosen; on the app-wide reset list.
extern const AsyncProvider<QList<PayrollPeriod>> payrollPeriodsProvider;

}  // namespace quoven
