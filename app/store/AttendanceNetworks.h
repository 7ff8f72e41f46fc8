#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class StoreRepository;

// One network the server treats as "at the shop", by its public address.
struct AttendanceNetwork
{
    QString id;
    QString ip;
    QString label;
    QString source = QStringLiteral("owner");  // "owner": confirmed; anything else: learned
    std::optional<QDateTime> seenAt;            // on the store's clock
    bool usable = true;
    bool operator==(const AttendanceNetwork &) const = default;
};

// The store's networks and what the server saw of this request
// (GET "/stores/{id}/networks").
struct AttendanceNetworkStatus
{
    // The on-site gate is in force: what the store set-up waits for.
    bool gateEffective = false;
    QList<AttendanceNetwork> networks;
    QString clientIp;
    bool clientIpUsable = true;
    std::optional<bool> clientIsKnown;
    bool operator==(const AttendanceNetworkStatus &) const = default;
};

// Reads the reply. A missing or null key keeps its default (the gate: in
// force when some network is usable); a value of the wrong kind throws
// RecordParseFailure.
AttendanceNetworkStatus parseAttendanceNetworkStatus(const QJsonObject &json);

// "/stores/" + storeId + "/networks".
QString storeNetworksPath(const QString &storeId);

// The server's word when it gave one; else whether a usable network has
// exactly the caller's address.
bool isClientNetworkKnown(const AttendanceNetworkStatus &status);

// Store-scoped, kept for the session and in the app-wide reset list. While
// no store is chosen: the empty status (nothing usable, gate off) without a
// request.
extern const AsyncProvider<AttendanceNetworkStatus> attendanceNetworksProvider;

// POST the store's networks: {"ip": ip, "label": ""} for a given address, or
// {"label": ""} so that the server takes the caller's own. Failures reach
// the caller unchanged.
QCoro::Task<> confirmNetwork(std::shared_ptr<StoreRepository> repository, QString storeId,
                             std::optional<QString> ip = std::nullopt);

// DELETE one network of the store; failures reach the caller unchanged.
QCoro::Task<> removeNetwork(std::shared_ptr<StoreRepository> repository, QString storeId, QString networkId);

}  // namespace quoven
