#pragma once

#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quoven {

class ProviderContainer;

// first + "|" + second + "|" + third: the analytics cards' family keys.
QString joinFamilyKey(const QString &first, const QString &second, const QString &third = QString());

// The day-part card's key: the selected weekdays sorted and joined with ",".
QString daypartCardKey(const QString &from, const QString &to, QList<int> weekdays);
// The weekday card's key: "1" with the heat map, else "0".
QString weekdayCardKey(const QString &from, const QString &to, bool heatmap);

// "T2" … "CN" / "Mon" … "Sun"; any number outside 1..6 is Sunday.
QString weekdayShortLabel(const AppLocalizations &texts, int weekday);
// The name of a day part by the server's key; an unknown key as it is.
QString daypartName(const AppLocalizations &texts, const QString &key);

// The analytics page's opening range: the 28 store days ending today.
struct AnalyticsRange
{
    QString from;
    QString to;
};
AnalyticsRange defaultAnalyticsRange(const QDate &storeDay);
// A chosen range as the page asks for it: never ending after the store's
// `storeDay` (days the store has not had yet hold no sales and only thin
// out the averages), the start no later than the end. Texts that are not
// dates come back as they are.
AnalyticsRange analyticsRangeUpTo(const QString &from, const QString &to, const QDate &storeDay);

// A date (or date-time) text written "dd/MM"; any other text as it is.
QString shortDate(const QString &text);

// "1 order" / "N orders" (Vietnamese "N đơn").
QString analyticsOrdersText(const AppLocalizations &texts, qint64 orders);
// "+12.5%", "0%", "-3%": the sign only above 0, at most one decimal.
QString signedPercent(const AppLocalizations &texts, double value);
// "s món ổn định · l món bán quá ít để so" and its English plurals.
QString trendSummaryText(const AppLocalizations &texts, qint64 steady, qint64 lowVolume);

// Drops every member of the four analytics families (in the order day parts,
// weekdays, product trends, shifts) and returns at once.
void refreshAnalytics(ProviderContainer &container);

}  // namespace quoven
