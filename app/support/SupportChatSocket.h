#pragma once

#include "core/realtime/RealtimeSocketClient.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <optional>

namespace quoven {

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
// and refreshes its token as every server-push socket of the app does; after
// 4003 it stays closed until reconnected from outside.
class SupportChatSocket : public ReconnectingSocket
{
    Q_OBJECT
public:
    explicit SupportChatSocket(RealtimeSocketHooks hooks, QObject *parent = nullptr);
    ~SupportChatSocket() override;

    // Points the socket at a conversation; the same id again does nothing.
    void setSupportConversation(const QString &conversationId);
    // Back to the foreground, or the password gate lifted: reconnect at once
    // with a fresh back-off.
    void reconnectSupportSocketNow() { reconnectNow(); }
    // Final: nothing is reported or opened afterwards.
    void disposeSupportSocket();

    QString conversationId() const { return target(); }

Q_SIGNALS:
    void supportEvent(quoven::SupportEvent event);

protected:
    QUrl socketUrl() const override { return supportSocketUrl(target()); }
    void handleTextFrame(const QString &frame) override;
    void logFailure(FailedStep step, const QString &detail) const override;
    void handshakeFailed(const ChannelError &error) override;
    ChannelError connectorFailure(const std::exception &error) const override;
};

}  // namespace quoven
