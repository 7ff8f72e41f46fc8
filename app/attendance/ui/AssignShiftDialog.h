#pragma once

#include "attendance/ShiftTemplates.h"
#include "staff/Employee.h"

#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;

// What the Assign shift dialog holds while it is open.
struct AssignShiftChoice
{
    QString employeeId;
    QString shiftId;
    QSet<int> weekdays;  // 1 = Monday … 7 = Sunday

    QList<int> sortedWeekdays() const;
};

// The given employee when still on the staff, else the first; the first
// template; the given weekday alone, else today's when the week holds today,
// else Monday. `employees` and `templates` are the offered (active) ones.
AssignShiftChoice assignShiftPresets(const QList<Employee> &employees, const QList<ShiftTemplate> &templates,
                                     const QDate &weekStart, const QDate &today,
                                     const std::optional<QString> &employeeId, const std::optional<int> &weekday);

// "Xếp N ca" / "Assign N shift(s)".
QString assignShiftButtonText(const AppLocalizations &t, int count);

// The dialog card: its "Xếp N ca" closes the route with true, the choice
// left in `choice`; "Huỷ" dismisses it.
QWidget *assignShiftDialogCard(DialogRoute &route, const AppLocalizations &t, const QList<Employee> &employees,
                               const QList<ShiftTemplate> &templates, const QDate &weekStart,
                               std::shared_ptr<AssignShiftChoice> choice);

}  // namespace quoven
