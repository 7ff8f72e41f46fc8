/*
 * Loads the departments, employees and position permissions of the chosen store and derives two
 * per-position answers from them. Each build first goes through chosenStoreId, which ties it to
 * the store and holds it back while none is chosen. The two derived maps prefer what the positions
 * list already says, and watch positionPermissionRowsProvider only when some position leaves the
 * answer open. That provider in turn asks for the rows position by position, so the derived maps
 * share one set of requests.
 */
#include "staff/HrProviders.h"

#include "staff/HrRepository.h"

#include "core/net/HttpFailure.h"
#include "core/net/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <vector>

namespace quoven {

QString employeesKey(const QString &status, const QString &departmentId, const QString &search)
{
    // The order status, department, search must match the indexes buildEmployees reads: "ACTIVE"
    // with department "d1" gives "ACTIVE|d1|".
    return status + u'|' + departmentId + u'|' + search;
}

namespace {

// The store id once one is chosen; until then the build waits.
QCoro::Task<QString> chosenStoreId(Ref &ref)
{
    storeScopedKeepAlive(ref);
    // Watching the id, rather than reading it once, makes the build run again when the store
    // changes.
    const QString storeId = ref.watch(currentStoreIdProvider);
    // Waiting here keeps the provider loading and stops a request from going out with an empty
    // store id.
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    co_return storeId;
}

QCoro::Task<QList<Department>> buildDepartments(Ref &ref)
{
    const QString storeId = co_await chosenStoreId(ref);
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    co_return co_await repository->fetchDepartments(storeId);
}

QCoro::Task<QList<Employee>> buildEmployees(Ref &ref, QString key)
{
    const QString storeId = co_await chosenStoreId(ref);
    const QStringList parts = key.split(u'|');
    // value() gives an empty string for an index past the end, so the key "" leaves all three
    // filters empty instead of failing.
    const QString status = parts.value(0);
    const QString departmentId = parts.value(1);
    const QString search = parts.value(2);
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    co_return co_await repository->fetchEmployees(storeId, status, departmentId, search);
}

QCoro::Task<QList<PositionPermission>> buildPositionPermissions(Ref &ref, QString positionId)
{
    const QString storeId = co_await chosenStoreId(ref);
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    co_return co_await repository->fetchPositionPermissions(storeId, positionId);
}

// One position's rows; none when the server answered with an error. A
// reply of the wrong shape still fails.
QCoro::Task<std::optional<QList<PositionPermission>>> rowsOrNone(std::shared_ptr<HrRepository> repository,
                                                                 QString storeId, QString positionId)
{
    // The arguments are held by value because the task goes on running after the call that made it
    // has returned. Catching only HttpFailure turns a refused position into none, while other
    // exceptions reach whoever awaits the task.
    try {
        QList<PositionPermission> rows = co_await repository->fetchPositionPermissions(storeId, positionId);
        co_return rows;
    } catch (const HttpFailure &) {
    }
    co_return std::nullopt;
}

QCoro::Task<PerPosition<QList<PositionPermission>>> buildPermissionRows(Ref &ref)
{
    const QString storeId = co_await chosenStoreId(ref);
    const QList<Position> positions = co_await watchFuture(ref, positionsProvider);
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    PerPosition<QList<PositionPermission>> map;
    // At most four requests in flight: the slice's requests start together
    // and the next slice waits for all of them.
    constexpr qsizetype slice = 4;
    // With ten positions the slices are 0–3, 4–7 and 8–9; std::min trims the last one to what is
    // left.
    for (qsizetype start = 0; start < positions.size(); start += slice) {
        std::vector<QCoro::Task<std::optional<QList<PositionPermission>>>> running;
        const qsizetype end = std::min(start + slice, positions.size());
        // A QCoro task starts when it is called, not when it is awaited, so this loop is what sets
        // the slice's requests going side by side.
        for (qsizetype i = start; i < end; ++i)
            running.push_back(rowsOrNone(repository, storeId, positions.at(i).id));
        for (qsizetype i = start; i < end; ++i) {
            // Awaiting in index order keeps the entries in the positions' order, whichever reply
            // arrives first. The vector holds only this slice, hence the index i - start: position
            // 5 is task 1 of the second slice.
            std::optional<QList<PositionPermission>> rows = co_await std::move(running[size_t(i - start)]);
            map.entries.append({positions.at(i).id, std::move(rows)});
        }
    }
    co_return map;
}

QCoro::Task<PerPosition<bool>> buildHasCustom(Ref &ref)
{
    // The id itself is not used here; the call is needed for the store scoping and for the wait.
    co_await chosenStoreId(ref);
    const QList<Position> positions = co_await watchFuture(ref, positionsProvider);
    bool needRows = false;
    // This asks whether the server gave an answer, not what it was: a given false counts as known
    // and needs no rows.
    for (const Position &position : positions)
        needRows = needRows || !position.hasOwnPermissions;
    PerPosition<QList<PositionPermission>> rows;
    // The rows are watched only when at least one position is open. If the server answered for
    // each position, this build causes no row requests.
    if (needRows)
        rows = co_await watchFuture(ref, positionPermissionRowsProvider);
    PerPosition<bool> map;
    for (const Position &position : positions) {
        std::optional<bool> value = position.hasOwnPermissions;
        if (!value) {
            if (const std::optional<QList<PositionPermission>> own = rows.value(position.id)) {
                // An empty row list gives false, whereas a position whose rows could not be
                // fetched skips this step and keeps none.
                value = std::any_of(own->begin(), own->end(),
                                    [](const PositionPermission &row) { return row.customized; });
            }
        }
        map.entries.append({position.id, value});
    }
    co_return map;
}

QCoro::Task<PerPosition<QSet<QString>>> buildGranted(Ref &ref)
{
    co_await chosenStoreId(ref);
    const QList<Position> positions = co_await watchFuture(ref, positionsProvider);
    bool needRows = false;
    // As in buildHasCustom, only a missing list calls for the rows; an empty list is an answer.
    for (const Position &position : positions)
        needRows = needRows || !position.permissions;
    PerPosition<QList<PositionPermission>> rows;
    if (needRows)
        rows = co_await watchFuture(ref, positionPermissionRowsProvider);
    PerPosition<QSet<QString>> map;
    for (const Position &position : positions) {
        std::optional<QSet<QString>> value;
        if (position.permissions) {
            // An empty list from the server becomes an empty set, meaning nothing is granted. That
            // differs from none, which means the grants are unknown.
            value = QSet<QString>(position.permissions->begin(), position.permissions->end());
        } else if (const std::optional<QList<PositionPermission>> own = rows.value(position.id)) {
            QSet<QString> allowed;
            for (const PositionPermission &row : *own) {
                if (row.allowed)
                    allowed.insert(row.permission);
            }
            // Assigned even when no row was allowed, so a position with fetched rows holds a set,
            // perhaps an empty one.
            value = allowed;
        }
        map.entries.append({position.id, value});
    }
    co_return map;
}

}  // namespace

const AsyncProvider<QList<Department>> departmentsProvider("departments", &buildDepartments);

// The key arrives by reference but buildEmployees takes its own copy, which it needs because it
// reads the key after its first wait.
const AsyncFamily<QList<Employee>> employeesProvider("employees", [](Ref &ref, const QString &key) {
    return buildEmployees(ref, key);
});

const AsyncFamily<QList<PositionPermission>> positionPermissionsProvider(
    "positionPermissions", [](Ref &ref, const QString &positionId) { return buildPositionPermissions(ref, positionId); });

const AsyncProvider<PerPosition<QList<PositionPermission>>> positionPermissionRowsProvider("positionPermissionRows",
                                                                                          &buildPermissionRows);
const AsyncProvider<PerPosition<bool>> positionHasCustomPermissionsProvider("positionHasCustomPermissions",
                                                                           &buildHasCustom);
const AsyncProvider<PerPosition<QSet<QString>>> positionGrantedPermissionsProvider("positionGrantedPermissions",
                                                                                  &buildGranted);

namespace {
// A provider added above needs its address here too, or the app-wide reset would pass it over.
const AppResetListEntry hrListsResetEntry{&departmentsProvider,
                                          &employeesProvider,
                                          &positionPermissionsProvider,
                                          &positionPermissionRowsProvider,
                                          &positionHasCustomPermissionsProvider,
                                          &positionGrantedPermissionsProvider};
}  // namespace

}  // namespace quoven
