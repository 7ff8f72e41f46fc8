/*
 * Keeps the positions of the sample store and of any other store, and answers the routes that list
 * them and change their permissions and pay. The data sits in one holder object owned by the
 * store, so a write by one request is seen by the next. A position records just the permission
 * keys set for it, and what it grants is worked out on each read by laying those over a built-in
 * default. Each route checks access first, then finds the position, checks the body if it takes
 * one, and changes the position in place.
 */
#include "SampleAreas.h"
#include "SampleInvitesArea.h"
#include "SampleOrganisation.h"
#include "SamplePositions.h"
#include "SampleStaffDetails.h"
#include "SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

const QStringList &samplePermissionKeys()
{
    // This one list sets the order of the permission rows and of the granted keys, and it is what
    // a permission write is checked against. A key added here is listed and can be set at once,
    // and it is off by default unless builtInDefault names it.
    static const QStringList keys{
        QStringLiteral("orders"),     QStringLiteral("orders.history"), QStringLiteral("kitchen"),
        QStringLiteral("tables"),     QStringLiteral("payments"),       QStringLiteral("menu"),
        QStringLiteral("inventory"),  QStringLiteral("reports"),        QStringLiteral("marketing"),
        QStringLiteral("settings"),   QStringLiteral("store.open_close"), QStringLiteral("hr.read"),
        QStringLiteral("hr.operate"), QStringLiteral("hr.write"),       QStringLiteral("self"),
        QStringLiteral("tickets"),    QStringLiteral("delivery"),       QStringLiteral("tasks.manage"),
    };
    return keys;
}

namespace {

// What every staff account holds unless its position says otherwise.
bool builtInDefault(const QString &key)
{
    return key == u"orders" || key == u"tables" || key == u"self";
}

// A QObject so that it can be a child of the store: it is found again through the store and
// destroyed along with it.
class SamplePositionsHolder final : public QObject
{
public:
    explicit SamplePositionsHolder(QObject *parent)
        : QObject(parent)
    {
        // Must match the name positionsHolderOf searches for. With a different one, each call
        // would build a fresh holder and earlier writes would be lost.
        setObjectName(QStringLiteral("samplePositionsHolder"));
        // Names are decoded as UTF-8 because they hold Vietnamese letters; the other texts are
        // plain ASCII. The overtime rate is not a parameter, so each position starts with 0.
        const auto add = [this](const char *id, const char *name, const char *department, QHash<QString, bool> own,
                                const char *mode, qint64 rate) {
            SamplePosition position;
            position.id = QString::fromLatin1(id);
            position.name = QString::fromUtf8(name);
            position.departmentId = QString::fromLatin1(department);
            position.own = std::move(own);
            position.salaryMode = QString::fromLatin1(mode);
            position.salaryRate = rate;
            positions.append(position);
        };
        add("pos-quan-ly-ca", "Quản lý ca", "dep-quan-ly",
            {{QStringLiteral("hr.operate"), true}, {QStringLiteral("store.open_close"), true},
             {QStringLiteral("reports"), true}},
            "MONTH", 9000000);
        add("pos-thu-ngan", "Thu ngân", "dep-thu-ngan",
            {{QStringLiteral("payments"), true}, {QStringLiteral("orders.history"), true}}, "HOUR", 27000);
        // A false entry takes away something the default gives: this position ends up with orders,
        // kitchen and self, but not tables.
        add("pos-pha-che", "Pha chế", "dep-pha-che", {{QStringLiteral("kitchen"), true}, {QStringLiteral("tables"), false}},
            "HOUR", 29000);
        add("pos-phuc-vu", "Phục vụ", "dep-phuc-vu", {}, "HOUR", 24000);
        add("pos-bep", "Bếp trưởng", "dep-bep", {{QStringLiteral("kitchen"), true}, {QStringLiteral("inventory"), true}},
            "DAY", 450000);
        // An empty mode with rate 0 means no pay is set, so hasPay is false and the position's
        // JSON leaves out the salary fields.
        add("pos-phu-bep", "Phụ bếp", "dep-bep", {{QStringLiteral("kitchen"), true}}, "", 0);
        add("pos-tap-vu", "Tạp vụ", "", {}, "", 0);
        // Refers to the position added just above, so another add must not come between the two.
        positions.last().tellsPermissions = false;
    }
    // The list's order is the order in which the positions are sent.
    QList<SamplePosition> positions;
    // Every other store's positions (a new store starts with none).
    QHash<QString, QList<SamplePosition>> others;
};

SamplePositionsHolder &positionsHolderOf(SampleStore &store)
{
    // The name is what picks out the holder: the class has no Q_OBJECT macro, so it shares
    // QObject's static meta object and its type alone does not single it out.
    auto *holder = store.findChild<SamplePositionsHolder *>(QStringLiteral("samplePositionsHolder"),
                                                            Qt::FindDirectChildrenOnly);
    // The first call creates the holder with its starting positions. The store becomes its parent
    // and owns it, so callers must not delete it.
    return holder ? *holder : *new SamplePositionsHolder(&store);
}

QJsonObject permissionRows(const SamplePosition &position)
{
    QJsonArray rows;
    // Gives a row for every key, refused ones included. customized tells a key set for this
    // position from one that merely follows the default, even when both give the same answer.
    for (const QString &key : samplePermissionKeys()) {
        const bool customized = position.own.contains(key);
        rows.append(QJsonObject{{QStringLiteral("permission"), key},
                                {QStringLiteral("allowed"), customized ? position.own.value(key) : builtInDefault(key)},
                                {QStringLiteral("customized"), customized}});
    }
    return QJsonObject{{QStringLiteral("permissions"), rows}};
}

// The store's owner reads and writes; a manager reads with "hr.read" and
// writes with "hr.write".
std::optional<Reply> refusePositionsAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    // Who is asking is settled first: no account gives the unauthorized reply, and a known account
    // without the right gives 403.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const bool owner = account->role == u"OWNER";
    // Each right stands by itself: hr.write does not open the reading routes for a manager who
    // lacks hr.read.
    const QString need = write ? QStringLiteral("hr.write") : QStringLiteral("hr.read");
    const bool allowed = owner || account->permissions.contains(need);
    // The store in the path must be the account's own. This binds the owner as well, so owning one
    // store gives no access to another.
    if (request.param(QStringLiteral("id")) != account->storeId || !allowed)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// A position's default permissions are the owner's alone.
std::optional<Reply> refuseUnlessOwner(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The role alone decides here; a manager holding hr.write is still refused.
    if (request.param(QStringLiteral("id")) != account->storeId || account->role != u"OWNER")
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                              {QStringLiteral("Chỉ chủ quán mới làm được việc này."),
                               QStringLiteral("Only the owner may do this")});
    return std::nullopt;
}

Reply noSuchPosition()
{
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Không có vị trí này."), QStringLiteral("No such position")});
}


}  // namespace

QStringList SamplePosition::granted() const
{
    QStringList keys;
    for (const QString &key : samplePermissionKeys()) {
        // The position's own entry wins even when it is false. With no entries at all the result
        // is orders, tables and self, in the catalogue's order.
        if (own.contains(key) ? own.value(key) : builtInDefault(key))
            keys.append(key);
    }
    return keys;
}

QList<SamplePosition> &samplePositionsOf(SampleStore &store)
{
    return positionsHolderOf(store).positions;
}

QList<SamplePosition> &samplePositionsIn(SampleStore &store, const QString &storeId)
{
    SamplePositionsHolder &holder = positionsHolderOf(store);
    // The [] operator adds an empty list the first time a store is asked for, so the reference
    // points into the holder and positions appended through it are kept. A const lookup would hand
    // back a temporary instead.
    return storeId == SampleStore::storeId() ? holder.positions : holder.others[storeId];
}

// Searches the sample store's list first, then the others, and returns nullptr when the id is
// found nowhere. The pointer leads into the list itself, so writes through it stick, but it must
// not be kept across adding or removing positions.
SamplePosition *samplePositionById(SampleStore &store, const QString &id)
{
    SamplePositionsHolder &holder = positionsHolderOf(store);
    for (SamplePosition &position : holder.positions) {
        if (position.id == id)
            return &position;
    }
    for (auto it = holder.others.begin(); it != holder.others.end(); ++it) {
        for (SamplePosition &position : it.value()) {
            if (position.id == id)
                return &position;
        }
    }
    return nullptr;
}

namespace {

QJsonObject positionJson(SampleStore &store, const QString &storeId, const SamplePosition &position)
{
    QJsonObject json{{QStringLiteral("id"), position.id},
                     {QStringLiteral("name"), position.name},
                     {QStringLiteral("department_id"), position.departmentId},
                     {QStringLiteral("department_name"), sampleDepartmentNameIn(store, storeId, position.departmentId)},
                     {QStringLiteral("head_count"), sampleHeldHeadCount(store, QString(), position.id)}};
    // hasPay wants a mode and a rate of at least 1, so a position with a mode but rate 0 is sent
    // without any of the three salary fields.
    if (position.hasPay()) {
        json.insert(QStringLiteral("salary_mode"), position.salaryMode);
        json.insert(QStringLiteral("salary_rate"), position.salaryRate);
        json.insert(QStringLiteral("ot_rate_per_hour"), position.otRatePerHour);
    }
    // Both fields are left out together. has_own_permissions tells whether anything was set for
    // the position, not whether the result differs from the default.
    if (position.tellsPermissions) {
        json.insert(QStringLiteral("permissions"), QJsonArray::fromStringList(position.granted()));
        json.insert(QStringLiteral("has_own_permissions"), !position.own.isEmpty());
    }
    return json;
}

// The accepted spellings of salary_mode; the match is exact, so lower case is refused.
const QStringList &payModes()
{
    static const QStringList modes{QStringLiteral("HOUR"), QStringLiteral("SHIFT"), QStringLiteral("DAY"),
                                   QStringLiteral("MONTH")};
    return modes;
}

}  // namespace

// The store's positions with their default permissions and pay.
void installPositionsArea(SampleStore &store)
{
    // The handlers keep this pointer and use it on each request, long after this function has
    // returned, so they rely on the store still being alive.
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/positions"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, false))
            return *refused;
        QJsonArray list;
        // The access check has already matched this id to the account's store, so the list read
        // below is that of the caller's own store.
        const QString storeId = request.param(QStringLiteral("id"));
        for (const SamplePosition &position : samplePositionsIn(*self, storeId))
            list.append(positionJson(*self, storeId, position));
        return Reply::json(list);
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, false))
                     return *refused;
                 const SamplePosition *position = samplePositionById(*self, request.param(QStringLiteral("positionId")));
                 if (!position)
                     return noSuchPosition();
                 return Reply::json(permissionRows(*position));
             });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions"),
             [self](const RecordedRequest &request) {
                 // Stricter than the salary routes, which also let a manager with hr.write
                 // through.
                 if (const std::optional<Reply> refused = refuseUnlessOwner(*self, request))
                     return *refused;
                 SamplePosition *position = samplePositionById(*self, request.param(QStringLiteral("positionId")));
                 if (!position)
                     return noSuchPosition();
                 const QJsonObject body = request.jsonObject();
                 const QString key = body.value(QStringLiteral("permission")).toString();
                 // Checked before anything is stored. An unknown key in own would not show up in
                 // any row, yet it would make has_own_permissions true.
                 if (!samplePermissionKeys().contains(key))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Không có quyền này."),
                                            QStringLiteral("Unknown permission")});
                 // Removing the entry lets the key follow the default again, which is different
                 // from storing false. When a body has both reset and allowed, reset wins;
                 // resetting a key that was not set changes nothing and still answers with the
                 // rows.
                 if (body.value(QStringLiteral("reset")).toBool()) {
                     position->own.remove(key);
                 } else if (body.value(QStringLiteral("allowed")).isBool()) {
                     // Tests for a real boolean, because toBool would turn a missing value or a
                     // text into false and quietly take the permission away.
                     position->own.insert(key, body.value(QStringLiteral("allowed")).toBool());
                 } else {
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần có allowed hoặc reset."),
                                            QStringLiteral("allowed or reset is required")});
                 }
                 // Every login whose employee holds the position now gets the
                 // change at once, unless the key was set for that one login
                 // by hand.
                 for (const QString &accountId : sampleHolderAccounts(*self, position->id))
                     settleSampleAccountPermission(*self, accountId, key);
                 // Answers with every row, not just the changed one, so the client sees the same
                 // shape as from the GET route.
                 return Reply::json(permissionRows(*position));
             });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/salary"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, true))
                     return *refused;
                 SamplePosition *position = samplePositionById(*self, request.param(QStringLiteral("positionId")));
                 if (!position)
                     return noSuchPosition();
                 const QJsonObject body = request.jsonObject();
                 const QString mode = body.value(QStringLiteral("salary_mode")).toString();
                 // The fallback of -1 makes a missing or non-numeric rate fail the range check
                 // below. With 0 it would pass as a real rate.
                 const double rate = body.value(QStringLiteral("salary_rate")).toDouble(-1);
                 // Overtime is optional: leaving it out sets the overtime rate to 0 and does not
                 // keep the earlier one.
                 const double overtime = body.value(QStringLiteral("ot_rate_per_hour")).toDouble(0);
                 // An empty mode is refused too, so pay is taken away through the DELETE route and
                 // not by sending a blank mode here.
                 if (!payModes().contains(mode))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Không có cách trả lương này."),
                                            QStringLiteral("Unknown pay mode")});
                 // The limit lets a client show one of several writes failing.
                 if (rate < 0 || rate > 100000000 || overtime < 0 || overtime > 100000000)
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Mức phải từ 0 đến 100.000.000."),
                                            QStringLiteral("The rate must be between 0 and 100.000.000")});
                 // Reached once all checks have passed, so a refused request leaves the old pay
                 // whole. Fractions are cut, 24000.9 becoming 24000. A rate of 0 is accepted, but
                 // hasPay is then false and the reply carries no salary fields.
                 position->salaryMode = mode;
                 position->salaryRate = qint64(rate);
                 position->otRatePerHour = qint64(overtime);
                 return Reply::json(positionJson(*self, request.param(QStringLiteral("id")), *position));
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/positions/{positionId}/salary"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refusePositionsAccess(*self, request, true))
                     return *refused;
                 SamplePosition *position = samplePositionById(*self, request.param(QStringLiteral("positionId")));
                 if (!position)
                     return noSuchPosition();
                 // All three are reset so that hasPay turns false and no old overtime rate is left
                 // behind. Deleting pay that was not set gives the same ok.
                 position->salaryMode.clear();
                 position->salaryRate = 0;
                 position->otRatePerHour = 0;
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

}  // namespace quoven::standin
