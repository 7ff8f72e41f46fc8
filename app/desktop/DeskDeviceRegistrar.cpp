/*
 * Keeps this PC registered with the server and its desk socket open. registerDesk posts the
 * machine's token, then replaces the socket and runs the follow-up hook; a failure before that
 * hook arms a timer that calls registerDesk again. m_generation ties these together: starting an
 * attempt or stopping the channel raises it, and an attempt that resumes from its post with an
 * older number gives up. The provider supplies the hooks, which reach other services through the
 * container.
 */
#include "desktop/DeskDeviceRegistrar.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/TokenRefresher.h"
#include "core/platform/PlatformServices.h"
#include "core/session/ServiceProviders.h"
#include "core/session/TokenStore.h"
#include "core/time/Clock.h"
#include "desktop/DeskMachineIdStore.h"
#include "desktop/DesktopLog.h"
#include "desktop/DesktopShell.h"
#include "desktop/PushNotificationService.h"
#include "desktop/StartWithSystem.h"

#include <QJsonObject>
#include <QPointer>

namespace quoven {

namespace {

const QString deskRegisterPath = QStringLiteral("/devices/register");

QString deskFailureText(const std::exception &error)
{
    return errorTypeName(error) + QStringLiteral(" ") + QString::fromUtf8(error.what());
}

// A free function rather than a capturing coroutine lambda, so both arguments are copied into the
// coroutine frame and outlive the hook that started it.
QCoro::Task<> enableAutostartAfterRegistration(ProviderContainer *container, std::weak_ptr<bool> alive)
{
    DesktopShell *shell = DesktopShell::instance();
    if (!shell || alive.expired())
        co_return;
    PlatformServices *services = container->read(platformServicesProvider);
    co_await enableAutostartOnce(*shell, services->autostart(), services->preferences());
}

}  // namespace

const Provider<std::shared_ptr<DeskDeviceRegistrar>> deskDeviceRegistrarProvider(
    "deskDeviceRegistrar",
    [](Ref &ref) {
        ProviderContainer *c = &ref.container();
        const std::weak_ptr<bool> alive = c->aliveToken();
        DeskDeviceRegistrar::Hooks hooks;
        hooks.api = [c] { return c->read(apiClientProvider); };
        hooks.preferences = [c] { return &c->read(platformServicesProvider)->preferences(); };
        hooks.socketHooks = [c, alive] {
            DeskSocketHooks socket;
            socket.readAccessToken = [c, alive]() -> QCoro::Task<std::optional<QString>> {
                // This lambda is no coroutine itself: it passes on a task made elsewhere, so none
                // of its captures is used after a suspension. With the container gone it answers
                // that there is no token.
                if (alive.expired())
                    return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
                return c->read(tokenStoreProvider)->readAccessToken();
            };
            socket.refreshOnce = [c, alive]() -> QCoro::Task<RefreshOutcome> {
                if (alive.expired())
                    return []() -> QCoro::Task<RefreshOutcome> { co_return RefreshOutcome::transient; }();
                return c->read(tokenRefresherProvider)->refreshTokensOnce();
            };
            socket.connector = c->read(webSocketConnectorProvider);
            return socket;
        };
        hooks.onMessage = [c, alive](const DeskMessage &message) {
            if (!alive.expired())
                c->read(pushNotificationServiceProvider)->presentIncomingMessage(message.title, message.body, message.data);
        };
        hooks.afterRegistration = [c, alive]() { return enableAutostartAfterRegistration(c, alive); };
        auto registrar = std::make_shared<DeskDeviceRegistrar>(std::move(hooks));
        const std::weak_ptr<DeskDeviceRegistrar> weak = registrar;
        // Held weakly, so the dispose callback doesn't keep the registrar alive; if it is already
        // gone, its destructor has stopped the channel.
        ref.onDispose([weak] {
            if (auto self = weak.lock())
                self->stopDeskChannel();
        });
        return registrar;
    },
    ProviderLifetime::keepAlive);

DeskDeviceRegistrar::DeskDeviceRegistrar(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

DeskDeviceRegistrar::~DeskDeviceRegistrar()
{
    stopDeskChannel();
}

bool DeskDeviceRegistrar::hasPendingRetry() const
{
    return m_retryTimer && m_retryTimer->isActive();
}

void DeskDeviceRegistrar::cancelRetry()
{
    if (!m_retryTimer)
        return;
    m_retryTimer->stop();
    // registerDesk can get here from this timer's own timeout, so deleting it at once would
    // destroy the sender in the middle of its signal.
    m_retryTimer->deleteLater();
    m_retryTimer = nullptr;
}

void DeskDeviceRegistrar::dropSocket()
{
    if (!m_socket)
        return;
    // The member is cleared first, so code reached from stop or socketChanged sees no socket
    // instead of one being torn down.
    DeskSocket *socket = std::exchange(m_socket, nullptr);
    socket->stop();
    socket->deleteLater();
    Q_EMIT socketChanged();
}

void DeskDeviceRegistrar::stopDeskChannel()
{
    // Makes a registration still waiting for its reply stale, or it would open a new socket after
    // the stop.
    ++m_generation;
    cancelRetry();
    dropSocket();
}

QCoro::Task<> DeskDeviceRegistrar::registerDesk()
{
    QPointer<DeskDeviceRegistrar> self(this);
    // If a second call comes while attempt 1 waits, the generation becomes 2 and attempt 1 neither
    // opens a socket nor schedules a retry.
    const int attempt = ++m_generation;
    cancelRetry();
    try {
        PreferencesStore *preferences = m_hooks.preferences();
        const QString machineId = DeskMachineIdStore::readOrCreateMachineId(*preferences);
        const std::shared_ptr<ApiClient> api = m_hooks.api();
        const QJsonObject body{{QStringLiteral("token"), DeskMachineIdStore::deviceTokenFor(machineId)},
                               {QStringLiteral("platform"), QStringLiteral("windows")},
                               {QStringLiteral("app"), QStringLiteral("owner")}};
        co_await api->post(deskRegisterPath, body);
        // self is tested first: the registrar may have been destroyed during the wait, and
        // m_generation could then not be read.
        if (!self || attempt != m_generation)
            co_return;
        m_retryCount = 0;
        dropSocket();
        DeskSocketHooks socketHooks = m_hooks.socketHooks ? m_hooks.socketHooks() : DeskSocketHooks{};
        // Set last, so m_hooks.onMessage replaces any handler that came with the socket hooks.
        socketHooks.onMessage = m_hooks.onMessage;
        m_socket = new DeskSocket(machineId, std::move(socketHooks), this);
        // Announced before start, so a directly connected listener can attach to the socket before
        // it runs.
        Q_EMIT socketChanged();
        m_socket->start();
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] đăng ký máy lỗi: " + deskFailureText(error);
        if (self && attempt == m_generation)
            scheduleRetry();
        co_return;
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] đăng ký máy lỗi: unknown";
        if (self && attempt == m_generation)
            scheduleRetry();
        co_return;
    }

    // The switch-on of start with the OS rides on a registration but is not
    // part of it: a PC where the entry cannot be written must keep its desk
    // channel. The preference stays unset on failure, so the next
    // registration tries again.
    if (!m_hooks.afterRegistration)
        co_return;
    try {
        co_await m_hooks.afterRegistration();
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] bật khởi động cùng máy lỗi: " + deskFailureText(error);
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] bật khởi động cùng máy lỗi: unknown";
    }
}

void DeskDeviceRegistrar::scheduleRetry()
{
    cancelRetry();
    // Counts failures since the last success or unregistering: the first waits deskBackoff(0), the
    // next deskBackoff(1). cancelRetry leaves the count alone, so the index keeps rising from one
    // retry to the next.
    const int n = m_retryCount++;
    m_retryTimer = appClock().createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &ClockTimer::timeout, this, [this] {
        // Detached: registerDesk logs and retries by itself.
        [[maybe_unused]] auto retry = registerDesk();
    });
    m_retryTimer->start(deskBackoff(n));
}

QCoro::Task<> DeskDeviceRegistrar::unregisterDeskDevice()
{
    QPointer<DeskDeviceRegistrar> self(this);
    // Done before the first wait, so the socket and a pending retry are gone at once, even when
    // the request fails later.
    stopDeskChannel();
    m_retryCount = 0;
    std::optional<QString> machineId;
    std::shared_ptr<ApiClient> api;
    try {
        machineId = DeskMachineIdStore::readStoredMachineId(*m_hooks.preferences());
        if (!machineId)
            co_return;
        api = m_hooks.api();
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] huỷ đăng ký máy lỗi: " + deskFailureText(error);
        co_return;
    }
    // A failure is only logged: unlike registration, no retry is armed, and no member is used
    // after the wait.
    try {
        const QJsonObject body{{QStringLiteral("token"), DeskMachineIdStore::deviceTokenFor(*machineId)}};
        co_await api->del(deskRegisterPath, body);
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] huỷ đăng ký máy lỗi: " + deskFailureText(error);
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] huỷ đăng ký máy lỗi: unknown";
    }
}

}  // namespace quoven
