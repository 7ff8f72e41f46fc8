/*
 * Answers the write requests for a store's departments and positions in the sample store, and
 * keeps the department lists those writes change. Each handler first asks refuseOrgWrite whether
 * the account may write, then checks the name or looks up the record, and only then changes the
 * data. Departments live in a holder object attached to the store, while positions come from
 * samplePositionsIn; both take their new ids from the holder's one counter. Deletes also clear the
 * references that positions and employees keep, and a deleted position has its permissions settled
 * again for those who held it.
 */
#include "SampleAreas.h"
#include "SampleInvitesArea.h"
#include "SampleOrganisation.h"
#include "SamplePositions.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace quoven::standin {

namespace {

// Keeps the department lists by store id for as long as the sample store lives, as a child object
// of it, so two sample stores never share departments or id numbers.
class SampleDepartmentsHolder final : public QObject
{
public:
    explicit SampleDepartmentsHolder(QObject *parent)
        : QObject(parent)
    {
        // departmentsHolderOf finds the holder by this exact name; if the two strings differ, each
        // call would make a fresh holder and earlier writes would seem lost.
        setObjectName(QStringLiteral("sampleDepartmentsHolder"));
        // Only the sample store's own id gets a starting list; any other id gets an empty one when
        // it is first asked for.
        lists.insert(SampleStore::storeId(), sampleDepartments());
    }
    QHash<QString, QList<SampleDepartment>> lists;
    // Shared by departments and positions of all stores and never reset, so the number of a
    // deleted record is not given out again.
    int nextId = 1;
};

// Finds the store's holder, or makes it on first use.
SampleDepartmentsHolder &departmentsHolderOf(SampleStore &store)
{
    // The class declares no Q_OBJECT, so its type matches any QObject child and the name is what
    // picks out the holder. Keep that name unique among the store's direct children.
    auto *holder = store.findChild<SampleDepartmentsHolder *>(QStringLiteral("sampleDepartmentsHolder"),
                                                              Qt::FindDirectChildrenOnly);
    // The store becomes the parent and so deletes the holder; nobody else may delete it.
    return holder ? *holder : *new SampleDepartmentsHolder(&store);
}

// Joins the prefix and the next number and moves the counter on: with the counter at 1, "dep-n"
// gives dep-n1 and a following "pos-n" gives pos-n2.
QString newOrgId(SampleStore &store, const char *prefix)
{
    return QString::fromLatin1(prefix) + QString::number(departmentsHolderOf(store).nextId++);
}

// The form in which two names count as the same: outer spaces and case are dropped, and NFC makes
// a Vietnamese letter typed as base plus accent equal to the single-character one. So " BẾP "
// matches "Bếp". Used for comparing only; the stored name keeps its spelling.
QString nameKey(const QString &name)
{
    return name.trimmed().normalized(QString::NormalizationForm_C).toLower();
}

// Empty when the write may go on, otherwise the reply to send back: the unauthorized one without
// an account, 403 for an account that may not write here.
std::optional<Reply> refuseOrgWrite(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The store in the path must be the account's own, even for an owner. Within it, an owner
    // passes by role and anyone else needs hr.write.
    if (request.param(QStringLiteral("id")) != account->storeId
        || (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("hr.write"))))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// The trimmed name, or the 400 for an empty or too long one.
std::optional<Reply> refuseName(const RecordedRequest &request, QString &name)
{
    // A missing name or one that is not a string turns into "" here and gets the same 400 as a
    // blank one.
    name = request.jsonObject().value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập tên."), QStringLiteral("The name is required")});
    // Counts UTF-16 units after trimming: 255 passes, 256 is refused.
    if (name.size() > 255)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Tên quá dài."), QStringLiteral("The name is too long")});
    return std::nullopt;
}

Reply noSuchOrgRecord()
{
    return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                          {QStringLiteral("Không có bản ghi này."), QStringLiteral("No such record")});
}

// Null when the id is not in this list. The pointer goes into the list itself, so callers can edit
// through it, but must not use it after adding or removing entries.
SampleDepartment *departmentIn(QList<SampleDepartment> &list, const QString &id)
{
    for (SampleDepartment &department : list) {
        if (department.id == id)
            return &department;
    }
    return nullptr;
}

// Only the store's own positions: an id of another store is unknown here.
SamplePosition *positionIn(QList<SamplePosition> &list, const QString &id)
{
    for (SamplePosition &position : list) {
        if (position.id == id)
            return &position;
    }
    return nullptr;
}

// The department with that name, made when missing; its id.
QString ensureDepartment(SampleStore &store, QList<SampleDepartment> &list, const QString &name)
{
    // Compared by nameKey, so the ready-made sets reuse a department the user typed with other
    // case or spacing; the first match wins.
    for (const SampleDepartment &department : list) {
        if (nameKey(department.name) == nameKey(name))
            return department.id;
    }
    const QString id = newOrgId(store, "dep-n");
    list.append(SampleDepartment{id, name});
    return id;
}

void installDepartmentWrites(SampleStore &store)
{
    // The handlers keep this pointer and use it when a request arrives, so they must not run once
    // the store is gone.
    SampleStore *self = &store;
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/departments"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
            return *refused;
        QString name;
        if (const std::optional<Reply> refused = refuseName(request, name))
            return *refused;
        // Names are not compared on this route, so two departments may carry the same name and
        // differ only by id.
        const QString id = newOrgId(*self, "dep-n");
        sampleDepartmentsIn(*self, request.param(QStringLiteral("id"))).append(SampleDepartment{id, name});
        return Reply::json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}}, 201);
    });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{id}/hr/departments/{departmentId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 QString name;
                 if (const std::optional<Reply> refused = refuseName(request, name))
                     return *refused;
                 SampleDepartment *department = departmentIn(sampleDepartmentsIn(*self, request.param(QStringLiteral("id"))),
                                                             request.param(QStringLiteral("departmentId")));
                 if (!department)
                     return noSuchOrgRecord();
                 // Positions refer to a department by id, so a rename leaves them untouched.
                 department->name = name;
                 return Reply::json(QJsonObject{{QStringLiteral("id"), department->id}, {QStringLiteral("name"), name}});
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/departments/{departmentId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 const QString storeId = request.param(QStringLiteral("id"));
                 const QString id = request.param(QStringLiteral("departmentId"));
                 // A reference, not a copy: the removal below has to reach the list kept in the
                 // holder.
                 QList<SampleDepartment> &list = sampleDepartmentsIn(*self, storeId);
                 if (!departmentIn(list, id))
                     return noSuchOrgRecord();
                 list.removeIf([&id](const SampleDepartment &department) { return department.id == id; });
                 // Its positions and people stay, without the department.
                 for (SamplePosition &position : samplePositionsIn(*self, storeId)) {
                     if (position.departmentId == id)
                         position.departmentId.clear();
                 }
                 // The empty position id leaves the positions people hold as they are; only the
                 // department is taken from them.
                 sampleUnassignEmployees(*self, id, QString());
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/departments/defaults"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 QList<SampleDepartment> &list = sampleDepartmentsIn(*self, request.param(QStringLiteral("id")));
                 // Names already present are skipped, so a second call adds nothing. The literals
                 // hold UTF-8 text, hence fromUtf8.
                 for (const char *name : {"Phục vụ", "Bếp", "Pha chế", "Thu ngân", "Kho", "Quản lý"})
                     ensureDepartment(*self, list, QString::fromUtf8(name));
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

// The reply body for both create and rename; department_id is "" for a position without a
// department.
QJsonObject createdPositionJson(const SamplePosition &position)
{
    return QJsonObject{{QStringLiteral("id"), position.id},
                       {QStringLiteral("name"), position.name},
                       {QStringLiteral("department_id"), position.departmentId}};
}

void installPositionWrites(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/positions"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
            return *refused;
        QString name;
        if (const std::optional<Reply> refused = refuseName(request, name))
            return *refused;
        SamplePosition position;
        position.id = newOrgId(*self, "pos-n");
        position.name = name;
        // Without a department_id in the body this is "", which stands for no department.
        position.departmentId = request.jsonObject().value(QStringLiteral("department_id")).toString();
        samplePositionsIn(*self, request.param(QStringLiteral("id"))).append(position);
        return Reply::json(createdPositionJson(position), 201);
    });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{id}/hr/positions/{positionId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 QString name;
                 if (const std::optional<Reply> refused = refuseName(request, name))
                     return *refused;
                 SamplePosition *position = positionIn(samplePositionsIn(*self, request.param(QStringLiteral("id"))),
                                                       request.param(QStringLiteral("positionId")));
                 if (!position)
                     return noSuchOrgRecord();
                 position->name = name;
                 // The department is replaced along with the name, so a body that leaves
                 // department_id out clears it; a client that only renames must send the current
                 // one again.
                 position->departmentId = request.jsonObject().value(QStringLiteral("department_id")).toString();
                 return Reply::json(createdPositionJson(*position));
             });
    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/hr/positions/{positionId}"),
             [self](const RecordedRequest &request) {
                 // Passing this check also means accountOf finds an account for the request, which
                 // the owner check below relies on when it dereferences the result.
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 const QString id = request.param(QStringLiteral("positionId"));
                 QList<SamplePosition> &list = samplePositionsIn(*self, request.param(QStringLiteral("id")));
                 const SamplePosition *position = nullptr;
                 for (const SamplePosition &candidate : list) {
                     if (candidate.id == id)
                         position = &candidate;
                 }
                 if (!position)
                     return noSuchOrgRecord();
                 // A position with its own permissions is the owner's to delete.
                 if (!position->own.isEmpty() && self->accountOf(request)->role != u"OWNER")
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                                           {QStringLiteral("Chỉ chủ quán mới xoá được vị trí có quyền riêng."),
                                            QStringLiteral("Only the owner deletes a position with its own permissions")});
                 // Copied before the removal, because position points into the list and is no
                 // longer valid after removeIf.
                 const QStringList granted = position->granted();
                 // Must be read before sampleUnassignEmployees, after which nobody holds the
                 // position and the list would come back empty.
                 const QStringList holders = sampleHolderAccounts(*self, id);
                 list.removeIf([&id](const SamplePosition &candidate) { return candidate.id == id; });
                 sampleUnassignEmployees(*self, QString(), id);
                 // Those who held it lose what it granted at once (what their
                 // role or a hand-set value gives them stays).
                 for (const QString &accountId : holders) {
                     // Runs after the position is gone and its holders are unassigned, so each key
                     // is settled against the new state. Two holders and three granted keys make
                     // six calls.
                     for (const QString &key : granted)
                         settleSampleAccountPermission(*self, accountId, key);
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/hr/positions/defaults"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseOrgWrite(*self, request))
                     return *refused;
                 const QString storeId = request.param(QStringLiteral("id"));
                 // Both references stay in use through the loop. ensureDepartment appends to this
                 // same list and does not ask the holder for another store's, which could move the
                 // lists in the hash.
                 QList<SampleDepartment> &departments = sampleDepartmentsIn(*self, storeId);
                 QList<SamplePosition> &positions = samplePositionsIn(*self, storeId);
                 // Each pair is a position and the department it belongs to.
                 const QList<QPair<const char *, const char *>> sets{
                     {"Phục vụ", "Phục vụ"},  {"Lễ tân", "Phục vụ"},  {"Bếp trưởng", "Bếp"}, {"Phụ bếp", "Bếp"},
                     {"Pha chế", "Pha chế"},  {"Thu ngân", "Thu ngân"}, {"Thủ kho", "Kho"},    {"Quản lý ca", "Quản lý"}};
                 for (const auto &[positionName, departmentName] : sets) {
                     const QString name = QString::fromUtf8(positionName);
                     bool present = false;
                     for (const SamplePosition &position : positions)
                         present = present || nameKey(position.name) == nameKey(name);
                     // A position of that name is left as it is, whatever its department, and its
                     // paired department is not made for its sake.
                     if (present)
                         continue;
                     SamplePosition position;
                     position.id = newOrgId(*self, "pos-n");
                     position.name = name;
                     // Reuses a department made for an earlier pair. In a store with neither list
                     // filled and the counter at 1, "Phục vụ" becomes pos-n1 in the new dep-n2,
                     // then "Lễ tân" becomes pos-n3 in dep-n2 as well.
                     position.departmentId = ensureDepartment(*self, departments, QString::fromUtf8(departmentName));
                     positions.append(position);
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

}  // namespace

// An unknown store id gets an empty list that is then kept. Don't hold the reference while asking
// for another store's list: adding an entry to the hash can move the others.
QList<SampleDepartment> &sampleDepartmentsIn(SampleStore &store, const QString &storeId)
{
    return departmentsHolderOf(store).lists[storeId];
}

QString sampleDepartmentNameIn(SampleStore &store, const QString &storeId, const QString &departmentId)
{
    // Returns before the lookup, which would otherwise create the holder or an empty list for the
    // store.
    if (departmentId.isEmpty())
        return {};
    if (SampleDepartment *department = departmentIn(sampleDepartmentsIn(store, storeId), departmentId))
        return department->name;
    return {};
}

// Departments and positions: create, rename, delete and the ready-made sets.
void installOrganisationArea(SampleStore &store)
{
    // Registering the routes does not make the holder; it is made and filled by the first call
    // that needs a department list or a new id.
    installDepartmentWrites(store);
    installPositionWrites(store);
}

}  // namespace quoven::standin
