#pragma once

#include "staff/Employee.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace quoven {

class ProviderContainer;

// The Papers tab of the profile: the employee's papers as cards, an add
// form and a delete per card, for everyone who can open the profile (their
// own record too). Papers are details only: no scan is chosen or stored.
class EmployeeDocumentsTab final : public QWidget
{
    Q_OBJECT
public:
    EmployeeDocumentsTab(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);
};

// The Add document dialog; its Save closes it and runs the create through
// runEmployeeRecordWrite with `context` (the tab).
QCoro::Task<> showAddDocumentDialog(QWidget *context, ProviderContainer &container, QString employeeId);

}  // namespace quoven
