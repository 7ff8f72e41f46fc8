/*
 * Keeps the system status current from the stored cache, a repeating timer, the app's return to
 * the foreground and sign-in changes. Starting loads the cache, arms the triggers and refreshes;
 * each trigger then runs the same refresh as a detached task. Such a task can outlive the notifier
 * or a sign-in change, so it checks liveness tokens and a generation number before it touches the
 * state. Changes go through a copy of the state that is set as a whole. Storage and request errors
 * derived from std::exception are logged at debug level and leave the status in memory usable.
 */
#include "support/SystemStatusHolder.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/refresh/DetachedTask.h"
#include "support/SupportLog.h"
#include "core/time/Clock.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/ServiceProviders.h"

#include <QJsonDocument>
#include <QStringList>

#include <QJsonObject>

#include <QGuiApplication>
#include <QJsonArray>

namespace quoven {

namespace {

const QString noticesPath = QStringLiteral("/system/notices");
const QString publicStatusPath = QStringLiteral("/system/status");

bool outlivesSignInChange(const SystemNotice &notice)
{
    return isMaintenanceOrIncident(notice);
}

// Null when there are no platform services; the callers then skip storage and work from memory
// alone.
PreferencesStore *noticePreferencesOf(ProviderContainer &container)
{
    PlatformServices *services = container.read(platformServicesProvider);
    return services ? &services->preferences() : nullptr;
}

void saveSystemStatusCache(ProviderContainer &container, const QList<SystemNotice> &notices,
                           std::chrono::microseconds skew)
{
    try {
        PreferencesStore *prefs = noticePreferencesOf(container);
        if (!prefs)
            return;
        const QJsonObject cache = systemStatusCacheJson(notices, skew, appClock().now());
        prefs->setValue(systemStatusCacheKey, QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[thong-bao-he-thong] ghi đệm lỗi: " + errorTypeName(error);
    }
}

}  // namespace

const NotifierProvider<SystemStatusNotifier> systemStatusProvider(
    "systemStatus", [](Ref &ref) { return std::make_unique<SystemStatusNotifier>(ref.container()); },
    ProviderLifetime::keepAlive);

SystemStatusNotifier::SystemStatusNotifier(ProviderContainer &container)
    : Notifier<SystemStatus>(SystemStatus{})
    , m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

SystemStatusNotifier::~SystemStatusNotifier()
{
    *m_alive = false;
    if (m_timer)
        m_timer->stop();
}

void SystemStatusNotifier::setSystemStatusSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    // Must move before the refresh below starts: that refresh records the new number, while one
    // already waiting holds the old number and drops its answer.
    ++m_generation;
    SystemStatus next = state();
    // Only the notices are filtered; the clock skew, the hidden keys and the ordering pause stay
    // as they were.
    next.notices.removeIf([](const SystemNotice &n) { return !outlivesSignInChange(n); });
    setState(next);
    if (isStarted()) {
        // The task holds a weak token next to the plain pointer and tests the token before using
        // the pointer. The token expires with the notifier, since m_alive is its only owner.
        std::weak_ptr<bool> alive = m_alive;
        SystemStatusNotifier *self = this;
        runDetached(
            [alive, self]() -> QCoro::Task<> {
                if (!alive.expired())
                    co_await self->refreshSystemStatus();
            },
            QStringLiteral("[thong-bao-he-thong] làm mới"));
    }
}

QCoro::Task<> SystemStatusNotifier::startSystemStatus()
{
    // The timer doubles as the mark of having started, so repeated calls do not connect the
    // signals or load the cache twice.
    if (!m_timer) {
        const std::weak_ptr<bool> alive = m_alive;
        SystemStatusNotifier *self = this;
        auto refreshLater = [alive, self] {
            if (alive.expired())
                return;
            runDetached(
                [alive, self]() -> QCoro::Task<> {
                    if (!alive.expired())
                        co_await self->refreshSystemStatus();
                },
                QStringLiteral("[thong-bao-he-thong] làm mới"));
        };
        // Loading before the first request lets the banners show the notices of the last run while
        // the answer is still awaited.
        loadSystemStatusCache();
        m_timer.reset(appClock().createTimer());
        m_timer->setSingleShot(false);
        QObject::connect(m_timer.get(), &ClockTimer::timeout, refreshLater);
        m_timer->start(refreshInterval);
        // Serves as the context object of the connection below: when it is destroyed with the
        // notifier, Qt drops the connection.
        m_resumeListener = std::make_unique<QObject>();
        // The cast gives null when the application is not a GUI one; the timer is then the only
        // one of these two triggers.
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::applicationStateChanged, m_resumeListener.get(),
                             [refreshLater](Qt::ApplicationState s) {
                                 if (s == Qt::ApplicationActive)
                                     refreshLater();
                             });
        }
    }
    co_await refreshSystemStatus();
}

void SystemStatusNotifier::loadSystemStatusCache()
{
    try {
        PreferencesStore *prefs = noticePreferencesOf(*m_container);
        if (!prefs)
            return;
        const auto cache = parseSystemStatusCache(prefs->value(systemStatusCacheKey).toString(), appClock().now());
        const QStringList hidden = prefs->value(systemStatusHiddenKey).toStringList();
        SystemStatus next = state();
        // The stored set replaces the one in memory, whether or not a usable cache of notices was
        // found.
        next.hiddenKeys = QSet<QString>(hidden.begin(), hidden.end());
        // Notices a refresh already delivered are never replaced by cached ones.
        if (cache && next.notices.isEmpty()) {
            next.notices = cache->notices;
            next.clockSkew = cache->skew;
        }
        setState(next);
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[thong-bao-he-thong] đọc đệm lỗi: " + errorTypeName(error);
    }
}

void SystemStatusNotifier::hideSystemNotice(const SystemNotice &notice)
{
    // Uses server time, as visibleNotices does, so that the key built here equals the one the
    // filter will look for.
    const QDateTime now = serverNow(state(), appClock().now());
    SystemStatus next = state();
    QSet<QString> ids;
    for (const SystemNotice &n : next.notices)
        ids.insert(n.id);
    QSet<QString> keys;
    // Keys of notices the server no longer sends are dropped here.
    for (const QString &key : std::as_const(next.hiddenKeys)) {
        // The part before the first colon is the id: "n7:2:true" is kept as long as some current
        // notice has the id "n7", whatever its version.
        if (ids.contains(key.section(u':', 0, 0)))
            keys.insert(key);
    }
    keys.insert(noticeHideKey(notice, now));
    next.hiddenKeys = keys;
    // The state changes before anything is stored, so the notice disappears for this run even if
    // the write fails.
    setState(next);
    try {
        if (PreferencesStore *prefs = noticePreferencesOf(*m_container)) {
            // A QSet has no fixed order; sorting makes the same set always store as the same list.
            QStringList list(keys.begin(), keys.end());
            list.sort();
            prefs->setValue(systemStatusHiddenKey, list);
            prefs->sync();
        }
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[thong-bao-he-thong] ghi tập ẩn lỗi: " + errorTypeName(error);
    }
}

QCoro::Task<> SystemStatusNotifier::refreshSystemStatus()
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<bool> containerAlive = m_containerAlive;
    SystemStatusNotifier *self = this;
    // Taken before the first suspension, to be compared after it. Only a sign-in change moves the
    // number, so of two overlapping refreshes without such a change both apply and the later
    // answer stands.
    const quint64 generation = m_generation;
    const bool signedIn = m_signedIn;
    const std::shared_ptr<ApiClient> client = m_container->read(apiClientProvider);
    try {
        QJsonValue answer;
        // A flag carries the fallback out of the handler below, because C++ does not allow
        // co_await inside a catch block.
        bool usePublic = !signedIn;
        if (signedIn) {
            try {
                answer = (co_await client->get(noticesPath)).json;
            } catch (const std::exception &error) {
                qCDebug(lcSupport).noquote()
                    << "[thong-bao-he-thong] /system/notices lỗi, lùi về công khai: " + errorTypeName(error);
                usePublic = true;
            }
        }
        if (usePublic)
            answer = (co_await client->get(publicStatusPath)).json;
        // The order matters: the generation is read through self only after the tokens show that
        // the notifier still exists. Nothing suspends after this point, so the check need not be
        // repeated.
        if (alive.expired() || containerAlive.expired() || self->m_generation != generation)
            co_return;
        const QJsonObject body = answer.toObject();
        // Without a list of notices the whole answer is ignored, its clock and ordering pause
        // included, and the previous status stays.
        if (body.value(QStringLiteral("notices")).isArray()) {
            // The state is read after the await, so notices hidden while the request was under way
            // stay hidden.
            SystemStatus next = self->state();
            next.notices = systemNoticesFromJson(body.value(QStringLiteral("notices")));
            const QDateTime serverClock = parseNoticeInstant(body.value(QStringLiteral("bay_gio")));
            // Server minus local: 10:01:30 there and 10:00:00 here give 90,000 ms. When the
            // server's time is unreadable, the earlier skew is kept.
            if (serverClock.isValid())
                next.clockSkew = std::chrono::milliseconds(appClock().now().msecsTo(serverClock));
            // Replaced even when the answer holds no pause, which is how a finished pause is
            // cleared.
            next.orderingPause = orderingPauseFromJson(answer);
            self->setState(next);
            // Only the notices and the skew are cached; the ordering pause is not, so after a
            // restart it is unknown until a refresh succeeds.
            saveSystemStatusCache(*self->m_container, next.notices, next.clockSkew);
        }
    } catch (const std::exception &error) {
        qCDebug(lcSupport).noquote() << "[thong-bao-he-thong] đọc máy chủ lỗi: " + errorTypeName(error);
    }
}

}  // namespace quoven
