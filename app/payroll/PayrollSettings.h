#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// The store-wide rules the server applies when it works out payslips.
// Missing or null values take the defaults beside them; a value of the
// wrong JSON type fails the read with RecordParseFailure.
struct PayrollSettings
{
    qint64 lateGraceMinutes = 15;  // a clock-in this late still counts as on time
    QString latePenaltyFrom;  // "yyyy-MM-dd"; "" while late arrivals are not charged
    bool deductAbsentExcludesPaidLeave = false;
    qint64 standardWorkDays = 26;  // the divisor of an absent day's deduction

    static PayrollSettings fromJson(const QJsonObject &json);
    bool operator==(const PayrollSettings &) const = default;
};

// GET and the three PUTs of "/payroll-settings" under the store's HR base;
// each PUT sends one group of keys. The answers of the PUTs are not read.
QCoro::Task<PayrollSettings> fetchPayrollSettings(std::shared_ptr<HrRepository> repository, QString storeId);
QCoro::Task<> putStandardWorkDays(std::shared_ptr<HrRepository> repository, QString storeId, qint64 days);
QCoro::Task<> putPaidLeaveRule(std::shared_ptr<HrRepository> repository, QString storeId, bool excludesPaidLeave);
// `late_penalty_enabled`, `late_grace_minutes` in this order.
QCoro::Task<> putLatePenalty(std::shared_ptr<HrRepository> repository, QString storeId, bool enabled,
                             qint64 graceMinutes);

// "2025-06-01" as "01/06/2025"; a text that is not three parts joined by
// "-" comes back unchanged.
QString latePenaltyStartText(const QString &day);

// The standard work days as typed: a whole number from 1 to 31 (spaces
// around it allowed), else none. Zero would divide an absent day's
// deduction by nothing.
std::optional<qint64> readStandardWorkDays(const QString &text);

// The grace minutes as typed: the trimmed whole number, 15 when the text is
// not one (a signed text such as "-5" is not).
qint64 readLateGraceMinutes(const QString &text);

}  // namespace quoven
