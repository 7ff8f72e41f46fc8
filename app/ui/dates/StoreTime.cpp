#include "ui/dates/StoreTime.h"

namespace quoven {

namespace {
const QString queryDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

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

QString todayIsoDate()
{
    return formatQueryDate(storeToday());
}

}  // namespace quoven
