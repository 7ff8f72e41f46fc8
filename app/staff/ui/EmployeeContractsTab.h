#pragma once

#include "staff/Employee.h"
#include "staff/EmployeeFile.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QVBoxLayout>
#include <QWidget>

namespace quoven {

class ProviderContainer;
class StatusChip;

// "Đã hết hạn" (destructive) below 0 days, else "Sắp hết hạn" (warning).
StatusChip *contractExpiryChip(int days, const AppLocalizations &texts);

// The Contracts tab of the profile: the employee's contracts as cards, an
// add form and a delete per card. On their own record a non-owner sees the
// list with the self-lock note instead of the add and delete actions. A
// failed load shows its sentence without a retry: the app-wide refresh,
// the return to the window and every write reload the list.
class EmployeeContractsTab final : public QWidget
{
    Q_OBJECT
public:
    EmployeeContractsTab(ProviderContainer &container, const Employee &employee, QWidget *parent = nullptr);

    bool selfLocked() const { return m_locked; }

private:
    void rebuild();

    ProviderContainer &m_container;
    Employee m_employee;
    bool m_locked = false;
    QVBoxLayout *m_column;
};

// The Add contract dialog for the employee; its Save closes it and runs
// the create through runEmployeeRecordWrite with `context` (the tab).
QCoro::Task<> showAddContractDialog(QWidget *context, ProviderContainer &container, QString employeeId);

// The contract the add form sends.
struct NewContractInput
{
    QString contractNo;
    QString type = QStringLiteral("PROBATION");
    QString salaryType = QStringLiteral("SHIFT");
    QString baseSalaryText;
    QDate startDate;
    std::optional<QDate> endDate;
    QString note;
};
EmploymentContract newContractOf(const NewContractInput &input);

}  // namespace quoven
