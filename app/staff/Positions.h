#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class ApiClient;

// A job in the store (cashier, barista …).
struct Position
{
    QString id;    // "" when absent
    QString name;  // "" when absent

    // Fails with RecordParseFailure on a mistyped value.
    static Position fromJson(const QJsonObject &json);
    bool operator==(const Position &) const = default;
};

// One key of a position's default permission set.
struct PositionPermission
{
    QString permission;
    bool allowed = false;
    // The store set this key for the position; else the built-in default
    // applies.
    bool customized = false;

    static PositionPermission fromJson(const QJsonObject &json);
    bool operator==(const PositionPermission &) const = default;
};

// "/stores/" + storeId + "/hr", the base of every HR request.
QString hrBasePath(const QString &storeId);
QString positionsPath(const QString &storeId);
QString positionPermissionsPath(const QString &storeId, const QString &positionId);

// GET the store's positions (a JSON array; null reads as none), in the
// server's order. Failures propagate.
QCoro::Task<QList<Position>> fetchPositions(std::shared_ptr<ApiClient> client, QString storeId);
// GET one position's rows (the object's "permissions"; absent or null: none).
QCoro::Task<QList<PositionPermission>> fetchPositionPermissions(std::shared_ptr<ApiClient> client, QString storeId,
                                                                QString positionId);
// PUT one key: {"permission", "allowed"} or, with reset, {"permission",
// "reset": true}. The answer is not read.
QCoro::Task<> putPositionPermission(std::shared_ptr<ApiClient> client, QString storeId, QString positionId,
                                    QString permission, bool allowed, bool reset);

// The store's positions, kept for the session and in the reset list; stays
// loading while no store is chosen.
extern const AsyncProvider<QList<Position>> positionsProvider;

// The permission catalogue: its keys in order, and their labels and the
// one-line descriptions nine of them have. A key outside the catalogue is
// shown as itself, without description.
const QStringList &permissionCatalogue();
QString permissionLabel(const QString &key, bool vietnamese);
QString permissionDescription(const QString &key, bool vietnamese);

}  // namespace quoven
