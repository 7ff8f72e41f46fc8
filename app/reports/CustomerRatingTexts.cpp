/*
 * Turns customer ratings into the figures and the Vietnamese or English wording of a ratings
 * board. summariseCustomerRatings goes over the list once and fills a CustomerRatingsSummary, from
 * which shareOf later derives the fraction for one star. The text functions work from their
 * arguments alone, except the shorter ratingTimeLabel, which takes the present moment from the app
 * clock and hands over to the longer one.
 */
#include "reports/CustomerRatingTexts.h"

#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

#include <cmath>

namespace quoven {

// The divisor is the number of ratings, including those with a score outside 1..5. Scores 5, 5, 4
// and 0 give 0.5 for five stars and 0.25 for four, so the five shares add up to 0.75, not 1.
double CustomerRatingsSummary::shareOf(int starCount) const
{
    if (count <= 0 || starCount < 1 || starCount > 5)
        return 0.0;
    return double(stars.at(std::size_t(starCount - 1))) / double(count);
}

CustomerRatingsSummary summariseCustomerRatings(const QList<CustomerRating> &ratings)
{
    CustomerRatingsSummary summary;
    double sum = 0.0;
    for (const CustomerRating &rating : ratings) {
        sum += double(rating.score);
        if (rating.score >= 1 && rating.score <= 5)
            ++summary.stars.at(std::size_t(rating.score - 1));
    }
    summary.count = int(ratings.size());
    summary.average = summary.count > 0 ? sum / double(summary.count) : 0.0;
    return summary;
}

QString ratingAverageText(double average)
{
    // Rounded here rather than by the formatter, so that 4.25 reads 4,3 as
    // people round, not 4,2 as the binary value would.
    const double tenths = std::round(average * 10.0) / 10.0;
    QString text = QString::number(tenths, 'f', 1);
    text.replace(u'.', u',');
    return text;
}

std::optional<QString> ratingScopeLabel(const AppLocalizations &texts, const QString &scope)
{
    if (scope == u"WHOLE")
        return pickText(texts, QStringLiteral("Cả bữa"), QStringLiteral("Whole meal"));
    if (scope == u"SERVICE")
        return pickText(texts, QStringLiteral("Phục vụ"), QStringLiteral("Service"));
    return std::nullopt;
}

QString ratingTimeLabel(const AppLocalizations &texts, const QDateTime &createdAt, const QDateTime &now)
{
    // Both moments move to the store's clock before their dates are taken, because the label
    // depends on the calendar day and not on elapsed hours. A rating made at 23:50 and viewed at
    // 00:10 is one day old and reads "Yesterday".
    const QDateTime local = toStoreTime(createdAt);
    const QDate today = toStoreTime(now).date();
    const qint64 days = local.date().daysTo(today);
    if (days <= 0)
        return local.toString(QStringLiteral("HH:mm"));
    if (days == 1)
        return pickText(texts, QStringLiteral("Hôm qua"), QStringLiteral("Yesterday"));
    if (local.date().year() == today.year())
        return local.toString(QStringLiteral("dd/MM"));
    return local.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ratingTimeLabel(const AppLocalizations &texts, const QDateTime &createdAt)
{
    return ratingTimeLabel(texts, createdAt, appClock().now());
}

QString ratingServedByText(const AppLocalizations &texts, const QString &staffName)
{
    const QString staff =
        staffName.isEmpty() ? pickText(texts, QStringLiteral("Không rõ nhân viên"), QStringLiteral("Unknown staff")) : staffName;
    return pickText(texts, QStringLiteral("Phục vụ: "), QStringLiteral("Served by: ")) + staff;
}

}  // namespace quoven
