#pragma once

#include "core/enums/CoreEnums.h"
#include "core/enums/StoreEnums.h"
#include "core/realtime/RealtimeChannel.h"
#include "core/realtime/WebSocketConnector.h"
#include "desktop/DeskMessage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace quoven {

class ClockTimer;

// The close code decides first (4003 stops, 4001 refreshes); then a refused
// upgrade (401 refreshes, 403 stops); anything else reconnects later.
ViecSauKhiDong classifyDeskClose(std::optional<int> closeCode, const std::optional<ChannelError> &error);

// min(2^min(n, 6), 60) seconds: 1, 2, 4, 8, 16, 32, then 60 for ever.
std::chrono::seconds deskBackoff(int n);

struct DeskSocketHooks
{
    std::function<QCoro::Task<std::optional<QString>>()> readAccessToken;
    // success: connect now; invalidToken: stop; transient: later.
    std::function<QCoro::Task<RefreshOutcome>()> refreshOnce;
    // connectWebSocketWithBearer unless given.
    WebSocketConnector connector;
    std::function<void(const DeskMessage &)> onMessage;
};

// The websocket to "/ws/desk/" + this PC's machine id, with the access token
// as the upgrade's bearer header. It reconnects by itself with deskBackoff,
// refreshes the token at most twice in a row when the server refuses it
// (a received frame, not an accepted upgrade, starts the counts over),
// and stays stopped after a revocation until its owner makes a new one.
class DeskSocket : public QObject
{
    Q_OBJECT
public:
    DeskSocket(QString machineId, DeskSocketHooks hooks, QObject *parent = nullptr);
    ~DeskSocket() override;

    void start();
    // Closes the channel normally and cancels every pending step.
    void stop();

    QString machineId() const { return m_machineId; }
    bool isStopped() const { return m_stopped; }
    bool isConnected() const { return m_connected; }
    bool hasPendingReconnect() const;
    int reconnectAttempts() const { return m_reconnectAttempts; }
    int authRefreshes() const { return m_authRefreshes; }

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    QCoro::Task<> connectDeskSocket();
    void onDeskSocketClosed(int generation, std::optional<int> closeCode, std::optional<ChannelError> error);
    QCoro::Task<> refreshAndReconnectDesk();
    void scheduleDeskReconnect();
    void cancelReconnect();
    void resetDeskCounts();
    void dropChannel();
    void setConnected(bool connected);

    QString m_machineId;
    DeskSocketHooks m_hooks;
    RealtimeChannel *m_channel = nullptr;
    ClockTimer *m_reconnectTimer = nullptr;
    int m_connectionGeneration = 0;
    int m_lastHandledGeneration = -1;
    int m_reconnectAttempts = 0;
    int m_authRefreshes = 0;
    bool m_stopped = true;
    bool m_connected = false;
};

}  // namespace quoven
