#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <memory>

namespace quoven {

class HrRepository;

// A job in the store (cashier, barista …). The pay and permission fields
// are none when the server did not say.
struct Position
{
    QString id;
    QString name;
    QString departmentId;
    QString departmentName;
    qint64 headCount = 0;
    std::optional<QString> salaryMode;  // SHIFT, DAY, MONTH, HOUR
    std::optional<qint64> salaryRate;
    std::optional<qint64> otRatePerHour;
    // The granted keys, each element in its text form; none: ask the
    // position's permission rows instead.
    std::optional<QStringList> permissions;
    std::optional<bool> hasOwnPermissions;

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

// PUT one key: {"permission", "allowed"} or, with reset, {"permission",
// "reset": true}. The answer is not read.
QCoro::Task<> putPositionPermission(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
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
