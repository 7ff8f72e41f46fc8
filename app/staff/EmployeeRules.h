#pragma once

#include "staff/Employee.h"
#include "staff/HrRepository.h"

#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class ProviderContainer;


// The four status codes in the order the list's select offers them.
const QStringList &employeeStatusCodes();
// Any other code (an empty one too) reads as PROBATION.
QString employeeStatusLabel(const QString &status, const AppLocalizations &texts);
// "MM/yyyy" of a hire date; "—" for an empty or unreadable one.
QString formatHireMonth(const QString &hireDate);
QString genderLabel(const QString &gender, const AppLocalizations &texts);

// The login's state: the server's `account_state` when it gave one, else
// NONE without a login, DISABLED when it cannot sign in, ACTIVE otherwise.
QString employeeAccountState(const Employee &employee);
// The person deleted their own account of the service.
bool isAccountErased(const QString &accountState);

// Who is looking: the signed-in role and the permission keys.
struct EmployeeViewer
{
    QString role;
    QStringList permissions;

    static EmployeeViewer of(const std::optional<SignedInUser> &user, const QStringList &permissions);
    bool isOwner() const { return role == u"OWNER"; }
    // May lock and reopen logins and send resets.
    bool mayWriteHr() const { return isOwner() || permissions.contains(QStringLiteral("hr.write")); }
};

// The profile's actions that this viewer gets for this record (Close is
// always there). The server still decides each request.
struct EmployeeProfileActions
{
    bool individualPermissions = false;
    bool resetPassword = false;
    bool edit = false;
    bool endEmployment = false;
    bool operator==(const EmployeeProfileActions &) const = default;
};
EmployeeProfileActions employeeProfileActions(const EmployeeViewer &viewer, const Employee &employee);

// The account card's one button: none, reactivate or disable.
enum class AccountCardAction { none, reactivate, disable };
AccountCardAction accountCardAction(const EmployeeViewer &viewer, const Employee &employee);

// What the end-of-employment warning needs of a pay period; the payroll area
// hands them in through the shell.
struct PayPeriodFacts
{
    int month = 0;
    int year = 0;
    QString status;
};
using PayPeriodsReader = std::function<QCoro::Task<QList<PayPeriodFacts>>(ProviderContainer &)>;
// The labels of the periods still in DRAFT, in the given order:
// "Kỳ 3/2025" / "3/2025".
QStringList unlockedPayPeriodLabels(const QList<PayPeriodFacts> &periods, const AppLocalizations &texts);

// The four requests on one employee; failures are raised. Ids go through
// the repository's path encoding.
QCoro::Task<> deleteEmployee(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId);
QCoro::Task<> disableEmployeeAccount(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId);
QCoro::Task<> reactivateEmployeeAccount(std::shared_ptr<HrRepository> repository, QString storeId,
                                        QString employeeId);
// The address the reset went to; "" when the reply names none.
QCoro::Task<QString> resetEmployeePassword(std::shared_ptr<HrRepository> repository, QString storeId,
                                           QString employeeId);

// Whether a failure is the server's word that the person erased their own
// account (409 ACCOUNT_ERASED).
bool isAccountErasedFailure(const std::exception_ptr &error);

}  // namespace quoven
