#pragma once

#include "payroll/SalaryComponents.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class DialogRoute;
class ElidedLabel;
class EmployeePayTable;
class IconTextButton;
class ProviderContainer;
class StatusChip;
template<class T>
class AsyncValueView;

// The "Cấu hình" tab of the payroll page: the disclaimer, the store's
// allowances and deductions with Edit and Delete, then each employee's pay
// and the store's payroll settings.
class PayConfigTab final : public QWidget
{
    Q_OBJECT
public:
    explicit PayConfigTab(ProviderContainer &container, QWidget *parent = nullptr);

    AsyncValueView<QList<SalaryComponent>> *listView() const { return m_view; }
    // The pay table under "Lương từng nhân viên", once the list has loaded.
    EmployeePayTable *payTable() const;

private:
    QWidget *buildList(const QList<SalaryComponent> &components);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    // The employee chosen under "Lương từng nhân viên" ("" for none).
    QString m_payEmployee;
    AsyncValueView<QList<SalaryComponent>> *m_view = nullptr;
};

// One allowance or deduction: its "+" or "−" chip, the name on one line,
// the value in the chip's colour, Edit (the form over `context`) and
// Delete (at once, no question). Actions report over `context`, which
// outlives the row when the list reloads.
class SalaryComponentRow final : public QWidget
{
    Q_OBJECT
public:
    SalaryComponentRow(QWidget *context, ProviderContainer &container, const AppLocalizations &texts,
                       const SalaryComponent &component, QWidget *parent = nullptr);

    StatusChip *chip() const { return m_chip; }
    ElidedLabel *nameLabel() const { return m_name; }
    QLabel *valueLabel() const { return m_value; }
    IconTextButton *editButton() const { return m_edit; }
    IconTextButton *deleteButton() const { return m_delete; }

private:
    StatusChip *m_chip;
    ElidedLabel *m_name;
    QLabel *m_value;
    IconTextButton *m_edit;
    IconTextButton *m_delete;
};

// The allowance or deduction form over `context`: a new item when
// `component` is empty, else an edit of it. Save refuses a percent that is
// no number (the form stays open and says so); otherwise the form closes
// and the item is written, its result shown over `context` while that is
// there. Completes when that is over.
QCoro::Task<void> openSalaryComponentForm(QWidget *context, ProviderContainer &container,
                                          std::optional<SalaryComponent> component);
// The same without waiting (a button's action).
void startSalaryComponentForm(QWidget *context, ProviderContainer &container,
                              const std::optional<SalaryComponent> &component);

// Deletes `component` at once; the result shows over `context` while that
// is there. Neither the form nor a delete starts while another write of the
// store's components is under way, whichever tab started it.
QCoro::Task<void> deleteSalaryComponent(QWidget *context, ProviderContainer &container, SalaryComponent component);

// The form's card for its route; it closes with the values to save.
QWidget *buildSalaryComponentForm(DialogRoute &route, const AppLocalizations &texts,
                                  const std::optional<SalaryComponent> &component);

}  // namespace quoven
