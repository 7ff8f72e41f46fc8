/*
 * Reads platform notices and the ordering pause from JSON, decides which notices to show and in
 * what order, and converts the notices to and from the cached text. Parsing is lenient: a bad
 * notice is skipped and a bad optional field falls back to its default. Times are compared against
 * a "now" passed in by the caller, which visibleNotices first shifts to the server's clock. Apart
 * from the parsing of a cache with an impossible save time, unusable input gives an empty result
 * rather than an exception.
 */
#include "support/SystemNotices.h"

#include "core/net/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#ifndef QUOVEN_WEB_ORIGIN
#define QUOVEN_WEB_ORIGIN "https://quoven.vn/"
#endif

namespace quoven {

namespace {

constexpr qint64 noticeCacheMaxAgeMs = 14LL * 24 * 3600 * 1000;
// A hundred million days of milliseconds on either side of the epoch. Multiplied by 1000 it is
// 8.64e18, which still fits a signed 64-bit count of microseconds.
constexpr qint64 instantRangeMs = 8'640'000'000'000'000LL;

QString noticeInstantText(const QDateTime &instant)
{
    // The conversion must come first, because the "Z" is appended as plain text: 08:00 at +07:00
    // is written as 01:00:00.000Z.
    const QDateTime utc = instant.toUTC();
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

// JSON numbers arrive as doubles, so 3.0 gives 3, while 3.5 and the text "3" give nothing.
std::optional<qint64> wholeNumberOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Past the range of qint64 a number reads as one of the wrong type.
    if (!std::isfinite(d) || std::floor(d) != d || std::abs(d) >= 9.2e18)
        return std::nullopt;
    return qint64(d);
}

// The lower rank is shown first; whether a notice has started weighs more than its kind, so a
// started tip (1) precedes upcoming maintenance (2).
int noticeSortRank(const SystemNotice &notice, const QDateTime &now)
{
    const bool started = noticeHasStarted(notice, now);
    const bool urgent = isMaintenanceOrIncident(notice);
    if (started)
        return urgent ? 0 : 1;
    return urgent ? 2 : 3;
}

}  // namespace

QString systemNoticeWebOrigin()
{
    return QStringLiteral(QUOVEN_WEB_ORIGIN);
}

QDateTime parseNoticeInstant(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    return recordfields::parseIsoTime(value.toString().trimmed()).value_or(QDateTime());
}

std::optional<SystemNotice> SystemNotice::fromJson(const QJsonObject &o)
{
    SystemNotice n;
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue kind = o.value(QStringLiteral("loai"));
    const QJsonValue title = o.value(QStringLiteral("tieu_de"));
    // An empty title or kind is accepted, but an empty id is not, since the id identifies the
    // notice in the hide keys.
    if (!id.isString() || id.toString().isEmpty() || !kind.isString() || !title.isString())
        return std::nullopt;
    n.id = id.toString();
    n.kind = kind.toString();
    n.title = title.toString();
    n.start = parseNoticeInstant(o.value(QStringLiteral("bat_dau")));
    // A notice without a start cannot be ranked or told apart as started or upcoming, so it is
    // refused as a whole.
    if (!n.start.isValid())
        return std::nullopt;
    n.body = o.value(QStringLiteral("noi_dung")).toString();
    const QDateTime end = parseNoticeInstant(o.value(QStringLiteral("ket_thuc_du_kien")));
    if (end.isValid())
        n.expectedEnd = end;
    // A version that is missing, fractional or too large for int leaves the default: 2147483648 is
    // one past the maximum and gives 0.
    if (const auto version = wholeNumberOf(o.value(QStringLiteral("phien_ban")));
        version && *version >= std::numeric_limits<int>::min() && *version <= std::numeric_limits<int>::max())
        n.version = int(*version);
    // A link elsewhere is dropped: the banner only ever opens our own site.
    const QString link = o.value(QStringLiteral("chi_tiet_url")).toString();
    // The origin ends in a slash, so the host name must match to its end; a longer host that
    // merely begins the same way does not pass.
    n.detailsUrl = link.startsWith(systemNoticeWebOrigin()) ? link : QString();
    return n;
}

// Uses the same keys as fromJson, so a cached notice is read back by the same parser. A missing
// expected end is written as null, which that parser reads as no end.
QJsonObject SystemNotice::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("loai"), kind},
        {QStringLiteral("tieu_de"), title},
        {QStringLiteral("noi_dung"), body},
        {QStringLiteral("bat_dau"), noticeInstantText(start)},
        {QStringLiteral("ket_thuc_du_kien"), expectedEnd ? QJsonValue(noticeInstantText(*expectedEnd)) : QJsonValue()},
        {QStringLiteral("phien_ban"), version},
        {QStringLiteral("chi_tiet_url"), detailsUrl},
    };
}

// Keeps the order of the list; of three entries, one of them without an id, the other two are
// returned.
QList<SystemNotice> systemNoticesFromJson(const QJsonValue &list)
{
    QList<SystemNotice> notices;
    if (!list.isArray())
        return notices;
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            continue;
        if (auto notice = SystemNotice::fromJson(item.toObject()))
            notices << *notice;
    }
    return notices;
}

std::optional<OrderingPause> orderingPauseFromJson(const QJsonValue &answer)
{
    const QJsonValue pause = answer.toObject().value(QStringLiteral("ordering_pause"));
    // The comparison is with a JSON boolean, so 1 or "true" does not count as a pause. An answer
    // that is not an object ends here too, since toObject() then gives an empty one.
    if (!pause.isObject() || pause.toObject().value(QStringLiteral("paused")) != QJsonValue(true))
        return std::nullopt;
    const QJsonObject o = pause.toObject();
    OrderingPause p;
    const QJsonValue reason = o.value(QStringLiteral("reason"));
    p.reason = reason.isString() ? reason.toString().trimmed() : QString();
    const QDateTime reopen = parseNoticeInstant(o.value(QStringLiteral("reopen_at")));
    if (reopen.isValid())
        p.reopenAt = reopen;
    const QDateTime since = parseNoticeInstant(o.value(QStringLiteral("since")));
    if (since.isValid())
        p.since = since;
    return p;
}

QDateTime serverNow(const SystemStatus &status, const QDateTime &localNow)
{
    // With a local time of 10:00:00 and a skew of 90 s the result is 10:01:30. Any part of the
    // skew below a millisecond is cut off.
    return localNow.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(status.clockSkew).count());
}

bool noticeHasStarted(const SystemNotice &notice, const QDateTime &now)
{
    return notice.start <= now;
}

bool isMaintenanceOrIncident(const SystemNotice &notice)
{
    return notice.kind == u"BAO_TRI" || notice.kind == u"SU_CO";
}

QString noticeHideKey(const SystemNotice &notice, const QDateTime &now)
{
    // Version 2 of notice "n7" gives "n7:2:false" before its start and "n7:2:true" from then on. A
    // notice hidden while upcoming therefore shows again once it starts, and so does a new
    // version.
    return notice.id + u':' + QString::number(notice.version) + u':'
        + (noticeHasStarted(notice, now) ? QStringLiteral("true") : QStringLiteral("false"));
}

QList<SystemNotice> filterVisibleNotices(const QList<SystemNotice> &notices, const QDateTime &now,
                                         const QSet<QString> &hiddenKeys)
{
    QList<SystemNotice> out;
    for (const SystemNotice &n : notices) {
        // A notice ends exactly at its expected end; one without an expected end stays until the
        // list no longer holds it.
        if (n.expectedEnd && *n.expectedEnd <= now)
            continue;
        if (hiddenKeys.contains(noticeHideKey(n, now)))
            continue;
        out << n;
    }
    // Both sides are ranked against the same moment, which keeps the ordering consistent during
    // the sort. Being stable, it leaves notices of equal rank and start in the order received.
    std::stable_sort(out.begin(), out.end(), [&now](const SystemNotice &a, const SystemNotice &b) {
        const int ra = noticeSortRank(a, now);
        const int rb = noticeSortRank(b, now);
        if (ra != rb)
            return ra < rb;
        return a.start < b.start;
    });
    return out;
}

QList<SystemNotice> visibleNotices(const SystemStatus &status, const QDateTime &localNow)
{
    // The hide keys are compared at server time as well, because they depend on whether the notice
    // has started.
    return filterVisibleNotices(status.notices, serverNow(status, localNow), status.hiddenKeys);
}

QJsonObject systemStatusCacheJson(const QList<SystemNotice> &notices, std::chrono::microseconds skew,
                                  const QDateTime &localNow)
{
    QJsonArray list;
    for (const SystemNotice &n : notices)
        list.append(n.toJson());
    // JSON numbers are doubles, which hold present-day epoch milliseconds exactly (they are far
    // below 2^53).
    return QJsonObject{
        {QStringLiteral("luu_luc"), double(localNow.toMSecsSinceEpoch())},
        {QStringLiteral("lech_ms"), double(std::chrono::duration_cast<std::chrono::milliseconds>(skew).count())},
        {QStringLiteral("notices"), list},
    };
}

std::optional<SystemStatusCache> parseSystemStatusCache(const QString &text, const QDateTime &localNow)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto savedAt = wholeNumberOf(o.value(QStringLiteral("luu_luc")));
    if (!savedAt)
        return std::nullopt;
    // Unlike the other unusable inputs this one throws, so a caller has to be ready for an
    // exception as well as for an empty result.
    if (*savedAt > instantRangeMs || *savedAt < -instantRangeMs)
        throw std::out_of_range("luu_luc ngoài khoảng thời điểm");
    const qint64 age = localNow.toMSecsSinceEpoch() - *savedAt;
    // A cache exactly 14 days old is still used; one millisecond more and it is dropped.
    if (age > noticeCacheMaxAgeMs)
        return std::nullopt;
    SystemStatusCache cache;
    // A skew past the range of instants is no skew: in microseconds it
    // would not fit.
    if (const auto skewMs = wholeNumberOf(o.value(QStringLiteral("lech_ms")));
        skewMs && *skewMs <= instantRangeMs && *skewMs >= -instantRangeMs)
        cache.skew = std::chrono::milliseconds(*skewMs);
    cache.notices = systemNoticesFromJson(o.value(QStringLiteral("notices")));
    return cache;
}

}  // namespace quoven
