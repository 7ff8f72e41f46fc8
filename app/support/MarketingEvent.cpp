/*
 * Reads promotions from JSON and decides which of them customers see at a given moment. Reading is
 * strict about types: a missing or null field takes its default, while a wrong type throws and
 * gives no event. Two separate judgements follow: eventPhase names a phase from the status and a
 * day the caller supplies, and isEventLiveOn asks for an active status and compares dates as text
 * in store time. The banner list and the outside-hours count split the live events between them by
 * the daily hours, so a live event falls into exactly one of the two.
 */
#include "support/MarketingEvent.h"

#include "core/session/SignedInUser.h"
#include "ui/dates/StoreTime.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace quoven {

namespace {

// The fallback stands in for an absent or null value only; an empty text that was sent stays
// empty.
QString marketingEventText(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        throw marketingReadFailure(QStringLiteral("marketing event: \"%1\" is not a text").arg(QLatin1StringView(key)));
    return value.toString();
}

QStringList marketingIdList(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw marketingReadFailure(QStringLiteral("marketing event: \"%1\" is not a list").arg(QLatin1StringView(key)));
    // Menu ids are texts; anything else cannot name a category or dish and
    // is left out rather than failing the whole list.
    QStringList ids;
    for (const QJsonValue &element : value.toArray())
        if (element.isString())
            ids.append(element.toString());
    return ids;
}

// The store-time day as "yyyy-MM-dd", compared as text with the stored dates.
QString marketingDayString(const QDateTime &moment)
{
    // The padding makes text order equal date order: "2026-03-09" sorts before "2026-03-10", while
    // "2026-3-9" would sort after "2026-3-10".
    const QDate day = toStoreTime(moment).date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

MarketingEvent marketingEventFromJson(const QJsonObject &json)
{
    // The id has no default, because saved answers are matched to listed events by it.
    const QJsonValue id = json.value(QLatin1StringView("id"));
    if (!id.isString())
        throw marketingReadFailure(QStringLiteral("marketing event: \"id\" is missing or not a text"));
    MarketingEvent event;
    event.id = id.toString();
    event.name = marketingEventText(json, "name", {});
    event.description = marketingEventText(json, "description", {});
    event.type = marketingEventText(json, "type", QStringLiteral("CUSTOM"));
    event.status = marketingEventText(json, "status", QStringLiteral("DRAFT"));
    event.startDate = marketingEventText(json, "start_date", {});
    event.endDate = marketingEventText(json, "end_date", {});
    event.startTime = marketingEventText(json, "start_time", {});
    event.endTime = marketingEventText(json, "end_time", {});
    event.bannerImageUrl = marketingEventText(json, "banner_image_url", {});
    event.targetType = marketingEventText(json, "target_type", QStringLiteral("STORE"));
    event.targetCategoryIds = marketingIdList(json, "target_category_ids");
    event.targetItemIds = marketingIdList(json, "target_item_ids");
    const QJsonValue rules = json.value(QLatin1StringView("rules"));
    if (rules.isObject())
        event.rules = rules.toObject();
    else if (!rules.isUndefined() && !rules.isNull())
        throw marketingReadFailure(QStringLiteral("marketing event: \"rules\" is not an object"));
    const QJsonValue usage = json.value(QLatin1StringView("usage_count"));
    if (usage.isDouble()) {
        // A fraction is cut off, so 12.9 counts as 12. The bound of 9.0e15 lies below 2^53, where
        // a double still holds whole numbers exactly, and it keeps the cast to qint64 defined;
        // infinities are refused by the first test.
        const double count = std::trunc(usage.toDouble());
        if (!std::isfinite(count) || std::fabs(count) > 9.0e15)
            throw marketingReadFailure(QStringLiteral("marketing event: \"usage_count\" is out of range"));
        event.usageCount = qint64(count);
    } else if (!usage.isUndefined() && !usage.isNull())
        throw marketingReadFailure(QStringLiteral("marketing event: \"usage_count\" is not a number"));
    // Read only for its type check: a "created_at" that is not a text fails the event, and the
    // value itself is not kept.
    marketingEventText(json, "created_at", {});
    return event;
}

// The status is looked at first, so a draft or disabled event keeps that phase whatever its dates
// say. Other statuses are judged by date, with both end days included: an event ending today is
// still "ONGOING". A date that does not parse sets no limit on its side.
QString eventPhase(const MarketingEvent &event, const QDate &today)
{
    if (event.status == u"DRAFT")
        return QStringLiteral("DRAFT");
    if (event.status == u"DISABLED")
        return QStringLiteral("DISABLED");
    const QDate start = QDate::fromString(event.startDate, Qt::ISODate);
    const QDate end = QDate::fromString(event.endDate, Qt::ISODate);
    if (start.isValid() && today < start)
        return QStringLiteral("UPCOMING");
    if (end.isValid() && today > end)
        return QStringLiteral("ENDED");
    return QStringLiteral("ONGOING");
}

bool isEventLiveOn(const MarketingEvent &event, const QDateTime &moment)
{
    if (event.status != u"ACTIVE")
        return false;
    const QString day = marketingDayString(moment);
    // An empty date leaves its side open. With both set, a day equal to the start or the end still
    // counts as live.
    if (!event.startDate.isEmpty() && event.startDate > day)
        return false;
    return event.endDate.isEmpty() || event.endDate >= day;
}

int displayTimeMinutes(const QString &text, int fallback)
{
    // Only the start of the text has to match, so "08:30:00" reads as 8 * 60 + 30 = 510. Digits
    // too many for an int match the pattern but fail toInt, and then the fallback is used.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?\\d+):\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return fallback;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = match.captured(1).toInt(&hourOk);
    const int minute = match.captured(2).toInt(&minuteOk);
    if (!hourOk || !minuteOk)
        return fallback;
    return hour * 60 + minute;
}

bool isWithinDisplayHours(const QString &startTime, const QString &endTime, const QDateTime &moment)
{
    if (startTime.isEmpty() && endTime.isEmpty())
        return true;
    const QTime time = toStoreTime(moment).time();
    const int now = time.hour() * 60 + time.minute();
    // A missing side falls back to the edge of the day. The 1440 is above the largest possible
    // minute, 1439, so an open end lasts until midnight.
    const int start = displayTimeMinutes(startTime, 0);
    const int end = displayTimeMinutes(endTime, 1440);
    if (start <= end)
        return start <= now && now <= end;
    // The hours run over midnight. For 22:00 to 02:00 the start is 1320 and the end 120: 23:30
    // (1410) passes the first test, 01:00 (60) the second, and noon (720) neither.
    return now >= start || now <= end;
}

QList<MarketingEvent> liveBannerEvents(const QList<MarketingEvent> &events, const QDateTime &moment)
{
    QList<MarketingEvent> live;
    for (const MarketingEvent &event : events)
        if (isEventLiveOn(event, moment) && isWithinDisplayHours(event.startTime, event.endTime, moment))
            live.append(event);
    return live;
}

int outsideHoursCount(const QList<MarketingEvent> &events, const QDateTime &moment)
{
    int count = 0;
    for (const MarketingEvent &event : events)
        if (isEventLiveOn(event, moment) && !isWithinDisplayHours(event.startTime, event.endTime, moment))
            ++count;
    return count;
}

}  // namespace quoven
