#pragma once

#include "staff/Employee.h"

#include <QWidget>

namespace quoven {

class ProviderContainer;

// One label/value row of the profile: the label in a 130 px column, the
// value beside it in semi-bold, "—" when empty.
QWidget *profileFieldRow(const QString &label, const QString &value, QWidget *parent = nullptr);

// The read-only table of personal and job details.
class EmployeeProfileTab final : public QWidget
{
    Q_OBJECT
public:
    EmployeeProfileTab(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);
};

// The login's state and, for a viewer who may act, the button that locks or
// reopens it. Redraws when the viewer's role or permissions change.
class EmployeeAccountCard final : public QWidget
{
    Q_OBJECT
public:
    EmployeeAccountCard(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);

private:
    void rebuild();

    ProviderContainer &m_container;
    Employee m_employee;
};

// "Account & access": the account card in a scroll view.
class EmployeeAccessTab final : public QWidget
{
    Q_OBJECT
public:
    EmployeeAccessTab(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);
};

}  // namespace quoven
