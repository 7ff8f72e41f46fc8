#pragma once

#include "attendance/ShiftTemplates.h"
#include "staff/Employee.h"

#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace quoven {

class DialogRoute;

// What the Bulk assign dialog holds while it is open.
struct BulkAssignChoice
{
    QStringList employeeIds;  // in ticking order
    QString shiftId;
    QDate from;
    QDate to;
    QSet<int> weekdays;  // empty: every day of the range

    void tick(const QString &employeeId, bool ticked);
    // A start after the end moves the end along; an end is taken as picked.
    void pickStart(const QDate &day);
    void pickEnd(const QDate &day);
    bool rangeValid() const { return from.isValid() && to.isValid() && to >= from; }
    bool canSubmit() const { return !employeeIds.isEmpty() && !shiftId.isEmpty() && rangeValid(); }
    QList<int> sortedWeekdays() const;
};

// Nobody ticked, the first template, the shown week, every weekday.
BulkAssignChoice bulkAssignPresets(const QList<ShiftTemplate> &templates, const QDate &weekStart);

// The dates the pickers offer: a year either side of the store's today.
QDate bulkFirstDate(const QDate &today);
QDate bulkLastDate(const QDate &today);

// The dialog card: its "Xếp hàng loạt" closes the route with true, the
// choice left in `choice`; "Huỷ" dismisses it. An end before the start
// shows the error under the end and keeps the button off until fixed.
QWidget *bulkAssignDialogCard(DialogRoute &route, const AppLocalizations &t, const QList<Employee> &employees,
                              const QList<ShiftTemplate> &templates, const QDate &today,
                              std::shared_ptr<BulkAssignChoice> choice);

}  // namespace quoven
