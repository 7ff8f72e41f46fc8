#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven::standin {

class SampleStore;

// A position of the sample store with its default permissions and pay.
struct SamplePosition
{
    QString id;
    QString name;
    QString departmentId;  // "" for none
    QHash<QString, bool> own;  // the keys the store set for this position
    QString salaryMode;        // "" without pay
    qint64 salaryRate = 0;
    qint64 otRatePerHour = 0;
    // The odd-job position says nothing of its permissions, so clients ask
    // for its rows instead.
    bool tellsPermissions = true;

    bool hasPay() const { return !salaryMode.isEmpty() && salaryRate >= 1; }
    // The allowed keys: the store's own settings over the built-in default.
    QStringList granted() const;
};

// The sample store's positions (kept with the store, so writes stick for
// its lifetime), in the server's order.
QList<SamplePosition> &samplePositionsOf(SampleStore &store);
// Any store's position with that id.
SamplePosition *samplePositionById(SampleStore &store, const QString &id);
// The positions of the store with that id: the sample store's list above,
// else that store's own (empty until it makes some).
QList<SamplePosition> &samplePositionsIn(SampleStore &store, const QString &storeId);

// The permission keys in the catalogue's order.
const QStringList &samplePermissionKeys();

}  // namespace quoven::standin
