/*
 * Builds a panel with a row of preset chips above a range calendar. A chip, the calendar's Done
 * and its Reset all end in report(), which passes one DateRange to the owner's callback. The
 * chips' selected state and the calendar's last day are worked out once, during construction.
 */
#include "ui/dates/DateRangePresetMenu.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/ChoicePill.h"
#include "ui/dates/DateRangePickerDialog.h"
#include "ui/dates/StoreTime.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

DateRangePresetMenu::DateRangePresetMenu(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    const QDate today = storeToday();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(8);

    if (m_settings.showPresets) {
        // A limit of 31 keeps the presets of 1, 7 and 30 days and drops 365. When none is left, no
        // row is added and showsPresetRow() is false.
        const auto presets = presetsWithinSpan(dateRangePresets(today, m_settings.texts), m_settings.maxSpanDays);
        if (!presets.isEmpty()) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(8, 0, 8, 0);
            row->setSpacing(8);
            for (const DateRangePreset &preset : presets) {
                // Both ends must match as text, so a seven-day range that ended yesterday selects
                // no chip.
                const bool selected = preset.from == m_settings.from && preset.to == m_settings.to;
                const DateRange range = preset.range();
                auto *chip = new ChoicePill(preset.label, selected, [this, range] { report(range); }, true, this);
                row->addWidget(chip);
                m_chips.append(chip);
            }
            row->addStretch(1);
            column->addLayout(row);
        }
    }

    DateRangePickerDialog::Settings calendar;
    calendar.start = parseQueryDate(m_settings.from);
    calendar.end = parseQueryDate(m_settings.to);
    // A start that cannot be read becomes today and such an end becomes the start, so the calendar
    // opens on a real month.
    if (!calendar.start.isValid())
        calendar.start = today;
    if (!calendar.end.isValid())
        calendar.end = calendar.start;
    calendar.lastDate = today;
    calendar.texts = m_settings.texts;
    const std::optional<int> maxSpan = m_settings.maxSpanDays;
    calendar.onDone = [this, maxSpan](QDate start, QDate end) { report(clampDateSpan(start, end, maxSpan)); };
    // Asks for the date at the tap, so a panel left open past midnight reports the new day.
    calendar.onReset = [this] { report(todayRange(storeToday())); };
    m_calendar = new DateRangePickerDialog(std::move(calendar), this);
    column->addWidget(m_calendar);
}

int DateRangePresetMenu::panelWidthFor(int windowWidth)
{
    // A 400 px window gives 342, a 320 px one is raised to 300 and a 600 px one is held at 456.
    return std::clamp(windowWidth - 58, 300, 456);
}

void DateRangePresetMenu::report(const DateRange &range)
{
    // The caller may close (and so delete) the panel from its callback.
    auto onChanged = m_settings.onChanged;
    if (onChanged)
        onChanged(range);
}

void DateRangePresetMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(palette::white);
    // Insets by half of the 1.5 px pen, so the border is not cut at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 24, 24);
}

}  // namespace quoven
