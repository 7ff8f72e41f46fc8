/*
 * Works out date ranges as query-date texts: the presets that end today, the filter for a longest
 * span, and the clamping of a freely picked range. The functions keep no state and take today's
 * date from the caller.
 */
#include "ui/dates/DateRangePresets.h"

#include "core/texts/AppTexts.h"
#include "ui/dates/StoreTime.h"

#include <algorithm>

namespace quoven {

QList<DateRangePreset> dateRangePresets(const QDate &today, const AppLocalizations &texts)
{
    const QString to = formatQueryDate(today);
    const auto preset = [&](int days, QString vi, QString en) {
        // The count includes today, so 7 days goes back 6: for 10 March the range starts on 4
        // March.
        return DateRangePreset{formatQueryDate(today.addDays(-(days - 1))), to,
                               pickText(texts, std::move(vi), std::move(en)), days};
    };
    return {
        preset(1, QStringLiteral("Hôm nay"), QStringLiteral("Today")),
        preset(7, QStringLiteral("7 ngày"), QStringLiteral("7 days")),
        preset(30, QStringLiteral("1 tháng"), QStringLiteral("1 month")),
        preset(365, QStringLiteral("1 năm"), QStringLiteral("1 year")),
    };
}

QList<DateRangePreset> presetsWithinSpan(const QList<DateRangePreset> &presets, std::optional<int> maxSpanDays)
{
    // No limit keeps them all; a limit of 0 drops even the one-day preset.
    if (!maxSpanDays)
        return presets;
    QList<DateRangePreset> kept;
    for (const DateRangePreset &p : presets) {
        if (p.days <= *maxSpanDays)
            kept.append(p);
    }
    return kept;
}

DateRange clampDateSpan(const QDate &start, const QDate &end, std::optional<int> maxSpanDays)
{
    QDate from = std::min(start, end);
    const QDate to = std::max(start, end);
    if (maxSpanDays) {
        const qint64 limit = std::max(0, *maxSpanDays);  // a negative limit still keeps the end day
        // Moves the start and keeps the end: with a limit of 7, 1 to 20 March becomes 13 to 20
        // March.
        if (from.daysTo(to) > limit)
            from = to.addDays(-limit);
    }
    return DateRange(formatQueryDate(from), formatQueryDate(to));
}

DateRange todayRange(const QDate &today)
{
    const QString text = formatQueryDate(today);
    return DateRange(text, text);
}

}  // namespace quoven
