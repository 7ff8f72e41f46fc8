#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// One invite code of the store as the list shows it; the code itself is
// never part of it.
struct Invite
{
    QString id;
    QString role = QStringLiteral("STAFF");  // STAFF, MANAGER
    QString status;                          // live, used, revoked, expired
    std::optional<QDateTime> consumedAt;
    QString consumedByName;
    std::optional<QDateTime> revokedAt;
    QString createdByName;
    std::optional<QDateTime> expiresAt;
    QStringList permissions;  // effective_permissions

    // Fails with RecordParseFailure on a mistyped value.
    static Invite fromJson(const QJsonObject &json);
    bool operator==(const Invite &) const = default;
};

// The codes still open ("" or "live") and the history ("used", "revoked",
// "expired"), each in list order; any other status is in neither.
QList<Invite> openInvitesOf(const QList<Invite> &invites);
QList<Invite> inviteHistoryOf(const QList<Invite> &invites);

// What the create request answers: the code, shown once by the ready dialog
// and dropped with it.
struct CreatedInvite
{
    QString code;
    std::optional<QDateTime> expiresAt;
    QStringList permissions;
    QString positionName;
    QString departmentName;

    // Fails with RecordParseFailure on a mistyped value ("id" and "role"
    // must be texts when present).
    static CreatedInvite fromJson(const QJsonObject &json);
    bool operator==(const CreatedInvite &) const = default;
};

// One entry of an explicit permission set: {"permission", "allowed"}.
struct InvitePermission
{
    QString permission;
    bool allowed = false;

    static InvitePermission fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const InvitePermission &) const = default;
};

// The keys a Staff code may carry, in catalogue order.
const QStringList &staffInvitePermissionKeys();
// For STAFF only those keys; for any other role every key.
bool isInvitePermissionOffered(const QString &role, const QString &key);
// The catalogue filtered for the role, its order kept.
QStringList offeredInvitePermissionKeys(const QString &role);

// The "effective_permissions" of a reply as texts ([] when absent); each
// element is turned into its text. A value that is not a list fails.
QStringList parseEffectivePermissions(const QJsonValue &body);

// One row of an account's effective permissions.
struct StaffPermission
{
    QString permission;
    bool allowed = false;
    bool customized = false;
    bool fromPosition = false;

    static StaffPermission fromJson(const QJsonObject &json);
    bool operator==(const StaffPermission &) const = default;
};

// The rows under "permissions" of a reply, in its order ([] when absent).
QList<StaffPermission> parseStaffPermissions(const QJsonValue &body);

}  // namespace quoven
