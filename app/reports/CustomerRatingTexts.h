#pragma once

#include "payroll/CustomerRating.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace quoven {

class AppLocalizations;

// What the ratings board sums up: how many ratings, their average (0 for
// none) and how many gave each of 1 to 5 stars. A score outside 1..5 counts
// towards the number and the average but towards no star.
struct CustomerRatingsSummary
{
    int count = 0;
    double average = 0.0;
    std::array<int, 5> stars{};  // stars[0] is the count of 1-star ratings

    // The share of the ratings that gave `stars` (1..5); 0 with no ratings.
    double shareOf(int stars) const;
    bool operator==(const CustomerRatingsSummary &) const = default;
};

CustomerRatingsSummary summariseCustomerRatings(const QList<CustomerRating> &ratings);

// The average with one decimal and a comma as the decimal mark in both
// languages (4.27 reads "4,3"): the board's big figure.
QString ratingAverageText(double average);

// "Cả bữa" / "Whole meal" for WHOLE, "Phục vụ" / "Service" for SERVICE, none
// for any other scope.
std::optional<QString> ratingScopeLabel(const AppLocalizations &texts, const QString &scope);

// When a rating was made, counted in whole local days back from `now`'s
// date: the same day (or a later one) "HH:mm"; the day before "Hôm qua" /
// "Yesterday"; earlier "dd/MM" within this year, else "dd/MM/yyyy".
QString ratingTimeLabel(const AppLocalizations &texts, const QDateTime &createdAt, const QDateTime &now);
// The same against the app clock.
QString ratingTimeLabel(const AppLocalizations &texts, const QDateTime &createdAt);

// "Phục vụ: <staff>" / "Served by: <staff>", the staff being "Không rõ nhân
// viên" / "Unknown staff" when the name is empty.
QString ratingServedByText(const AppLocalizations &texts, const QString &staffName);

}  // namespace quoven
