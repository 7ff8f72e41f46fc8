#pragma once

#include "staff/Department.h"
#include "staff/Employee.h"
#include "staff/Positions.h"

#include "core/state/Providers.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

namespace quoven {

// A value per position, in the positions' order; a position the server did
// not tell about holds none.
template<class V>
struct PerPosition
{
    QList<QPair<QString, std::optional<V>>> entries;

    // None for an unknown id, or a known one without a value.
    std::optional<V> value(const QString &positionId) const
    {
        for (const auto &entry : entries) {
            if (entry.first == positionId)
                return entry.second;
        }
        return std::nullopt;
    }
    bool operator==(const PerPosition &) const = default;
};

// Every provider here is store-scoped (kept for the session, rebuilt on a
// store change), stays loading while no store is chosen and is on the
// app-wide reset list.
extern const AsyncProvider<QList<Department>> departmentsProvider;

// Keyed "status|department id|search text" (see employeesKey); a missing
// part is empty, so "" lists everyone.
extern const AsyncFamily<QList<Employee>> employeesProvider;
QString employeesKey(const QString &status, const QString &departmentId = {}, const QString &search = {});

// One position's rows, keyed by position id; an empty id gives none at once.
extern const AsyncFamily<QList<PositionPermission>> positionPermissionsProvider;

// Every position's rows, fetched four positions at a time. A position whose
// request the server refused holds none; a reply of the wrong shape fails
// the whole map.
extern const AsyncProvider<PerPosition<QList<PositionPermission>>> positionPermissionRowsProvider;
// Whether a position has its own permission settings: the server's word
// when it gave one, else whether any of its rows is set by the store.
extern const AsyncProvider<PerPosition<bool>> positionHasCustomPermissionsProvider;
// The keys a position grants: its list when the server gave one, else the
// allowed keys of its rows.
extern const AsyncProvider<PerPosition<QSet<QString>>> positionGrantedPermissionsProvider;

}  // namespace quoven
