/*
 * Decides what the staff screens show and offer for one employee, and sends the requests that
 * change the employee or their login. Status, gender, hire month and pay periods become display
 * text. The login state is worked out in employeeAccountState, and both the profile actions and
 * the account card build on it together with the viewer's role and permissions. The requests share
 * employeeSegments for their paths, and isAccountErasedFailure lets a caller tell one particular
 * refusal from other failures.
 */
#include "staff/EmployeeRules.h"

#include "core/errors/ApiErrorBody.h"
#include "core/net/HttpFailure.h"
#include "core/session/SignedInUser.h"

#include <QDate>

namespace quoven {

const QStringList &employeeStatusCodes()
{
    static const QStringList codes{QStringLiteral("PROBATION"), QStringLiteral("ACTIVE"), QStringLiteral("ON_LEAVE"),
                                   QStringLiteral("TERMINATED")};
    return codes;
}

QString employeeStatusLabel(const QString &status, const AppLocalizations &texts)
{
    if (status == u"ACTIVE")
        return pickText(texts, QStringLiteral("Đang làm"), QStringLiteral("Active"));
    if (status == u"ON_LEAVE")
        return pickText(texts, QStringLiteral("Nghỉ phép"), QStringLiteral("On leave"));
    if (status == u"TERMINATED")
        return pickText(texts, QStringLiteral("Đã nghỉ việc"), QStringLiteral("Left"));
    // PROBATION has no branch and lands here, so a code added to employeeStatusCodes without a
    // branch above would show as Probation.
    return pickText(texts, QStringLiteral("Thử việc"), QStringLiteral("Probation"));
}

QString formatHireMonth(const QString &hireDate)
{
    // The server writes a day, sometimes with a time after it.
    const QDate day = QDate::fromString(hireDate.left(10), Qt::ISODate);
    if (!day.isValid())
        return QStringLiteral("—");
    return day.toString(QStringLiteral("MM/yyyy"));
}

QString genderLabel(const QString &gender, const AppLocalizations &texts)
{
    if (gender == u"MALE")
        return pickText(texts, QStringLiteral("Nam"), QStringLiteral("Male"));
    if (gender == u"FEMALE")
        return pickText(texts, QStringLiteral("Nữ"), QStringLiteral("Female"));
    if (gender == u"OTHER")
        return pickText(texts, QStringLiteral("Khác"), QStringLiteral("Other"));
    // Unlike the status label there is no fallback word: an unset or unknown gender gives an empty
    // string.
    return QString();
}

QString employeeAccountState(const Employee &employee)
{
    // The server's word wins even where the two flags below would say otherwise; they are
    // consulted only when it is empty.
    if (!employee.accountState.isEmpty())
        return employee.accountState;
    if (!employee.hasLogin)
        return QStringLiteral("NONE");
    return employee.accountActive ? QStringLiteral("ACTIVE") : QStringLiteral("DISABLED");
}

bool isAccountErased(const QString &accountState)
{
    return accountState == u"ERASED" || accountState == u"PURGED";
}

EmployeeViewer EmployeeViewer::of(const std::optional<SignedInUser> &user, const QStringList &permissions)
{
    // With no signed-in user the role is empty, so isOwner is false and mayWriteHr rests on the
    // permission list alone.
    return EmployeeViewer{user ? user->role : QString(), permissions};
}

EmployeeProfileActions employeeProfileActions(const EmployeeViewer &viewer, const Employee &employee)
{
    const bool employeeIsOwner = employee.accountRole == u"OWNER";
    // A login counts as live only while the employee has one, is not terminated and has not erased
    // the account. The two login actions below both depend on it.
    const bool liveLogin = employee.hasLogin && employee.status != u"TERMINATED"
        && !isAccountErased(employeeAccountState(employee));
    EmployeeProfileActions actions;
    actions.individualPermissions = liveLogin && (viewer.isOwner() || employee.accountRole == u"STAFF");
    // An owner's password can be reset only by an owner; hr.write alone is not enough. For an
    // owner's record a non-owner viewer gets none of the four actions, while an owner gets all but
    // endEmployment.
    actions.resetPassword = liveLogin && viewer.mayWriteHr() && !(employeeIsOwner && !viewer.isOwner());
    actions.edit = !employeeIsOwner || viewer.isOwner();
    // An owner's employment cannot be ended from the profile, whoever is looking, and a terminated
    // one cannot be ended twice.
    actions.endEmployment = employee.status != u"TERMINATED" && !employeeIsOwner;
    return actions;
}

AccountCardAction accountCardAction(const EmployeeViewer &viewer, const Employee &employee)
{
    const QString state = employeeAccountState(employee);
    // Any one of these conditions removes the button. Owner records are excluded even for a viewer
    // who is an owner.
    if (state == u"NONE" || isAccountErased(state) || employee.accountRole == u"OWNER"
        || employee.status == u"TERMINATED" || !viewer.mayWriteHr())
        return AccountCardAction::none;
    // The choice follows the accountActive flag, not the state text, which has only served to rule
    // out missing and erased logins.
    return employee.accountActive ? AccountCardAction::disable : AccountCardAction::reactivate;
}

QStringList unlockedPayPeriodLabels(const QList<PayPeriodFacts> &periods, const AppLocalizations &texts)
{
    QStringList labels;
    for (const PayPeriodFacts &period : periods) {
        if (period.status != u"DRAFT")
            continue;
        // The month is not padded, unlike in formatHireMonth: month 3 of 2025 gives "3/2025", not
        // "03/2025".
        const QString plain = QStringLiteral("%1/%2").arg(period.month).arg(period.year);
        labels.append(pickText(texts, QStringLiteral("Kỳ ") + plain, plain));
    }
    return labels;
}

namespace {

QStringList employeeSegments(const QString &employeeId, const char *tail = nullptr)
{
    // Without a tail the path names the employee itself, as deleteEmployee needs; with one it
    // names an action on that employee.
    QStringList segments{QStringLiteral("employees"), employeeId};
    if (tail)
        segments.append(QString::fromLatin1(tail));
    return segments;
}

}  // namespace

QCoro::Task<> deleteEmployee(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId)
{
    const QStringList segments = employeeSegments(employeeId);
    // The delete carries an empty JSON object as its body, while the posts below pass a default
    // RequestBody.
    co_await repository->del(storeId, segments, RequestBody(QJsonObject()));
}

QCoro::Task<> disableEmployeeAccount(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId)
{
    const QStringList segments = employeeSegments(employeeId, "disable-account");
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<> reactivateEmployeeAccount(std::shared_ptr<HrRepository> repository, QString storeId,
                                        QString employeeId)
{
    const QStringList segments = employeeSegments(employeeId, "reactivate-account");
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<QString> resetEmployeePassword(std::shared_ptr<HrRepository> repository, QString storeId,
                                           QString employeeId)
{
    const QStringList segments = employeeSegments(employeeId, "reset-password");
    const QJsonObject reply = co_await repository->postReading(storeId, segments, RequestBody());
    // A missing key reads as undefined and a null is not a string, so both end as "" and the reset
    // still counts as done.
    const QJsonValue sentTo = reply.value(QLatin1StringView("reset_email_sent_to"));
    co_return sentTo.isString() ? sentTo.toString() : QString();
}

bool isAccountErasedFailure(const std::exception_ptr &error)
{
    // Rethrowing is the way to get at the type inside an exception_ptr. The pointer must hold an
    // exception, since rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        // Status and code must both match; a 409 with another code is an ordinary conflict and
        // gives false.
        return failure.status == 409 && apiErrorCode(failure.json) == QStringLiteral("ACCOUNT_ERASED");
    } catch (...) {
        return false;
    }
}

}  // namespace quoven
