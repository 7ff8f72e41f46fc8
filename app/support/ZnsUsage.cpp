/*
 * Reads a month's message counters and log, and does the month arithmetic for asking for them. A
 * month is handled as the QDate of its first day, and znsMonthKey turns it into the key that the
 * usage request sends.
 */
#include "support/ZnsUsage.h"

#include "core/time/Clock.h"
#include "core/time/StoreClock.h"
#include "support/ZnsFields.h"

namespace quoven {

ZnsMessageRecord ZnsMessageRecord::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsMessageRecord m;
    m.type = text(json, QLatin1StringView("type"));
    m.orderNumber = optionalInteger(json, QLatin1StringView("order_number"));
    m.status = text(json, QLatin1StringView("status"));
    m.reason = text(json, QLatin1StringView("reason"));
    // Kept optional, so that a missing code stays distinct from a code of 0; the fee below has no
    // such distinction.
    m.errorCode = optionalInteger(json, QLatin1StringView("error_code"));
    m.fee = integer(json, QLatin1StringView("fee"));
    m.createdAt = time(json, QLatin1StringView("created_at"));
    m.sentAt = time(json, QLatin1StringView("sent_at"));
    return m;
}

ZnsUsageMonth ZnsUsageMonth::fromJson(const QJsonObject &json)
{
    using namespace znsfields;
    ZnsUsageMonth u;
    text(json, QLatin1StringView("month"));  // checked, not kept: the caller knows the month it asked for
    u.sent = integer(json, QLatin1StringView("sent"));
    u.skipped = integer(json, QLatin1StringView("skipped"));
    u.failed = integer(json, QLatin1StringView("failed"));
    u.pending = integer(json, QLatin1StringView("pending"));
    u.feeTotal = integer(json, QLatin1StringView("fee_total"));
    // Keeps the order of the reply. One element with a text of the wrong type fails the whole
    // month.
    for (const QJsonObject &element : objectList(json, QLatin1StringView("recent")))
        u.recent.append(ZnsMessageRecord::fromJson(element));
    return u;
}

QString znsMonthKey(QDate month)
{
    return QStringLiteral("%1-%2")
        .arg(month.year(), 4, 10, QLatin1Char('0'))
        .arg(month.month(), 2, 10, QLatin1Char('0'));
}

QDate znsPreviousMonth(QDate month)
{
    // Going to day 1 first makes the result a first of the month: 31 March 2025 gives 1 February
    // 2025, and any day in January gives 1 December of the year before.
    return QDate(month.year(), month.month(), 1).addMonths(-1);
}

QDate znsNextMonth(QDate month)
{
    return QDate(month.year(), month.month(), 1).addMonths(1);
}

QDate znsCurrentMonth()
{
    // The day is read once, so that year and month cannot come from two sides of midnight.
    const QDate today = storeToday();
    return QDate(today.year(), today.month(), 1);
}

}  // namespace quoven
