/*
 * Runs the roster's dialogs and the writes they lead to, as coroutines that each hold their own
 * copy of the place. An assigning flow reads staff and templates, shows its dialog over a shared
 * choice object, builds one bulk request from that object and hands it to submitBulk. The other
 * writes are wrapped in a ShiftCall and go through runShiftAction, after which the flow
 * invalidates the list it changed. The page or the container may go during a co_await, so the
 * flows ask for them again after waiting; a missing page only silences the results, a missing
 * container ends the work.
 */
#include "attendance/ui/RosterFlows.h"

#include "attendance/ShiftWrites.h"
#include "attendance/ui/AssignShiftDialog.h"
#include "attendance/ui/BulkAssignDialog.h"
#include "attendance/ui/RosterDayDialog.h"
#include "attendance/ui/ShiftTemplateForm.h"
#include "attendance/ui/ShiftTemplatesDialog.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/net/ApiClientProvider.h"
#include "core/refresh/DetachedTask.h"
#include "core/refresh/RefreshAndRead.h"
#include "core/session/SessionHolder.h"
#include "core/state/AwaitProviderData.h"
#include "core/state/ProviderContainer.h"
#include "ui/Dialogs.h"
#include "ui/dates/StoreTime.h"

#include <QLoggingCategory>

namespace quoven {

Q_LOGGING_CATEGORY(lcRoster, "attendance.roster")

namespace {

// The templates dialog and its form close only by their own buttons.
AppDialogOptions buttonsOnly()
{
    AppDialogOptions options;
    options.barrierDismissible = false;
    options.dismissWithEsc = false;
    return options;
}

// Both lists have been through rosterEmployees and activeShiftTemplates, so an empty one means
// nothing to offer. A list that could not be read gives no RosterChoices at all.
struct RosterChoices
{
    QList<Employee> employees;
    QList<ShiftTemplate> templates;
};

// The staff and templates an assigning dialog offers; none when either list
// cannot be read (the dialog then does not open) or the page has gone.
QCoro::Task<std::optional<RosterChoices>> rosterChoicesOf(RosterPlace place)
{
    // The container is a plain pointer: its token has to be asked before the pointer is followed.
    if (!place.containerThere())
        co_return std::nullopt;
    const std::optional<QList<Employee>> employees =
        co_await awaitProviderData(*place.container, employeesProvider(employeesKey(QString())));
    // Asked again after the wait, since page and container may both have gone while the staff
    // loaded, and the next read follows the container pointer.
    if (!employees || !place.page || !place.containerThere())
        co_return std::nullopt;
    const std::optional<QList<ShiftTemplate>> templates = co_await awaitProviderData(*place.container, shiftTemplatesProvider);
    if (!templates || !place.page || !place.containerThere())
        co_return std::nullopt;
    RosterChoices choices{rosterEmployees(*employees), activeShiftTemplates(*templates)};
    co_return choices;
}

// The failure result of a dialog that cannot open for want of staff or
// templates; false when neither is missing.
QCoro::Task<bool> refusedForWantOf(RosterPlace place, const RosterChoices &choices)
{
    // No check here: the choices exist only when rosterChoicesOf found the container alive just
    // before returning them.
    const AppLocalizations t = appTextsOf(*place.container);
    // Staff come first, so when both lists are empty only the staff sentence is shown.
    if (choices.employees.isEmpty()) {
        co_await showResultDialog(place.page, t, false,
                                  pickText(t, QStringLiteral("Chưa có nhân viên nào để xếp ca. Thêm nhân viên ở mục Hồ sơ nhân viên trước."),
                                           QStringLiteral("No employees to roster yet. Add them under Employees first.")));
        co_return true;
    }
    if (choices.templates.isEmpty()) {
        co_await showResultDialog(place.page, t, false,
                                  pickText(t, QStringLiteral("Chưa có mẫu ca. Thêm mẫu (Sáng/Chiều/Tối) rồi mới xếp được lịch."),
                                           QStringLiteral("No shift templates yet. Add some (Morning/Afternoon/Evening) before rostering.")));
        co_return true;
    }
    co_return false;
}

// What an assigning dialog opens with; none (after the failure result when
// staff or templates are missing) when it does not open.
QCoro::Task<std::optional<RosterChoices>> dialogChoicesOf(RosterPlace place)
{
    const std::optional<RosterChoices> choices = co_await rosterChoicesOf(place);
    if (!choices)
        co_return std::nullopt;
    // The choices go by reference into another coroutine. That works because this frame owns them
    // and stays until the co_await is over.
    const bool refused = co_await refusedForWantOf(place, *choices);
    if (refused || !place.page || !place.containerThere())
        co_return std::nullopt;
    co_return choices;
}

// Sends one bulk request; every roster week reloads after a success, also
// when the page has gone meanwhile; the result only while it is open.
QCoro::Task<> submitBulk(RosterPlace place, QString storeId, BulkAssignRequest request)
{
    // Needs a living container on entry, which the callers check just before. The texts are taken
    // now because a failure may have to be worded after the container has gone.
    const AppLocalizations t = appTextsOf(*place.container);
    // Empty means the request failed; 0 means it went through and matched no day. The two end in
    // different sentences, so a plain count would not do.
    std::optional<int> created;
    QString failure;
    try {
        const std::shared_ptr<ApiClient> client = place.container->read(apiClientProvider);
        const int count = co_await bulkAssignShifts(client, storeId, request);
        created = count;
    } catch (...) {
        // C++ allows no co_await inside a catch block, so the handler only stores the sentence and
        // the dialog is shown further down.
        failure = friendlyError(std::current_exception(), t);
        qCInfo(lcRoster) << "[roster] bulk assign failed";
    }
    // Comes before the page check, or closing the page would leave old weeks in the cache. The
    // provider is named without a week key because a bulk range can reach over several weeks.
    if (created && place.containerThere())
        place.container->invalidate(shiftAssignmentsProvider);
    if (!place.page)
        co_return;
    if (!created) {
        co_await showResultDialog(place.page, t, false, failure);
        co_return;
    }
    const std::pair<bool, QString> result = assignResultText(t, *created);
    co_await showResultDialog(place.page, t, result.first, result.second);
}

}  // namespace

// The token is held weakly, so a place does not keep it alive. The container pointer may be
// followed only while containerThere() is true.
RosterPlace::RosterPlace(QWidget *page, ProviderContainer &container)
    : page(page)
    , container(&container)
    , containerAlive(container.aliveToken())
{
}

// A request that went through but created nothing is reported as a failure: 0 gives false with the
// weekday sentence, 3 gives true with "3 shifts rostered".
std::pair<bool, QString> assignResultText(const AppLocalizations &t, int created)
{
    // The language is picked before the number is filled in, so both texts need their %1.
    if (created >= 1)
        return {true, pickText(t, QStringLiteral("Đã xếp %1 ca"), QStringLiteral("%1 shifts rostered")).arg(created)};
    return {false, pickText(t, QStringLiteral("Không có ngày nào khớp với các thứ đã chọn."),
                            QStringLiteral("No dates match the chosen weekdays."))};
}

// Returns nothing about success, so the callers here reload their lists in either case. They do so
// themselves, after this has ended, because only they know which list the call changed.
QCoro::Task<> runShiftAction(RosterPlace place, ShiftCall call)
{
    // Some callers arrive straight from a dialog having asked only for the page, so the container
    // is checked here before anything is sent.
    if (!place.containerThere())
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    bool ok = false;
    QString failure;
    try {
        // The reads stand inside the try as well: an exception from them ends as a failure
        // sentence, like one from the write.
        const QString storeId = place.container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = place.container->read(hrRepositoryProvider);
        // The call is a parameter by value, so the function and the id or template it captured
        // live in this frame until the write is done.
        co_await call(repository, storeId);
        ok = true;
    } catch (...) {
        failure = friendlyError(std::current_exception(), t);
    }
    if (!place.page)
        co_return;
    if (ok)
        co_await showResultDialog(place.page, t, true);
    else
        co_await showResultDialog(place.page, t, false, failure);
}

QCoro::Task<> openAssignShiftDialog(RosterPlace place, QDate weekStart, std::optional<QString> employeeId,
                                    std::optional<int> weekday)
{
    // A value here also means that page and container were there a moment ago, so the lines up to
    // the dialog use them unchecked.
    const std::optional<RosterChoices> choices = co_await dialogChoicesOf(place);
    if (!choices)
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    // Shared between the card and this coroutine: the request below is built from the same object
    // the card was given, after the dialog has closed.
    auto choice = std::make_shared<AssignShiftChoice>(
        assignShiftPresets(choices->employees, choices->templates, weekStart, storeToday(), employeeId, weekday));
    const QList<Employee> employees = choices->employees;
    const QList<ShiftTemplate> templates = choices->templates;
    const DialogBuilder builder = [t, employees, templates, weekStart, choice](DialogRoute &route) {
        return assignShiftDialogCard(route, t, employees, templates, weekStart, choice);
    };
    const QVariant answer = co_await showAppDialog(place.page, builder);
    // An invalid answer reads as false, so a dialog closed without submitting sends nothing. The
    // page is not asked for: submitBulk writes without it and leaves out the result.
    if (!answer.toBool() || !place.containerThere())
        co_return;
    BulkAssignRequest request;
    request.employeeIds = {choice->employeeId};
    request.shiftId = choice->shiftId;
    request.from = weekStart;
    // Both ends belong to the week: one starting on the 14th runs to the 20th. The weekdays then
    // choose the days inside it.
    request.to = weekStart.addDays(6);
    request.weekdays = choice->sortedWeekdays();
    const QString storeId = place.container->read(currentStoreIdProvider);
    co_await submitBulk(place, storeId, request);
}

QCoro::Task<> openBulkAssignDialog(RosterPlace place, QDate weekStart)
{
    const std::optional<RosterChoices> choices = co_await dialogChoicesOf(place);
    if (!choices)
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    // Read before the dialog opens, so the request goes to the store that was current at that
    // moment.
    const QString storeId = place.container->read(currentStoreIdProvider);
    auto choice = std::make_shared<BulkAssignChoice>(bulkAssignPresets(choices->templates, weekStart));
    const QList<Employee> employees = choices->employees;
    const QList<ShiftTemplate> templates = choices->templates;
    // Taken once, so the card works with the same day even when the dialog stays open past
    // midnight.
    const QDate today = storeToday();
    const DialogBuilder builder = [t, employees, templates, today, choice](DialogRoute &route) {
        return bulkAssignDialogCard(route, t, employees, templates, today, choice);
    };
    const QVariant answer = co_await showAppDialog(place.page, builder);
    // The choice is asked once more after closing, so a true answer alone does not send a request
    // that canSubmit() refuses.
    if (!answer.toBool() || !choice->canSubmit() || !place.containerThere())
        co_return;
    BulkAssignRequest request;
    request.employeeIds = choice->employeeIds;
    request.shiftId = choice->shiftId;
    request.from = choice->from;
    request.to = choice->to;
    request.weekdays = choice->sortedWeekdays();
    co_await submitBulk(place, storeId, request);
}

QCoro::Task<> assignShiftForDay(RosterPlace place, QDate weekStart, QDate day, QString employeeId)
{
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so a tap on a Wednesday presets 3.
    co_await openAssignShiftDialog(place, weekStart, employeeId, day.dayOfWeek());
    // Runs after a cancelled dialog too, since the assign flow does not tell how it ended.
    if (place.containerThere())
        place.container->invalidate(shiftAssignmentsProvider(rosterRangeKey(weekStart)));
}

QCoro::Task<> confirmRemoveAssignment(RosterPlace place, QDate weekStart, ShiftAssignment assignment)
{
    if (!place.page || !place.containerThere())
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    const bool yes = co_await showConfirmDialog(place.page, t, pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                                assignment.employeeName + QStringLiteral(" · ") + assignment.shiftName,
                                                pickText(t, QStringLiteral("Bỏ ca này?"), QStringLiteral("Remove this shift?")));
    // Nothing has been sent yet, so a page that has gone cancels the removal even after a yes.
    if (!yes || !place.page)
        co_return;
    const QString id = assignment.id;
    // The lambda is no coroutine itself; it only hands on the task of deleteAssignment. It
    // captures the id, not the whole assignment.
    const ShiftCall call = [id](std::shared_ptr<HrRepository> repository, QString storeId) {
        return deleteAssignment(std::move(repository), std::move(storeId), id);
    };
    co_await runShiftAction(place, call);
    if (place.containerThere())
        place.container->invalidate(shiftAssignmentsProvider(rosterRangeKey(weekStart)));
}

QCoro::Task<> openRosterDay(RosterPlace place, QDate weekStart, Employee employee, QDate day,
                            QList<ShiftAssignment> shifts, RosterLookups lookups)
{
    if (!place.page || !place.containerThere())
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    const bool mayOperate = mayOperateRoster(*place.container);
    const QString name = employee.fullName;
    const DialogBuilder builder = [t, mayOperate, day, name, shifts, lookups](DialogRoute &route) {
        return rosterDayDialogCard(route, t, mayOperate, day, name, shifts, lookups);
    };
    const QVariant answer = co_await showAppDialog(place.page, builder);
    // An invalid QVariant turns into 0, which is the first shift's index. Without this check,
    // going Back would ask to remove that shift.
    if (!answer.isValid() || !place.page)
        co_return;
    // The index counts in the list this flow was opened with, which is also what the card showed,
    // so a reload meanwhile cannot move it to another shift. With 3 shifts, 0 to 2 ask for a
    // removal, -1 adds, and other numbers do nothing.
    const int index = answer.toInt();
    if (index == rosterDayAddShift) {
        co_await assignShiftForDay(place, weekStart, day, employee.id);
    } else if (index >= 0 && index < shifts.size()) {
        co_await confirmRemoveAssignment(place, weekStart, shifts.at(index));
    }
}

QCoro::Task<> openShiftTemplatesDialog(RosterPlace place)
{
    if (!place.page || !place.containerThere())
        co_return;
    // Each action starts a detached task of its own, so the templates dialog stays open beneath
    // the form or the result.
    ShiftTemplateActions actions;
    actions.add = [place] {
        runDetached([place]() { return openShiftTemplateForm(place, std::nullopt); },
                    QStringLiteral("[attendance] thêm mẫu ca"));
    };
    // The inner lambda takes a copy of the template, because the reference may end with this call
    // while the form stays open.
    actions.edit = [place](const ShiftTemplate &shift) {
        runDetached([place, shift]() { return openShiftTemplateForm(place, shift); },
                    QStringLiteral("[attendance] sửa mẫu ca"));
    };
    actions.remove = [place](const ShiftTemplate &shift) {
        runDetached([place, shift]() { return removeShiftTemplate(place, shift); },
                    QStringLiteral("[attendance] xoá mẫu ca"));
    };
    ProviderContainer *container = place.container;
    const DialogBuilder builder = [container, actions](DialogRoute &route) {
        return shiftTemplatesDialogCard(route, *container, actions);
    };
    // The answer is not used: the changes have been made through the actions by then.
    co_await showAppDialog(place.page, builder, buttonsOnly());
}

QCoro::Task<> openShiftTemplateForm(RosterPlace place, std::optional<ShiftTemplate> edited)
{
    if (!place.page || !place.containerThere())
        co_return;
    // An edited template takes its index from its own name and colour; a new one gets the next
    // free one.
    int index = 0;
    if (edited) {
        index = shiftColourIndex(edited->name, edited->color);
    } else {
        // Reads the list afresh, so templates saved a moment ago count as taken. If the read
        // fails, an empty list stands in and the form still opens.
        const std::optional<QList<ShiftTemplate>> templates = co_await refreshAndRead(*place.container, shiftTemplatesProvider);
        index = nextFreeShiftColour(templates.value_or(QList<ShiftTemplate>()));
    }
    if (!place.page || !place.containerThere())
        co_return;
    const AppLocalizations t = appTextsOf(*place.container);
    auto input = std::make_shared<ShiftTemplateFormInput>(shiftTemplateFormStart(edited, index));
    const DialogBuilder builder = [t, edited, input](DialogRoute &route) {
        return shiftTemplateFormCard(route, t, edited, input);
    };
    const QVariant answer = co_await showAppDialog(place.page, builder, buttonsOnly());
    // Only the container is needed from here on; with the page gone the template is still saved,
    // without a result dialog.
    if (!answer.toBool() || !place.containerThere())
        co_return;
    // The input is turned into a plain template before the write, and the call captures that copy
    // instead of the shared input.
    const ShiftTemplate shift = shiftTemplateFromForm(*input, edited);
    ShiftCall call;
    if (edited) {
        const QString id = edited->id;
        call = [id, shift](std::shared_ptr<HrRepository> repository, QString storeId) {
            return updateShiftTemplate(std::move(repository), std::move(storeId), id, shift);
        };
    } else {
        call = [shift](std::shared_ptr<HrRepository> repository, QString storeId) {
            return createShiftTemplate(std::move(repository), std::move(storeId), shift);
        };
    }
    co_await runShiftAction(place, call);
    if (place.containerThere())
        place.container->invalidate(shiftTemplatesProvider);
}

// Makes no check before the call: runShiftAction sends nothing once the container has gone and
// shows its result only over a living page.
QCoro::Task<> removeShiftTemplate(RosterPlace place, ShiftTemplate shift)
{
    const QString id = shift.id;
    const ShiftCall call = [id](std::shared_ptr<HrRepository> repository, QString storeId) {
        return deleteShiftTemplate(std::move(repository), std::move(storeId), id);
    };
    co_await runShiftAction(place, call);
    if (place.containerThere())
        place.container->invalidate(shiftTemplatesProvider);
}

}  // namespace quoven
