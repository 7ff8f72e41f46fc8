#include "support/SupportChatSocket.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiPath.h"
#include "core/session/TokenStore.h"
#include "core/time/Clock.h"
#include "support/SupportLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>

namespace quoven {

namespace {

constexpr int authCloseCode = 4001;
constexpr int revokedCloseCode = 4003;
constexpr int maxAuthRetries = 2;
constexpr int maxRetryDelaySeconds = 30;

// Through a copy of the hook: the socket may go away while it runs.
QCoro::Task<RefreshOutcome> refreshThrough(std::function<QCoro::Task<RefreshOutcome>()> refresh)
{
    if (!refresh)
        co_return RefreshOutcome::transient;
    co_return co_await refresh();
}

QCoro::Task<std::optional<QString>> readThrough(std::function<QCoro::Task<std::optional<QString>>()> read)
{
    if (!read)
        co_return std::nullopt;
    co_return co_await read();
}

}  // namespace

std::optional<SupportEvent> parseSupportEvent(const QString &frame)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue type = document.object().value(QLatin1StringView("type"));
    if (!type.isString())
        return std::nullopt;
    const QString name = type.toString();
    if (name == u"support.message")
        return SupportEvent::message;
    if (name == u"support.resolved")
        return SupportEvent::resolved;
    if (name == u"support.reopened")
        return SupportEvent::reopened;
    return std::nullopt;
}

QUrl supportSocketUrl(const QString &conversationId)
{
    return buildWebSocketUrl(QStringLiteral("support/") + encodePathSegment(conversationId));
}

QString httpStatusSuffix(const ChannelError &error)
{
    return error.httpStatus ? QStringLiteral(" (HTTP %1)").arg(*error.httpStatus) : QString();
}

SupportChatSocket::SupportChatSocket(RealtimeSocketHooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.connector)
        m_hooks.connector = connectWebSocketWithBearer;
}

SupportChatSocket::~SupportChatSocket()
{
    disposeSupportSocket();
}

void SupportChatSocket::setSupportConversation(const QString &conversationId)
{
    if (conversationId.isEmpty() || m_disposed || conversationId == m_conversationId)
        return;
    m_conversationId = conversationId;
    cancelRetry();
    closeSocket();
    m_retryDelaySeconds = 1;
    m_authRetries = 0;
    connectSupportSocket();
}

void SupportChatSocket::reconnectSupportSocketNow()
{
    if (m_disposed || m_conversationId.isEmpty())
        return;
    cancelRetry();
    m_retryDelaySeconds = 1;
    m_authRetries = 0;
    closeSocket();
    connectSupportSocket();
}

void SupportChatSocket::disposeSupportSocket()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelRetry();
    closeSocket();
    // Closes the events stream: no listener hears this socket again.
    disconnect(this, &SupportChatSocket::supportEvent, nullptr, nullptr);
}

bool SupportChatSocket::hasPendingRetry() const
{
    return m_retryTimer && m_retryTimer->isActive();
}

void SupportChatSocket::cancelRetry()
{
    if (m_retryTimer) {
        m_retryTimer->stop();
        m_retryTimer->deleteLater();
        m_retryTimer = nullptr;
    }
}

void SupportChatSocket::closeSocket()
{
    if (!m_channel)
        return;
    RealtimeChannel *channel = std::exchange(m_channel, nullptr);
    channel->disconnect(this);
    channel->close();
    channel->deleteLater();
}

void SupportChatSocket::connectSupportSocket()
{
    // Detached: runConnect catches and logs everything itself.
    runConnect();
}

QCoro::Task<> SupportChatSocket::runConnect()
{
    QPointer<SupportChatSocket> self(this);
    try {
        if (m_disposed || m_conversationId.isEmpty())
            co_return;
        const int gen = ++m_generation;
        if (isPaused())
            co_return;

        const auto readToken = m_hooks.readAccessToken;
        std::optional<QString> token = co_await readThrough(readToken);
        if (!self || !isCurrent(gen))
            co_return;

        if (TokenStore::isAccessTokenExpiring(token)) {
            const RefreshOutcome outcome = co_await refreshThrough(m_hooks.refreshOnce);
            if (!self || !isCurrent(gen))
                co_return;
            if (outcome == RefreshOutcome::invalidToken) {
                endSupportSocketSession();
                co_return;
            }
            if (outcome == RefreshOutcome::success) {
                token = co_await readThrough(readToken);
                if (!self || !isCurrent(gen))
                    co_return;
            }
        }
        if (isPaused())
            co_return;

        std::unique_ptr<RealtimeChannel> channel;
        try {
            channel = m_hooks.connector(supportSocketUrl(m_conversationId), token.value_or(QString()));
        } catch (const std::exception &error) {
            qCDebug(lcSupport).noquote() << "[support-ws] mở socket hỏng: " + errorTypeName(error);
            onSocketClosed(gen, ChannelError{QString::fromUtf8(error.what()), std::nullopt}, std::nullopt);
            co_return;
        }
        if (!channel) {
            onSocketClosed(gen, ChannelError{QStringLiteral("no channel"), std::nullopt}, std::nullopt);
            co_return;
        }
        closeSocket();
        m_channel = channel.release();
        m_channel->setParent(this);
        attach(gen, m_channel);
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[support-ws] mở socket hỏng: " + errorTypeName(error);
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[support-ws] mở socket hỏng: unknown";
    }
}

void SupportChatSocket::attach(int gen, RealtimeChannel *channel)
{
    // Readiness alone resets neither the back-off nor the refresh count:
    // only a frame shows that the server keeps the connection.
    auto ready = std::make_shared<bool>(false);
    connect(channel, &RealtimeChannel::ready, this, [ready] { *ready = true; });
    connect(channel, &RealtimeChannel::failed, this, [this, gen, ready](const ChannelError &error) {
        if (!*ready && gen == m_generation && !m_disposed)
            qCDebug(lcSupport).noquote() << "[support-ws] bắt tay hỏng: ChannelError" + httpStatusSuffix(error);
        onSocketClosed(gen, error, std::nullopt);
    });
    connect(channel, &RealtimeChannel::textFrame, this, [this](const QString &text) { onFrame(&text); });
    connect(channel, &RealtimeChannel::binaryFrame, this, [this] { onFrame(nullptr); });
    connect(channel, &RealtimeChannel::done, this,
            [this, gen](std::optional<int> code) { onSocketClosed(gen, std::nullopt, code); });
}

void SupportChatSocket::onFrame(const QString *text)
{
    m_retryDelaySeconds = 1;
    m_authRetries = 0;
    if (!text || m_disposed)
        return;
    if (const std::optional<SupportEvent> event = parseSupportEvent(*text))
        Q_EMIT supportEvent(*event);
}

void SupportChatSocket::onSocketClosed(int gen, std::optional<ChannelError> error, std::optional<int> closeCode)
{
    if (m_disposed || gen != m_generation || gen == m_handledGeneration)
        return;
    m_handledGeneration = gen;
    if (isPaused())
        return;

    if (closeCode == revokedCloseCode) {
        stopSupportSocketOnRevoke();
        return;
    }
    if (closeCode == authCloseCode || (error && isAuthRejection(*error))) {
        if (m_authRetries < maxAuthRetries) {
            ++m_authRetries;
            refreshSupportSocketToken();
            return;
        }
    }
    scheduleSocketRetry();
}

void SupportChatSocket::scheduleSocketRetry()
{
    if (m_disposed)
        return;
    cancelRetry();
    m_retryTimer = appClock().createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &ClockTimer::timeout, this, [this] {
        if (!m_disposed)
            connectSupportSocket();
    });
    m_retryTimer->start(std::chrono::seconds(m_retryDelaySeconds));
    m_retryDelaySeconds = std::clamp(m_retryDelaySeconds * 2, 1, maxRetryDelaySeconds);
}

QCoro::Task<> SupportChatSocket::refreshSupportSocketToken()
{
    QPointer<SupportChatSocket> self(this);
    try {
        const RefreshOutcome outcome = co_await refreshThrough(m_hooks.refreshOnce);
        if (!self || m_disposed || m_conversationId.isEmpty())
            co_return;
        switch (outcome) {
        case RefreshOutcome::invalidToken:
            endSupportSocketSession();
            break;
        case RefreshOutcome::success:
            closeSocket();
            connectSupportSocket();
            break;
        case RefreshOutcome::transient:
            scheduleSocketRetry();
            break;
        }
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[support-ws] làm mới token hỏng: " + errorTypeName(error);
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[support-ws] làm mới token hỏng: unknown";
    }
}

QCoro::Task<> SupportChatSocket::stopSupportSocketOnRevoke()
{
    QPointer<SupportChatSocket> self(this);
    try {
        cancelRetry();
        closeSocket();
        const RefreshOutcome outcome = co_await refreshThrough(m_hooks.refreshOnce);
        if (!self || m_disposed)
            co_return;
        // Otherwise closed until the screen reconnects it.
        if (outcome == RefreshOutcome::invalidToken)
            endSupportSocketSession();
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[support-ws] dừng sau 4003 hỏng: " + errorTypeName(error);
    } catch (...) {
        qCDebug(lcSupport).noquote() << "[support-ws] dừng sau 4003 hỏng: unknown";
    }
}

void SupportChatSocket::endSupportSocketSession()
{
    cancelRetry();
    closeSocket();
    if (const auto ended = m_hooks.sessionEnded)
        ended();
}

}  // namespace quoven
