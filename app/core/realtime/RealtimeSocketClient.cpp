/*
 * Builds the hooks that tie a socket to the app's container, and turns the store socket's text
 * frames into signals. connectTo() sets the store id as target and starts the connection; the base
 * class then drives the retries and calls back here for the address, the frames and the log lines.
 * Each frame goes out raw first, then as a store event, a staff-call message, both or neither.
 */
#include "core/realtime/RealtimeSocketClient.h"

#include "core/session/AuthControllerHooks.h"
#include "core/session/TokenStore.h"
#include "core/net/ApiPath.h"
#include "core/net/TokenRefresher.h"
#include "core/realtime/RealtimeLog.h"
#include "core/realtime/StoreFrames.h"

#include <QPointer>

namespace quoven {

namespace {

QCoro::Task<> endSessionDetached(std::weak_ptr<bool> alive, ProviderContainer *container)
{
    if (alive.expired())
        co_return;
    co_await signOutForServerReason(*container);
}

}  // namespace

RealtimeSocketHooks appRealtimeSocketHooks(ProviderContainer &container, std::function<bool()> paused)
{
    ProviderContainer *c = &container;
    // The hooks can outlive the container; those that hold it by plain pointer check this token
    // before using it.
    const std::weak_ptr<bool> alive = container.aliveToken();
    RealtimeSocketHooks hooks;
    hooks.readAccessToken = [c, alive]() -> QCoro::Task<std::optional<QString>> {
        // The hook itself is no coroutine, so its captures are read before anything suspends; the
        // inner one captures nothing and can outlive its lambda.
        if (alive.expired())
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        return c->read(tokenStoreProvider)->readAccessToken();
    };
    hooks.refreshOnce = [c, alive]() -> QCoro::Task<RefreshOutcome> {
        // With the container gone the answer is transient, which does not end the session.
        if (alive.expired())
            return []() -> QCoro::Task<RefreshOutcome> { co_return RefreshOutcome::transient; }();
        return c->read(tokenRefresherProvider)->refreshTokensOnce();
    };
    hooks.sessionEnded = [c, alive] { endSessionDetached(alive, c); };
    hooks.paused = std::move(paused);
    hooks.connector = container.read(webSocketConnectorProvider);
    return hooks;
}

RealtimeSocketClient::RealtimeSocketClient(RealtimeSocketHooks hooks, QObject *parent)
    : ReconnectingSocket(std::move(hooks), parent)
{
}

RealtimeSocketClient::~RealtimeSocketClient()
{
    dispose();
}

void RealtimeSocketClient::connectTo(const QString &storeId)
{
    if (isDisposed())
        return;
    setTarget(storeId);
    if (!storeId.isEmpty())
        connectSocket();
}

void RealtimeSocketClient::dispose()
{
    if (isDisposed())
        return;
    disposeSocket();
    // Closes both streams: no listener hears this client again.
    disconnect(this, &RealtimeSocketClient::storeEvent, nullptr, nullptr);
    disconnect(this, &RealtimeSocketClient::staffCallMessageReceived, nullptr, nullptr);
}

QUrl RealtimeSocketClient::socketUrl() const
{
    return buildWebSocketUrl(encodePathSegment(target()));
}

void RealtimeSocketClient::handleTextFrame(const QString &frame)
{
    // A receiver may delete or dispose this client, so both are checked again after a signal
    // before the next step.
    QPointer<RealtimeSocketClient> self(this);
    Q_EMIT textFrameReceived(frame);
    if (!self || isDisposed())
        return;
    if (const std::optional<RealtimeEvent> event = realtimeEventKind(frame))
        Q_EMIT storeEvent(*event);
    if (!self || isDisposed())
        return;
    if (const std::optional<QJsonObject> message = staffCallMessage(frame))
        Q_EMIT staffCallMessageReceived(*message);
}

void RealtimeSocketClient::logFailure(FailedStep step, const QString &detail) const
{
    const char *what = step == FailedStep::connect   ? "[realtime] kết nối hỏng: "
                       : step == FailedStep::refresh ? "[realtime] làm mới token hỏng: "
                                                     : "[realtime] dừng sau 4003 hỏng: ";
    // The step texts hold non-ASCII letters, so they are read as UTF-8.
    qCWarning(lcRealtime).noquote() << QString::fromUtf8(what) + detail;
}

}  // namespace quoven
