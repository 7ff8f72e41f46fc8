#pragma once

#include "core/texts/AppTexts.h"
#include "support/MarketingEvent.h"
#include "ui/ChipTone.h"

#include <QColor>
#include <QDate>
#include <optional>

namespace quoven {

// The label of a type code; any unknown code is "custom".
QString eventTypeLabel(const AppLocalizations &texts, const QString &type);

// The phase chip's words, tone and the colour the calendar and legend use.
QString eventPhaseLabel(const AppLocalizations &texts, const QString &phase);
ChipTone eventPhaseTone(const QString &phase);
QColor eventPhaseColour(const QString &phase);

// "dd/MM – dd/MM" ("—" for a missing date), with " · " and the display
// hours when asked and both times are set.
QString eventDateText(const MarketingEvent &event, bool withHours);
// "08–22h", or "08:30–22" when a minute part remains.
QString displayHoursText(const QString &start, const QString &end);
// The rules' "usage_limit" as a number or a whole-number text; none when
// absent, unreadable or below 1.
std::optional<qint64> eventUsageLimit(const MarketingEvent &event);
// "12 đơn" without a limit, "12/50 lượt" with one.
QString eventUsageText(const AppLocalizations &texts, const MarketingEvent &event);

// The table's rows: the phase filter ("ALL" or a phase) and the folded
// search text over the folded name, in the server's order.
QList<MarketingEvent> filterMarketingEvents(const QList<MarketingEvent> &events, const QString &filter,
                                            const QString &foldedSearch, const QDate &storeDay);

// One event on the month calendar, from its first to its last day.
struct EventCalendarEntry
{
    QString title;
    QDate firstDay;
    QDate lastDay;
    QColor colour;
    MarketingEvent event;

    bool operator==(const EventCalendarEntry &) const = default;
};

// A missing or unreadable start is `localToday`; a missing, unreadable or
// earlier end is the first day.
EventCalendarEntry calendarEntryFor(const MarketingEvent &event, const QDate &storeDay, const QDate &localToday);
// One entry per event, an entry equal to an earlier one left out.
QList<EventCalendarEntry> calendarEntriesFor(const QList<MarketingEvent> &events, const QDate &storeDay,
                                             const QDate &localToday);
// The entries the calendar lists on one day, in list order.
QList<EventCalendarEntry> entriesOnDay(const QList<EventCalendarEntry> &entries, const QDate &day);

// The legend of the month holding `month`: the first six events of the list
// whose span meets that month.
QList<MarketingEvent> monthEventLegend(const QList<MarketingEvent> &events, const QDate &month,
                                       const QDate &localToday);

// The calendar's weekday row from Monday (index 0); "" outside 0 to 6.
QString calendarWeekdayLabel(const AppLocalizations &texts, int index);
// "Tháng 12/2026" / "12/2026".
QString calendarMonthTitle(const AppLocalizations &texts, const QDate &month);

}  // namespace quoven
