/*
 * Turns one store's realtime messages into invalidated lists in the provider container. A change
 * of the store id or of either gate flag runs rebuild(), which opens, keeps, replaces or closes
 * the single socket client. Store events pass through the throttle, which calls back into
 * runPass(), while staff calls skip it. A return to the foreground comes through ForegroundReturn
 * and ends in refreshOnResume(). The id of the connected store is kept beside the client, so a
 * repeated rebuild leaves a matching socket alone, and m_disposed turns late calls into no-ops.
 */
#include "shell/home/StoreLiveRefresh.h"

#include "auth/AuthController.h"
#include "core/platform/PlatformServices.h"
#include "core/realtime/RealtimeSocketClient.h"
#include "core/refresh/RefreshOnResume.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "orders/OrdersProviders.h"
#include "orders/StaffCalls.h"
#include "orders/TablesRepository.h"
#include "reports/ReportProviders.h"
#include "reports/StaffActivityProviders.h"
#include "reports/UnpaidOrdersProvider.h"
#include "core/platform/WindowManager.h"
#include "desktop/LocalNotifier.h"
#include "store/ForegroundReturn.h"
#include "store/LiveRefreshThrottle.h"
#include "store/StoreLiveLog.h"

#include <QGuiApplication>
#include <QMainWindow>

namespace quoven {

namespace {

// Holds the controller for the whole reload.
QCoro::Task<> reloadPermissionsOnResume(ProviderContainer *container, std::weak_ptr<bool> alive)
{
    // The container is a bare pointer here, so its token is checked before the pointer is
    // followed; an expired token ends the task quietly.
    if (alive.expired())
        co_return;
    const std::shared_ptr<AuthController> controller = container->read(authControllerProvider);
    co_await controller->refreshPermissions();
}

void invalidateLiveList(ProviderContainer &container, const ProviderBase *provider)
{
    // Every key of a keyed list: the family as a whole.
    container.invalidateId(ProviderId{provider, {}});
}

}  // namespace

StoreLiveRefresh::StoreLiveRefresh(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_throttle(new LiveRefreshThrottle([this](LiveRefreshPass pass) { runPass(pass); }, this))
{
    const auto again = [this](const auto &) { rebuild(); };
    listenWhileAlive(this, container, currentStoreIdProvider, again);
    listenWhileAlive(this, container, termsRequiredProvider, again);
    listenWhileAlive(this, container, mustChangePasswordProvider, again);
    QWidget *window = nullptr;
    if (PlatformServices *services = container.read(platformServicesProvider);
        services && services->isRegistered(PlatformServices::windowManagerName)) {
        window = services->windowManager().mainWindow();
    }
    m_foreground = new ForegroundReturn(window, this);
    connect(m_foreground, &ForegroundReturn::returned, this, &StoreLiveRefresh::onReturnToForeground);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    }
    // Run once by hand, so a store that is already chosen gets its socket without waiting for a
    // change.
    rebuild();
}

StoreLiveRefresh::~StoreLiveRefresh()
{
    // Set first, so a handler reached while the client closes returns at once.
    m_disposed = true;
    if (m_client) {
        m_client->disconnect(this);
        m_client->dispose();
        // Deleted here instead of being left to the QObject base, so the client goes while this
        // object's members still exist.
        delete m_client.data();
    }
}

void StoreLiveRefresh::addOrderList(const ProviderBase *provider)
{
    if (provider && !m_extraOrderLists.contains(provider))
        m_extraOrderLists.append(provider);
}

void StoreLiveRefresh::rebuild()
{
    if (m_disposed)
        return;
    const bool gated = m_container.read(termsRequiredProvider) || m_container.read(mustChangePasswordProvider);
    if (gated)
        stopStoreSocket();
    else
        ensureStoreSocket(m_container.read(currentStoreIdProvider));
}

void StoreLiveRefresh::ensureStoreSocket(const QString &storeId)
{
    // No store chosen (a sign-out under way): the socket made earlier stays.
    if (storeId.isEmpty() || storeId == m_socketStoreId)
        return;
    // Recorded before connecting, so another rebuild for the same store stops at the check above.
    m_socketStoreId = storeId;
    // The old store's messages must never reach the handlers: unhook first,
    // then close.
    if (m_client) {
        m_client->disconnect(this);
        m_client->dispose();
        // Deferred deletion keeps the old client valid for any of its own calls still on the
        // stack.
        m_client->deleteLater();
        m_client = nullptr;
    }
    m_throttle->reset();
    // The hook holds a guarded pointer instead of a bare this: once this object is gone, it
    // reports the socket as paused.
    QPointer<StoreLiveRefresh> self(this);
    auto paused = [self] { return !self || self->isStoreSocketPaused(); };
    m_client = new RealtimeSocketClient(appRealtimeSocketHooks(m_container, std::move(paused)), this);
    connect(m_client, &RealtimeSocketClient::storeEvent, this, &StoreLiveRefresh::onStoreEvent);
    connect(m_client, &RealtimeSocketClient::staffCallMessageReceived, this, &StoreLiveRefresh::onStaffCallMessage);
    // Events sent while the socket was down never come: after a reconnect
    // (not the first connection) the live lists are read again.
    auto openedBefore = std::make_shared<bool>(false);
    connect(m_client, &RealtimeSocketClient::channelOpened, this, [this, openedBefore] {
        if (m_disposed)
            return;
        // exchange() returns the old value and stores true: the first opening yields false and
        // only marks the flag, the second yields true and reloads. Each client has its own flag,
        // so switching stores does not count as a reconnect.
        if (std::exchange(*openedBefore, true)) {
            qCDebug(lcStoreLive).noquote() << "[live] nối lại sau một quãng mất kết nối; tải lại danh sách";
            invalidateOrderLists();
            invalidateTableLists();
        }
    });
    qCDebug(lcStoreLive).noquote() << "[live] kết nối kênh cửa hàng";
    // Comes last, with the handlers already hooked, so an early opening or message is not missed.
    m_client->connectTo(storeId);
}

void StoreLiveRefresh::stopStoreSocket()
{
    if (!m_client && m_socketStoreId.isEmpty())
        return;
    if (m_client) {
        m_client->disconnect(this);
        m_client->dispose();
        m_client->deleteLater();
        m_client = nullptr;
    }
    m_throttle->reset();
    // The next build after the gate is lifted makes a fresh client.
    m_socketStoreId.clear();
}

bool StoreLiveRefresh::isStoreSocketPaused() const
{
    if (m_disposed || m_container.read(mustChangePasswordProvider))
        return true;
    return m_container.read(termsRequiredProvider);
}

void StoreLiveRefresh::onStoreEvent(RealtimeEvent event)
{
    if (m_disposed)
        return;
    m_throttle->add(event);
}

void StoreLiveRefresh::runPass(const LiveRefreshPass &pass)
{
    if (m_disposed)
        return;
    if (pass.orders)
        invalidateOrderLists();
    if (pass.tables)
        invalidateTableLists();
}

void StoreLiveRefresh::invalidateOrderLists()
{
    // Nothing between the two batch calls may return early, or the batch would stay open.
    m_container.beginBatch();
    m_container.invalidate(ordersListProvider);
    m_container.invalidate(orderDetailProvider);
    m_container.invalidate(unpaidOrdersProvider);
    // The sales figures move with every order, the dashboard's summary with
    // them; dish ratings and analytics reload only through the app-wide
    // reset. A list that no page shows is only marked stale here: it loads
    // when a page shows it.
    m_container.invalidate(dashboardSummaryProvider);
    m_container.invalidate(dailySalesProvider);
    m_container.invalidate(salesSeriesProvider);
    m_container.invalidate(bestSellersProvider);
    m_container.invalidate(paymentMixProvider);
    // Order moves and payments are staff activities too.
    m_container.invalidate(staffActivityLogProvider);
    for (const ProviderBase *provider : std::as_const(m_extraOrderLists))
        invalidateLiveList(m_container, provider);
    m_container.invalidate(diningTablesProvider);
    m_container.endBatch();
}

void StoreLiveRefresh::invalidateTableLists()
{
    m_container.beginBatch();
    m_container.invalidate(diningTablesProvider);
    m_container.invalidate(staffCallsProvider);
    m_container.endBatch();
}

void StoreLiveRefresh::onStaffCallMessage(const QJsonObject &message)
{
    if (m_disposed)
        return;
    // Only a list that already exists is patched. This comes before the type test because messages
    // other than a new call can also change the list.
    if (m_container.exists(staffCallsProvider))
        m_container.notifier(staffCallsProvider).applyStaffCallEvent(message);
    if (message.value(QLatin1String("type")).toString() != QLatin1String("STAFF_CALL"))
        return;
    // Not throttled: a call must reach the tables at once.
    invalidateTableLists();
    // The permissions decide only about the toast; the table lists have been invalidated by now
    // whatever the user may do.
    if (!watchesOrdersOrTables(m_container.read(permissionSetProvider)))
        return;
    PlatformServices *services = m_container.read(platformServicesProvider);
    if (!services || !services->isRegistered(PlatformServices::toasterName))
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    showStaffCallNotification(&texts, *m_container.read(localNotifierProvider), message);
}

void StoreLiveRefresh::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (m_disposed)
        return;
    // Only passes the state on; a real return comes back through returned() to
    // onReturnToForeground().
    m_foreground->onApplicationStateChanged(state);
}

void StoreLiveRefresh::onReturnToForeground()
{
    if (m_disposed)
        return;
    ResumeActions actions;
    // With no client, or an open one, the reconnect action stays empty. The guarded copy is tested
    // again when the action runs, as the client may have been replaced by then.
    QPointer<RealtimeSocketClient> client = m_client;
    // A healthy socket is kept: dropping it would open a gap of its own.
    if (client && !client->isOpen())
        actions.reconnectRealtimeSocketNow = [client] {
            if (client)
                client->reconnectRealtimeSocketNow();
        };
    ProviderContainer *container = &m_container;
    // The permission reload may outlast this object, so its action captures the container and a
    // weak token, not this.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    actions.refreshPermissions = [container, alive] { return reloadPermissionsOnResume(container, alive); };
    // The state is given as active outright, because ForegroundReturn has already decided that
    // this is a return.
    refreshOnResume(m_container, Qt::ApplicationActive, actions);
}

}  // namespace quoven
