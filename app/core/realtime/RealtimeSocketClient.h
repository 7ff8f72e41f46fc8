#pragma once

#include "core/enums/CoreEnums.h"
#include "core/enums/StoreEnums.h"
#include "core/realtime/WebSocketConnector.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace quoven {

class ClockTimer;
class ProviderContainer;

// What a realtime socket is given by its owner.
struct RealtimeSocketHooks
{
    // The token store's readAccessToken.
    std::function<QCoro::Task<std::optional<QString>>()> readAccessToken;
    // The token refresher's refreshTokensOnce.
    std::function<QCoro::Task<RefreshOutcome>()> refreshOnce;
    // Called when the refresh token turned out to be invalid.
    std::function<void()> sessionEnded;
    // True while the socket must stay closed.
    std::function<bool()> paused;
    // Opens channels; connectWebSocketWithBearer unless given.
    WebSocketConnector connector;
};

// The usual hooks: the container's token store, token refresher, connector,
// and the auth controller's forced sign-out as the session-ended callback.
RealtimeSocketHooks appRealtimeSocketHooks(ProviderContainer &container, std::function<bool()> paused);

// The store's realtime socket ("/ws/" + store id): reconnects by itself
// with a back-off of 1, 2, 4, 8, 16, 30, 30 … s, refreshes the token before
// connecting when it is about to expire and after the server refused it
// (close code 4001, or an upgrade refused with 401 or 403: at most twice in
// a row), stops on close code 4003, and reports the end of the session to
// its owner when the refresh token is invalid. The back-off and the refresh
// count start over when a frame arrives, not when a connection opens: a
// server that accepts and at once closes every connection meets the limits
// instead of a tight loop.
class RealtimeSocketClient : public QObject
{
    Q_OBJECT
public:
    explicit RealtimeSocketClient(RealtimeSocketHooks hooks, QObject *parent = nullptr);
    ~RealtimeSocketClient() override;

    // The owner's connect: remember the store id and connect when it is not
    // empty.
    void connectTo(const QString &storeId);
    // Final: cancels everything and closes the channel.
    void dispose();
    // Back to the foreground: reconnect at once with a fresh back-off.
    void reconnectRealtimeSocketNow();

    bool isDisposed() const { return m_disposed; }
    bool hasChannel() const { return m_channel != nullptr; }
    // The current connection is established and has not ended: nothing to
    // mend by reconnecting.
    bool isOpen() const
    {
        return !m_disposed && m_channel && m_openGeneration == m_generation && m_handledGeneration != m_generation;
    }
    bool hasPendingReconnect() const;
    int backoffSeconds() const { return m_backoffSeconds; }
    int authRefreshCount() const { return m_authRefreshCount; }
    int generation() const { return m_generation; }

Q_SIGNALS:
    // Every text frame, as it came.
    void textFrameReceived(const QString &frame);
    // The store events and staff-call messages read from the text frames (a
    // frame can feed both, either or neither). Nothing is sent on them once
    // the client is disposed.
    void storeEvent(quoven::RealtimeEvent event);
    void staffCallMessageReceived(const QJsonObject &message);
    void channelOpened();

private:
    void connectRealtimeSocket();
    QCoro::Task<> runConnect();
    void attach(int gen, RealtimeChannel *channel);
    void onChannelReady(int gen);
    void onChannelMessage(const QString *text);
    void onChannelError(int gen, const ChannelError &error);
    void onChannelDone(int gen, std::optional<int> closeCode);
    void onRealtimeSocketClosed(int gen, std::optional<ChannelError> error, std::optional<int> closeCode);
    void scheduleSocketReconnect();
    QCoro::Task<> refreshRealtimeSocketToken();
    QCoro::Task<> stopRealtimeSocketOnRevoke();
    void closeRealtimeSocket();
    void cancelReconnect();
    void dropChannel();
    bool isCurrent(int gen) const { return !m_disposed && !m_path.isEmpty() && m_generation == gen; }

    RealtimeSocketHooks m_hooks;
    RealtimeChannel *m_channel = nullptr;
    ClockTimer *m_reconnectTimer = nullptr;
    QString m_path;
    bool m_disposed = false;
    int m_backoffSeconds = 1;
    int m_generation = 0;
    int m_handledGeneration = -1;
    int m_openGeneration = -1;
    int m_authRefreshCount = 0;
};

}  // namespace quoven
