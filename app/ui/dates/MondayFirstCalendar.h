#pragma once

#include <QCalendarWidget>

namespace quoven {

// A month calendar of the control set whose weeks start on Monday in every
// language, as the app's own calendars do. Qt sets a calendar's first day
// again from each locale it is given (Sunday for English), so a language
// switch would otherwise move every day of an open calendar by a column.
class MondayFirstCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MondayFirstCalendar(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};

}  // namespace quoven
