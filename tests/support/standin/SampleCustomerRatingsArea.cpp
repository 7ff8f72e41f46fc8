/*
 * Answers two HR reads, the customers' ratings and the staff performance scores, both only after
 * refuseHrAccess lets the request through with hr.read. The ratings are made once, when the area
 * is installed, and every request gets that same list. The scores are put together for each
 * request from fixed numbers. Names in both come from the shared staff list, looked up by staff
 * code.
 */
#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "SampleTimePay.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// The customers' ratings of staff and service and the staff performance
// scores under the store's HR path. Made from a fixed seed relative to now:
// about eighty ratings over the last two months, newest first, of the whole
// meal and of the service (and a few of neither), some with no staff name,
// one tag code the app does not know; four employees' scores by criterion
// in both groups, one of them with too little data to be trusted, one with a
// criterion the app does not know.

// The served-by names come from the shared staff: these four serve tables.
const char *const customerRatingsStaff[] = {"NV003", "NV005", "NV006", "NV008"};

// A code that is not in the staff list comes back as the name itself, so a row never ends up with
// an empty name for lack of a match.
QString customerRatingsNameOf(const char *code)
{
    for (const SampleStaffMember &m : sampleStaff())
        if (m.code == QLatin1StringView(code))
            return m.fullName;
    return QString::fromLatin1(code);
}
const char *const customerRatingsGoodTags[] = {"FOOD_GOOD", "FAST_SERVICE", "FRIENDLY_STAFF", "GOOD_PACKAGING",
                                               "GOOD_VALUE"};
const char *const customerRatingsBadTags[] = {"FOOD_COLD", "SLOW_SERVICE", "WRONG_ITEM", "MISSING_ITEM",
                                              "BAD_PACKAGING", "STAFF_ATTITUDE"};
const char16_t *const customerRatingsGoodComments[] = {u"Nhân viên nhiệt tình, món lên nhanh.",
                                                       u"Quán sạch sẽ, sẽ quay lại!", u"Giá hợp lý, phục vụ chu đáo.",
                                                       u"Cà phê ngon, không gian dễ chịu."};
const char16_t *const customerRatingsBadComments[] = {u"Chờ hơi lâu vào giờ trưa.", u"Giao thiếu một ly trà đào.",
                                                      u"Món ra nguội.", u"Bạn thu ngân chưa vui vẻ lắm."};

// N is deduced from the array, so a list can grow without a change here. Each call takes one draw
// from the caller's generator, which is why it is passed by reference.
template<class T, std::size_t N>
T customerRatingsPick(QRandomGenerator &random, T const (&list)[N])
{
    return list[random.bounded(int(N))];
}

QJsonArray makeSampleCustomerRatings()
{
    // The fixed seed gives the same scores, tags and comments on each run; only the times move.
    // All draws share this one generator, so adding, dropping or reordering a draw changes
    // everything that follows it.
    QRandomGenerator random(4511);
    // The real clock, not SampleStore::now: pinning the store's time does not move the ratings.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTimeZone storeZone(7 * 3600);
    QJsonArray ratings;
    // The newest rating is 25 minutes old, and each later row goes further back, which keeps the
    // list newest first without sorting.
    QDateTime at = now.addSecs(-25 * 60);
    // 82 rows have 81 gaps between them; at about 17 hours on average that is some 1,377 hours, or
    // 57 days.
    for (int i = 0; i < 82; ++i) {
        const int roll = random.bounded(100);
        // The roll runs from 0 to 99, so the limits give 55% fives, 23% fours, 10% threes, 7% twos
        // and 5% ones. A roll of 80 is past 55 and 78 but under 88, so it scores 3.
        const int score = roll < 55 ? 5 : roll < 78 ? 4 : roll < 88 ? 3 : roll < 95 ? 2 : 1;
        QJsonObject row{{QStringLiteral("id"), QStringLiteral("cr-%1").arg(i + 1)},
                        {QStringLiteral("score"), score},
                        {QStringLiteral("created_at"), at.toTimeZone(storeZone).toString(Qt::ISODate)}};
        // 0 to 4 means SERVICE, 5 to 8 means WHOLE, and 9 leaves the scope key out, which makes
        // the few ratings of neither.
        const int scopeRoll = random.bounded(10);
        if (scopeRoll < 5)
            row.insert(QStringLiteral("scope"), QStringLiteral("SERVICE"));
        else if (scopeRoll < 9)
            row.insert(QStringLiteral("scope"), QStringLiteral("WHOLE"));
        // Every seventh rating was left without naming who served.
        if (i % 7 != 3)
            row.insert(QStringLiteral("staff_name"), customerRatingsNameOf(customerRatingsPick(random, customerRatingsStaff)));
        QJsonArray tags;
        // A score of 3 falls on the bad side, so it draws its tags and comment from the
        // complaints.
        const bool good = score >= 4;
        const int tagCount = random.bounded(3);
        for (int t = 0; t < tagCount; ++t) {
            const QString tag = QString::fromLatin1(good ? customerRatingsPick(random, customerRatingsGoodTags)
                                                         : customerRatingsPick(random, customerRatingsBadTags));
            // The same tag can be drawn twice; the second is dropped, so two draws may leave one
            // tag.
            if (!tags.contains(tag))
                tags.append(tag);
        }
        // A rating without tags has no "tags" key, just as one without a comment has no "comment"
        // key; readers must cope with both missing.
        if (!tags.isEmpty())
            row.insert(QStringLiteral("tags"), tags);
        // Draws 0 to 6 out of 0 to 9 get a comment, so about seven ratings in ten have one.
        if (random.bounded(10) < 7) {
            row.insert(QStringLiteral("comment"),
                       QString::fromUtf16(good ? customerRatingsPick(random, customerRatingsGoodComments)
                                               : customerRatingsPick(random, customerRatingsBadComments)));
        }
        ratings.append(row);
        // About 80 ratings over two months: 10 to 24 hours apart.
        at = at.addSecs(-(10 * 3600 + random.bounded(14 * 3600)));
    }
    return ratings;
}

// An unavailable criterion loses its detail text here, whatever the caller passed.
QJsonObject customerRatingsMetric(const char *key, const char *group, double score, bool available,
                                  const QString &detail)
{
    return QJsonObject{{QStringLiteral("key"), QString::fromLatin1(key)},
                       {QStringLiteral("group"), QString::fromLatin1(group)},
                       {QStringLiteral("weight"), 1},
                       {QStringLiteral("score"), score},
                       {QStringLiteral("available"), available},
                       {QStringLiteral("detail"), available ? detail : QString()}};
}

// The scores are matched to the criteria by position alone, so they must be given in the order of
// the keys below.
QJsonObject customerRatingsEmployee(const char *code, double overall, double coverage, const QList<double> &scores)
{
    // Criteria without a score (negative) had too little data.
    static const char *const keys[] = {"PREP_TIME", "ACCURACY", "THROUGHPUT", "REVENUE", "CUSTOMER", "PUNCTUAL",
                                       "ATTENDANCE"};
    static const char *const groups[] = {"WORK", "WORK", "WORK", "WORK", "ATTITUDE", "ATTITUDE", "ATTITUDE"};
    static const char16_t *const details[] = {u"TB 6,2 phút mỗi món", u"98% đơn đúng món", u"7,5 đơn mỗi giờ",
                                              u"420.000 đ mỗi giờ", u"4,6★ từ khách", u"2 lần đi trễ",
                                              u"Đủ 24/24 ca"};
    QJsonArray metrics;
    // The three tables above hold seven entries each, so further scores are ignored; a shorter
    // list simply gives fewer criteria.
    for (qsizetype i = 0; i < scores.size() && i < 7; ++i) {
        // A score of -1 is sent as 0 with "available" false, so a reader has to look at that flag
        // before taking the 0 for a real score.
        metrics.append(customerRatingsMetric(keys[i], groups[i], scores.at(i) < 0 ? 0.0 : scores.at(i),
                                             scores.at(i) >= 0, QString::fromUtf16(details[i])));
    }
    // Stays empty when no staff member has this code, while the name below falls back to the code.
    QString employeeId;
    for (const SampleStaffMember &m : sampleStaff())
        if (m.code == QLatin1StringView(code))
            employeeId = m.employeeId;
    return QJsonObject{{QStringLiteral("employee_id"), employeeId},
                       {QStringLiteral("employee_name"), customerRatingsNameOf(code)},
                       {QStringLiteral("overall"), overall},
                       {QStringLiteral("coverage"), coverage},
                       {QStringLiteral("metrics"), metrics}};
}

QJsonArray sampleStaffPerformance()
{
    // The overall score and the coverage are typed in, not worked out from the list, so they need
    // changing along with it. Coverage is the share of the seven criteria with a score: NV008 has
    // two, 2/7 or 0.29, and NV006 has six, 6/7 or 0.86.
    return {customerRatingsEmployee("NV005", 3.62, 1.0, {3.4, 3.9, 3.5, 3.2, 4.1, 3.0, 4.2}),
            customerRatingsEmployee("NV003", 4.38, 1.0, {4.5, 4.8, 4.1, 4.0, 4.6, 4.2, 4.6}),
            customerRatingsEmployee("NV008", 4.9, 0.29, {-1, -1, -1, 4.9, -1, 4.9, -1}),
            customerRatingsEmployee("NV006", 2.71, 0.86, {2.6, 3.1, 2.4, -1, 2.5, 2.2, 3.4})};
}

}  // namespace

void installCustomerRatingsArea(SampleStore &store)
{
    SampleStore *self = &store;
    // The handler below holds its own copy of this list, so the ratings' times stay those of the
    // installation, however long the program runs.
    const QJsonArray ratings = makeSampleCustomerRatings();
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/performance/ratings"),
             [self, ratings](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
                     return *refused;
                 return Reply::json(ratings);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/performance"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
            return *refused;
        const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        // A missing or malformed date parses to an invalid one and is refused here, as is a
        // reversed range. A single day, with from equal to to, is allowed.
        if (!from.isValid() || !to.isValid() || from > to)
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần có ngày bắt đầu và ngày kết thúc."),
                                   QStringLiteral("from and to are required")});
        // A range that ends before the store opened has nothing to score.
        if (to < sampleStoreToday(*self).addDays(-365))
            return Reply::json(QJsonArray());
        // The dates decide only whether there is an answer: every range that gets here receives
        // the same four employees and scores.
        return Reply::json(sampleStaffPerformance());
    });
}

}  // namespace quoven::standin
