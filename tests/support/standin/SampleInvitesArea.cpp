/*
 * Keeps a store's invite codes and the permission keys set by hand for its logins, and serves the
 * routes to list, create, preview and revoke codes and to read and change permissions. All of it
 * lives in one SampleInvitesHolder under the store, made on first use and filled with sample
 * invites. A key's value comes from the hand-set entry, else from the role or the position held.
 * settleSampleAccountPermission then writes that outcome into the login's live set, so a change of
 * the rules has to be followed by it. Expiry is worked out when codes are read, not by a timer.
 */
#include "SampleInvitesArea.h"

#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleOrganisation.h"
#include "SamplePositions.h"
#include "SampleStaffDetails.h"
#include "SampleStore.h"
#include "SampleTimePay.h"
#include "StandInServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace quoven::standin {

namespace {

// The keys a request may name one by one for a STAFF code, more than the role's defaults give.
// Keys that come with a position are not measured against this list.
const QStringList &staffCodeKeys()
{
    static const QStringList keys{QStringLiteral("orders"),   QStringLiteral("orders.history"), QStringLiteral("kitchen"),
                                  QStringLiteral("tables"),   QStringLiteral("payments"),       QStringLiteral("menu"),
                                  QStringLiteral("inventory"), QStringLiteral("self"),          QStringLiteral("store.open_close")};
    return keys;
}

// What a role grants before its position and hand-set keys.
QStringList roleDefaults(const QString &role)
{
    // The owner gets the whole catalogue. Any role other than OWNER and MANAGER, an empty one
    // included, falls through to the staff keys at the end.
    if (role == u"OWNER")
        return samplePermissionKeys();
    if (role == u"MANAGER")
        return {QStringLiteral("orders"),   QStringLiteral("orders.history"), QStringLiteral("tables"),
                QStringLiteral("reports"),  QStringLiteral("hr.read"),        QStringLiteral("hr.operate"),
                QStringLiteral("tickets"),  QStringLiteral("tasks.manage")};
    return {QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("kitchen"), QStringLiteral("self")};
}

// The code stands beside the JSON and not in it, so the list can send json as it is without giving
// the code away.
struct HeldInvite
{
    QString storeId;
    QJsonObject json;  // as the list shows it (no code)
    QString code;
};

// Holds the invites and the hand-set keys as a child of the store, so they go when the store goes.
// The constructor fills in an invite for each state: live, used, revoked and expired.
class SampleInvitesHolder final : public QObject
{
public:
    explicit SampleInvitesHolder(SampleStore &store)
        : QObject(&store)
        , random(20241)
    {
        setObjectName(QStringLiteral("sampleInvitesHolder"));
        // All sample dates are counted from the store's clock at this moment, so the ages are
        // right whatever day the clock shows.
        const QDateTime now = store.now().toUTC();
        // Made this morning on the store's clock; before a quarter past
        // eight, just now.
        const QDateTime earlyToday(sampleStoreToday(store), QTime(8, 15), sampleStoreZone());
        // With the clock at 09:00 the invite dates from 08:15; at 07:00 that time is still to
        // come, so it dates from 06:50. A creation time in the future is avoided either way.
        const QDateTime morning = earlyToday < now ? earlyToday : now.addSecs(-600);
        add(QStringLiteral("inv-001"), QStringLiteral("STAFF"), QStringLiteral("live"), morning.toUTC(),
            morning.toUTC().addSecs(24 * 3600), {QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("self")});
        add(QStringLiteral("inv-002"), QStringLiteral("MANAGER"), QStringLiteral("live"), now.addSecs(-3600),
            now.addDays(3), roleDefaults(QStringLiteral("MANAGER")));
        // The reference leads into the invites list and may break with the next add, so the extra
        // fields are put in before another invite is made.
        QJsonObject &used = add(QStringLiteral("inv-003"), QStringLiteral("STAFF"), QStringLiteral("used"),
                                now.addDays(-9), now.addDays(-8), roleDefaults(QStringLiteral("STAFF")));
        used.insert(QStringLiteral("consumed_at"), now.addDays(-9).addSecs(1800).toString(Qt::ISODate));
        used.insert(QStringLiteral("consumed_by_name"), QStringLiteral("Bùi Đức Long"));
        QJsonObject &anonymous = add(QStringLiteral("inv-004"), QStringLiteral("STAFF"), QStringLiteral("used"),
                                     now.addDays(-20), now.addDays(-19), roleDefaults(QStringLiteral("STAFF")));
        // Used, but with no consumed_by_name: a reader of the list has to cope with a code whose
        // user is not named.
        anonymous.insert(QStringLiteral("consumed_at"), now.addDays(-20).addSecs(600).toString(Qt::ISODate));
        QJsonObject &revoked = add(QStringLiteral("inv-005"), QStringLiteral("STAFF"), QStringLiteral("revoked"),
                                   now.addDays(-5), now.addDays(-4), roleDefaults(QStringLiteral("STAFF")));
        revoked.insert(QStringLiteral("revoked_at"), now.addDays(-5).addSecs(5400).toString(Qt::ISODate));
        // Stored as expired from the start; settleExpired looks at live ones only and leaves it
        // alone.
        add(QStringLiteral("inv-006"), QStringLiteral("STAFF"), QStringLiteral("expired"), now.addDays(-12),
            now.addDays(-11), roleDefaults(QStringLiteral("STAFF")));
        // Hand-set keys of a few logins, over role and position.
        manual.insert(QStringLiteral("acc-staff-1"), {{QStringLiteral("payments"), true}});
        // False is a setting of its own: it takes the key away even when the role or the position
        // would grant it.
        manual.insert(QStringLiteral("acc-staff-3"), {{QStringLiteral("tables"), false}});
    }

    // Appends an invite with a fresh code and returns its JSON inside the list, so that the caller
    // can add fields. The reference holds only until the next append. The creator is a fixed name
    // here, which createSampleInvite replaces with the caller's.
    QJsonObject &add(const QString &id, const QString &role, const QString &status, const QDateTime &created,
                     const QDateTime &expires, const QStringList &grants,
                     const QString &storeId = SampleStore::storeId())
    {
        QJsonObject json{{QStringLiteral("id"), id},
                         {QStringLiteral("role"), role},
                         {QStringLiteral("status"), status},
                         {QStringLiteral("created_at"), created.toString(Qt::ISODate)},
                         {QStringLiteral("created_by_name"), QStringLiteral("Chủ Quán Mẫu")},
                         {QStringLiteral("expires_at"), expires.toString(Qt::ISODate)},
                         {QStringLiteral("effective_permissions"), QJsonArray::fromStringList(grants)}};
        invites.append(HeldInvite{storeId, json, nextCode()});
        return invites.last().json;
    }

    // Draws eight characters and puts a dash before the fifth, giving the form QV-XXXX-XXXX. I, O,
    // 0 and 1 are not among the 32 characters, as they are easily mixed up. The generator has a
    // fixed seed, so the same order of calls gives the same codes on each run.
    QString nextCode()
    {
        static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
        QString code = QStringLiteral("QV-");
        for (int i = 0; i < 8; ++i) {
            if (i == 4)
                code.append(u'-');
            code.append(letters.at(int(random.bounded(letters.size()))));
        }
        return code;
    }

    // Only the store's own codes: another store's id is unknown here.
    HeldInvite *find(const QString &storeId, const QString &id)
    {
        for (HeldInvite &invite : invites) {
            if (invite.storeId == storeId && invite.json.value(QStringLiteral("id")).toString() == id)
                return &invite;
        }
        return nullptr;
    }

    QList<HeldInvite> invites;
    // Account id, then key, then whether it is allowed. A key that is missing was not set by hand,
    // which is different from one set to false.
    QHash<QString, QHash<QString, bool>> manual;
    QRandomGenerator random;
    // Counts the invites created by request; the sample ones are not included.
    int made = 0;
};

// Finds the holder or makes it. The new one needs no further handling, since its constructor gives
// it the store as parent, and the next call finds it by name.
SampleInvitesHolder &invitesOf(SampleStore &store)
{
    auto *holder = store.findChild<SampleInvitesHolder *>(QStringLiteral("sampleInvitesHolder"), Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new SampleInvitesHolder(store);
}

// A code past its end reads as expired from then on.
void settleExpired(const SampleStore &store, SampleInvitesHolder &holder)
{
    // Called before a status is listed, revoked or scanned, because nothing else moves a code on
    // when its time is up. A code ending exactly now is still live, and one whose end cannot be
    // read stays live.
    const QDateTime now = store.now();
    for (HeldInvite &invite : holder.invites) {
        if (invite.json.value(QStringLiteral("status")).toString() != u"live")
            continue;
        const QDateTime end = QDateTime::fromString(invite.json.value(QStringLiteral("expires_at")).toString(), Qt::ISODate);
        if (end.isValid() && end < now)
            invite.json.insert(QStringLiteral("status"), QStringLiteral("expired"));
    }
}

// Returns the refusal, or an empty reply with status 200 as the sign to go on; callers test for a
// status other than 200. The account is filled in only on that path, so it may be used only after
// the test.
Reply refuseInvites(SampleStore &store, const RecordedRequest &request, std::optional<SampleStore::Account> &account)
{
    if (const std::optional<Reply> refused = refuseHrAccess(store, request, QStringLiteral("hr.write")))
        return *refused;
    account = store.accountOf(request);
    return Reply::json(QJsonObject{});
}

// Reads the list of sample logins, not the live account. An empty result means the id is unknown,
// and the permission routes turn it into a 404.
QString accountRole(const QString &accountId)
{
    for (const QJsonObject &login : sampleStaffAccounts()) {
        if (login.value(QStringLiteral("id")).toString() == accountId)
            return login.value(QStringLiteral("role")).toString();
    }
    return {};
}

// The keys the position the account's employee holds now grants (none
// without a position).
QStringList positionGrants(SampleStore &store, const QString &accountId)
{
    // The position is looked up afresh on each call, so a change of position counts at the next
    // question without anything being updated here.
    const SamplePosition *position = samplePositionById(store, sampleHeldPosition(store, accountId));
    return position ? position->granted() : QStringList();
}

// What the rules make of one key for the account: its hand-set value, else
// whether its role or its position grants it.
bool allowedByRules(SampleStore &store, const QString &accountId, const QString &role, const QString &key)
{
    // The hand-set value ends the question in both directions. With "tables" set to false, a STAFF
    // login is denied it although the role's defaults contain it; with "payments" set to true it
    // is allowed without any grant.
    const QHash<QString, bool> manual = invitesOf(store).manual.value(accountId);
    if (manual.contains(key))
        return manual.value(key);
    return roleDefaults(role).contains(key) || positionGrants(store, accountId).contains(key);
}

// The login's live set, which every route checks; none for the owner, who
// holds every key whatever a row says, and for a login that cannot sign in.
SampleStore::Account *liveAccount(SampleStore &store, const QString &accountId)
{
    // The pointer is the store's own account, so a change to its permissions takes effect for the
    // next request. A null tells the caller that there is no set to change.
    SampleStore::Account *account = store.accountById(accountId);
    return account && account->role != u"OWNER" ? account : nullptr;
}

// The account's rows in catalogue order: role defaults, the position's
// grants, and what was set by hand. A login's rows show its live set, so
// that a switch reads what the routes let it do.
QJsonArray permissionRows(SampleStore &store, const QString &accountId, const QString &role)
{
    // One row per catalogue key, allowed or not, so a reader sees the full set of switches.
    const QStringList defaults = roleDefaults(role);
    const QStringList fromPosition = positionGrants(store, accountId);
    const QHash<QString, bool> manual = invitesOf(store).manual.value(accountId);
    const SampleStore::Account *live = liveAccount(store, accountId);
    QJsonArray rows;
    for (const QString &key : samplePermissionKeys()) {
        // The position is named as the source only when the role does not give the key already.
        // For STAFF, "orders" granted by both has from_position false, while "payments" granted by
        // the position alone has it true; by_default is true for both.
        const bool byPosition = fromPosition.contains(key) && !defaults.contains(key);
        const bool byDefault = defaults.contains(key) || fromPosition.contains(key);
        // True when a hand-set entry exists, even if its value is what the defaults would give
        // anyway.
        const bool customized = manual.contains(key);
        // For a login with a live set, that set is shown, and the rules are asked only where there
        // is none, as for the owner.
        const bool allowed = live ? live->permissions.contains(key) : allowedByRules(store, accountId, role, key);
        rows.append(QJsonObject{{QStringLiteral("permission"), key},
                                {QStringLiteral("allowed"), allowed},
                                {QStringLiteral("customized"), customized},
                                {QStringLiteral("from_position"), byPosition},
                                {QStringLiteral("by_default"), byDefault}});
    }
    return rows;
}

// A position of that store only.
const SamplePosition *storePosition(SampleStore &store, const QString &storeId, const QString &positionId)
{
    for (const SamplePosition &position : samplePositionsIn(store, storeId)) {
        if (position.id == positionId)
            return &position;
    }
    return nullptr;
}

}  // namespace

// Brings one key of the login's live set in line with the rules and leaves the other keys alone.
// Calling it again changes nothing, since a key is added only when it is not there yet. To be
// called after a hand-set key changes; for the owner or an unknown login it does nothing.
void settleSampleAccountPermission(SampleStore &store, const QString &accountId, const QString &key)
{
    SampleStore::Account *account = liveAccount(store, accountId);
    if (!account)
        return;
    if (!allowedByRules(store, accountId, account->role, key))
        account->permissions.removeAll(key);
    else if (!account->permissions.contains(key))
        account->permissions.append(key);
}

// Checks the whole request before anything is stored, so a refused one leaves no invite and uses
// up no number or code. The order of the checks decides which error a request with several faults
// gets.
Reply createSampleInvite(SampleStore &store, const RecordedRequest &request)
{
    std::optional<SampleStore::Account> caller;
    if (Reply refused = refuseInvites(store, request, caller); refused.status != 200)
        return refused;
    const bool owner = caller->role == u"OWNER";
    const QJsonObject body = request.jsonObject();
    const QString role = body.value(QStringLiteral("role")).toString();
    if (role != u"STAFF" && role != u"MANAGER")
        return Reply::refusal(400, QStringLiteral("INVITE_ROLE_INVALID"),
                              {QStringLiteral("Vai trò phải là STAFF hoặc MANAGER."),
                               QStringLiteral("role must be STAFF or MANAGER")});
    // Someone with hr.write who is not the owner can invite staff only.
    if (role == u"MANAGER" && !owner)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                              {QStringLiteral("Chỉ chủ quán mới mời được quản lý."),
                               QStringLiteral("Only the owner invites managers")});
    // A missing value, or one that is not a whole number, reads as 0, which is not in the list and
    // is refused like 2 or 48.
    const int hours = body.value(QStringLiteral("expires_in_hours")).toInt();
    if (!QList<int>{1, 8, 24, 72, 168}.contains(hours))
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Không được dùng expires_in_hours."),
                               QStringLiteral("expires_in_hours is not allowed")});
    QStringList explicitKeys;
    const QJsonArray permissions = body.value(QStringLiteral("permissions")).toArray();
    for (const QJsonValue &entry : permissions) {
        const QString key = entry.toObject().value(QStringLiteral("permission")).toString();
        // Checked even for entries with allowed false, so an unknown key is refused whether or not
        // it would have been granted.
        if (!samplePermissionKeys().contains(key) || (role == u"STAFF" && !staffCodeKeys().contains(key)))
            return Reply::refusal(400, QStringLiteral("PERMISSION_UNKNOWN"),
                                  {QStringLiteral("Không có quyền ") + key, QStringLiteral("Unknown permission ") + key});
        if (entry.toObject().value(QStringLiteral("allowed")).toBool()) {
            // A caller who is not the owner can pass on only keys held in their own live set.
            if (!owner && !caller->permissions.contains(key))
                return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                      {QStringLiteral("Bạn không cấp được quyền ") + key, QStringLiteral("Cannot grant ") + key});
            explicitKeys.append(key);
        }
    }
    const QString positionId = body.value(QStringLiteral("position_id")).toString();
    const QString departmentId = body.value(QStringLiteral("department_id")).toString();
    const QString storeId = request.param(QStringLiteral("id"));
    // No position asked for and a position not found both give null here; the test on positionId
    // below tells them apart.
    const SamplePosition *position = positionId.isEmpty() ? nullptr : storePosition(store, storeId, positionId);
    if (!positionId.isEmpty() && !position)
        return Reply::refusal(400, QStringLiteral("INVITE_POSITION_INVALID"),
                              {QStringLiteral("Không có vị trí này."), QStringLiteral("Unknown position")});
    if (!departmentId.isEmpty() && sampleDepartmentNameIn(store, storeId, departmentId).isEmpty())
        return Reply::refusal(400, QStringLiteral("INVITE_POSITION_INVALID"),
                              {QStringLiteral("Không có bộ phận này."), QStringLiteral("Unknown department")});
    // Only two departments that are both known can clash: a position without one fits any
    // department in the request.
    if (position && !departmentId.isEmpty() && !position->departmentId.isEmpty() && position->departmentId != departmentId)
        return Reply::refusal(400, QStringLiteral("INVITE_POSITION_DEPARTMENT_MISMATCH"),
                              {QStringLiteral("Vị trí này thuộc bộ phận khác."),
                               QStringLiteral("Position is in another department")});
    // Keys named in the request replace the role's defaults and are not added to them: a STAFF
    // invite naming only "payments" as allowed has no "orders" unless the position brings it. A
    // list in which everything is false still counts as given and leaves just the position's keys.
    QStringList grants = permissions.isEmpty() ? roleDefaults(role) : explicitKeys;
    if (position) {
        if (!owner) {
            // The position's keys are held to the same limit as named ones, or a caller could hand
            // out through a position what they may not grant directly.
            for (const QString &key : position->granted()) {
                if (!caller->permissions.contains(key))
                    return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                          {QStringLiteral("Vị trí này cấp quyền ") + key + QStringLiteral(" mà bạn không có"),
                                           QStringLiteral("Position grants ") + key});
            }
        }
        // Adds what is not there yet, so a key from both sources appears once.
        for (const QString &key : position->granted()) {
            if (!grants.contains(key))
                grants.append(key);
        }
    }
    // Puts the keys into catalogue order, the same order as the permission rows, whatever order
    // the request and the position had.
    QStringList ordered;
    for (const QString &key : samplePermissionKeys()) {
        if (grants.contains(key))
            ordered.append(key);
    }
    SampleInvitesHolder &holder = invitesOf(store);
    const QDateTime now = store.now().toUTC();
    const QString id = QStringLiteral("inv-new-%1").arg(++holder.made);
    // The reference stays good to the end of the function, because no further invite is added.
    QJsonObject &json =
        holder.add(id, role, QStringLiteral("live"), now, now.addSecs(qint64(hours) * 3600), ordered, storeId);
    json.insert(QStringLiteral("created_by_name"), caller->fullName);
    // The invite was stored just above under the same store and id, so find cannot return null.
    // This reply is where the code is given out; the list leaves it out.
    const QString code = holder.find(storeId, id)->code;
    QJsonObject reply{{QStringLiteral("id"), id},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("role"), role},
                      {QStringLiteral("expires_at"), json.value(QStringLiteral("expires_at"))},
                      {QStringLiteral("effective_permissions"), QJsonArray::fromStringList(ordered)}};
    if (position)
        reply.insert(QStringLiteral("position_name"), position->name);
    // The department named in the request comes first, and the position's own fills in when none
    // was named. With neither giving a name, the field is left out.
    const QString departmentName =
        sampleDepartmentNameIn(store, storeId, departmentId.isEmpty() && position ? position->departmentId : departmentId);
    if (!departmentName.isEmpty())
        reply.insert(QStringLiteral("department_name"), departmentName);
    return Reply::json(reply, 201);
}

// Plays the scan of a code by marking the invite as used under a fixed name; no login is created.
// An empty id takes the first live invite in list order, whichever store it belongs to. Returns
// false when none is live or the named one is not, so a code can be scanned only once.
bool scanSampleInvite(SampleStore &store, const QString &inviteId)
{
    SampleInvitesHolder &holder = invitesOf(store);
    settleExpired(store, holder);
    for (HeldInvite &invite : holder.invites) {
        if (invite.json.value(QStringLiteral("status")).toString() != u"live")
            continue;
        if (!inviteId.isEmpty() && invite.json.value(QStringLiteral("id")).toString() != inviteId)
            continue;
        invite.json.insert(QStringLiteral("status"), QStringLiteral("used"));
        invite.json.insert(QStringLiteral("consumed_at"), store.now().toUTC().toString(Qt::ISODate));
        invite.json.insert(QStringLiteral("consumed_by_name"), QStringLiteral("Ngô Thị Hồng"));
        return true;
    }
    return false;
}

// Registers the scan on the control server and not on the store, so it needs no signed-in account.
// The store is captured by pointer and has to outlive the handler.
void installInviteControlSwitches(StandInServer &control, SampleStore &store)
{
    SampleStore *self = &store;
    control.on(QStringLiteral("POST"), QStringLiteral("/control/scan-invite"), [self](const RecordedRequest &request) {
        if (!scanSampleInvite(*self, request.queryValue(QStringLiteral("id"))))
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                  {QStringLiteral("Không có mã mời nào đang mở."),
                                   QStringLiteral("No open invite code")});
        return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

// Invite codes with their history and preview, and each login's own
// permission rows.
void installInvitesArea(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/invites"), [self](const RecordedRequest &request) {
        std::optional<SampleStore::Account> caller;
        if (Reply refused = refuseInvites(*self, request, caller); refused.status != 200)
            return refused;
        const QString status = request.queryValue(QStringLiteral("status"));
        // The status has to be given: a request without one is refused, and the full history is
        // asked for with "all".
        if (!QStringList{QStringLiteral("all"), QStringLiteral("live"), QStringLiteral("used"), QStringLiteral("revoked"),
                         QStringLiteral("expired")}
                 .contains(status))
            return Reply::refusal(400, QStringLiteral("INVITE_STATUS_INVALID"),
                                  {QStringLiteral("Trạng thái không hợp lệ."), QStringLiteral("Unknown status")});
        SampleInvitesHolder &holder = invitesOf(*self);
        // Comes before the filter, otherwise a code past its end would still be listed under
        // "live".
        settleExpired(*self, holder);
        const QString storeId = request.param(QStringLiteral("id"));
        QJsonArray list;
        // Listed in the order they were added, so the sample invites come before those created by
        // request.
        for (const HeldInvite &invite : holder.invites) {
            if (invite.storeId != storeId)
                continue;
            if (status == u"all" || invite.json.value(QStringLiteral("status")).toString() == status)
                list.append(invite.json);
        }
        return Reply::json(list);
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/invites"),
             [self](const RecordedRequest &request) { return createSampleInvite(*self, request); });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/invites/preview"), [self](const RecordedRequest &request) {
        std::optional<SampleStore::Account> caller;
        if (Reply refused = refuseInvites(*self, request, caller); refused.status != 200)
            return refused;
        const QString role = request.queryValue(QStringLiteral("role"));
        if (role != u"STAFF" && role != u"MANAGER")
            return Reply::refusal(400, QStringLiteral("INVITE_ROLE_INVALID"),
                                  {QStringLiteral("Vai trò phải là STAFF hoặc MANAGER."),
                                   QStringLiteral("role must be STAFF or MANAGER")});
        // Shows what an invite gives when it names neither keys nor a position, from the same
        // roleDefaults that createSampleInvite uses. Nothing is stored.
        return Reply::json(QJsonObject{{QStringLiteral("role"), role},
                                       {QStringLiteral("effective_permissions"), QJsonArray::fromStringList(roleDefaults(role))}});
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/invites/{inviteId}/revoke"),
             [self](const RecordedRequest &request) {
                 std::optional<SampleStore::Account> caller;
                 if (Reply refused = refuseInvites(*self, request, caller); refused.status != 200)
                     return refused;
                 SampleInvitesHolder &holder = invitesOf(*self);
                 // A code whose time ran out has to be seen as expired here, or it could still be
                 // revoked.
                 settleExpired(*self, holder);
                 HeldInvite *invite =
                     holder.find(request.param(QStringLiteral("id")), request.param(QStringLiteral("inviteId")));
                 if (!invite)
                     return Reply::refusal(404, QStringLiteral("INVITE_NOT_FOUND"),
                                           {QStringLiteral("Không có lời mời này."), QStringLiteral("No such invite")});
                 // A used code has its own answer; a revoked or expired one gets INVITE_NOT_LIVE.
                 // So revoking twice succeeds the first time and gives 409 the second.
                 const QString status = invite->json.value(QStringLiteral("status")).toString();
                 if (status == u"used")
                     return Reply::refusal(409, QStringLiteral("INVITE_ALREADY_USED"),
                                           {QStringLiteral("Mã này đã được dùng."), QStringLiteral("Already used")});
                 if (status != u"live")
                     return Reply::refusal(409, QStringLiteral("INVITE_NOT_LIVE"),
                                           {QStringLiteral("Không còn mở nữa."), QStringLiteral("Not open any more")});
                 invite->json.insert(QStringLiteral("status"), QStringLiteral("revoked"));
                 invite->json.insert(QStringLiteral("revoked_at"), self->now().toUTC().toString(Qt::ISODate));
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff/{accountId}/permissions"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
                     return *refused;
                 const QString accountId = request.param(QStringLiteral("accountId"));
                 const QString role = accountRole(accountId);
                 if (role.isEmpty())
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có tài khoản này."),
                                            QStringLiteral("No such account")});
                 return Reply::json(QJsonObject{{QStringLiteral("permissions"), permissionRows(*self, accountId, role)}});
             });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/staff/{accountId}/permissions"),
             [self](const RecordedRequest &request) {
                 // Only the right to read is asked for here; who may change a key is settled by
                 // the tests on role and own keys that follow.
                 if (const std::optional<Reply> refused = refuseHrAccess(*self, request, QStringLiteral("hr.read")))
                     return *refused;
                 const std::optional<SampleStore::Account> caller = self->accountOf(request);
                 const bool owner = caller->role == u"OWNER";
                 if (!owner && caller->role != u"MANAGER")
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                 const QString accountId = request.param(QStringLiteral("accountId"));
                 const QString role = accountRole(accountId);
                 if (role.isEmpty())
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có tài khoản này."),
                                            QStringLiteral("No such account")});
                 // The owner's keys cannot be changed by anyone, and a manager may change those of
                 // STAFF logins only.
                 if (role == u"OWNER" || (!owner && role != u"STAFF"))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                 const QJsonObject body = request.jsonObject();
                 const QString key = body.value(QStringLiteral("permission")).toString();
                 if (!samplePermissionKeys().contains(key))
                     return Reply::refusal(400, QStringLiteral("PERMISSION_UNKNOWN"),
                                           {QStringLiteral("Không có quyền này."),
                                            QStringLiteral("Unknown permission")});
                 // Holds for taking a key away and for a reset as well: a manager without the key
                 // cannot touch it on another login.
                 if (!owner && !caller->permissions.contains(key))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                           {QStringLiteral("Bạn không cấp được quyền ") + key,
                                            QStringLiteral("Cannot grant ") + key});
                 // The brackets create an empty entry for an account that has none, which means
                 // the same as no entry.
                 QHash<QString, bool> &manual = invitesOf(*self).manual[accountId];
                 // A reset removes the entry, so that role and position decide again; it wins when
                 // allowed is sent along with it.
                 if (body.value(QStringLiteral("reset")).toBool())
                     manual.remove(key);
                 else if (body.value(QStringLiteral("allowed")).isBool())
                     manual.insert(key, body.value(QStringLiteral("allowed")).toBool());
                 else
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần có allowed hoặc reset."),
                                            QStringLiteral("allowed or reset")});
                 // Without this step the change would stay in the holder: both the routes and the
                 // rows sent by the GET go by the live set.
                 settleSampleAccountPermission(*self, accountId, key);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    // The sample's hand-set keys are already in force: the logins hold them
    // from the first request on.
    const QHash<QString, QHash<QString, bool>> handSet = invitesOf(store).manual;
    // The first key is the account and the inner one the permission; the value is not passed on,
    // since settling reads it from the holder again. The logins have to be in the store by now,
    // because an account that is not found is skipped silently.
    for (auto it = handSet.cbegin(); it != handSet.cend(); ++it) {
        for (auto key = it->cbegin(); key != it->cend(); ++key)
            settleSampleAccountPermission(store, it.key(), key.key());
    }
}

}  // namespace quoven::standin
