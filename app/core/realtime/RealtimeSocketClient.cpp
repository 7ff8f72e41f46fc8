#include "core/realtime/RealtimeSocketClient.h"

#include "core/session/AuthControllerHooks.h"
#include "core/session/TokenStore.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiPath.h"
#include "core/net/TokenRefresher.h"
#include "core/realtime/RealtimeLog.h"
#include "core/realtime/StoreFrames.h"
#include "core/time/Clock.h"

#include <algorithm>

namespace quoven {

namespace {

constexpr int authCloseCode = 4001;
constexpr int revokedCloseCode = 4003;
constexpr int maxAuthRefreshes = 2;
constexpr int maxBackoffSeconds = 30;

// The refresh, through a copy of the hook (the client may go away while it
// runs); transient when there is none.
QCoro::Task<RefreshOutcome> refreshOnce(std::function<QCoro::Task<RefreshOutcome>()> refresh)
{
    if (!refresh)
        co_return RefreshOutcome::transient;
    co_return co_await refresh();
}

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
    const std::weak_ptr<bool> alive = container.aliveToken();
    RealtimeSocketHooks hooks;
    hooks.readAccessToken = [c, alive]() -> QCoro::Task<std::optional<QString>> {
        if (alive.expired())
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        return c->read(tokenStoreProvider)->readAccessToken();
    };
    hooks.refreshOnce = [c, alive]() -> QCoro::Task<RefreshOutcome> {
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
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.connector)
        m_hooks.connector = connectWebSocketWithBearer;
}

RealtimeSocketClient::~RealtimeSocketClient()
{
    dispose();
}

void RealtimeSocketClient::connectTo(const QString &storeId)
{
    if (m_disposed)
        return;
    m_path = storeId;
    if (!m_path.isEmpty())
        connectRealtimeSocket();
}

void RealtimeSocketClient::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelReconnect();
    dropChannel();
    // Closes both streams: no listener hears this client again.
    disconnect(this, &RealtimeSocketClient::storeEvent, nullptr, nullptr);
    disconnect(this, &RealtimeSocketClient::staffCallMessageReceived, nullptr, nullptr);
}

bool RealtimeSocketClient::hasPendingReconnect() const
{
    return m_reconnectTimer && m_reconnectTimer->isActive();
}

void RealtimeSocketClient::cancelReconnect()
{
    if (m_reconnectTimer) {
        m_reconnectTimer->stop();
        m_reconnectTimer->deleteLater();
        m_reconnectTimer = nullptr;
    }
}

void RealtimeSocketClient::dropChannel()
{
    if (!m_channel)
        return;
    RealtimeChannel *channel = std::exchange(m_channel, nullptr);
    channel->disconnect(this);
    channel->close();
    channel->deleteLater();
}

void RealtimeSocketClient::connectRealtimeSocket()
{
    // Detached: runConnect catches and logs everything itself.
    runConnect();
}

QCoro::Task<> RealtimeSocketClient::runConnect()
{
    QPointer<RealtimeSocketClient> self(this);
    try {
        if (m_disposed || m_path.isEmpty())
            co_return;
        const int gen = ++m_generation;
        if (m_hooks.paused && m_hooks.paused())
            co_return;

        const auto readToken = m_hooks.readAccessToken;
        std::optional<QString> token;
        if (readToken)
            token = co_await readToken();
        if (!self || !isCurrent(gen))
            co_return;

        if (TokenStore::isAccessTokenExpiring(token)) {
            const RefreshOutcome outcome = co_await refreshOnce(m_hooks.refreshOnce);
            if (!self || !isCurrent(gen))
                co_return;
            if (outcome == RefreshOutcome::invalidToken) {
                closeRealtimeSocket();
                co_return;
            }
            if (outcome == RefreshOutcome::success) {
                token.reset();
                if (readToken)
                    token = co_await readToken();
                if (!self || !isCurrent(gen))
                    co_return;
            }
        }
        if (m_hooks.paused && m_hooks.paused())
            co_return;

        std::unique_ptr<RealtimeChannel> channel;
        try {
            channel = m_hooks.connector(buildWebSocketUrl(encodePathSegment(m_path)), token.value_or(QString()));
        } catch (const std::exception &error) {
            onRealtimeSocketClosed(gen, ChannelError{errorTypeName(error), std::nullopt}, std::nullopt);
            co_return;
        }
        if (!channel) {
            onRealtimeSocketClosed(gen, ChannelError{QStringLiteral("no channel"), std::nullopt}, std::nullopt);
            co_return;
        }
        dropChannel();
        m_channel = channel.release();
        m_channel->setParent(this);
        attach(gen, m_channel);
    } catch (const std::exception &error) {
        qCWarning(lcRealtime).noquote() << "[realtime] kết nối hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcRealtime).noquote() << "[realtime] kết nối hỏng: unknown";
    }
}

// The four callbacks of one attempt, each bound to its generation.
void RealtimeSocketClient::attach(int gen, RealtimeChannel *channel)
{
    connect(channel, &RealtimeChannel::ready, this, [this, gen] { onChannelReady(gen); });
    connect(channel, &RealtimeChannel::failed, this, [this, gen](const ChannelError &error) { onChannelError(gen, error); });
    connect(channel, &RealtimeChannel::textFrame, this, [this](const QString &text) { onChannelMessage(&text); });
    connect(channel, &RealtimeChannel::binaryFrame, this, [this] { onChannelMessage(nullptr); });
    connect(channel, &RealtimeChannel::done, this, [this, gen](std::optional<int> code) { onChannelDone(gen, code); });
}

void RealtimeSocketClient::onChannelReady(int gen)
{
    // Readiness alone resets nothing: a server that accepts and closes at
    // once must still meet the refresh limit and the back-off. Only a frame
    // shows the connection really works.
    if (m_disposed || m_path.isEmpty() || m_generation != gen)
        return;
    m_openGeneration = gen;
    Q_EMIT channelOpened();
}

void RealtimeSocketClient::onChannelMessage(const QString *text)
{
    // Any frame, of whichever attempt.
    m_backoffSeconds = 1;
    m_authRefreshCount = 0;
    if (!text || m_disposed)
        return;
    const QString frame = *text;
    QPointer<RealtimeSocketClient> self(this);
    Q_EMIT textFrameReceived(frame);
    if (!self || m_disposed)
        return;
    if (const std::optional<RealtimeEvent> event = realtimeEventKind(frame))
        Q_EMIT storeEvent(*event);
    if (!self || m_disposed)
        return;
    if (const std::optional<QJsonObject> message = staffCallMessage(frame))
        Q_EMIT staffCallMessageReceived(*message);
}

void RealtimeSocketClient::onChannelError(int gen, const ChannelError &error)
{
    onRealtimeSocketClosed(gen, error, std::nullopt);
}

void RealtimeSocketClient::onChannelDone(int gen, std::optional<int> closeCode)
{
    onRealtimeSocketClosed(gen, std::nullopt, closeCode);
}

void RealtimeSocketClient::onRealtimeSocketClosed(int gen, std::optional<ChannelError> error,
                                                  std::optional<int> closeCode)
{
    if (m_disposed || gen != m_generation || gen == m_handledGeneration)
        return;
    m_handledGeneration = gen;
    if (m_hooks.paused && m_hooks.paused())
        return;

    if (closeCode == revokedCloseCode) {
        stopRealtimeSocketOnRevoke();
        return;
    }
    if (closeCode == authCloseCode || (error && isAuthRejection(*error))) {
        if (m_authRefreshCount < maxAuthRefreshes) {
            ++m_authRefreshCount;
            refreshRealtimeSocketToken();
            return;
        }
    }
    scheduleSocketReconnect();
}

void RealtimeSocketClient::scheduleSocketReconnect()
{
    if (m_disposed)
        return;
    cancelReconnect();
    m_reconnectTimer = appClock().createTimer(this);
    m_reconnectTimer->setSingleShot(true);
    connect(m_reconnectTimer, &ClockTimer::timeout, this, [this] {
        if (!m_disposed)
            connectRealtimeSocket();
    });
    m_reconnectTimer->start(std::chrono::seconds(m_backoffSeconds));
    m_backoffSeconds = std::clamp(m_backoffSeconds * 2, 1, maxBackoffSeconds);
}

QCoro::Task<> RealtimeSocketClient::refreshRealtimeSocketToken()
{
    QPointer<RealtimeSocketClient> self(this);
    try {
        const RefreshOutcome outcome = co_await refreshOnce(m_hooks.refreshOnce);
        if (!self || m_disposed || m_path.isEmpty())
            co_return;
        switch (outcome) {
        case RefreshOutcome::invalidToken:
            closeRealtimeSocket();
            break;
        case RefreshOutcome::success:
            dropChannel();
            connectRealtimeSocket();
            break;
        case RefreshOutcome::transient:
            scheduleSocketReconnect();
            break;
        }
    } catch (const std::exception &error) {
        qCWarning(lcRealtime).noquote() << "[realtime] làm mới token hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcRealtime).noquote() << "[realtime] làm mới token hỏng: unknown";
    }
}

QCoro::Task<> RealtimeSocketClient::stopRealtimeSocketOnRevoke()
{
    QPointer<RealtimeSocketClient> self(this);
    try {
        cancelReconnect();
        dropChannel();
        const RefreshOutcome outcome = co_await refreshOnce(m_hooks.refreshOnce);
        if (!self || m_disposed)
            co_return;
        // Otherwise the socket stays closed until the owner connects again
        // or the app comes back to the foreground.
        if (outcome == RefreshOutcome::invalidToken)
            closeRealtimeSocket();
    } catch (const std::exception &error) {
        qCWarning(lcRealtime).noquote() << "[realtime] dừng sau 4003 hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcRealtime).noquote() << "[realtime] dừng sau 4003 hỏng: unknown";
    }
}

void RealtimeSocketClient::closeRealtimeSocket()
{
    cancelReconnect();
    dropChannel();
    if (const auto ended = m_hooks.sessionEnded)
        ended();
}

void RealtimeSocketClient::reconnectRealtimeSocketNow()
{
    if (m_disposed || m_path.isEmpty())
        return;
    cancelReconnect();
    m_backoffSeconds = 1;
    m_authRefreshCount = 0;
    dropChannel();
    connectRealtimeSocket();
}

}  // namespace quoven
