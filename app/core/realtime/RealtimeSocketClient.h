#pragma once

#include "core/enums/CoreEnums.h"
#include "core/enums/StoreEnums.h"
#include "core/realtime/ReconnectingSocket.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace quoven {

class ProviderContainer;

// The usual hooks: the container's token store, token refresher, connector,
// and the auth controller's forced sign-out as the session-ended callback.
RealtimeSocketHooks appRealtimeSocketHooks(ProviderContainer &container, std::function<bool()> paused);

// The store's realtime socket ("/ws/" + store id), reconnecting as every
// server-push socket of the app does; its frames become store events and
// staff-call messages.
class RealtimeSocketClient : public ReconnectingSocket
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
    void reconnectRealtimeSocketNow() { reconnectNow(); }

    bool hasPendingReconnect() const { return hasPendingRetry(); }
    int backoffSeconds() const { return retryDelaySeconds(); }
    int authRefreshCount() const { return authRetries(); }

Q_SIGNALS:
    // Every text frame, as it came.
    void textFrameReceived(const QString &frame);
    // The store events and staff-call messages read from the text frames (a
    // frame can feed both, either or neither). Nothing is sent on them once
    // the client is disposed.
    void storeEvent(quoven::RealtimeEvent event);
    void staffCallMessageReceived(const QJsonObject &message);
    void channelOpened();

protected:
    QUrl socketUrl() const override;
    void handleTextFrame(const QString &frame) override;
    void logFailure(FailedStep step, const QString &detail) const override;
    void channelReady() override { Q_EMIT channelOpened(); }
};

}  // namespace quoven
