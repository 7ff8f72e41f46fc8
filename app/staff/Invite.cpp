/*
 * Turns the server's JSON for invite codes and staff permissions into plain values, and decides
 * which permissions an invite for a given role may carry. The fromJson functions share two
 * helpers, one for lists of permission keys and one for times, and report unusable data by
 * throwing RecordParseFailure. Lists of invites can then be split into open ones and history by
 * their status text. Nothing here sends requests or keeps changing state.
 */
#include "staff/Invite.h"

#include "staff/Positions.h"

#include "core/net/RecordFields.h"
#include "core/session/SignedInUser.h"
#include "core/time/StoreClock.h"

#include <QJsonArray>

namespace quoven {

namespace {

// Each element in its text form: a number or a flag too, as the server may
// send them; a nested value cannot be a key and fails the read.
QStringList elementTexts(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    // An absent key, a null and an empty list all give an empty result, so callers cannot tell
    // them apart. A present value of another type fails just below.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw RecordParseFailure("invite: permission list is not a list");
    QStringList keys;
    // Order and duplicates are kept. The elements "orders", 3, true and null give the texts
    // "orders", "3", "true" and "null".
    for (const QJsonValue &element : value.toArray()) {
        if (element.isString())
            keys.append(element.toString());
        else if (element.isDouble())
            keys.append(QString::number(element.toDouble()));
        else if (element.isBool())
            keys.append(element.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (element.isNull())
            keys.append(QStringLiteral("null"));
        else
            throw RecordParseFailure("invite: permission is not a text");
    }
    return keys;
}

std::optional<QDateTime> localTime(const QJsonObject &json, QLatin1StringView key)
{
    std::optional<QDateTime> time = recordfields::optionalTime(json, key);
    // A missing time stays missing; only a present one is moved to the store's clock, since there
    // is nothing to convert otherwise.
    if (time)
        time = toStoreTime(*time);
    return time;
}

}  // namespace

Invite Invite::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    Invite i;
    i.id = rf::text(json, QLatin1StringView("id"));
    // Passes the field's own initial value as the fallback, so the default role is written in one
    // place, the struct.
    i.role = rf::text(json, QLatin1StringView("role"), i.role);
    i.status = rf::text(json, QLatin1StringView("status"));
    i.consumedAt = localTime(json, QLatin1StringView("consumed_at"));
    i.consumedByName = rf::text(json, QLatin1StringView("consumed_by_name"));
    i.revokedAt = localTime(json, QLatin1StringView("revoked_at"));
    i.createdByName = rf::text(json, QLatin1StringView("created_by_name"));
    i.expiresAt = localTime(json, QLatin1StringView("expires_at"));
    i.permissions = elementTexts(json, QLatin1StringView("effective_permissions"));
    return i;
}

// The match is exact, case included. For the statuses "live", "used", "" and "paused" this takes
// the first and third, inviteHistoryOf takes the second, and "paused" shows up in neither list.
QList<Invite> openInvitesOf(const QList<Invite> &invites)
{
    QList<Invite> open;
    for (const Invite &invite : invites) {
        if (invite.status.isEmpty() || invite.status == u"live")
            open.append(invite);
    }
    return open;
}

QList<Invite> inviteHistoryOf(const QList<Invite> &invites)
{
    QList<Invite> history;
    for (const Invite &invite : invites) {
        if (invite.status == u"used" || invite.status == u"revoked" || invite.status == u"expired")
            history.append(invite);
    }
    return history;
}

CreatedInvite CreatedInvite::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    // Called for the type check alone, with the results dropped: a mistyped id or role makes the
    // whole answer count as unreadable.
    rf::text(json, QLatin1StringView("id"));
    rf::text(json, QLatin1StringView("role"));
    CreatedInvite c;
    // An empty code is not refused here; InviteRepository::createInvite tests for it.
    c.code = rf::text(json, QLatin1StringView("code"));
    c.expiresAt = localTime(json, QLatin1StringView("expires_at"));
    c.permissions = elementTexts(json, QLatin1StringView("effective_permissions"));
    c.positionName = rf::text(json, QLatin1StringView("position_name"));
    c.departmentName = rf::text(json, QLatin1StringView("department_name"));
    return c;
}

InvitePermission InvitePermission::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    // Filled by position, so the order of the struct's members matters here.
    return InvitePermission{rf::text(json, QLatin1StringView("permission")),
                            rf::flag(json, QLatin1StringView("allowed"))};
}

QJsonObject InvitePermission::toJson() const
{
    // QJsonObject keeps its keys sorted, so `allowed` is written before `permission` whatever the
    // order here.
    return QJsonObject{{QStringLiteral("permission"), permission}, {QStringLiteral("allowed"), allowed}};
}

const QStringList &staffInvitePermissionKeys()
{
    // Built on the first call and kept until the program ends, which makes the returned reference
    // valid for callers to hold.
    static const QStringList keys{QStringLiteral("orders"),   QStringLiteral("orders.history"),
                                  QStringLiteral("kitchen"),  QStringLiteral("tables"),
                                  QStringLiteral("payments"), QStringLiteral("menu"),
                                  QStringLiteral("inventory"), QStringLiteral("self"),
                                  QStringLiteral("store.open_close")};
    return keys;
}

bool isInvitePermissionOffered(const QString &role, const QString &key)
{
    // The list is consulted for STAFF alone. "menu" is offered to STAFF because it is listed; for
    // MANAGER even a key unknown to the catalogue gives true.
    return role != u"STAFF" || staffInvitePermissionKeys().contains(key);
}

QStringList offeredInvitePermissionKeys(const QString &role)
{
    QStringList keys;
    // Walks the catalogue, not the Staff list, so a Staff key missing from the catalogue is not
    // offered.
    for (const QString &key : permissionCatalogue()) {
        if (isInvitePermissionOffered(role, key))
            keys.append(key);
    }
    return keys;
}

QStringList parseEffectivePermissions(const QJsonValue &body)
{
    // Lenient, unlike parseStaffPermissions: a body that is no object reads as no permissions.
    if (!body.isObject())
        return {};
    return elementTexts(body.toObject(), QLatin1StringView("effective_permissions"));
}

StaffPermission StaffPermission::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    StaffPermission p;
    p.permission = rf::text(json, QLatin1StringView("permission"));
    p.allowed = rf::flag(json, QLatin1StringView("allowed"));
    p.customized = rf::flag(json, QLatin1StringView("customized"));
    p.fromPosition = rf::flag(json, QLatin1StringView("from_position"));
    return p;
}

QList<StaffPermission> parseStaffPermissions(const QJsonValue &body)
{
    // Fails instead of returning no rows, which would look like an account with an empty
    // permission list.
    if (!body.isObject())
        throw RecordParseFailure("staff permissions: reply is not an object");
    QList<StaffPermission> rows;
    for (const QJsonObject &element : recordfields::objectList(body.toObject(), QLatin1StringView("permissions")))
        rows.append(StaffPermission::fromJson(element));
    return rows;
}

}  // namespace quoven
