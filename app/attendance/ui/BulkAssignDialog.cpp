/*
 * Builds the form that assigns one shift to many staff over a date range, and holds the rules of
 * the choice behind it. bulkAssignPresets gives the starting choice; the card's controls then
 * write into that one shared object, and refreshBulkDialog brings the heading, dates, error and
 * submit button in line with it. A date goes through pickBulkDate, which waits for the picker
 * before it touches the choice. Nothing is saved here: the submit button only closes the route
 * with true, and the answer is what then stands in the shared choice.
 */
#include "attendance/ui/BulkAssignDialog.h"

#include "attendance/RosterWeek.h"

#include "core/refresh/DetachedTask.h"
#include "ui/AppCheckbox.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogListScroll.h"
#include "ui/DialogRoute.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

// Removing first keeps an id from appearing twice, whatever the box reports. A repeated tick moves
// the id to the end: A, B, then A again gives B, A.
void BulkAssignChoice::tick(const QString &employeeId, bool ticked)
{
    employeeIds.removeAll(employeeId);
    if (ticked)
        employeeIds.append(employeeId);
}

// With a range of 2 to 8 June, picking 12 June makes both dates 12 June, a range of one day;
// picking 5 June leaves the end on the 8th.
void BulkAssignChoice::pickStart(const QDate &day)
{
    from = day;
    if (to < from)
        to = from;
}

// Does not touch the start. With a start of 10 June, an end of 8 June is stored as it is;
// rangeValid() then turns false, which shows the error and disables the submit button.
void BulkAssignChoice::pickEnd(const QDate &day)
{
    to = day;
}

// A QSet has no fixed iteration order, so the days are sorted to give the same list for the same
// choice: 5, 1, 3 comes out as 1, 3, 5. An empty set gives an empty list, which still means every
// day.
QList<int> BulkAssignChoice::sortedWeekdays() const
{
    QList<int> days(weekdays.begin(), weekdays.end());
    std::sort(days.begin(), days.end());
    return days;
}

BulkAssignChoice bulkAssignPresets(const QList<ShiftTemplate> &templates, const QDate &weekStart)
{
    BulkAssignChoice choice;
    // first() must not be called on an empty list. Without a template the shift id stays empty,
    // and canSubmit() keeps the button off.
    if (!templates.isEmpty())
        choice.shiftId = templates.first().id;
    choice.from = weekStart;
    // Both ends belong to the range, so six days on makes seven: Monday 2 June 2025 gives Sunday 8
    // June.
    choice.to = weekStart.addDays(6);
    return choice;
}

// Counts 365 days, not a calendar year, so a leap day shifts the result by one: 10 March 2024
// gives 11 March 2023.
QDate bulkFirstDate(const QDate &today)
{
    return today.addDays(-365);
}

QDate bulkLastDate(const QDate &today)
{
    return today.addDays(365);
}

namespace {

// Everything of the open dialog that changes with the choice.
struct BulkDialogParts
{
    // These are guarded pointers because the handlers share this struct and a date picker may
    // answer after the widgets are gone. They also own nothing, so a button whose handler holds
    // the struct is not kept in a cycle.
    QPointer<QLabel> heading;
    QPointer<SecondaryButton> startButton;
    QPointer<SecondaryButton> endButton;
    QPointer<QLabel> rangeError;
    QPointer<AccentButton> submit;
};

// Derives every shown part from the choice, so it can be called after any change and any number of
// times. It reads the choice and never alters it; a part that is null is skipped.
void refreshBulkDialog(const BulkDialogParts &parts, const BulkAssignChoice &choice, const AppLocalizations &t)
{
    if (parts.heading)
        parts.heading->setText(pickText(t, QStringLiteral("Nhân viên (%1 đã chọn)"), QStringLiteral("Staff (%1 selected)"))
                                   .arg(choice.employeeIds.size()));
    if (parts.startButton)
        parts.startButton->setText(choice.from.toString(QStringLiteral("dd/MM/yyyy")));
    if (parts.endButton)
        parts.endButton->setText(choice.to.toString(QStringLiteral("dd/MM/yyyy")));
    // Also shows the error when either date is invalid, since rangeValid() needs two valid dates
    // before it compares them.
    if (parts.rangeError)
        parts.rangeError->setVisible(!choice.rangeValid());
    if (parts.submit)
        parts.submit->setEnabled(choice.canSubmit());
}

// Everything is taken by value because the coroutine goes on after the click handler has returned.
// `start` selects which end of the range is read and written.
QCoro::Task<> pickBulkDate(QPointer<QWidget> context, AppLocalizations t, std::shared_ptr<BulkAssignChoice> choice,
                           std::shared_ptr<BulkDialogParts> parts, bool start, QDate today, QString title)
{
    if (!context)
        co_return;
    // The picker opens on the date now held for this end, while its limits come from the `today`
    // given when the card was built.
    const QDate initial = start ? choice->from : choice->to;
    const std::optional<QDate> picked =
        co_await showDatePickDialog(context, t, bulkFirstDate(today), initial, title, bulkLastDate(today));
    // No date means the picker was left without a choice. The form may also have gone during the
    // wait, so it is checked again before anything is written.
    if (!picked || !context)
        co_return;
    if (start)
        choice->pickStart(*picked);
    else
        choice->pickEnd(*picked);
    refreshBulkDialog(*parts, *choice, t);
}

}  // namespace

QWidget *bulkAssignDialogCard(DialogRoute &route, const AppLocalizations &t, const QList<Employee> &employees,
                              const QList<ShiftTemplate> &templates, const QDate &today,
                              std::shared_ptr<BulkAssignChoice> choice)
{
    // Shared by the handlers below. Its members are filled as the widgets are made, and a handler
    // sees them all because it reads the struct only when it runs.
    auto parts = std::make_shared<BulkDialogParts>();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("bulk-assign"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel *hint = plainLabel(pickText(t, QStringLiteral("Chọn nhân viên, ca, khoảng ngày và các thứ trong tuần. Chạy lại không tạo trùng."),
                                       QStringLiteral("Pick staff, a shift, a date range and weekdays. Re-running creates no duplicates.")),
                              13, 400, palette::muted, body);
    hint->setWordWrap(true);
    column->addWidget(hint);
    parts->heading = plainLabel(QString(), 14, 700, palette::ink, body);
    parts->heading->setObjectName(QStringLiteral("bulk-heading"));
    column->addWidget(parts->heading);

    auto *staffBox = new QWidget;
    auto *staffColumn = new QVBoxLayout(staffBox);
    staffColumn->setContentsMargins(0, 0, 0, 0);
    staffColumn->setSpacing(0);
    for (const Employee &employee : employees) {
        auto *box = new AppCheckbox(staffBox);
        box->setObjectName(QStringLiteral("bulk-staff-") + employee.id);
        box->setLabelText(employee.fullName);
        QPointer<AppCheckbox> guard(box);
        const QString id = employee.id;
        // The choice is updated before the refresh, because the heading's count and the submit
        // button are worked out from it. The id is captured as a copy, as the loop's employee is
        // only a reference into the caller's list.
        box->setOnChanged([choice, parts, guard, id, t](bool ticked) {
            choice->tick(id, ticked);
            if (guard)
                guard->setValue(ticked);
            refreshBulkDialog(*parts, *choice, t);
        });
        staffColumn->addWidget(box);
    }
    // About four people in view; in a window too short for the whole form
    // the list shows everyone and the form scrolls as one.
    column->addWidget(new DialogListScroll(staffBox, 180, 180, QStringLiteral("bulk-staff")));

    AppComboBox::Settings pick;
    // The item's value is the template id, which is what onChanged receives and stores; name and
    // times are only the visible text, such as "Morning  08:00-12:00".
    for (const ShiftTemplate &shift : templates)
        pick.items.append(SelectItem{shift.id, shift.name + QStringLiteral("  ") + shift.startTime + u'-' + shift.endTime});
    pick.selected = choice->shiftId;
    pick.label = pickText(t, QStringLiteral("Chọn ca"), QStringLiteral("Pick a shift"));
    pick.onChanged = [choice, parts, t](const QVariant &value) {
        choice->shiftId = value.toString();
        refreshBulkDialog(*parts, *choice, t);
    };
    auto *shiftBox = new AppComboBox(pick, body);
    shiftBox->setObjectName(QStringLiteral("bulk-shift"));
    column->addWidget(shiftBox);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    // Lets the date handlers notice that the form has gone, both before the picker opens and after
    // it closes.
    QPointer<QWidget> bodyGuard(body);
    for (const bool start : {true, false}) {
        const QString label = start ? pickText(t, QStringLiteral("Ngày bắt đầu"), QStringLiteral("Start date"))
                                    : pickText(t, QStringLiteral("Ngày kết thúc"), QStringLiteral("End date"));
        auto *field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(mutedCaption(label, body));
        // Made without text: the refresh at the end of this function writes the date. The inner
        // lambda hands copies on to the coroutine, so the wait does not depend on the button's own
        // captures.
        auto *button = new SecondaryButton(QString(), [bodyGuard, t, choice, parts, start, today, label] {
            runDetached([bodyGuard, t, choice, parts, start, today, label]() {
                return pickBulkDate(bodyGuard, t, choice, parts, start, today, label);
            }, QStringLiteral("[attendance] ngày xếp hàng loạt"));
        }, body);
        button->setObjectName(start ? QStringLiteral("bulk-start") : QStringLiteral("bulk-end"));
        (start ? parts->startButton : parts->endButton) = button;
        field->addWidget(button);
        // The error sits under the end date only, since a start that is picked too late moves the
        // end along and so cannot cause it.
        if (!start) {
            parts->rangeError = plainLabel(pickText(t, QStringLiteral("Ngày kết thúc phải bằng hoặc sau ngày bắt đầu"),
                                                    QStringLiteral("End date must be on or after the start date")),
                                           12, 500, palette::errorText, body);
            parts->rangeError->setObjectName(QStringLiteral("bulk-range-error"));
            parts->rangeError->setWordWrap(true);
            field->addWidget(parts->rangeError);
        }
        // Takes up the spare height, so that the start button stays level with the end button when
        // the error makes that column taller.
        field->addStretch(1);
        dates->addLayout(field, 1);
    }
    column->addLayout(dates);

    column->addWidget(mutedCaption(pickText(t, QStringLiteral("Các thứ áp dụng"), QStringLiteral("Weekdays")), body));
    auto *pillRow = new QHBoxLayout;
    pillRow->setSpacing(6);
    for (int day = 1; day <= 7; ++day) {
        // The handler has to be written before the pill exists, so it captures an empty shared
        // pointer that is filled in right after construction.
        auto guard = std::make_shared<QPointer<ChoicePill>>();
        // A press flips the day in the choice and then shows what the choice holds. No dialog
        // refresh is needed, because neither the count, the dates nor canSubmit() depends on the
        // weekdays.
        auto *pill = new ChoicePill(weekdayShortLabel(day), choice->weekdays.contains(day),
                                    [choice, guard, day] {
                                        if (choice->weekdays.contains(day))
                                            choice->weekdays.remove(day);
                                        else
                                            choice->weekdays.insert(day);
                                        if (*guard)
                                            (*guard)->setSelected(choice->weekdays.contains(day));
                                    },
                                    true, body);
        *guard = pill;
        pill->setObjectName(QStringLiteral("bulk-day-%1").arg(day));
        pillRow->addWidget(pill);
    }
    pillRow->addStretch(1);
    column->addLayout(pillRow);
    column->addWidget(mutedCaption(pickText(t, QStringLiteral("Bỏ trống = mọi ngày trong khoảng"),
                                            QStringLiteral("Leave empty for every day in the range")),
                                   body));

    DialogRoute *r = &route;
    // The condition is tested again at the press, so the route closes with true only for a choice
    // that is complete at that moment.
    parts->submit = new AccentButton(pickText(t, QStringLiteral("Xếp hàng loạt"), QStringLiteral("Bulk assign")),
                                     [r, choice] {
                                         if (choice->canSubmit())
                                             r->closeWith(true);
                                     });
    parts->submit->setObjectName(QStringLiteral("bulk-submit"));
    auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [r] { r->dismiss(); });
    cancel->setObjectName(QStringLiteral("bulk-cancel"));
    // Has to run after the last part is assigned: the date buttons and the heading have no text
    // until now, and the error and the submit button get their first state here.
    refreshBulkDialog(*parts, *choice, t);

    AppDialog::Settings card;
    card.title = pickText(t, QStringLiteral("Xếp hàng loạt"), QStringLiteral("Bulk assign"));
    card.content = body;
    card.actions = {cancel, parts->submit.data()};
    card.maxWidth = 560;
    return new AppDialog(card);
}

}  // namespace quoven
