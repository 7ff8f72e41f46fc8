#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The dish-ratings report and the per-dish rating feed. Readers throw
// RecordParseFailure for a value of the wrong JSON type.

struct TagCount
{
    QString tag;
    qint64 count = 0;
    bool operator==(const TagCount &) const = default;
};

struct DishRatingRow
{
    std::optional<QString> menuItemId;  // none for a dish no longer on the menu
    QString itemName;
    qint64 count = 0;
    double average = 0;
    QList<qint64> distribution{0, 0, 0, 0, 0};  // counts of 1★ … 5★
    QList<TagCount> topTags;                    // empty tags dropped
    double lowShare = 0;                        // share of 1★ and 2★
    bool operator==(const DishRatingRow &) const = default;
};

struct DishRatingsReport
{
    qint64 totalRatings = 0;
    double average = 0;
    QList<DishRatingRow> items;
    bool operator==(const DishRatingsReport &) const = default;
};

struct DishRating
{
    QString id;
    std::optional<QString> menuItemId;
    QString itemName;
    qint64 score = 0;
    QStringList tags;  // empty codes dropped
    QString comment;
    std::optional<QStringList> staffNames;
    std::optional<QDateTime> createdAt;
    bool operator==(const DishRating &) const = default;
};

struct DishRatingFeedPage
{
    QList<DishRating> ratings;
    std::optional<QString> nextBefore;  // none: the feed has ended
    bool operator==(const DishRatingFeedPage &) const = default;
};

// The value when it is a text of at least one character; none otherwise.
std::optional<QString> nonEmptyOrNull(const QJsonValue &value);

TagCount parseTagCount(const QJsonObject &json);
DishRatingRow parseDishRatingRow(const QJsonObject &json);
DishRatingsReport parseDishRatingsReport(const QJsonObject &json);
DishRating parseDishRating(const QJsonObject &json);
DishRatingFeedPage parseDishRatingFeedPage(const QJsonObject &json);

// "/stores/{storeId}/reports/dish-ratings/feed".
QString dishRatingFeedPath(const QString &storeId);

}  // namespace quoven
