/*
 * Reads and changes the store's payroll rules, and converts between typed or stored texts and the
 * values behind them. A fetch parses the whole record, while each put sends only its own group of
 * keys to the same path. The puts send their numbers as given, so typed text should go through
 * `readStandardWorkDays` or `readLateGraceMinutes` first. Nothing is cached here: after a put, a
 * new fetch is needed to see the server's state.
 */
#include "payroll/PayrollSettings.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "ui/Format.h"

#include <QStringList>

namespace quoven {

namespace {

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList payrollSettingsSegments()
{
    return {QStringLiteral("payroll-settings")};
}

// Takes the members as an ordered list and adds no others, so a put mentions just the rules it
// changes.
RequestBody payrollSettingsBody(const QList<QPair<QString, QJsonValue>> &members)
{
    return RequestBody::bytes(orderedJsonObjectText(members), QByteArrayLiteral("application/json"));
}

}  // namespace

PayrollSettings PayrollSettings::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    PayrollSettings s;
    // Falling back to the field's own value keeps 15 minutes, and 26 days below, when the server
    // sends none.
    s.lateGraceMinutes = integer(json, QLatin1StringView("late_grace_minutes"), s.lateGraceMinutes);
    s.latePenaltyFrom = text(json, QLatin1StringView("late_penalty_from"));
    s.deductAbsentExcludesPaidLeave = flag(json, QLatin1StringView("deduct_absent_excludes_paid_leave"));
    s.standardWorkDays = integer(json, QLatin1StringView("standard_work_days"), s.standardWorkDays);
    return s;
}

QCoro::Task<PayrollSettings> fetchPayrollSettings(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = payrollSettingsSegments();
    const QJsonObject reply = co_await repository->getObject(storeId, segments);
    co_return PayrollSettings::fromJson(reply);
}

QCoro::Task<> putStandardWorkDays(std::shared_ptr<HrRepository> repository, QString storeId, qint64 days)
{
    const QStringList segments = payrollSettingsSegments();
    const RequestBody body = payrollSettingsBody({{QStringLiteral("standard_work_days"), QJsonValue(days)}});
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> putPaidLeaveRule(std::shared_ptr<HrRepository> repository, QString storeId, bool excludesPaidLeave)
{
    const QStringList segments = payrollSettingsSegments();
    const RequestBody body =
        payrollSettingsBody({{QStringLiteral("deduct_absent_excludes_paid_leave"), excludesPaidLeave}});
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> putLatePenalty(std::shared_ptr<HrRepository> repository, QString storeId, bool enabled,
                             qint64 graceMinutes)
{
    const QStringList segments = payrollSettingsSegments();
    // The switch is written as `late_penalty_enabled`, but `fromJson` reads the start day
    // `late_penalty_from` instead, so the day in force is known only after fetching again.
    const RequestBody body = payrollSettingsBody({{QStringLiteral("late_penalty_enabled"), enabled},
                                                  {QStringLiteral("late_grace_minutes"), QJsonValue(graceMinutes)}});
    co_await repository->put(storeId, segments, body);
}

QString latePenaltyStartText(const QString &day)
{
    const QStringList parts = day.split(u'-');
    // A text without a "-" splits into one part, so an empty day stays empty.
    if (parts.size() != 3)
        return day;
    return parts.at(2) + u'/' + parts.at(1) + u'/' + parts.at(0);
}

std::optional<qint64> readStandardWorkDays(const QString &text)
{
    bool ok = false;
    const qint64 days = text.trimmed().toLongLong(&ok);
    // `ok` is false for empty text, for "26.5" and for a number too large for 64 bits; "0" and
    // "32" parse but fall outside the range.
    if (!ok || days < 1 || days > 31)
        return std::nullopt;
    return days;
}

qint64 readLateGraceMinutes(const QString &text)
{
    // The fallback matches the default of `lateGraceMinutes` but is a separate literal, so a
    // change of default has to be made in both places. A typed 0 is a whole number and stays 0.
    return parseWholeNumber(text).value_or(15);
}

}  // namespace quoven
