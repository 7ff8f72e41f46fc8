/*
 * Keeps one websocket for this PC open until it is stopped. An attempt reads the token, opens a
 * channel and wires its signals; a close or failure is classified and leads to a stop, a token
 * refresh or a delayed reconnect, and the last two come back to a new attempt. The steps run
 * asynchronously, so a generation number marks each attempt and lets late results of an older one
 * be ignored.
 */
#include "desktop/DeskSocket.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiPath.h"
#include "core/time/Clock.h"
#include "desktop/DesktopLog.h"

#include <QPointer>
#include <algorithm>

namespace quoven {

namespace {

constexpr int deskAuthCloseCode = 4001;
constexpr int deskRevokedCloseCode = 4003;
constexpr int deskMaxAuthRefreshes = 2;

}  // namespace

ViecSauKhiDong classifyDeskClose(std::optional<int> closeCode, const std::optional<ChannelError> &error)
{
    // onDeskSocketClosed is given either a close code or an error, never both, by its callers
    // here. A code such as 1006 matches neither constant, has no HTTP status and ends in noiLai.
    if (closeCode == deskRevokedCloseCode)
        return ViecSauKhiDong::dungHan;
    if (closeCode == deskAuthCloseCode)
        return ViecSauKhiDong::lamMoiToken;
    // The status comes from the refused handshake, read in one place by the
    // channel; nothing here matches sentences.
    const std::optional<int> status = error ? error->httpStatus : std::nullopt;
    if (status == 401)
        return ViecSauKhiDong::lamMoiToken;
    if (status == 403)
        return ViecSauKhiDong::dungHan;
    return ViecSauKhiDong::noiLai;
}

std::chrono::seconds deskBackoff(int n)
{
    // The clamp keeps the shift in range: a negative n gives 1 second, 3 gives 8, and 6 gives 64,
    // which is cut to 60.
    const int exponent = std::clamp(n, 0, 6);
    return std::chrono::seconds(std::min(1 << exponent, 60));
}

DeskSocket::DeskSocket(QString machineId, DeskSocketHooks hooks, QObject *parent)
    : QObject(parent)
    , m_machineId(std::move(machineId))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.connector)
        m_hooks.connector = connectWebSocketWithBearer;
}

DeskSocket::~DeskSocket()
{
    stop();
}

bool DeskSocket::hasPendingReconnect() const
{
    return m_reconnectTimer && m_reconnectTimer->isActive();
}

void DeskSocket::start()
{
    m_stopped = false;
    connectDeskSocket();
}

void DeskSocket::stop()
{
    m_stopped = true;
    // Makes a token read still under way stale even if start() runs before it finishes, when
    // m_stopped alone would no longer show it.
    ++m_connectionGeneration;
    cancelReconnect();
    dropChannel();
}

void DeskSocket::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    Q_EMIT connectedChanged(connected);
}

void DeskSocket::resetDeskCounts()
{
    m_reconnectAttempts = 0;
    m_authRefreshes = 0;
}

void DeskSocket::cancelReconnect()
{
    if (!m_reconnectTimer)
        return;
    m_reconnectTimer->stop();
    // Deleted later, not here: this can run inside the timer's own timeout signal, by way of
    // connectDeskSocket.
    m_reconnectTimer->deleteLater();
    m_reconnectTimer = nullptr;
}

void DeskSocket::dropChannel()
{
    setConnected(false);
    if (!m_channel)
        return;
    // The member is cleared and the signals are cut before close(), so closing on purpose is not
    // reported back as a lost connection.
    RealtimeChannel *channel = std::exchange(m_channel, nullptr);
    channel->disconnect(this);
    channel->close();
    channel->deleteLater();
}

QCoro::Task<> DeskSocket::connectDeskSocket()
{
    // The coroutine can outlive the socket while it is suspended, so self is tested before any
    // member is touched after an await.
    QPointer<DeskSocket> self(this);
    try {
        if (m_stopped)
            co_return;
        cancelReconnect();
        // The attempt this read belongs to: a stop or a newer attempt while
        // the token is read makes it stale.
        const int before = m_connectionGeneration;
        // A copy: the hooks may be replaced while the read runs.
        const auto readToken = m_hooks.readAccessToken;
        std::optional<QString> token;
        if (readToken)
            token = co_await readToken();
        // With two reads running, both may hold generation 5. The first to finish raises it to 6,
        // and the second then sees the difference and leaves, so only one channel is opened.
        if (!self || m_stopped || before != m_connectionGeneration)
            co_return;
        // Being without a token is not a refusal by the server: it uses a back-off step but none
        // of the refreshes.
        if (!token || token->isEmpty()) {
            scheduleDeskReconnect();
            co_return;
        }
        const int generation = ++m_connectionGeneration;
        // The id passed the format check; it is encoded anyway, so that the
        // path can never take more than its one segment.
        const QUrl url = buildWebSocketUrl(QStringLiteral("desk/") + encodePathSegment(m_machineId));
        std::unique_ptr<RealtimeChannel> channel;
        try {
            channel = m_hooks.connector(url, *token);
        } catch (const std::exception &error) {
            onDeskSocketClosed(generation, std::nullopt, ChannelError{errorTypeName(error), std::nullopt});
            co_return;
        }
        if (!channel) {
            onDeskSocketClosed(generation, std::nullopt, ChannelError{QStringLiteral("no channel"), std::nullopt});
            co_return;
        }
        dropChannel();
        m_channel = channel.release();
        // The parent now owns the released channel; dropChannel deletes it earlier when it is
        // replaced or stopped.
        m_channel->setParent(this);
        connect(m_channel, &RealtimeChannel::ready, this, [this, generation] {
            // Readiness alone resets nothing: a server that accepts the
            // upgrade and closes at once with 4001 must still meet the refresh
            // limit and the back-off. Only a frame shows the connection works.
            if (m_stopped || generation != m_connectionGeneration)
                return;
            setConnected(true);
        });
        connect(m_channel, &RealtimeChannel::textFrame, this, [this](const QString &text) {
            // A frame that does not decode resets the counts too, since its arrival already shows
            // that the connection works. No generation is needed here because dropChannel
            // disconnects the old channel.
            resetDeskCounts();
            if (const std::optional<DeskMessage> message = decodeDeskMessage(text); message && m_hooks.onMessage)
                m_hooks.onMessage(*message);
        });
        connect(m_channel, &RealtimeChannel::binaryFrame, this, [this] { resetDeskCounts(); });
        connect(m_channel, &RealtimeChannel::failed, this, [this, generation](const ChannelError &error) {
            onDeskSocketClosed(generation, std::nullopt, error);
        });
        connect(m_channel, &RealtimeChannel::done, this, [this, generation](std::optional<int> code) {
            onDeskSocketClosed(generation, code, std::nullopt);
        });
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] kết nối kênh máy bàn lỗi: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] kết nối kênh máy bàn lỗi: unknown";
    }
}

void DeskSocket::onDeskSocketClosed(int generation, std::optional<int> closeCode, std::optional<ChannelError> error)
{
    // A channel may report both failed and done. Handling a generation once keeps a single loss
    // from taking two back-off steps or two refreshes.
    if (m_stopped || generation != m_connectionGeneration || generation == m_lastHandledGeneration)
        return;
    m_lastHandledGeneration = generation;
    setConnected(false);
    const ViecSauKhiDong next = classifyDeskClose(closeCode, error);
    qCDebug(lcDesktop).noquote() << QStringLiteral("[desk] kênh máy bàn đóng (mã %1)")
                                        .arg(closeCode ? QString::number(*closeCode)
                                                       : error ? error->text : QStringLiteral("-"));
    switch (next) {
    case ViecSauKhiDong::dungHan:
        stop();
        break;
    case ViecSauKhiDong::lamMoiToken:
        // With no frame in between, the first two refusals refresh the token and the third goes to
        // the back-off. The count then stays at 2 until a frame arrives.
        if (m_authRefreshes < deskMaxAuthRefreshes) {
            ++m_authRefreshes;
            refreshAndReconnectDesk();
        } else {
            scheduleDeskReconnect();
        }
        break;
    case ViecSauKhiDong::noiLai:
        scheduleDeskReconnect();
        break;
    }
}

QCoro::Task<> DeskSocket::refreshAndReconnectDesk()
{
    QPointer<DeskSocket> self(this);
    try {
        const auto refresh = m_hooks.refreshOnce;
        // Without a refresh hook the outcome stays transient, so the socket retries later instead
        // of stopping.
        RefreshOutcome outcome = RefreshOutcome::transient;
        if (refresh)
            outcome = co_await refresh();
        if (!self || m_stopped)
            co_return;
        switch (outcome) {
        case RefreshOutcome::success:
            // Connects with no delay; the limit on refreshes in a row is what keeps this from
            // becoming a tight loop.
            connectDeskSocket();
            break;
        case RefreshOutcome::invalidToken:
            stop();
            break;
        case RefreshOutcome::transient:
            scheduleDeskReconnect();
            break;
        }
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] làm mới token lỗi: " + errorTypeName(error);
        if (self && !m_stopped)
            scheduleDeskReconnect();
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] làm mới token lỗi: unknown";
        if (self && !m_stopped)
            scheduleDeskReconnect();
    }
}

void DeskSocket::scheduleDeskReconnect()
{
    if (m_stopped)
        return;
    // Replaces a timer already waiting, so at most one reconnect is pending.
    cancelReconnect();
    // The old value sets the delay: the first retry after a reset waits 1 second, the next 2, then
    // 4.
    const int n = m_reconnectAttempts++;
    m_reconnectTimer = appClock().createTimer(this);
    m_reconnectTimer->setSingleShot(true);
    connect(m_reconnectTimer, &ClockTimer::timeout, this, [this] {
        if (!m_stopped)
            connectDeskSocket();
    });
    m_reconnectTimer->start(deskBackoff(n));
}

}  // namespace quoven
