/*
 * Builds the request paths of a store's reports and takes apart the "|"-separated keys that carry
 * a date range and an option. The key readers all split through splitRangeKey and differ in what
 * they make of a short key. A malformed weekday throws; a missing part does not.
 */
#include "reports/ReportPaths.h"

#include "core/net/ApiPath.h"
#include "core/session/SignedInUser.h"

namespace quoven {

namespace {

QString storeReportPath(const QString &storeId, QStringView name)
{
    return apiPath({u"stores", storeId, u"reports", name});
}

}  // namespace

QString dashboardPath(const QString &storeId)
{
    return storeReportPath(storeId, u"dashboard");
}

QString paymentMixPath(const QString &storeId)
{
    return storeReportPath(storeId, u"payment-mix");
}

QString salesSeriesPath(const QString &storeId)
{
    return storeReportPath(storeId, u"sales-series");
}

QString bestSellersPath(const QString &storeId)
{
    return storeReportPath(storeId, u"best-selling-items");
}

QString dailySalesPath(const QString &storeId)
{
    return storeReportPath(storeId, u"daily-sales");
}

QString unpaidOrdersPath(const QString &storeId)
{
    return storeReportPath(storeId, u"unpaid-orders");
}

QString dishRatingsPath(const QString &storeId)
{
    return storeReportPath(storeId, u"dish-ratings");
}

QString staffActivitiesPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"staff-activities"});
}

QString reportPath(const QString &storeId, const QString &name)
{
    return storeReportPath(storeId, name);
}

QStringList splitRangeKey(const QString &key)
{
    // Empty parts keep their place, so in "a||b" the "b" is still the third part.
    return key.split(u'|');
}

QString rangeKey(const QString &from, const QString &to)
{
    return from + u'|' + to;
}

SalesRange salesRangeOf(const QString &key)
{
    // at() needs a valid index, so the size is tested first. Parts after the second are ignored.
    const QStringList parts = splitRangeKey(key);
    if (parts.size() < 2)
        return {};
    return SalesRange{parts.at(0), parts.at(1)};
}

AnalyticsKey analyticsKeyOf(const QString &key)
{
    // value() gives "" for an index past the end, so a short key needs no size test.
    const QStringList parts = splitRangeKey(key);
    return AnalyticsKey{parts.value(0), parts.value(1), parts.value(2)};
}

DishRatingsKey dishRatingsKeyOf(const QString &key)
{
    const QStringList parts = splitRangeKey(key);
    // "a|b" and "a|b|" both give "" here, so one test covers a missing and an empty sort. Other
    // texts pass unchanged.
    const QString sort = parts.value(2);
    return DishRatingsKey{parts.value(0), parts.value(1), sort.isEmpty() ? QStringLiteral("worst") : sort};
}

QString daypartWeekdaysOf(const QString &option)
{
    QStringList numbers;
    // Pieces are parsed and written anew, so "01,3" becomes "1,3". Order and duplicates stay, and
    // an empty option gives "".
    for (const QString &piece : option.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int weekday = piece.toInt(&ok, 10);
        if (!ok)
            throw RecordParseFailure("dayparts key: a weekday is not a number");
        numbers.append(QString::number(weekday));
    }
    return numbers.join(u',');
}

}  // namespace quoven
