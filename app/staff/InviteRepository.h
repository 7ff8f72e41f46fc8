#pragma once

#include "staff/Invite.h"

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace quoven {

class ApiClient;
class AppLocalizations;

// "/stores/{s}/invites", its "/{id}/revoke" and "/preview".
QString invitesPath(const QString &storeId);
QString inviteRevokePath(const QString &storeId, const QString &inviteId);
QString invitePreviewPath(const QString &storeId);
// "/stores/{s}/staff/{a}/permissions".
QString staffPermissionsPath(const QString &storeId, const QString &accountId);

// What a new code is made with; empty texts and none are left out of the
// body.
struct CreateInviteRequest
{
    QString role = QStringLiteral("STAFF");
    QList<InvitePermission> permissions;  // empty: the defaults of role and position
    int expiresInHours = 24;
    QString positionId;
    QString departmentId;
    std::optional<qint64> salaryRate;
    QString salaryMode;
    QString jobDescription;  // trimmed before it is sent
};
// The body in the server's key order: role, permissions, expires_in_hours,
// then position_id, department_id, salary_rate, salary_mode and
// job_description when given.
QByteArray createInviteBody(const CreateInviteRequest &request);

// The server made the code but its answer cannot be read: the code exists
// (single use, live) and cannot be shown.
struct UnreadableCreatedInvite
{
};
using CreateInviteOutcome = std::variant<CreatedInvite, UnreadableCreatedInvite>;

// The invite requests. Failures propagate as HttpFailure.
class InviteRepository
{
public:
    explicit InviteRepository(std::shared_ptr<ApiClient> client);

    // GET invitesPath?status=…; a JSON array (absent body: none).
    QCoro::Task<QList<Invite>> fetchInvites(QString storeId, QString status);
    // POST …/{id}/revoke without a body; the answer is not read.
    QCoro::Task<> revokeInvite(QString storeId, QString inviteId);
    // GET …/preview?role=…: the keys a code of that role grants by default.
    QCoro::Task<QStringList> fetchInvitePreview(QString storeId, QString role);
    // POST invitesPath. A 2xx answer that is not a readable invite still
    // means a code was made: UnreadableCreatedInvite, never a failure.
    QCoro::Task<CreateInviteOutcome> createInvite(QString storeId, CreateInviteRequest request);

    // GET and PUT of one account's permission rows. The PUT body is
    // {"permission", "allowed"} or, with reset, {"permission", "reset": true}.
    QCoro::Task<QList<StaffPermission>> fetchStaffPermissions(QString storeId, QString accountId);
    QCoro::Task<> putStaffPermission(QString storeId, QString accountId, QString permission, bool allowed,
                                     bool reset);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider;

// The store's invites keyed by the status filter ("all" on the accounts
// screen), and the default grants of a role keyed by the role. Both are
// store-scoped, wait while no store is chosen and are on the reset list.
extern const AsyncFamily<QList<Invite>> invitesProvider;
extern const AsyncFamily<QStringList> invitePreviewProvider;

// Why a revoke failed, in the order they are recognised.
enum class RevokeFailure { alreadyUsed, notFound, forbidden, other };
RevokeFailure classifyRevokeFailure(const std::exception_ptr &error);
QString revokeFailureMessage(RevokeFailure kind, const AppLocalizations &texts);

// The sentence for a failed create; `mayManageInvites`: the owner, or a
// holder of "hr.write".
QString inviteErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts, bool mayManageInvites);
// The sentence for a failed invite list.
QString inviteListErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts);
// Shown when the code was made but its answer could not be read.
QString unreadableInviteMessage(const AppLocalizations &texts);

}  // namespace quoven
