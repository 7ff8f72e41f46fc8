/*
 * Works out the starting choice for giving one employee one shift template on chosen days of a
 * week, and builds the dialog card that edits it. The employee box, the shift tiles and the day
 * pills write straight into one shared AssignShiftChoice as they are used, so there is no separate
 * step that collects the form. Nothing is stored from here: the submit button only closes the
 * route with true, and whoever holds the same choice reads the result from it. The presets should
 * be computed first, because the card draws its initial selection from the choice it is given.
 */
#include "attendance/ui/AssignShiftDialog.h"

#include "attendance/RosterWeek.h"
#include "attendance/ui/ShiftTile.h"

#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/EmptyState.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

QList<int> AssignShiftChoice::sortedWeekdays() const
{
    // A QSet has no defined iteration order, so the days are copied out and sorted: a set holding
    // 5, 1 and 3 comes back as 1, 3, 5.
    QList<int> days(weekdays.begin(), weekdays.end());
    std::sort(days.begin(), days.end());
    return days;
}

AssignShiftChoice assignShiftPresets(const QList<Employee> &employees, const QList<ShiftTemplate> &templates,
                                     const QDate &weekStart, const QDate &today,
                                     const std::optional<QString> &employeeId, const std::optional<int> &weekday)
{
    AssignShiftChoice choice;
    // An id that is no longer in the offered list counts as not given, so the box never starts on
    // an employee it has no item for.
    const bool known = employeeId && std::any_of(employees.begin(), employees.end(), [&](const Employee &e) {
                           return e.id == *employeeId;
                       });
    if (known)
        choice.employeeId = *employeeId;
    else if (!employees.isEmpty())
        choice.employeeId = employees.first().id;
    // With no employees or no templates the matching id stays empty, which keeps the submit button
    // disabled in the card.
    if (!templates.isEmpty())
        choice.shiftId = templates.first().id;
    choice.weekdays.insert(weekday ? *weekday : defaultAssignWeekday(weekStart, today));
    return choice;
}

QString assignShiftButtonText(const AppLocalizations &t, int count)
{
    // Only the English text has a plural: 1 gives "Assign 1 shift", while 0 and 3 give "Assign 0
    // shifts" and "Assign 3 shifts".
    return pickText(t, QStringLiteral("Xếp %1 ca").arg(count),
                    QStringLiteral("Assign %1 %2").arg(count).arg(count == 1 ? QStringLiteral("shift") : QStringLiteral("shifts")));
}

QWidget *assignShiftDialogCard(DialogRoute &route, const AppLocalizations &t, const QList<Employee> &employees,
                               const QList<ShiftTemplate> &templates, const QDate &weekStart,
                               std::shared_ptr<AssignShiftChoice> choice)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("assign-shift"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    AppComboBox::Settings pick;
    for (const Employee &employee : employees)
        pick.items.append(SelectItem{employee.id, employee.fullName});
    pick.selected = choice->employeeId;
    pick.label = pickText(t, QStringLiteral("Chọn nhân viên"), QStringLiteral("Pick an employee"));
    // The callbacks hold the shared pointer by value, so the choice lives at least as long as the
    // controls that write to it.
    pick.onChanged = [choice](const QVariant &value) { choice->employeeId = value.toString(); };
    auto *employeeBox = new AppComboBox(pick, body);
    employeeBox->setObjectName(QStringLiteral("assign-employee"));
    column->addWidget(employeeBox);

    column->addWidget(mutedCaption(pickText(t, QStringLiteral("Chọn ca"), QStringLiteral("Pick a shift")), body));
    auto *tiles = new QWidget(body);
    auto *tileRow = new WrapLayout(8, tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    // The tap handlers share this list and read it only when tapped, so the first tile also
    // reaches those appended after it. The QPointers do not own the tiles and turn null when one
    // is deleted.
    auto tileList = std::make_shared<QList<QPointer<ShiftTile>>>();
    for (const ShiftTemplate &shift : templates) {
        auto *tile = new ShiftTile(shift, shift.id == choice->shiftId, tiles);
        tile->setObjectName(QStringLiteral("assign-tile-") + shift.id);
        const QString id = shift.id;
        tile->setOnTap([choice, tileList, id] {
            choice->shiftId = id;
            // Going over all the tiles clears the earlier mark and sets the new one in a single
            // pass, so one shift stays chosen at a time.
            for (const QPointer<ShiftTile> &other : std::as_const(*tileList))
                if (other)
                    other->setChosen(other->shiftId() == id);
        });
        tileList->append(tile);
        tileRow->addWidget(tile);
    }
    column->addWidget(tiles);

    column->addWidget(mutedCaption(pickText(t, QStringLiteral("Các ngày trong tuần "), QStringLiteral("Days of week "))
                                       + rosterRangeLabel(weekStart, weekStart.addDays(6)),
                                   body));
    auto *pills = new QWidget(body);
    auto *pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(6);
    column->addWidget(pills);

    DialogRoute *r = &route;
    // The handler itself checks only the weekdays; an empty employee or shift is held back by the
    // disabled state that refreshSubmit sets. It keeps a plain pointer to the route, which must
    // outlive the card.
    auto *submit = new AccentButton(assignShiftButtonText(t, int(choice->weekdays.size())), [r, choice] {
        if (!choice->weekdays.isEmpty())
            r->closeWith(true);
    });
    submit->setObjectName(QStringLiteral("assign-submit"));
    QPointer<AccentButton> submitGuard(submit);
    // The count on the button is the number of chosen days, since each day makes one shift. The
    // button is enabled only with at least one day and both ids set.
    const auto refreshSubmit = [choice, submitGuard, t] {
        if (!submitGuard)
            return;
        submitGuard->setText(assignShiftButtonText(t, int(choice->weekdays.size())));
        submitGuard->setEnabled(!choice->weekdays.isEmpty() && !choice->employeeId.isEmpty() && !choice->shiftId.isEmpty());
    };
    for (int day = 1; day <= 7; ++day) {
        // A pill's callback needs the pill itself, which does not exist yet while its constructor
        // arguments are made. The callback therefore captures this shared holder, filled just
        // after construction.
        auto guard = std::make_shared<QPointer<ChoicePill>>();
        auto *pill = new ChoicePill(weekdayShortLabel(day), choice->weekdays.contains(day),
                                    [choice, guard, day, refreshSubmit] {
                                        // The set is changed first and the pill then drawn from
                                        // it, so what is shown cannot drift from what will be
                                        // submitted.
                                        if (choice->weekdays.contains(day))
                                            choice->weekdays.remove(day);
                                        else
                                            choice->weekdays.insert(day);
                                        if (*guard)
                                            (*guard)->setSelected(choice->weekdays.contains(day));
                                        refreshSubmit();
                                    },
                                    true, pills);
        *guard = pill;
        pill->setObjectName(QStringLiteral("assign-day-%1").arg(day));
        pillRow->addWidget(pill);
    }
    pillRow->addStretch(1);
    // The constructor was given only the text, so this first call sets whether the button starts
    // enabled.
    refreshSubmit();

    auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [r] { r->dismiss(); });
    cancel->setObjectName(QStringLiteral("assign-cancel"));

    AppDialog::Settings card;
    card.title = pickText(t, QStringLiteral("Phân ca"), QStringLiteral("Assign shift"));
    card.content = body;
    card.actions = {cancel, submit};
    card.maxWidth = 520;
    return new AppDialog(card);
}

}  // namespace quoven
