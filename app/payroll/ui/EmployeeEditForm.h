#pragma once

#include "payroll/EmployeeFormPay.h"
#include "staff/Employee.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;

namespace quoven {

class AccentButton;
class AppComboBox;
class AppTextField;
class ProviderContainer;
class SecondaryButton;
class StoreImageField;

// Two fields of the edit form in one row: side by side, 12 apart, from 380
// px of width; one above the other, 10 apart, below it.
class TwoFieldRow final : public QWidget
{
    Q_OBJECT
public:
    TwoFieldRow(QWidget *left, QWidget *right, QWidget *parent = nullptr);
    bool sideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);
    QBoxLayout *m_layout;
    bool m_sideBySide = true;
};

// The employee edit form ("Sửa hồ sơ"): the record's fields, its photo and
// the agreed pay, which it reads after it has opened (loadEmployeeFormPay)
// and writes after the record when it changed. On their own record a
// non-owner cannot change position, department, pay or late allowance.
// Lives in the payroll area because it carries the pay set-up; the shell
// hands it to the staff profile.
class EmployeeEditForm final : public QWidget
{
    Q_OBJECT
public:
    using ProfileOpener = std::function<void(QWidget *context, const QString &employeeId)>;

    EmployeeEditForm(ProviderContainer &container, Employee employee, ProfileOpener openProfile,
                     std::function<void()> close, QWidget *parent = nullptr);
    ~EmployeeEditForm() override;

    EmployeeFormPay *pay() const { return m_pay; }
    bool isBusy() const { return m_busy; }
    bool ownRecordLocked() const { return m_locked; }
    std::optional<QString> errorText() const { return m_error; }
    const QString &positionId() const { return m_positionId; }
    const QString &departmentId() const { return m_departmentId; }
    AccentButton *saveButton() const { return m_save; }
    SecondaryButton *cancelButton() const { return m_cancel; }
    QList<QWidget *> actions() const;

    void choosePosition(const QString &positionId);
    void chooseDepartment(const QString &departmentId);
    // The record as Save would send it now.
    Employee draft() const;
    // The Save action; never fails.
    QCoro::Task<> saveEmployeeForm();
    // Closed by its dialog: a late answer changes nothing.
    void markClosed();

private:
    void build();
    QWidget *employeeDateField(AppTextField *&field, const QString &key, const QString &label, const QString &text,
                               QDate first, QDate last, std::optional<QDate> initial);
    QCoro::Task<> pickEmployeeDate(AppTextField *field, QString label, QDate first, QDate last,
                                   std::optional<QDate> initial);
    void refreshPositions();
    void refreshDepartments();
    void prefillPay();
    void showPay();
    void refreshActions();
    void setError(const std::optional<QString> &error);
    void finish();

    ProviderContainer &m_container;
    Employee m_employee;
    ProfileOpener m_openProfile;
    std::function<void()> m_close;
    EmployeeFormPay *m_pay;
    bool m_locked = false;
    bool m_closed = false;
    bool m_busy = false;
    bool m_uploading = false;
    std::optional<bool> m_payOpen;
    std::optional<QString> m_error;
    QString m_positionId;
    QString m_departmentId;
    QString m_gender;
    QString m_status;
    QString m_photoUrl;

    AppTextField *m_fullName = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_hireDate = nullptr;
    AppTextField *m_salary = nullptr;
    AppTextField *m_lateGrace = nullptr;
    AppTextField *m_dob = nullptr;
    AppTextField *m_address = nullptr;
    AppTextField *m_nationalId = nullptr;
    AppTextField *m_probationEnd = nullptr;
    AppTextField *m_contactName = nullptr;
    AppTextField *m_contactPhone = nullptr;
    AppTextField *m_note = nullptr;
    AppComboBox *m_position = nullptr;
    AppComboBox *m_department = nullptr;
    AppComboBox *m_unit = nullptr;
    AppComboBox *m_genderSelect = nullptr;
    AppComboBox *m_statusSelect = nullptr;
    StoreImageField *m_photo = nullptr;
    QLabel *m_payNote = nullptr;
    QLabel *m_errorLabel = nullptr;
    AccentButton *m_save = nullptr;
    SecondaryButton *m_cancel = nullptr;
};

// Opens the form for the employee over `context` and completes when it
// closes. A national ID that another current employee holds closes the
// form and, after the dialog that says so, opens that employee's profile
// through `openProfile`.
QCoro::Task<> showEmployeeEditForm(QWidget *context, ProviderContainer &container, Employee employee,
                                   EmployeeEditForm::ProfileOpener openProfile);

}  // namespace quoven
