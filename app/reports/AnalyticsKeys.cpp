/*
 * Builds the text keys that tell one analytics card's data from another's, settles the date ranges
 * those keys carry, and words the labels shown with them. The key builders all end in
 * joinFamilyKey, so the same choices give the same text. Ranges are held as "yyyy-MM-dd" text and
 * turned into QDate only while they are compared or shifted. refreshAnalytics is the one function
 * here that acts on state held elsewhere, the provider container; the others just return a value.
 */
#include "reports/AnalyticsKeys.h"

#include "reports/ReportProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

#include <QDateTime>
#include <algorithm>

namespace quoven {

QString joinFamilyKey(const QString &first, const QString &second, const QString &third)
{
    // Both separators are written even when a part is empty, so ("a", "b") gives "a|b|". Nothing
    // is escaped: a part holding "|" could make two different choices share a key.
    return first + QLatin1Char('|') + second + QLatin1Char('|') + third;
}

QString daypartCardKey(const QString &from, const QString &to, QList<int> weekdays)
{
    // The list came in by value, so sorting leaves the caller's order alone. {5, 1} and {1, 5}
    // both give "1,5"; duplicates stay, and an empty list leaves the third part empty.
    std::sort(weekdays.begin(), weekdays.end());
    QStringList numbers;
    for (int day : std::as_const(weekdays))
        numbers << QString::number(day);
    return joinFamilyKey(from, to, numbers.join(QLatin1Char(',')));
}

QString weekdayCardKey(const QString &from, const QString &to, bool heatmap)
{
    // The flag is part of the key, so the same dates with and without the heat map are two
    // separate family members.
    return joinFamilyKey(from, to, heatmap ? QStringLiteral("1") : QStringLiteral("0"));
}

QString weekdayShortLabel(const AppLocalizations &texts, int weekday)
{
    switch (weekday) {
    case 1: return pickText(texts, QStringLiteral("T2"), QStringLiteral("Mon"));
    case 2: return pickText(texts, QStringLiteral("T3"), QStringLiteral("Tue"));
    case 3: return pickText(texts, QStringLiteral("T4"), QStringLiteral("Wed"));
    case 4: return pickText(texts, QStringLiteral("T5"), QStringLiteral("Thu"));
    case 5: return pickText(texts, QStringLiteral("T6"), QStringLiteral("Fri"));
    case 6: return pickText(texts, QStringLiteral("T7"), QStringLiteral("Sat"));
    default: return pickText(texts, QStringLiteral("CN"), QStringLiteral("Sun"));
    }
}

QString daypartName(const AppLocalizations &texts, const QString &key)
{
    if (key == u"MORNING")
        return pickText(texts, QStringLiteral("Sáng"), QStringLiteral("Morning"));
    if (key == u"LUNCH")
        return pickText(texts, QStringLiteral("Trưa"), QStringLiteral("Lunch"));
    if (key == u"AFTERNOON")
        return pickText(texts, QStringLiteral("Chiều"), QStringLiteral("Afternoon"));
    if (key == u"EVENING")
        return pickText(texts, QStringLiteral("Tối"), QStringLiteral("Evening"));
    if (key == u"NIGHT")
        return pickText(texts, QStringLiteral("Đêm"), QStringLiteral("Night"));
    return key;
}

AnalyticsRange defaultAnalyticsRange(const QDate &storeDay)
{
    // Both ends count, hence 27 and not 28: a store day of 28 March starts the range on 1 March.
    return {storeDay.addDays(-27).toString(QStringLiteral("yyyy-MM-dd")), storeDay.toString(QStringLiteral("yyyy-MM-dd"))};
}

AnalyticsRange analyticsRangeUpTo(const QString &from, const QString &to, const QDate &storeDay)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    QDate start = QDate::fromString(from, format);
    QDate end = QDate::fromString(to, format);
    // An invalid QDate formats as empty text, so without this check an unreadable input or store
    // day could wipe out the range.
    if (!start.isValid() || !end.isValid() || !storeDay.isValid())
        return {from, to};
    // The end is capped first because the start is then held to the capped end. With the 10th as
    // store day, 12th to 15th becomes 10th to 10th; a reversed 8th to 5th becomes 5th to 5th, not
    // swapped.
    end = std::min(end, storeDay);
    start = std::min(start, end);
    return {start.toString(format), end.toString(format)};
}

QString shortDate(const QString &text)
{
    // A plain date is tried first and never passes through the store clock, so no zone shift can
    // move it to a neighbouring day.
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        // The store's day of the moment; one without a zone is on the
        // store's clock already, so its date reads as written.
        if (const std::optional<QDateTime> moment = recordfields::parseIsoTime(text))
            date = toStoreTime(*moment).date();
    }
    return date.isValid() ? date.toString(QStringLiteral("dd/MM")) : text;
}

QString analyticsOrdersText(const AppLocalizations &texts, qint64 orders)
{
    if (texts.isVietnamese())
        return QString::number(orders) + QStringLiteral(" đơn");
    return orders == 1 ? QStringLiteral("1 order") : QString::number(orders) + QStringLiteral(" orders");
}

QString signedPercent(const AppLocalizations &texts, double value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + texts.formatDecimal(value) + QLatin1Char('%');
}

QString trendSummaryText(const AppLocalizations &texts, qint64 steady, qint64 lowVolume)
{
    if (texts.isVietnamese())
        return QString::number(steady) + QStringLiteral(" món ổn định · ") + QString::number(lowVolume)
               + QStringLiteral(" món bán quá ít để so");
    // Each count picks its own plural: 1 and 3 give "1 item steady · 3 items too few to compare",
    // and 0 takes the plural.
    const QString s = steady == 1 ? QStringLiteral("1 item steady") : QString::number(steady) + QStringLiteral(" items steady");
    const QString l = lowVolume == 1 ? QStringLiteral("1 item too few to compare")
                                     : QString::number(lowVolume) + QStringLiteral(" items too few to compare");
    return s + QStringLiteral(" · ") + l;
}

void refreshAnalytics(ProviderContainer &container)
{
    // The four drops form one batch. An early return added before endBatch would leave it open.
    container.beginBatch();
    container.invalidate(daypartAnalysisProvider);
    container.invalidate(weekdayAnalysisProvider);
    container.invalidate(productTrendsProvider);
    container.invalidate(shiftAnalysisProvider);
    container.endBatch();
}

}  // namespace quoven
