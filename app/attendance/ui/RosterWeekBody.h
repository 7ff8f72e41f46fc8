#pragma once

#include "attendance/RosterWeek.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace quoven {

class ProviderContainer;

// What a tap on a roster day asks of the page: a day with shifts opens its
// dialog, an empty one the assign dialog (the page decides whether the user
// may).
struct RosterDayActions
{
    std::function<void(const Employee &, const QDate &, const QList<ShiftAssignment> &, const RosterLookups &)> openDay;
    std::function<void(const QString &employeeId, const QDate &)> emptyDay;
};

// The week's roster under the toolbar, once the staff and the week's shifts
// are there: the grid from 900 px, one card per employee below that. It
// follows the statuses and templates itself (dots and colours appear when
// they arrive) and builds again when its width crosses 900.
class RosterWeekBody final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int gridWidth = 900;

    RosterWeekBody(ProviderContainer &container, QDate weekStart, QList<Employee> employees,
                   QList<ShiftAssignment> assignments, RosterDayActions actions, QWidget *parent = nullptr);

    bool showsGrid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *buildGrid(const RosterDayMap &map, const RosterLookups &lookups);
    QWidget *buildList(const RosterDayMap &map, const RosterLookups &lookups);
    QWidget *nameColumn(const Employee &employee, QWidget *parent) const;
    QWidget *dayArea(const Employee &employee, const QDate &day, const QList<ShiftAssignment> &shifts,
                     const RosterLookups &lookups, QWidget *parent);

    ProviderContainer &m_container;
    QDate m_weekStart;
    QList<Employee> m_employees;
    QList<ShiftAssignment> m_assignments;
    RosterDayActions m_actions;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_face;
    bool m_grid = false;
    bool m_built = false;
};

}  // namespace quoven
