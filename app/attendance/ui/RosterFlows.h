#pragma once

#include "attendance/RosterWeek.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;
class ProviderContainer;

// The roster's writes and the dialogs before them. Each holds the page by a
// guarded pointer and the ids it needs, never a cell or a row: a reload may
// rebuild the grid while a dialog is open. Dialogs and results show only
// while the page is open; a write that has gone out still reloads the
// lists after the page has gone. None of them fails.
struct RosterPlace
{
    QPointer<QWidget> page;
    ProviderContainer *container;
    std::weak_ptr<bool> containerAlive;

    explicit RosterPlace(QWidget *page, ProviderContainer &container);
    bool containerThere() const { return !containerAlive.expired(); }
};

using ShiftCall = std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString storeId)>;

// One scheduling write and its result dialog (the friendlyError sentence on
// a failure), over the page while it is open.
QCoro::Task<> runShiftAction(RosterPlace place, ShiftCall call);

// Assign shift for the shown week (preset employee and weekday optional).
QCoro::Task<> openAssignShiftDialog(RosterPlace place, QDate weekStart, std::optional<QString> employeeId,
                                    std::optional<int> weekday);
QCoro::Task<> openBulkAssignDialog(RosterPlace place, QDate weekStart);
// An empty day, or the day dialog's "Thêm ca": the assign dialog preset to
// the employee and the day's weekday; the week reloads after it closes.
QCoro::Task<> assignShiftForDay(RosterPlace place, QDate weekStart, QDate day, QString employeeId);
// Asks first; the week reloads after the removal, also after a failure.
QCoro::Task<> confirmRemoveAssignment(RosterPlace place, QDate weekStart, ShiftAssignment assignment);
// A day with shifts: its dialog, then what it was closed with.
QCoro::Task<> openRosterDay(RosterPlace place, QDate weekStart, Employee employee, QDate day,
                            QList<ShiftAssignment> shifts, RosterLookups lookups);

// "Mẫu ca làm việc", closed only by its button.
QCoro::Task<> openShiftTemplatesDialog(RosterPlace place);
// The add (none) or edit form; the template list reloads after a save,
// also after a failed one.
QCoro::Task<> openShiftTemplateForm(RosterPlace place, std::optional<ShiftTemplate> edited);
// No confirmation; the list reloads afterwards, also after a failure.
QCoro::Task<> removeShiftTemplate(RosterPlace place, ShiftTemplate shift);

// The result sentence of an assigning submit: "Đã xếp N ca" / "N shifts
// rostered" for 1 or more; false with "No dates match the chosen weekdays."
// for 0.
std::pair<bool, QString> assignResultText(const AppLocalizations &t, int created);

}  // namespace quoven
