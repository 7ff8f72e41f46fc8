#include "ui/dates/DateRangeLabel.h"

#include "core/texts/AppTexts.h"
#include "ui/dates/StoreTime.h"

namespace quoven {

namespace {

// "dd/MM" of a query date; a text that is not one is shown as it came.
QString dayAndMonth(const QString &queryDate)
{
    const QDate date = parseQueryDate(queryDate);
    if (!date.isValid())
        return queryDate;
    return QStringLiteral("%1/%2").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString dateRangeLabel(const QString &from, const QString &to, const QDate &today, const AppLocalizations &texts)
{
    if (from == to) {
        if (from == formatQueryDate(today))
            return pickText(texts, QStringLiteral("Hôm nay"), QStringLiteral("Today")) + QStringLiteral(" · ")
                + dayAndMonth(from);
        return dayAndMonth(from);
    }
    // A range over the turn of a year (a one-year range always is) reads
    // "17/12 – 16/12" without them: both ends get their year.
    const QDate first = parseQueryDate(from);
    const QDate last = parseQueryDate(to);
    if (first.isValid() && last.isValid() && first.year() != last.year())
        return first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" – ")
            + last.toString(QStringLiteral("dd/MM/yyyy"));
    return dayAndMonth(from) + QStringLiteral(" – ") + dayAndMonth(to);
}

}  // namespace quoven
