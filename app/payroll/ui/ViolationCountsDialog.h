#pragma once

#include "payroll/BonusRules.h"
#include "payroll/PayrollPeriod.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quoven {

class AccentButton;
class AppComboBox;
class AppTextField;
class DialogRoute;
class ProviderContainer;
struct Employee;
template<class T>
class AsyncValueView;

// The manual reward and penalty counts of one pay period: the period's
// counts (Edit and Delete except on one's own record), then the employee,
// the manual rule, the times and a note, with Save. A manager's own record
// is marked "chính bạn" / "you" and cannot be chosen.
class ViolationCountsDialog final : public QWidget
{
    Q_OBJECT
public:
    ViolationCountsDialog(ProviderContainer &container, PayrollPeriod period, QWidget *parent = nullptr);

    // The dialog's buttons ("Đóng" / "Close" and "Lưu" / "Save").
    QList<QWidget *> actions(DialogRoute &route);

    void saveViolationCount();
    // A row's Edit: the count into the form.
    void editCount(const ViolationCount &count);
    // A row's Delete: sent at once; a second tap while it runs sends
    // nothing; a failure is shown with its sentence and the row stays.
    void deleteCount(const ViolationCount &count);

    bool isBusy() const { return m_busy; }
    bool canSave() const;
    std::optional<QString> selectedEmployee() const { return m_employee; }
    std::optional<QString> selectedRule() const { return m_rule; }
    QString timesText() const { return m_times; }
    QString noteText() const { return m_note; }
    QSet<QString> ownEmployeeIdsNow() const;

private:
    friend struct ViolationCountsFlow;

    QWidget *buildBody(const QList<ViolationRule> &rules);
    QWidget *buildCountRow(const ViolationCount &count, const QSet<QString> &bonusRuleIds, const QSet<QString> &own);
    void refreshEmployees();
    void refreshSave();
    void setBusy(bool busy);
    void clearTimesAndNote();
    QList<ViolationRule> manualRules() const;

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    PayrollPeriod m_period;
    std::optional<QString> m_employee;
    std::optional<QString> m_rule;
    QString m_times;
    QString m_note;
    bool m_busy = false;
    QSet<QString> m_deleting;

    AsyncValueView<QList<ViolationRule>> *m_rulesView = nullptr;
    QPointer<AppComboBox> m_employeeSelect;
    QPointer<AppComboBox> m_ruleSelect;
    QPointer<AppTextField> m_timesField;
    QPointer<AppTextField> m_noteField;
    QPointer<AccentButton> m_save;
};

// Opens the counts dialog of `period` ("Ghi số lần thưởng/phạt — " and the
// period's label).
DialogRoute *openViolationCountsDialog(QWidget *context, ProviderContainer &container, const PayrollPeriod &period);

}  // namespace quoven
