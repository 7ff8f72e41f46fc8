#include "ui/dates/MondayFirstCalendar.h"

#include <QEvent>

namespace quoven {

MondayFirstCalendar::MondayFirstCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    setFirstDayOfWeek(Qt::Monday);
}

bool MondayFirstCalendar::event(QEvent *event)
{
    const bool handled = QCalendarWidget::event(event);
    // After Qt's own handling, which took the locale's first day.
    if (event->type() == QEvent::LocaleChange)
        setFirstDayOfWeek(Qt::Monday);
    return handled;
}

}  // namespace quoven
