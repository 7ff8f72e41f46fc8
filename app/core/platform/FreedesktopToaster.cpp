/*
 * Shows toasts through D-Bus and falls back to the tray. initialize() probes the service and sets
 * m_serviceAnswers, which show() reads to choose the route; a failed Notify call clears it, so
 * later toasts go straight to the tray until a new initialize() finds the service again. The
 * service's number from each reply links a toast's id to its payload through two hashes, which the
 * click and close signals look up. probeService() and show() check a QPointer after their wait, as
 * the object may be destroyed meanwhile.
 */
#include "core/platform/FreedesktopToaster.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/PlatformLog.h"
#include "core/platform/TrayService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QCoro/QCoroSignal>

namespace quoven {

namespace {

// Long enough for a service that is started on demand by the bus.
constexpr int notificationCallTimeoutMs = 5000;

const QString toastDefaultAction = QStringLiteral("default");

// Waits for a pending D-Bus call without blocking the event loop.
QCoro::Task<QDBusMessage> awaitNotificationCall(QDBusConnection bus, QDBusMessage call)
{
    QDBusPendingCall pending = bus.asyncCall(call, notificationCallTimeoutMs);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(pending);
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

QDBusMessage notificationCall(const QString &method)
{
    return QDBusMessage::createMethodCall(FreedesktopToaster::serviceName, FreedesktopToaster::objectPath,
                                          FreedesktopToaster::interfaceName, method);
}

// Services with "body-markup" read the body as a small HTML subset; the
// texts come from the server, so they are shown as the plain text they are.
QString plainNotificationBody(const QString &body, bool markup)
{
    return markup ? body.toHtmlEscaped() : body;
}

// The sound-naming names closest to the two toast sounds.
QString notificationSoundName(const QString &sound)
{
    if (sound.endsWith(QLatin1String("Notification.Reminder")))
        return QStringLiteral("message-new-instant");
    return QStringLiteral("message-new-email");
}

}  // namespace

FreedesktopToaster::FreedesktopToaster(std::function<QDBusConnection()> bus, TrayService *tray, QObject *parent)
    : QObject(parent)
    , m_connect(std::move(bus))
    , m_tray(tray)
{
    // The tray keeps this handler, so it holds a QPointer rather than a bare this. The payload is
    // read at click time: a click reports the last toast shown in the tray.
    if (m_tray) {
        QPointer<FreedesktopToaster> self(this);
        m_tray->setMessageClickHandler([self] {
            if (self && self->m_activated)
                self->m_activated(self->m_trayPayload);
        });
    }
}

FreedesktopToaster::~FreedesktopToaster()
{
    // Uses the raw pointer once more, so the tray must outlive this object.
    if (m_tray)
        m_tray->setMessageClickHandler({});
}

const QDBusConnection &FreedesktopToaster::bus()
{
    // A connection that failed is kept as well and not tried again; the signals are hooked once,
    // when the connection is made.
    if (!m_bus) {
        m_bus = m_connect();
        if (m_bus->isConnected()) {
            m_bus->connect(serviceName, objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                           SLOT(onActionInvoked(uint, QString)));
            m_bus->connect(serviceName, objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                           SLOT(onNotificationClosed(uint, uint)));
        }
    }
    return *m_bus;
}

QCoro::Task<bool> FreedesktopToaster::initialize(ToasterRegistration registration)
{
    if (!registration.appName.isEmpty())
        m_appName = registration.appName;
    m_desktopEntry = registration.appId;
    const bool answers = co_await probeService();
    if (!answers)
        qCInfo(lcPlatform).noquote() << "[notif] không có dịch vụ thông báo, dùng bong bóng khay";
    co_return answers || (m_tray && m_tray->isAvailable());
}

QCoro::Task<bool> FreedesktopToaster::probeService()
{
    QPointer<FreedesktopToaster> self(this);
    if (!bus().isConnected()) {
        m_serviceAnswers = false;
        co_return false;
    }
    const QDBusMessage reply = co_await awaitNotificationCall(bus(), notificationCall(QStringLiteral("GetCapabilities")));
    if (!self)
        co_return false;
    m_serviceAnswers = reply.type() == QDBusMessage::ReplyMessage;
    // Decides the escaping in show(): a service without "body-markup" would display an escaped "a
    // < b" as "a &lt; b".
    m_bodyMarkup = m_serviceAnswers && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
    co_return m_serviceAnswers;
}

QCoro::Task<> FreedesktopToaster::show(Toast toast)
{
    QPointer<FreedesktopToaster> self(this);
    if (!m_serviceAnswers) {
        if (!showInTray(toast))
            throw PlatformFailure(QStringLiteral("no notification service and no tray"));
        co_return;
    }
    QDBusMessage call = notificationCall(QStringLiteral("Notify"));
    // 0 asks the service for a new toast; a known number asks it to replace the one on screen.
    const uint replaces = m_shownIds.value(toast.id, 0);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    hints.insert(QStringLiteral("sound-name"), notificationSoundName(toast.sound));
    // The action list pairs a key with its label, and -1 leaves the display time to the service.
    call.setArguments({m_appName, replaces, QString(), toast.title, plainNotificationBody(toast.body, m_bodyMarkup),
                       QStringList{toastDefaultAction, m_appName}, hints, -1});
    const QDBusMessage reply = co_await awaitNotificationCall(bus(), call);
    if (!self)
        co_return;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // The service went away since it answered: the tray takes over.
        m_serviceAnswers = false;
        qCInfo(lcPlatform).noquote() << "[notif] dịch vụ thông báo không trả lời: " + reply.errorName();
        if (!showInTray(toast))
            throw PlatformFailure(QStringLiteral("notification service failed: ") + reply.errorName());
        co_return;
    }
    const uint id = reply.arguments().constFirst().toUInt();
    // If a toast was shown as 7 and the service answers 9 for its replacement, payload 7 is
    // dropped and 9 takes over; if it answers 7 again, the insert below overwrites the payload.
    if (replaces != 0 && replaces != id)
        m_payloads.remove(replaces);
    m_shownIds.insert(toast.id, id);
    m_payloads.insert(id, toast.payload);
}

bool FreedesktopToaster::showInTray(const Toast &toast)
{
    if (!m_tray || !m_tray->showMessage(toast.title, toast.body))
        return false;
    // Stored after the tray accepted the message, so a refused one leaves the earlier payload in
    // place.
    m_trayPayload = toast.payload;
    return true;
}

void FreedesktopToaster::setActivationHandler(std::function<void(const std::optional<QString> &)> handler)
{
    m_activated = std::move(handler);
}

void FreedesktopToaster::onActionInvoked(uint id, const QString &actionKey)
{
    // Other programs' toasts share the signal; only ours are known here.
    const auto found = m_payloads.constFind(id);
    if (found == m_payloads.constEnd() || actionKey != toastDefaultAction)
        return;
    // Copied before the call, since the handler may show another toast and change m_payloads under
    // the iterator.
    const std::optional<QString> payload = found.value();
    if (m_activated)
        m_activated(payload);
}

void FreedesktopToaster::onNotificationClosed(uint id, uint)
{
    // Signals for other programs' toasts end here, as do late ones for a number already replaced.
    if (!m_payloads.remove(id))
        return;
    // The hash is keyed by toast id, so the number has to be searched for; a leftover entry would
    // make the next toast with that id try to replace a closed one.
    for (auto it = m_shownIds.begin(); it != m_shownIds.end();) {
        if (it.value() == id)
            it = m_shownIds.erase(it);
        else
            ++it;
    }
}

}  // namespace quoven
