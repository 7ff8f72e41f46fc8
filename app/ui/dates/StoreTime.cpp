#include "ui/dates/StoreTime.h"

#include "core/time/Clock.h"

namespace quoven {

namespace {
constexpr int storeUtcOffsetSeconds = 7 * 3600;
const QString queryDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

QTimeZone storeTimeZone()
{
    return QTimeZone(storeUtcOffsetSeconds);
}

QString formatQueryDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Zero-padded by hand: the text must never depend on a locale.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate parseQueryDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), queryDateFormat);
}

QDateTime toStoreTime(const QDateTime &moment)
{
    return moment.toTimeZone(storeTimeZone());
}

QDate storeToday()
{
    return toStoreTime(appClock().now()).date();
}

QDate deviceToday()
{
    return appClock().now().toLocalTime().date();
}

QString todayIsoDate()
{
    return formatQueryDate(storeToday());
}

}  // namespace quoven
