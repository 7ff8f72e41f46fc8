#pragma once

#include "core/enums/CoreEnums.h"
#include "core/realtime/WebSocketConnector.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <exception>
#include <functional>
#include <optional>

namespace quoven {

class ClockTimer;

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

// The life of one server-push websocket, shared by the store's socket and the
// support chat's: connects to the target its subclass names, reconnects by
// itself after 1, 2, 4, 8, 16, 30, 30 … s, refreshes the token before
// connecting when it is about to expire and after the server refused it
// (close code 4001, or an upgrade refused with 401 or 403: at most twice in a
// row), stops on close code 4003 (and ends the session if the refresh token
// is invalid then), and reports the end of the session when the refresh token
// is invalid. The back-off and the refresh count start over when a frame
// arrives, not when a connection opens: a server that accepts and at once
// closes every connection meets the limits instead of a tight loop.
class ReconnectingSocket : public QObject
{
public:
    ~ReconnectingSocket() override;

    bool isDisposed() const { return m_disposed; }
    bool hasChannel() const { return m_channel != nullptr; }
    // The current connection is established and has not ended: nothing to
    // mend by reconnecting.
    bool isOpen() const
    {
        return !m_disposed && m_channel && m_openGeneration == m_generation && m_handledGeneration != m_generation;
    }
    bool hasPendingRetry() const;
    int retryDelaySeconds() const { return m_retryDelaySeconds; }
    int authRetries() const { return m_authRetries; }
    int generation() const { return m_generation; }

protected:
    enum class FailedStep { connect, refresh, stopAfterRevoke };

    explicit ReconnectingSocket(RealtimeSocketHooks hooks, QObject *parent = nullptr);

    const QString &target() const { return m_target; }
    // Remembers what to connect to; an empty target keeps the socket closed.
    void setTarget(const QString &target) { m_target = target; }
    // Opens a channel for the current target (detached; failures are logged).
    void connectSocket();
    // At once, with a fresh back-off and refresh count.
    void reconnectNow();
    // Final: nothing is opened or reported afterwards.
    void disposeSocket();

    // The websocket address of the current target.
    virtual QUrl socketUrl() const = 0;
    // A text frame of the current channel, after the back-off was reset.
    virtual void handleTextFrame(const QString &frame) = 0;
    // One line under the subclass's own log tag and category.
    virtual void logFailure(FailedStep step, const QString &detail) const = 0;
    // The current channel finished its handshake.
    virtual void channelReady() {}
    // The current channel failed before its handshake finished.
    virtual void handshakeFailed(const ChannelError &) {}
    // What a throwing connector is reported as.
    virtual ChannelError connectorFailure(const std::exception &error) const;

private:
    QCoro::Task<> runConnect();
    void attach(int gen, RealtimeChannel *channel);
    void onReady(int gen);
    void onFrame(const QString *text);
    void onClosed(int gen, std::optional<ChannelError> error, std::optional<int> closeCode);
    void scheduleRetry();
    QCoro::Task<> refreshToken();
    QCoro::Task<> stopOnRevoke();
    void endSession();
    void closeChannel();
    void cancelRetry();
    bool isCurrent(int gen) const { return !m_disposed && !m_target.isEmpty() && m_generation == gen; }
    bool isPaused() const { return m_hooks.paused && m_hooks.paused(); }

    RealtimeSocketHooks m_hooks;
    RealtimeChannel *m_channel = nullptr;
    ClockTimer *m_retryTimer = nullptr;
    QString m_target;
    bool m_disposed = false;
    int m_retryDelaySeconds = 1;
    int m_generation = 0;
    int m_handledGeneration = -1;
    int m_openGeneration = -1;
    int m_authRetries = 0;
};

}  // namespace quoven
