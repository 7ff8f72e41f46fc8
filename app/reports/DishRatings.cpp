/*
 * Reads the dish ratings report and the pages of the rating feed from JSON, and builds the path of
 * that feed. The report and page readers walk their lists and pass each element to the row or
 * rating reader, keeping the reply's order. Type failures from the ReportJson readers pass
 * straight through, while nonEmptyOrNull serves the fields where an unusable value simply means
 * none.
 */
#include "reports/DishRatings.h"

#include "reports/ReportJson.h"
#include "core/net/ApiPath.h"
#include "core/net/RecordFields.h"

#include <QJsonArray>

namespace quoven {

namespace {

QJsonValue ratingField(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1StringView(key));
}

}  // namespace

// Unlike the readers used for the other fields, this one does not fail on a wrong type: a number,
// a null, an absent key and "" all give none.
std::optional<QString> nonEmptyOrNull(const QJsonValue &value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

TagCount parseTagCount(const QJsonObject &json)
{
    return TagCount{jsonText(ratingField(json, "tag")), jsonInt(ratingField(json, "count"))};
}

DishRatingRow parseDishRatingRow(const QJsonObject &json)
{
    DishRatingRow r;
    r.menuItemId = nonEmptyOrNull(ratingField(json, "menu_item_id"));
    r.itemName = jsonText(ratingField(json, "item_name"));
    r.count = jsonInt(ratingField(json, "count"));
    r.average = jsonDouble(ratingField(json, "average"));
    // The row ends up with exactly five counts whatever the length of the list sent. [3, 1]
    // becomes 3, 1, 0, 0, 0, and a sixth entry is ignored, so code that indexes the five stars
    // needs no size check.
    const QList<qint64> sent = jsonIntList(ratingField(json, "distribution"));
    for (int i = 0; i < 5; ++i)
        r.distribution[i] = sent.value(i, 0);
    for (const QJsonObject &t : jsonMapList(ratingField(json, "top_tags"))) {
        const TagCount tag = parseTagCount(t);
        if (!tag.tag.isEmpty())
            r.topTags.append(tag);
    }
    r.lowShare = jsonDouble(ratingField(json, "low_share"));
    return r;
}

DishRatingsReport parseDishRatingsReport(const QJsonObject &json)
{
    DishRatingsReport report;
    report.totalRatings = jsonInt(ratingField(json, "total_ratings"));
    report.average = jsonDouble(ratingField(json, "average"));
    for (const QJsonObject &row : jsonMapList(ratingField(json, "items")))
        report.items.append(parseDishRatingRow(row));
    // The period is checked for its type and then dropped, as the report has no field for it.
    jsonText(ratingField(json, "from"));
    jsonText(ratingField(json, "to"));
    return report;
}

DishRating parseDishRating(const QJsonObject &json)
{
    DishRating r;
    r.id = jsonText(ratingField(json, "id"));
    r.menuItemId = nonEmptyOrNull(ratingField(json, "menu_item_id"));
    r.itemName = jsonText(ratingField(json, "item_name"));
    r.score = jsonInt(ratingField(json, "score"));
    for (const QString &tag : jsonTextList(ratingField(json, "tags"))) {
        if (!tag.isEmpty())
            r.tags.append(tag);
    }
    r.comment = jsonText(ratingField(json, "comment"));
    // An absent or null list stays none, which keeps it distinct from an empty list that was
    // really sent. Reading it without this test would lose that difference.
    const QJsonValue staff = ratingField(json, "staff_names");
    if (!staff.isNull() && !staff.isUndefined())
        r.staffNames = jsonTextList(staff);
    // A time that cannot be read leaves createdAt as none and does not reject the rating.
    if (const std::optional<QDateTime> at = recordfields::parseIsoTime(jsonText(ratingField(json, "created_at"))))
        r.createdAt = *at;
    return r;
}

DishRatingFeedPage parseDishRatingFeedPage(const QJsonObject &json)
{
    DishRatingFeedPage page;
    for (const QJsonObject &r : jsonMapList(ratingField(json, "ratings")))
        page.ratings.append(parseDishRating(r));
    // An empty cursor counts as none too, so it ends the feed just as a missing one does.
    page.nextBefore = nonEmptyOrNull(ratingField(json, "next_before"));
    return page;
}

QString dishRatingFeedPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"reports", u"dish-ratings", u"feed"});
}

}  // namespace quoven
