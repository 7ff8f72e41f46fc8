#pragma once

#include "core/texts/AppTexts.h"
#include "support/MarketingEventTexts.h"

#include "ui/dates/MondayFirstCalendar.h"

#include <QPointer>
#include <functional>

class QLabel;
class QVariantAnimation;

namespace quoven {

// The month grid: Monday first in both languages (the weekday row above it
// is the view's own), no built-in header, each day cell drawn with the
// entries of that day as dots (side by side) or bars (stacked).
class MarketingMonthGrid final : public MondayFirstCalendar
{
    Q_OBJECT
public:
    MarketingMonthGrid(QList<EventCalendarEntry> entries, bool dots, QDate localToday, QWidget *parent = nullptr);
    const QList<EventCalendarEntry> &entries() const { return m_entries; }
    // The day drawn as today (the store's).
    QDate today() const { return m_today; }
    // Where a day's cell is drawn, in the grid's coordinates (empty when the
    // shown page has no such day).
    QRect cellRect(const QDate &day) const;

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QList<EventCalendarEntry> m_entries;
    bool m_dots;
    QDate m_today;
};

// The calendar of the events page: its own month header between arrows, its
// own weekday row and the grid. Paging slides the grid over 300 ms (none
// when motion is reduced) and reports the new month.
class MarketingCalendarView final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        AppLocalizations texts = AppLocalizationsVi();
        QList<EventCalendarEntry> entries;
        QDate focusedMonth;
        QDate localToday;
        bool sideBySide = false;
        int width = 420;
        std::function<void(const MarketingEvent &)> onOpen;
        std::function<void(const QDate &)> onPageChanged;
    };
    explicit MarketingCalendarView(Settings settings, QWidget *parent = nullptr);

    MarketingMonthGrid *grid() const { return m_grid; }
    QLabel *monthTitle() const { return m_title; }
    QList<QLabel *> weekdayLabels() const { return m_weekdays; }
    // The height of the calendar box for its width and layout.
    static int boxHeight(int width, bool sideBySide);
    void page(int delta);
    bool isSliding() const;

private:
    void dayTapped(const QDate &day);
    void pageChanged(int year, int month);
    void slide(const QPixmap &before, int direction);

    Settings m_settings;
    MarketingMonthGrid *m_grid;
    QLabel *m_title;
    QList<QLabel *> m_weekdays;
    QLabel *m_slideOld = nullptr;
    QPointer<QVariantAnimation> m_animation;
    QPixmap m_lastPage;
};

}  // namespace quoven
