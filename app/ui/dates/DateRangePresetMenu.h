#pragma once

#include "core/texts/AppTexts.h"
#include "ui/dates/DateRange.h"
#include "ui/dates/DateRangePresets.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class ChoicePill;
class DateRangePickerDialog;

// The panel of the date-range bar: preset chips (today, 7 days, 1 month,
// 1 year, those within the longest span) above the range calendar. A chip
// reports its range at once; the calendar's Done reports its range, with the
// start moved up when it spans more than `maxSpanDays`; Reset reports today.
// "Today" is the store's date, the day the server counts.
class DateRangePresetMenu : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString from;  // "yyyy-MM-dd"
        QString to;
        std::function<void(const DateRange &)> onChanged;
        bool showPresets = true;
        std::optional<int> maxSpanDays;
        AppLocalizations texts = AppLocalizationsVi();
    };

    explicit DateRangePresetMenu(Settings settings, QWidget *parent = nullptr);

    const QList<ChoicePill *> &presetChips() const { return m_chips; }
    DateRangePickerDialog *calendar() const { return m_calendar; }
    bool showsPresetRow() const { return !m_chips.isEmpty(); }

    // The panel's width for a window this wide: 58 px less, 300..456.
    static int panelWidthFor(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void report(const DateRange &range);

    Settings m_settings;
    QList<ChoicePill *> m_chips;
    DateRangePickerDialog *m_calendar = nullptr;
};

}  // namespace quoven
