#pragma once

#include <QString>
#include <QStringList>

namespace quoven {

// The report paths of a store; the id goes in as one encoded segment.
QString dashboardPath(const QString &storeId);
QString paymentMixPath(const QString &storeId);
QString salesSeriesPath(const QString &storeId);
QString bestSellersPath(const QString &storeId);
QString dailySalesPath(const QString &storeId);
QString unpaidOrdersPath(const QString &storeId);
QString dishRatingsPath(const QString &storeId);
// "/stores/{storeId}/staff-activities", not under "/reports/".
QString staffActivitiesPath(const QString &storeId);
// "/stores/{storeId}/reports/" + a report name ("shifts", "weekdays" …).
QString reportPath(const QString &storeId, const QString &name);

// A provider-family key split on "|", empty parts kept.
QStringList splitRangeKey(const QString &key);
// "{from}|{to}".
QString rangeKey(const QString &from, const QString &to);

// The dates of a sales-report key: both "" unless the key has at least two
// parts, so a key without "|" asks for no range at all.
struct SalesRange
{
    QString from;
    QString to;
};
SalesRange salesRangeOf(const QString &key);

// The parts of an analytics key: from and to as far as the key has them
// (a key with only a date gives that date as from), and the option part.
struct AnalyticsKey
{
    QString from;
    QString to;
    QString option;
};
AnalyticsKey analyticsKeyOf(const QString &key);

// The dish-ratings key "{from}|{to}|{sort}"; an empty or missing sort is
// "worst".
struct DishRatingsKey
{
    QString from;
    QString to;
    QString sort;
};
DishRatingsKey dishRatingsKeyOf(const QString &key);

// The weekday numbers of a day-parts key's option ("1,,3" -> "1,3"); throws
// RecordParseFailure for a piece that is not a number.
QString daypartWeekdaysOf(const QString &option);

}  // namespace quoven
