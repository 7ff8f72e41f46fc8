#pragma once

#include "payroll/PayrollPeriod.h"

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// The writes of a pay period under the store's HR base. The server decides
// everything (it refuses a period that overlaps another, draft actions on a
// locked one, and every call without "hr.write"); failures propagate. A
// period id is one path segment: an empty or blank one is refused before
// anything is sent.

// POST "/payroll/periods" with {"period_start", "period_end"} ("yyyy-MM-dd").
// Any 2xx answer is a created period: the reply is read leniently, the
// period when it reads as one, none when it is no object or carries fields
// of another kind (the server did create it; the list reloads anyway).
QCoro::Task<std::optional<PayrollPeriod>> createPayPeriod(std::shared_ptr<HrRepository> repository, QString storeId,
                                                         QString periodStart, QString periodEnd);
// POST ".../{periodId}/generate": calculates (or recalculates) the draft's
// payslips. The reply, the new payslips, is not needed (the lists reload),
// so its shape cannot fail a calculation the server has made.
QCoro::Task<> generatePayslips(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId);
// POST ".../{periodId}/lock"; the reply is not read.
QCoro::Task<> lockPayPeriodRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId);
// DELETE ".../{periodId}"; the reply is not read.
QCoro::Task<> deletePayPeriodRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId);

// The name of the store's pay-period writes among the writes under way
// (core/state/WritesUnderWay.h): they run one at a time, creation included.
QString payPeriodWriteName(const QString &storeId);
// True while a pay-period write of the current store runs; the period
// controls are off meanwhile, on every page that shows them.
extern const Provider<bool> payPeriodWriteRunningProvider;

}  // namespace quoven
