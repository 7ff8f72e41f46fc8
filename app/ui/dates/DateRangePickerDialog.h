#pragma once

#include "core/texts/AppTexts.h"
#include "ui/PressScaleButton.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace quoven {

class PrimaryButton;

// One day of the month grid: a circle with the day's number, drawn for its
// place in the chosen range.
class CalendarDayButton : public PressScaleButton
{
    Q_OBJECT
public:
    enum class Role { none, start, end, between };

    explicit CalendarDayButton(QDate date, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setRole(Role role);
    Role role() const { return m_role; }
    void setDayEnabled(bool enabled);
    bool isDayEnabled() const { return m_enabled; }
    void setCircleDiameter(double diameter);

    // What it draws now: circle fill (transparent: none), number colour and
    // weight.
    QColor shownFill() const;
    QColor shownNumberColour() const;
    int shownWeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    Role m_role = Role::none;
    bool m_enabled = true;
    double m_diameter = 36;
};

// The app's own month calendar that picks a start and an end day. A tap on
// a day begins or completes the range; "Done" hands the range over, earlier
// day first; "Reset" only tells the caller. Laid out to the width it is
// given; its start, end and shown month are taken once, at creation.
class DateRangePickerDialog : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QDate start;
        QDate end;
        std::function<void(QDate start, QDate end)> onDone;
        std::function<void()> onReset;
        QDate lastDate;  // the last day that may be picked
        AppLocalizations texts = AppLocalizationsVi();
    };

    // Days before this one are never pickable.
    static QDate firstPickableDay() { return QDate(2020, 1, 1); }

    explicit DateRangePickerDialog(Settings settings, QWidget *parent = nullptr);

    QDate startDay() const { return m_start; }
    std::optional<QDate> endDay() const { return m_end; }
    // The 1st of the month on display.
    QDate shownMonth() const { return m_month; }
    bool isPickable(QDate day) const;
    QString monthTitle() const;
    QStringList weekdayLabels() const;

    // Empty cells before the 1st, Monday first.
    static int leadingBlankCells(QDate month);

    // The controls, for the callers that need to reach them.
    CalendarDayButton *dayButton(int day) const;
    const QList<CalendarDayButton *> &dayButtons() const { return m_days; }
    PressScaleButton *previousButton() const { return m_previous; }
    PressScaleButton *nextButton() const { return m_next; }
    PressScaleButton *resetButton() const { return m_reset; }
    PrimaryButton *doneButton() const { return m_done; }

    // Where the day's cell lies in the grid (row, column), for the layout.
    QPoint cellOf(int day) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void tapDay(QDate day);
    void showMonth(QDate anyDayOfMonth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Metrics
    {
        bool wide = false;
        double side = 20;
        double vertical = 4;
        double cellWidth = 0;
        double cellHeight = 0;
        double circle = 30;
        double footerHeight = 30;
    };
    Metrics metricsFor(int width) const;
    int gridRows() const;
    void rebuildDays();
    void refreshDays();
    void relayout();

    Settings m_settings;
    QDate m_start;
    std::optional<QDate> m_end;
    QDate m_month;
    QDate m_last;
    QLabel *m_title;
    PressScaleButton *m_previous;
    PressScaleButton *m_next;
    QList<QLabel *> m_weekdays;
    QList<CalendarDayButton *> m_days;
    PressScaleButton *m_reset;
    PrimaryButton *m_done;
};

}  // namespace quoven
