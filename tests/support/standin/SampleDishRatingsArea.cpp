/*
 * Answers two GET routes from a made-up set of dish ratings: a summary with one row per dish, and
 * a paged feed of single ratings for one dish. Both routes run the same access check, then read
 * the query into a range of days in the store's time zone, then walk the same list. That list is
 * built on first use and kept for the life of the process, so ids seen in one reply still hold in
 * the next. It is sorted newest first, and the feed's paging relies on that order.
 */
#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>
#include <optional>

namespace quoven::standin {

namespace {

// The sample store's dish ratings: 90 days of customer ratings of about
// forty dishes, made from a fixed seed relative to now. One dish (the first
// of the menu) is rated often enough in the last 30 days to fill several
// feed pages; one dish no longer on the menu has ratings without an id,
// under the name of a dish that is on it now, whose own ratings the app's
// name filter must drop.

struct SampleDishRating
{
    QString id;
    // Unset for a dish without an id; such ratings are grouped by name in the report and sent with
    // a null id.
    std::optional<QString> menuItemId;
    QString itemName;
    // Must stay within 1 to 5, because the report uses score - 1 as an index into an array of
    // five.
    int score = 5;
    QStringList tags;
    QString comment;
    // Unset and empty differ: unset leaves the field out of the JSON, while an empty list is sent
    // as an empty array.
    std::optional<QStringList> staffNames;
    QDateTime createdAt;  // UTC
};

// A fixed offset of 7 hours with no daylight saving. Days are counted in this zone, so a rating
// made at 18:30 UTC on 1 March belongs to 2 March.
const QTimeZone &dishRatingsStoreZone()
{
    static const QTimeZone zone(7 * 3600);
    return zone;
}

// The lengths of this array and the four below are repeated as plain numbers in the random draws
// that index them (4, 6, 3, 3, 3). Shortening one without its number would read past its end.
const char *const dishRatingsGoodTags[] = {"TASTY", "GOOD_PORTION", "NICE_LOOK", "RIGHT_TEMP"};
const char *const dishRatingsBadTags[] = {"TOO_SALTY", "TOO_SWEET", "BLAND", "NOT_HOT", "SMALL_PORTION", "WRONG_OPTION"};
const char16_t *const dishRatingsGoodComments[] = {u"Rất ngon, sẽ quay lại!", u"Vừa miệng, trình bày đẹp.",
                                                   u"Phần ăn đầy đặn."};
const char16_t *const dishRatingsBadComments[] = {u"Hơi mặn so với mọi khi.", u"Món ra nguội.",
                                                  u"Ít hơn lần trước."};
const char16_t *const dishRatingsCooks[] = {u"Bếp Hùng", u"Bếp Lan", u"Phụ bếp Tâm"};

// Takes the name of the second dish on the menu, so that the ratings without an id share a name
// with a dish that has one. The fixed name serves only a menu of fewer than two dishes.
QString dishRatingsRemovedName()
{
    const QList<SampleMenuDishEntry> &dishes = sampleMenuDishes();
    return dishes.size() > 1 ? dishes.at(1).name : QStringLiteral("Món cũ");
}

// The fixed seed repeats scores, tags and comments from run to run for the same menu, while the
// times move with the clock. An added, removed or reordered draw changes the values drawn after
// it.
QList<SampleDishRating> makeSampleDishRatings()
{
    QRandomGenerator random(4307);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<SampleDishRating> all;
    int serial = 1;
    // Appends one rating that is secondsBack seconds old. Ids are numbered in the order of these
    // calls, not by time, so a higher id does not mean a newer rating.
    const auto add = [&](const std::optional<QString> &id, const QString &name, int bias, qint64 secondsBack) {
        SampleDishRating rating;
        // Padded to five digits, as in dg-00007, so that comparing ids as text also puts them in
        // number order.
        rating.id = QStringLiteral("dg-%1").arg(serial++, 5, 10, QLatin1Char('0'));
        rating.menuItemId = id;
        rating.itemName = name;
        // The draw shifts the bias by -1, 0 or 1: a bias of 4 gives 3 to 5, a bias of 2 gives 1 to
        // 3. The clamp keeps the result a valid score should a bias of 1 or 5 be used.
        rating.score = std::clamp(bias + int(random.bounded(3)) - 1, 1, 5);
        const bool good = rating.score >= 4;
        const int tagCount = int(random.bounded(3));
        for (int t = 0; t < tagCount; ++t) {
            QString tag = good ? QString::fromLatin1(dishRatingsGoodTags[random.bounded(4)])
                               : QString::fromLatin1(dishRatingsBadTags[random.bounded(6)]);
            // The same tag can be drawn twice; it is kept once, so a rating adds at most one to a
            // tag's count.
            if (!rating.tags.contains(tag))
                rating.tags << tag;
        }
        // Now and then a reason this app does not know yet.
        if (random.bounded(25) == 0)
            rating.tags << QStringLiteral("SERVICE_SLOW");
        if (random.bounded(3) == 0)
            rating.comment = QString::fromUtf16(good ? dishRatingsGoodComments[random.bounded(3)]
                                                     : dishRatingsBadComments[random.bounded(3)]);
        // Covers the three forms of the staff field: 0 leaves it unset, 1 gives an empty list, 2
        // and 3 name one cook.
        const int cooks = int(random.bounded(4));
        if (cooks == 1)
            rating.staffNames = QStringList{};
        else if (cooks >= 2)
            rating.staffNames = QStringList{QString::fromUtf16(dishRatingsCooks[random.bounded(3)])};
        rating.createdAt = now.addSecs(-secondsBack);
        all.append(rating);
    };
    const QList<SampleMenuDishEntry> &dishes = sampleMenuDishes();
    // A menu shorter than forty dishes is rated whole, and an empty one skips the loop.
    const int rated = std::min<int>(40, int(dishes.size()));
    for (int d = 0; d < rated; ++d) {
        const SampleMenuDishEntry &dish = dishes.at(d);
        // Most dishes please; a few are often criticised.
        const int bias = d % 9 == 4 ? 2 : (d % 5 == 2 ? 3 : 4);
        // With the feed's largest page of 50, the 130 ratings of the first dish make pages of 50,
        // 50 and 30 when the range covers them all. The other dishes get 3 to 22.
        const int count = d == 0 ? 130 : 3 + int(random.bounded(20));
        // In seconds. The 60 added to each draw below makes every rating at least a minute old.
        const qint64 span = d == 0 ? 30LL * 86400 : 90LL * 86400;
        for (int i = 0; i < count; ++i)
            add(dish.id, dish.name, bias, qint64(random.bounded(double(span))) + 60);
    }
    // Nine ratings without an id, with scores from 2 to 4, under the name of a dish still on the
    // menu.
    const QString removed = dishRatingsRemovedName();
    for (int i = 0; i < 9; ++i)
        add(std::nullopt, removed, 3, qint64(random.bounded(60.0 * 86400)) + 60);
    // Same letters in another case: a different name, which the app drops.
    add(std::nullopt, removed.toLower(), 2, 3600 * 5);
    // Ages are whole seconds from one shared now, so two ratings can have equal times. The id
    // settles those ties, which gives the feed one definite order to page through.
    std::sort(all.begin(), all.end(), [](const SampleDishRating &a, const SampleDishRating &b) {
        return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.id > b.id;
    });
    return all;
}

// Built once, so the ratings stay put between requests. Their ages count from the first call, not
// from the current request.
const QList<SampleDishRating> &sampleDishRatings()
{
    static const QList<SampleDishRating> ratings = makeSampleDishRatings();
    return ratings;
}

// Gives the refusal to send, or nothing when the caller may read the reports. The account comes
// first, since the later checks compare against it.
std::optional<Reply> refuseDishRatingsAccess(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const Reply forbidden = Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    // The store in the path must be the account's own, and this holds for owners too.
    if (request.param(QStringLiteral("storeId")) != account->storeId)
        return forbidden;
    // Owners need no permission; other roles need "reports". The answer is the same as for a wrong
    // store.
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("reports")))
        return forbidden;
    return std::nullopt;
}

// Both days are included, and from is never after to when dishRatingsRangeOf made the range.
struct DishRatingsRange
{
    QDate from;
    QDate to;
};

// A missing day reads as today in the store's zone, so a query with neither day covers today
// alone. A past "to" without "from" gives no range, because "from" is then today and falls after
// it.
std::optional<DishRatingsRange> dishRatingsRangeOf(const RecordedRequest &request)
{
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(dishRatingsStoreZone()).date();
    const auto read = [&](const char *key) -> std::optional<QDate> {
        const QString text = request.queryValue(QString::fromLatin1(key));
        if (text.isEmpty())
            return today;
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Text that is not a real date, such as 2026-02-30, makes the whole range invalid instead
        // of falling back to today.
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    };
    const std::optional<QDate> from = read("from");
    const std::optional<QDate> to = read("to");
    if (!from || !to || *from > *to)
        return std::nullopt;
    return DishRatingsRange{*from, *to};
}

bool dishRatingInRange(const SampleDishRating &rating, const DishRatingsRange &range)
{
    // Converted before the day is taken, since the UTC date is a day behind during the first seven
    // hours of a store day.
    const QDate day = rating.createdAt.toTimeZone(dishRatingsStoreZone()).date();
    return day >= range.from && day <= range.to;
}

Reply dishRatingsBadRequest(const Wording &message)
{
    return Reply::refusal(400, QStringLiteral("INVALID_QUERY"), message);
}

QJsonObject dishRatingJson(const SampleDishRating &rating)
{
    QJsonObject json{{QStringLiteral("id"), rating.id},
                     {QStringLiteral("item_name"), rating.itemName},
                     {QStringLiteral("score"), rating.score},
                     {QStringLiteral("tags"), QJsonArray::fromStringList(rating.tags)},
                     {QStringLiteral("comment"), rating.comment},
                     {QStringLiteral("created_at"), rating.createdAt.toString(Qt::ISODate)}};
    // Sent as null when there is no id, unlike staff_names, which is left out when unset.
    json.insert(QStringLiteral("menu_item_id"), rating.menuItemId ? QJsonValue(*rating.menuItemId) : QJsonValue());
    if (rating.staffNames)
        json.insert(QStringLiteral("staff_names"), QJsonArray::fromStringList(*rating.staffNames));
    return json;
}

// Adds up the ratings in range per dish in one pass, then sorts the rows, then writes them as
// JSON. An empty range of ratings gives zero totals and an empty item list, not an error.
Reply dishRatingsReport(const RecordedRequest &request)
{
    const std::optional<DishRatingsRange> range = dishRatingsRangeOf(request);
    if (!range)
        return dishRatingsBadRequest({QStringLiteral("Ngày bắt đầu và ngày kết thúc phải là ngày, bắt đầu trước kết thúc."),
                                      QStringLiteral("from and to must be dates, from before to")});
    QString sort = request.queryValue(QStringLiteral("sort"));
    if (sort.isEmpty())
        sort = QStringLiteral("worst");
    if (sort != u"worst" && sort != u"best" && sort != u"count")
        return dishRatingsBadRequest({QStringLiteral("sort phải là worst, best hoặc count."),
                                      QStringLiteral("sort must be worst, best or count")});
    struct Row
    {
        std::optional<QString> menuItemId;
        QString name;
        qint64 count = 0;
        qint64 sum = 0;
        // Counts per score, lowest first: index 0 holds the ones, index 4 the fives.
        qint64 distribution[5] = {0, 0, 0, 0, 0};
        QHash<QString, qint64> tags;
    };
    QList<Row> rows;
    // Maps a dish's key to its position in rows. It holds only while rows are being appended; the
    // sort below moves them.
    QHash<QString, qsizetype> index;
    qint64 total = 0;
    qint64 sum = 0;
    for (const SampleDishRating &rating : sampleDishRatings()) {
        if (!dishRatingInRange(rating, *range))
            continue;
        // The prefix keeps a dish known only by name apart from the dish with an id that bears the
        // same name. Case counts here, so the lower-case name gets a row of its own, though the
        // feed matches names without regard to case.
        const QString key = rating.menuItemId ? *rating.menuItemId : QStringLiteral("name:") + rating.itemName;
        if (!index.contains(key)) {
            index.insert(key, rows.size());
            Row fresh;
            fresh.menuItemId = rating.menuItemId;
            fresh.name = rating.itemName;
            rows.append(fresh);
        }
        // Taken after the append, which may move the list's storage and leave an earlier reference
        // dangling.
        Row &row = rows[index.value(key)];
        ++row.count;
        row.sum += rating.score;
        ++row.distribution[rating.score - 1];
        for (const QString &tag : rating.tags)
            ++row.tags[tag];
        // Summed over ratings, not dishes, so a dish with many ratings weighs more in the overall
        // average.
        ++total;
        sum += rating.score;
    }
    const auto average = [](const Row &row) { return row.count > 0 ? double(row.sum) / double(row.count) : 0.0; };
    // For best and worst, equal averages are settled by the larger count and then by name.
    // Averages of 8/2 and 4/1 are such a tie, and the dish with two ratings comes first in either
    // order.
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (sort == u"count")
            return a.count != b.count ? a.count > b.count : a.name < b.name;
        if (average(a) != average(b))
            return sort == u"best" ? average(a) > average(b) : average(a) < average(b);
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    QJsonArray items;
    for (const Row &row : rows) {
        // A hash has no fixed order, so the tags are copied out and sorted by count, then by name,
        // to keep the top three definite.
        QList<std::pair<QString, qint64>> tags;
        for (auto it = row.tags.cbegin(); it != row.tags.cend(); ++it)
            tags.append({it.key(), it.value()});
        std::sort(tags.begin(), tags.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        QJsonArray topTags;
        for (const auto &[tag, count] : tags.mid(0, 3))
            topTags.append(QJsonObject{{QStringLiteral("tag"), tag}, {QStringLiteral("count"), count}});
        QJsonArray distribution;
        for (qint64 n : row.distribution)
            distribution.append(n);
        // low_share is the part of ratings scored 1 or 2. A distribution of 1, 2, 3, 4, 0 gives
        // 3/10 = 0.3, with an average of 30/10 = 3.0.
        QJsonObject item{{QStringLiteral("item_name"), row.name},
                         {QStringLiteral("count"), row.count},
                         {QStringLiteral("average"), average(row)},
                         {QStringLiteral("distribution"), distribution},
                         {QStringLiteral("top_tags"), topTags},
                         {QStringLiteral("low_share"),
                          row.count > 0 ? double(row.distribution[0] + row.distribution[1]) / double(row.count) : 0.0}};
        item.insert(QStringLiteral("menu_item_id"), row.menuItemId ? QJsonValue(*row.menuItemId) : QJsonValue());
        items.append(item);
    }
    return Reply::json(QJsonObject{{QStringLiteral("from"), range->from.toString(Qt::ISODate)},
                                   {QStringLiteral("to"), range->to.toString(Qt::ISODate)},
                                   {QStringLiteral("total_ratings"), total},
                                   {QStringLiteral("average"), total > 0 ? double(sum) / double(total) : 0.0},
                                   {QStringLiteral("items"), items}});
}

// Newest first, at most `limit` a page; "before" is the id of the last
// rating of the page before, and "next_before" is left out on the last page.
Reply dishRatingsFeed(const RecordedRequest &request)
{
    const std::optional<DishRatingsRange> range = dishRatingsRangeOf(request);
    if (!range)
        return dishRatingsBadRequest({QStringLiteral("Ngày bắt đầu và ngày kết thúc phải là ngày, bắt đầu trước kết thúc."),
                                      QStringLiteral("from and to must be dates, from before to")});
    int limit = 50;
    // An empty "limit=" counts as given and is refused, because it does not read as a number.
    if (request.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        limit = request.queryValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1 || limit > 50)
            return dishRatingsBadRequest({QStringLiteral("limit phải từ 1 đến 50."),
                                          QStringLiteral("limit must be 1 to 50")});
    }
    const QString menuItemId = request.queryValue(QStringLiteral("menu_item_id"));
    const QString itemName = request.queryValue(QStringLiteral("item_name"));
    if (menuItemId.isEmpty() && itemName.isEmpty())
        return dishRatingsBadRequest({QStringLiteral("Cần có menu_item_id hoặc item_name."),
                                      QStringLiteral("menu_item_id or item_name is required")});
    const QString before = request.queryValue(QStringLiteral("before"));
    // Without a cursor the page starts at the newest rating. With one, ratings are skipped up to
    // and including it, before the range and dish are looked at. An unknown id therefore skips the
    // whole list and gives an empty last page.
    bool past = before.isEmpty();
    QJsonArray ratings;
    std::optional<QString> next;
    for (const SampleDishRating &rating : sampleDishRatings()) {
        if (!past) {
            past = rating.id == before;
            continue;
        }
        if (!dishRatingInRange(rating, *range))
            continue;
        // By id, or by name the way the server matches names: without regard
        // to case, and whether or not the dish still has an id.
        const bool match = !menuItemId.isEmpty() ? rating.menuItemId == menuItemId
                                                 : rating.itemName.compare(itemName, Qt::CaseInsensitive) == 0;
        if (!match)
            continue;
        // Checked only once a further match turns up, so exactly 50 matches with a limit of 50
        // give no next_before.
        if (ratings.size() == limit) {
            // The cursor is the last rating on this page, not the first of the next, because the
            // reader skips the one it names.
            next = ratings.last().toObject().value(QStringLiteral("id")).toString();
            break;
        }
        ratings.append(dishRatingJson(rating));
    }
    QJsonObject reply{{QStringLiteral("ratings"), ratings}};
    if (next)
        reply.insert(QStringLiteral("next_before"), *next);
    return Reply::json(reply);
}

}  // namespace

void installDishRatingsArea(SampleStore &store)
{
    // The handlers keep this plain pointer, so the store must outlive them.
    SampleStore *owner = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/dish-ratings"),
             [owner](const RecordedRequest &request) {
                 if (auto refused = refuseDishRatingsAccess(*owner, request))
                     return *refused;
                 return dishRatingsReport(request);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/dish-ratings/feed"),
             [owner](const RecordedRequest &request) {
                 if (auto refused = refuseDishRatingsAccess(*owner, request))
                     return *refused;
                 return dishRatingsFeed(request);
             });
}

}  // namespace quoven::standin
