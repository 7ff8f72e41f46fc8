/*
 * Turns promotions into what the marketing pages show: labels, chip tones, date and usage texts,
 * table rows and calendar entries. The phase from eventPhase drives the filter and the colours,
 * and the colour is taken from the chip's tone so that both agree. The calendar entries and the
 * month legend share one rule for an event's span, which fills in missing dates. Two days travel
 * side by side: the store's day decides the phase, while the local day only replaces an unreadable
 * start. Nothing here keeps state, and list order is preserved throughout.
 */
#include "support/MarketingEventTexts.h"

#include "ui/ClampedWhole.h"
#include "ui/Folding.h"

#include <QJsonValue>
#include <cmath>

namespace quoven {

namespace {

QString marketingPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// An empty or unreadable date becomes a dash, so a half-open event still shows two sides;
// "2026-12-05" becomes "05/12".
QString marketingShortDate(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM")) : QStringLiteral("—");
}

// The time cut to its hour when it is a whole hour ("18:00" -> "18").
QString marketingWholeHour(const QString &time)
{
    // Only a text of exactly two parts is cut, so "18:30" and "18:00:00" come back unchanged.
    const QStringList parts = time.split(u':');
    return parts.size() == 2 && parts.at(1) == u"00" ? parts.at(0) : time;
}

// The calendar's span of an event: start (or `localToday`), end (or start).
std::pair<QDate, QDate> marketingEventSpan(const MarketingEvent &event, const QDate &localToday)
{
    QDate start = QDate::fromString(event.startDate, Qt::ISODate);
    if (!start.isValid())
        start = localToday;
    QDate end = QDate::fromString(event.endDate, Qt::ISODate);
    if (!end.isValid() || end < start)
        end = start;
    return {start, end};
}

}  // namespace

QString eventTypeLabel(const AppLocalizations &texts, const QString &type)
{
    // The same word serves both languages, so no choice is made.
    if (type == u"VOUCHER")
        return QStringLiteral("Voucher");
    if (type == u"DISCOUNT_CAMPAIGN")
        return marketingPick(texts, "Chiến dịch giảm giá", "Discount campaign");
    if (type == u"BUY_X_GET_Y")
        return marketingPick(texts, "Mua X tặng Y", "Buy X get Y");
    if (type == u"FREE_ITEM")
        return marketingPick(texts, "Tặng món", "Free item");
    if (type == u"HAPPY_HOUR")
        return marketingPick(texts, "Giờ vàng", "Happy hour");
    return marketingPick(texts, "Tuỳ chỉnh", "Custom");
}

// Expects the codes eventPhase returns; anything it does not know reads as a draft, in step with
// the warning tone in eventPhaseTone.
QString eventPhaseLabel(const AppLocalizations &texts, const QString &phase)
{
    if (phase == u"ONGOING")
        return marketingPick(texts, "Đang chạy", "Running");
    if (phase == u"UPCOMING")
        return marketingPick(texts, "Sắp diễn ra", "Upcoming");
    if (phase == u"ENDED")
        return marketingPick(texts, "Hết hạn", "Expired");
    if (phase == u"DISABLED")
        return marketingPick(texts, "Tắt", "Disabled");
    return marketingPick(texts, "Nháp", "Draft");
}

ChipTone eventPhaseTone(const QString &phase)
{
    if (phase == u"ONGOING")
        return ChipTone::success;
    if (phase == u"UPCOMING")
        return ChipTone::primary;
    if (phase == u"ENDED" || phase == u"DISABLED")
        return ChipTone::neutral;
    return ChipTone::warning;
}

QColor eventPhaseColour(const QString &phase)
{
    // Going through the tone gives ended and disabled events one colour. The default branch serves
    // the warning tone, which drafts get.
    switch (eventPhaseTone(phase)) {
    case ChipTone::success: return QColor(0x1E, 0x9E, 0x6A);
    case ChipTone::primary: return QColor(0x06, 0x7A, 0x82);
    case ChipTone::neutral: return QColor(0x5D, 0x6F, 0x6A);
    default: return QColor(0xCA, 0x8A, 0x04);
    }
}

QString displayHoursText(const QString &start, const QString &end)
{
    const QString a = marketingWholeHour(start);
    const QString b = marketingWholeHour(end);
    // The "h" is added only when both sides were cut to bare hours. "18:00" and "21:30" give
    // "18–21:30", where the colon already marks a time.
    if (!a.contains(u':') && !b.contains(u':'))
        return a + u'–' + b + u'h';
    return a + u'–' + b;
}

QString eventDateText(const MarketingEvent &event, bool withHours)
{
    QString text = marketingShortDate(event.startDate) + QStringLiteral(" – ") + marketingShortDate(event.endDate);
    // Hours open on one side are left out entirely, as displayHoursText has no wording for an
    // empty time.
    if (withHours && !event.startTime.isEmpty() && !event.endTime.isEmpty())
        text += QStringLiteral(" · ") + displayHoursText(event.startTime, event.endTime);
    return text;
}

std::optional<qint64> eventUsageLimit(const MarketingEvent &event)
{
    // The rules are kept as they were sent, so the limit may be a number or a text. The text " 50
    // " gives 50, while "50.5" is not a whole number and gives no limit.
    const QJsonValue value = event.rules.value(QLatin1StringView("usage_limit"));
    std::optional<qint64> limit;
    if (value.isDouble()) {
        limit = clampedWhole(value.toDouble());
    } else if (value.isString()) {
        bool ok = false;
        const qint64 read = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            limit = read;
    }
    // Zero and negative limits count as no limit, so the usage text never shows a count such as
    // "12/0".
    if (!limit || *limit < 1)
        return std::nullopt;
    return limit;
}

QString eventUsageText(const AppLocalizations &texts, const MarketingEvent &event)
{
    const std::optional<qint64> limit = eventUsageLimit(event);
    // The picked words begin with a space, since they are joined directly to the number.
    if (!limit)
        return QString::number(event.usageCount) + marketingPick(texts, " đơn", " orders");
    return QString::number(event.usageCount) + u'/' + QString::number(*limit) + marketingPick(texts, " lượt", " uses");
}

QList<MarketingEvent> filterMarketingEvents(const QList<MarketingEvent> &events, const QString &filter,
                                            const QString &foldedSearch, const QDate &storeDay)
{
    QList<MarketingEvent> shown;
    for (const MarketingEvent &event : events) {
        // The phase is worked out against the store's day only when a filter other than "ALL" is
        // set, and must equal it exactly.
        if (filter != u"ALL" && eventPhase(event, storeDay) != filter)
            continue;
        // Only the name is folded here. The search text has to arrive folded already, or an
        // accented search would miss names that match.
        if (!foldedSearch.isEmpty() && !foldVietnamese(event.name).contains(foldedSearch))
            continue;
        shown.append(event);
    }
    return shown;
}

EventCalendarEntry calendarEntryFor(const MarketingEvent &event, const QDate &storeDay, const QDate &localToday)
{
    const auto [first, last] = marketingEventSpan(event, localToday);
    return {event.name, first, last, eventPhaseColour(eventPhase(event, storeDay)), event};
}

QList<EventCalendarEntry> calendarEntriesFor(const QList<MarketingEvent> &events, const QDate &storeDay,
                                             const QDate &localToday)
{
    QList<EventCalendarEntry> entries;
    for (const MarketingEvent &event : events) {
        EventCalendarEntry entry = calendarEntryFor(event, storeDay, localToday);
        // Equality takes in the whole event, so two promotions with the same title and days but
        // different ids both stay. Only a full repeat is dropped.
        if (!entries.contains(entry))
            entries.append(std::move(entry));
    }
    return entries;
}

QList<EventCalendarEntry> entriesOnDay(const QList<EventCalendarEntry> &entries, const QDate &day)
{
    QList<EventCalendarEntry> found;
    for (const EventCalendarEntry &entry : entries)
        if (entry.firstDay <= day && day <= entry.lastDay)
            found.append(entry);
    return found;
}

QList<MarketingEvent> monthEventLegend(const QList<MarketingEvent> &events, const QDate &month,
                                       const QDate &localToday)
{
    const QDate first(month.year(), month.month(), 1);
    const QDate last(month.year(), month.month(), month.daysInMonth());
    QList<MarketingEvent> kept;
    for (const MarketingEvent &event : events) {
        const auto [start, end] = marketingEventSpan(event, localToday);
        // Two spans meet when each starts no later than the other ends. For February, an event
        // from 28 January to 3 February is kept: it starts before the month's last day and ends
        // after its first.
        if (start <= last && end >= first)
            kept.append(event);
        // Stops at the sixth match, so later events are left out even when they meet the month.
        if (kept.size() == 6)
            break;
    }
    return kept;
}

QString calendarWeekdayLabel(const AppLocalizations &texts, int index)
{
    // QDate::dayOfWeek() counts Monday as 1, so one has to be taken off before such a value is
    // passed as the index.
    const QStringList labels = marketingPick(texts, "T2,T3,T4,T5,T6,T7,CN", "Mon,Tue,Wed,Thu,Fri,Sat,Sun").split(u',');
    return index >= 0 && index < labels.size() ? labels.at(index) : QString();
}

QString calendarMonthTitle(const AppLocalizations &texts, const QDate &month)
{
    // The month is not padded, so March 2026 reads "3/2026".
    const QString numbers = QStringLiteral("%1/%2").arg(month.month()).arg(month.year());
    return texts.isVietnamese() ? QStringLiteral("Tháng ") + numbers : numbers;
}

}  // namespace quoven
