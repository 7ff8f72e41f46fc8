/*
 * Gets a position from GeoClue by D-Bus calls that suspend the coroutine instead of blocking.
 * requestPermission() has to succeed first: it obtains a client, sets its properties, starts it
 * and keeps its path in m_clientPath. That path is the one record of the permission;
 * checkPermission() tests it and currentPosition() needs it to poll the client for a location
 * object. geoClueAnswer() turns D-Bus errors into PlatformFailure, while isServiceEnabled() tests
 * for error replies first and so answers instead of throwing.
 */
#include "core/platform/GeoClueLocation.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/PlatformLog.h"
#include "core/time/Clock.h"

#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace quoven {

namespace {

const QString kGeoClueService = QStringLiteral("org.freedesktop.GeoClue2");
const QString kGeoClueClient = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString kGeoClueLocation = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString kDBusProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// GeoClue's "exact" accuracy level: the best the machine can give.
constexpr uint kGeoClueExactAccuracy = 8;

// Parameters are taken by value because they must survive in the coroutine frame while the call is
// pending.
QCoro::Task<QDBusMessage> geoClueCall(QDBusConnection bus, QDBusMessage message)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(message));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

QDBusMessage geoClueMethod(const QString &service, const QString &path, const QString &interface,
                           const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

// The reply's first argument; a D-Bus error becomes a PlatformFailure that
// names it.
QVariant geoClueAnswer(const QDBusMessage &reply, const char *what)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw PlatformFailure(QStringLiteral("location %1: %2 %3").arg(QLatin1String(what), reply.errorName(), reply.errorMessage()));
    const QVariantList arguments = reply.arguments();
    // A reply without arguments gives an invalid QVariant, which the callers then convert to
    // false, an empty path or 0.
    return arguments.isEmpty() ? QVariant() : arguments.first();
}

// Messages are built outside the coroutines: GCC 12 cannot keep their
// argument lists in a coroutine frame.
QDBusMessage geoCluePropertyGet(const QString &path, const QString &interface, const QString &name)
{
    return geoClueMethod(kGeoClueService, path, kDBusProperties, QStringLiteral("Get"), {interface, name});
}

QDBusMessage geoCluePropertySet(const QString &path, const QString &name, const QVariant &value)
{
    // Set expects its value as a D-Bus variant, so it is wrapped; otherwise the bare type would be
    // sent and the signature would not match.
    return geoClueMethod(kGeoClueService, path, kDBusProperties, QStringLiteral("Set"),
                         {kGeoClueClient, name, QVariant::fromValue(QDBusVariant(value))});
}

QDBusMessage busDaemonCall(const QString &method, const QVariantList &arguments)
{
    return geoClueMethod(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus"), method, arguments);
}

QDBusMessage geoClueNameHasOwner()
{
    // Asks the bus about the name, which does not start the service as a call to it could.
    return busDaemonCall(QStringLiteral("NameHasOwner"), {kGeoClueService});
}

QDBusMessage geoClueGetClient()
{
    return geoClueMethod(kGeoClueService, QStringLiteral("/org/freedesktop/GeoClue2/Manager"),
                         QStringLiteral("org.freedesktop.GeoClue2.Manager"), QStringLiteral("GetClient"));
}

QVariant unwrapDBusVariant(const QVariant &value)
{
    // Get returns its value inside a variant; one layer is removed here, and a value that came
    // bare passes unchanged.
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

QCoro::Task<QVariant> geoClueProperty(QDBusConnection bus, QString path, QString interface, QString name)
{
    const QDBusMessage reply = co_await geoClueCall(bus, geoCluePropertyGet(path, interface, name));
    co_return unwrapDBusVariant(geoClueAnswer(reply, "property"));
}

QCoro::Task<> setGeoClueProperty(QDBusConnection bus, QString path, QString name, QVariant value)
{
    const QDBusMessage reply = co_await geoClueCall(bus, geoCluePropertySet(path, name, value));
    // The result is dropped on purpose; the call is here to throw on an error reply.
    geoClueAnswer(reply, "set property");
}

}  // namespace

GeoClueLocation::GeoClueLocation(QString desktopId)
    : m_desktopId(std::move(desktopId))
{
}

GeoClueLocation::GeoClueLocation(QString desktopId, QDBusConnection bus)
    : m_desktopId(std::move(desktopId))
    , m_bus(std::move(bus))
{
}

const QDBusConnection &GeoClueLocation::bus()
{
    // Skipped when the constructor was given a bus.
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    return *m_bus;
}

QCoro::Task<bool> GeoClueLocation::isServiceEnabled()
{
    if (!bus().isConnected())
        co_return false;
    const QDBusMessage owner = co_await geoClueCall(bus(), geoClueNameHasOwner());
    // An error here is not final: the list of activatable names is still asked.
    if (owner.type() != QDBusMessage::ErrorMessage && geoClueAnswer(owner, "owner").toBool())
        co_return true;
    // Not running yet: the bus starts it on the first call when it is installed.
    const QDBusMessage names = co_await geoClueCall(bus(), busDaemonCall(QStringLiteral("ListActivatableNames"), {}));
    if (names.type() == QDBusMessage::ErrorMessage)
        co_return false;
    co_return geoClueAnswer(names, "activatable").toStringList().contains(kGeoClueService);
}

QCoro::Task<LocationPermission> GeoClueLocation::checkPermission()
{
    // GeoClue decides when the client starts; until then nothing is granted.
    co_return m_clientPath.isEmpty() ? LocationPermission::denied : LocationPermission::whileInUse;
}

QCoro::Task<LocationPermission> GeoClueLocation::requestPermission()
{
    // A started client is reused, so asking again sends no calls.
    if (!m_clientPath.isEmpty())
        co_return LocationPermission::whileInUse;
    const QDBusMessage created = co_await geoClueCall(bus(), geoClueGetClient());
    const QString path = geoClueAnswer(created, "client").value<QDBusObjectPath>().path();
    if (path.isEmpty())
        throw PlatformFailure(QStringLiteral("location client: no path"));
    // The properties go before Start, as GeoClue identifies the app by its DesktopId when the
    // client starts.
    co_await setGeoClueProperty(bus(), path, QStringLiteral("DesktopId"), m_desktopId);
    co_await setGeoClueProperty(bus(), path, QStringLiteral("RequestedAccuracyLevel"), kGeoClueExactAccuracy);
    // uint(0) keeps the unsigned D-Bus type the property has; a plain 0 would be sent as a signed
    // int.
    co_await setGeoClueProperty(bus(), path, QStringLiteral("DistanceThreshold"), uint(0));
    const QDBusMessage started = co_await geoClueCall(bus(), geoClueMethod(kGeoClueService, path, kGeoClueClient,
                                                                           QStringLiteral("Start")));
    if (started.type() == QDBusMessage::ErrorMessage) {
        qCDebug(lcPlatform).noquote() << "[platform] vị trí bị từ chối:" << started.errorName();
        // AccessDenied is a refusal and becomes an answer; for other errors geoClueAnswer()
        // throws, so the success path below is not reached.
        if (started.errorName() == u"org.freedesktop.DBus.Error.AccessDenied")
            co_return LocationPermission::deniedForever;
        geoClueAnswer(started, "start");
    }
    // Set last, after Start succeeded: if an earlier step throws or is refused, the path stays
    // empty and a later request begins anew.
    m_clientPath = path;
    co_return LocationPermission::whileInUse;
}

QCoro::Task<GeoPosition> GeoClueLocation::currentPosition(std::chrono::milliseconds timeLimit)
{
    if (m_clientPath.isEmpty())
        throw PlatformFailure(QStringLiteral("location: the client is not started"));
    // Local copies let the loop run without touching members after a wait.
    const QDBusConnection connection = bus();
    const QString client = m_clientPath;
    const qint64 deadline = appClock().nowMs() + timeLimit.count();
    // The client's Location turns from "/" to a location object once the
    // first fix comes; asked a few times a second until the limit.
    for (;;) {
        const QVariant where = co_await geoClueProperty(connection, client, kGeoClueClient, QStringLiteral("Location"));
        const QString path = where.value<QDBusObjectPath>().path();
        if (!path.isEmpty() && path != u"/") {
            GeoPosition position;
            // Each value is a separate property read; an error in one throws, so no partial
            // position is returned.
            position.latitude = (co_await geoClueProperty(connection, path, kGeoClueLocation, QStringLiteral("Latitude"))).toDouble();
            position.longitude = (co_await geoClueProperty(connection, path, kGeoClueLocation, QStringLiteral("Longitude"))).toDouble();
            position.accuracyMeters = (co_await geoClueProperty(connection, path, kGeoClueLocation, QStringLiteral("Accuracy"))).toDouble();
            co_return position;
        }
        // Checked after a read, so even a limit of 0 asks once. With 1000 ms and instant replies
        // the reads come at 0, 400, 800 and 1200 ms, and the failure is thrown after the last; the
        // limit can thus be overrun by a pause plus the time of the calls.
        if (appClock().nowMs() >= deadline)
            throw PlatformFailure(QStringLiteral("location: no position within the time limit"));
        co_await appClock().delay(std::chrono::milliseconds(400));
    }
}

}  // namespace quoven
