#pragma once

#include "ui/dates/DateRange.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// One quick choice of the date-range menu: a range ending today.
struct DateRangePreset
{
    QString from;   // "yyyy-MM-dd"
    QString to;     // "yyyy-MM-dd"
    QString label;  // in the table's language
    int days = 0;   // days covered, today included

    DateRange range() const { return DateRange(from, to); }
    bool operator==(const DateRangePreset &) const = default;
};

// Today, 7 days, 1 month (30 days) and 1 year (365 days), all ending `today`.
QList<DateRangePreset> dateRangePresets(const QDate &today, const AppLocalizations &texts);

// The presets that fit within `maxSpanDays` (all of them when there is no
// limit). An empty result means the menu shows no preset row.
QList<DateRangePreset> presetsWithinSpan(const QList<DateRangePreset> &presets, std::optional<int> maxSpanDays);

// The range a calendar choice gives: the earlier day first, and, when the
// choice spans more whole days than `maxSpanDays`, the start moved up to the
// end minus `maxSpanDays` days (the end is what the user aimed at).
DateRange clampDateSpan(const QDate &start, const QDate &end, std::optional<int> maxSpanDays);

// The range of "Reset": today to today.
DateRange todayRange(const QDate &today);

}  // namespace quoven
