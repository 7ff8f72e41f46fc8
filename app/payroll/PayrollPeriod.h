#pragma once

#include "core/state/Providers.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quoven {

// One pay period: "DRAFT" until it is locked ("LOCKED") or paid ("PAID").
// A missing or null status reads "DRAFT"; a value of the wrong JSON type
// fails the read with RecordParseFailure.
struct PayrollPeriod
{
    QString id;
    int month = 0;  // the month number the server gives the period
    int year = 0;
    QString status = QStringLiteral("DRAFT");

    static PayrollPeriod fromJson(const QJsonObject &json);
    bool operator==(const PayrollPeriod &) const = default;
};

// The store's pay periods: GET "/payroll/periods" under the HR base, in the
// server's order. Stays loading while no store is chosen; on the app-wide
// reset list.
extern const AsyncProvider<QList<PayrollPeriod>> payrollPeriodsProvider;

}  // namespace quoven
