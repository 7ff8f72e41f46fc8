/*
 * Keeps one server-push connection alive: it reads the access token, refreshes it when it is about
 * to expire, opens a channel and, when that ends, decides whether to refresh, wait and retry, or
 * stop. Each attempt gets a generation number, and a late token or close from an older one is
 * ignored. After every wait the code checks that the object still exists, because it may have been
 * deleted meanwhile. A received frame, or reconnectNow(), resets the back-off and the refresh
 * count; a ready connection alone does not.
 */
#include "core/realtime/ReconnectingSocket.h"

#include "core/errors/ErrorTypeName.h"
#include "core/session/TokenStore.h"
#include "core/time/Clock.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>

namespace quoven {

namespace {

// A close with this code, or a 401 or 403 answer, asks for a token refresh; the next code stops
// the socket.
constexpr int authCloseCode = 4001;
constexpr int revokedCloseCode = 4003;
constexpr int maxAuthRetries = 2;
constexpr int maxRetryDelaySeconds = 30;

// Through a copy of the hook: the socket may go away while it runs.
QCoro::Task<RefreshOutcome> refreshThroughHook(std::function<QCoro::Task<RefreshOutcome>()> refresh)
{
    // A missing hook counts as a passing fault, which never ends the session.
    if (!refresh)
        co_return RefreshOutcome::transient;
    co_return co_await refresh();
}

QCoro::Task<std::optional<QString>> readTokenThroughHook(std::function<QCoro::Task<std::optional<QString>>()> read)
{
    if (!read)
        co_return std::nullopt;
    co_return co_await read();
}

}  // namespace

ReconnectingSocket::ReconnectingSocket(RealtimeSocketHooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    // runConnect calls the connector without a check, so an empty one gets the default here.
    if (!m_hooks.connector)
        m_hooks.connector = connectWebSocketWithBearer;
}

ReconnectingSocket::~ReconnectingSocket()
{
    disposeSocket();
}

ChannelError ReconnectingSocket::connectorFailure(const std::exception &error) const
{
    return ChannelError{errorTypeName(error), std::nullopt};
}

void ReconnectingSocket::disposeSocket()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelRetry();
    closeChannel();
}

bool ReconnectingSocket::hasPendingRetry() const
{
    return m_retryTimer && m_retryTimer->isActive();
}

void ReconnectingSocket::cancelRetry()
{
    if (m_retryTimer) {
        m_retryTimer->stop();
        // Deleted later, since this can run inside the timer's own timeout signal when an attempt
        // fails at once.
        m_retryTimer->deleteLater();
        m_retryTimer = nullptr;
    }
}

void ReconnectingSocket::closeChannel()
{
    if (!m_channel)
        return;
    // Cleared and disconnected before closing, so nothing the channel does on its way out reaches
    // this object. It is deleted later because the call may come from one of its own signals.
    RealtimeChannel *channel = std::exchange(m_channel, nullptr);
    channel->disconnect(this);
    channel->close();
    channel->deleteLater();
}

void ReconnectingSocket::connectSocket()
{
    // Detached: runConnect catches and logs everything itself.
    runConnect();
}

void ReconnectingSocket::reconnectNow()
{
    if (m_disposed || m_target.isEmpty())
        return;
    cancelRetry();
    m_retryDelaySeconds = 1;
    m_authRetries = 0;
    closeChannel();
    connectSocket();
}

QCoro::Task<> ReconnectingSocket::runConnect()
{
    QPointer<ReconnectingSocket> self(this);
    try {
        if (m_disposed || m_target.isEmpty())
            co_return;
        // Counted up even when paused, so an older attempt still waiting for its token is
        // overtaken.
        const int gen = ++m_generation;
        if (isPaused())
            co_return;

        const auto readToken = m_hooks.readAccessToken;
        std::optional<QString> token = co_await readTokenThroughHook(readToken);
        if (!self || !isCurrent(gen))
            co_return;

        if (TokenStore::isAccessTokenExpiring(token)) {
            const RefreshOutcome outcome = co_await refreshThroughHook(m_hooks.refreshOnce);
            if (!self || !isCurrent(gen))
                co_return;
            if (outcome == RefreshOutcome::invalidToken) {
                endSession();
                co_return;
            }
            // A transient outcome falls through: the attempt goes on with the token it has, and
            // the server decides.
            if (outcome == RefreshOutcome::success) {
                token = co_await readTokenThroughHook(readToken);
                if (!self || !isCurrent(gen))
                    co_return;
            }
        }
        // Checked again, as the pause may have begun during the waits above.
        if (isPaused())
            co_return;

        std::unique_ptr<RealtimeChannel> channel;
        // A connector failure is treated as a closed connection and so can get a retry, while the
        // outer handlers only log.
        try {
            channel = m_hooks.connector(socketUrl(), token.value_or(QString()));
        } catch (const std::exception &error) {
            onClosed(gen, connectorFailure(error), std::nullopt);
            co_return;
        }
        if (!channel) {
            onClosed(gen, ChannelError{QStringLiteral("no channel"), std::nullopt}, std::nullopt);
            co_return;
        }
        // The old channel is closed only now that its replacement exists.
        closeChannel();
        m_channel = channel.release();
        m_channel->setParent(this);
        attach(gen, m_channel);
    } catch (const std::exception &error) {
        logFailure(FailedStep::connect, errorTypeName(error));
    } catch (...) {
        logFailure(FailedStep::connect, QStringLiteral("unknown"));
    }
}

// The callbacks of one attempt, each bound to its generation.
void ReconnectingSocket::attach(int gen, RealtimeChannel *channel)
{
    connect(channel, &RealtimeChannel::ready, this, [this, gen] { onReady(gen); });
    connect(channel, &RealtimeChannel::failed, this, [this, gen](const ChannelError &error) {
        if (!m_disposed && gen == m_generation && m_openGeneration != gen)
            handshakeFailed(error);
        onClosed(gen, error, std::nullopt);
    });
    connect(channel, &RealtimeChannel::textFrame, this, [this](const QString &text) { onFrame(&text); });
    connect(channel, &RealtimeChannel::binaryFrame, this, [this] { onFrame(nullptr); });
    connect(channel, &RealtimeChannel::done, this,
            [this, gen](std::optional<int> code) { onClosed(gen, std::nullopt, code); });
}

void ReconnectingSocket::onReady(int gen)
{
    // Readiness alone resets nothing: a server that accepts and closes at
    // once must still meet the refresh limit and the back-off. Only a frame
    // shows the connection really works.
    if (!isCurrent(gen))
        return;
    m_openGeneration = gen;
    channelReady();
}

void ReconnectingSocket::onFrame(const QString *text)
{
    // Any frame, of whichever attempt.
    m_retryDelaySeconds = 1;
    m_authRetries = 0;
    if (!text || m_disposed)
        return;
    const QString frame = *text;
    handleTextFrame(frame);
}

void ReconnectingSocket::onClosed(int gen, std::optional<ChannelError> error, std::optional<int> closeCode)
{
    // The end of the newest attempt is handled once; a second report for the same generation is
    // ignored.
    if (m_disposed || gen != m_generation || gen == m_handledGeneration)
        return;
    m_handledGeneration = gen;
    // The attempt is already marked as handled, so after a pause nothing restarts from here;
    // reconnectNow() or a new connect does that.
    if (isPaused())
        return;

    if (closeCode == revokedCloseCode) {
        stopOnRevoke();
        return;
    }
    if (closeCode == authCloseCode || (error && isAuthRejection(*error))) {
        // Three 4001 closes in a row without a frame: the count goes 0 to 1 and 1 to 2 with a
        // refresh each time, and the third falls through to the back-off.
        if (m_authRetries < maxAuthRetries) {
            ++m_authRetries;
            refreshToken();
            return;
        }
    }
    scheduleRetry();
}

void ReconnectingSocket::scheduleRetry()
{
    if (m_disposed)
        return;
    cancelRetry();
    m_retryTimer = appClock().createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &ClockTimer::timeout, this, [this] {
        if (!m_disposed)
            connectSocket();
    });
    m_retryTimer->start(std::chrono::seconds(m_retryDelaySeconds));
    // Doubled after use: from 1 the waits are 1, 2, 4, 8, 16, then 30 seconds, as 32 is cut to the
    // limit.
    m_retryDelaySeconds = std::clamp(m_retryDelaySeconds * 2, 1, maxRetryDelaySeconds);
}

QCoro::Task<> ReconnectingSocket::refreshToken()
{
    QPointer<ReconnectingSocket> self(this);
    try {
        const RefreshOutcome outcome = co_await refreshThroughHook(m_hooks.refreshOnce);
        if (!self || m_disposed || m_target.isEmpty())
            co_return;
        switch (outcome) {
        case RefreshOutcome::invalidToken:
            endSession();
            break;
        case RefreshOutcome::success:
            closeChannel();
            connectSocket();
            break;
        case RefreshOutcome::transient:
            scheduleRetry();
            break;
        }
    } catch (const std::exception &error) {
        logFailure(FailedStep::refresh, errorTypeName(error));
    } catch (...) {
        logFailure(FailedStep::refresh, QStringLiteral("unknown"));
    }
}

QCoro::Task<> ReconnectingSocket::stopOnRevoke()
{
    QPointer<ReconnectingSocket> self(this);
    try {
        // Closed before asking for a refresh, so the connection is down whatever the answer; only
        // an invalid token then ends the session.
        cancelRetry();
        closeChannel();
        const RefreshOutcome outcome = co_await refreshThroughHook(m_hooks.refreshOnce);
        if (!self || m_disposed)
            co_return;
        // Otherwise the socket stays closed until its owner reconnects it
        // (a new target, the app back in the foreground).
        if (outcome == RefreshOutcome::invalidToken)
            endSession();
    } catch (const std::exception &error) {
        logFailure(FailedStep::stopAfterRevoke, errorTypeName(error));
    } catch (...) {
        logFailure(FailedStep::stopAfterRevoke, QStringLiteral("unknown"));
    }
}

void ReconnectingSocket::endSession()
{
    cancelRetry();
    closeChannel();
    // Called through a copy and last, because the callback may delete this object and its hooks
    // with it.
    if (const auto ended = m_hooks.sessionEnded)
        ended();
}

}  // namespace quoven
