#pragma once

#include "payroll/EmployeePay.h"
#include "payroll/SalaryComponents.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AccentButton;
class AppCheckbox;
class AppComboBox;
class AppNoticeBanner;
class AppTextField;
class LabeledSwitch;
class PayrollSettingsPanel;
class ProgressRing;
class ProviderContainer;
struct Employee;
struct Position;
template<class T>
class AsyncValueView;

// A bordered box with an information icon and what the chosen employee's
// position pays (positionPayNoteText).
class PositionPayNote final : public QWidget
{
    Q_OBJECT
public:
    explicit PositionPayNote(QWidget *parent = nullptr);
    void setNote(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
};

// The pay of one employee at a time: the store's payroll settings on top,
// then the employee select and the chosen employee's pay mode, rate,
// overtime rate, absent-day rule (monthly pay) and applied items, with
// Save. A manager's own record is shown with every control off. Save stays
// off until the chosen employee's pay has loaded, so a failed load never
// writes another person's pay onto them.
class EmployeePayTable final : public QWidget
{
    Q_OBJECT
public:
    EmployeePayTable(ProviderContainer &container, QList<SalaryComponent> components, QWidget *parent = nullptr);

    // Chooses an employee (as the select does) and loads their pay.
    void chooseEmployee(const QString &employeeId);
    void loadEmployeePay(const QString &employeeId);
    void saveEmployeePay();

    QString chosenEmployeeId() const { return m_chosenId; }
    // Told the id whenever an employee is chosen ("" for none).
    void setOnChosen(std::function<void(const QString &)> onChosen) { m_onChosen = std::move(onChosen); }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool listsMissing() const { return m_listsMissing; }
    bool payLoaded() const { return m_payLoaded; }
    QString mode() const { return m_mode; }
    bool deductAbsent() const { return m_deductAbsent; }
    QStringList tickedIds() const { return m_ticked; }
    PayBaseline baseline() const { return m_baseline; }

private:
    friend struct EmployeePayFlow;

    void applyListsMissing();
    void applyBaseline(const PayBaseline &baseline);
    void applyPay(const EmployeeSalaryConfig &config);
    void applyPayFailure(const QString &sentence);
    void finishLoad(const QString &employeeId);
    void setSaving(bool saving);
    void refreshEmployees();
    void refresh();
    std::optional<Employee> chosenEmployee() const;
    bool chosenIsOwn() const;

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QList<SalaryComponent> m_components;

    QString m_chosenId;
    std::function<void(const QString &)> m_onChosen;
    bool m_loading = false;
    bool m_saving = false;
    bool m_listsMissing = false;
    bool m_payLoaded = false;
    QString m_mode = QStringLiteral("HOUR");
    bool m_deductAbsent = false;
    QStringList m_ticked;
    PayBaseline m_baseline;
    int m_loadRun = 0;

    PayrollSettingsPanel *m_settings = nullptr;
    AsyncValueView<QList<Employee>> *m_employeesView = nullptr;
    QWidget *m_editor = nullptr;
    AppComboBox *m_employeeSelect = nullptr;
    ProgressRing *m_ring = nullptr;
    QWidget *m_detail = nullptr;
    PositionPayNote *m_note = nullptr;
    QLabel *m_selfLock = nullptr;
    AppNoticeBanner *m_missing = nullptr;
    QWidget *m_payFailure = nullptr;
    QLabel *m_payFailureText = nullptr;
    AppComboBox *m_modeSelect = nullptr;
    AppTextField *m_rate = nullptr;
    AppTextField *m_overtime = nullptr;
    QWidget *m_deductBlock = nullptr;
    LabeledSwitch *m_deductSwitch = nullptr;
    QLabel *m_noComponents = nullptr;
    QList<AppCheckbox *> m_checkboxes;
    AccentButton *m_save = nullptr;
};

}  // namespace quoven
