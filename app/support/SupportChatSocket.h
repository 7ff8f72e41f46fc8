#pragma once

#include "core/realtime/RealtimeSocketClient.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <optional>

namespace quoven {

class ClockTimer;
class RealtimeChannel;
struct ChannelError;

// What a support frame reports; the screen then fetches over REST.
enum class SupportEvent { message, resolved, reopened };

// "support.message", "support.resolved" or "support.reopened" under "type"
// of a JSON object; anything else gives none.
std::optional<SupportEvent> parseSupportEvent(const QString &frame);

// "/ws/support/" + the conversation id (one encoded segment) under the API
// base, ws for http and wss for https. The token is not part of it.
QUrl supportSocketUrl(const QString &conversationId);

// " (HTTP 401)" for an upgrade refused with 401, else "".
QString httpStatusSuffix(const ChannelError &error);

// The support chat's own websocket: signals only, no frames sent. Reconnects
// after 1, 2, 4, 8, 16, 30, 30 … s; refreshes the token before connecting
// when it is about to expire and after the server refused it (close code
// 4001, or an upgrade refused with 401 or 403: at most twice in a row);
// stays closed after 4003 until reconnected from outside; reports the end of
// the session when the refresh token is invalid. The back-off and the
// refresh count start over only when a frame arrives: a server that accepts
// the upgrade and closes at once must meet both limits rather than be
// answered by a refresh and a reconnect forever.
class SupportChatSocket : public QObject
{
    Q_OBJECT
public:
    explicit SupportChatSocket(RealtimeSocketHooks hooks, QObject *parent = nullptr);
    ~SupportChatSocket() override;

    // Points the socket at a conversation; the same id again does nothing.
    void setSupportConversation(const QString &conversationId);
    // Back to the foreground, or the password gate lifted: reconnect at once
    // with a fresh back-off.
    void reconnectSupportSocketNow();
    // Final: nothing is reported or opened afterwards.
    void disposeSupportSocket();

    bool isDisposed() const { return m_disposed; }
    bool hasChannel() const { return m_channel != nullptr; }
    bool hasPendingRetry() const;
    int retryDelaySeconds() const { return m_retryDelaySeconds; }
    int authRetries() const { return m_authRetries; }
    QString conversationId() const { return m_conversationId; }

Q_SIGNALS:
    void supportEvent(quoven::SupportEvent event);

private:
    void connectSupportSocket();
    QCoro::Task<> runConnect();
    void attach(int gen, RealtimeChannel *channel);
    void onFrame(const QString *text);
    void onSocketClosed(int gen, std::optional<ChannelError> error, std::optional<int> closeCode);
    void scheduleSocketRetry();
    QCoro::Task<> refreshSupportSocketToken();
    QCoro::Task<> stopSupportSocketOnRevoke();
    void endSupportSocketSession();
    void closeSocket();
    void cancelRetry();
    bool isCurrent(int gen) const { return !m_disposed && !m_conversationId.isEmpty() && m_generation == gen; }
    bool isPaused() const { return m_hooks.paused && m_hooks.paused(); }

    RealtimeSocketHooks m_hooks;
    RealtimeChannel *m_channel = nullptr;
    ClockTimer *m_retryTimer = nullptr;
    QString m_conversationId;
    bool m_disposed = false;
    int m_retryDelaySeconds = 1;
    int m_generation = 0;
    int m_handledGeneration = -1;
    int m_authRetries = 0;
};

}  // namespace quoven
