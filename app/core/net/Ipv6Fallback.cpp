/*
 * Decides per host whether a request goes straight to an IPv6 address that has accepted a TCP
 * connection, or keeps its URL as it was. ipv6FallbackConnect asks resolvePreferredAddress and
 * rewrites the request only when it gets an address. That function answers from the cache while
 * the decision is fresh; otherwise it looks the host up, probes one address and remembers the
 * outcome. The cache and the lookup override are shared by the whole process without a lock, so
 * calls belong on one thread.
 */
#include "core/net/Ipv6Fallback.h"

#include "core/net/NetLog.h"
#include "core/net/OneShotWait.h"
#include "core/time/Clock.h"

#include <QHash>
#include <QHostInfo>
#include <QNetworkProxyFactory>
#include <QNetworkRequest>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace quoven {

namespace {

constexpr auto lookupLimit = 2s;
constexpr auto probeLimit = 2s;

QHash<QString, AddressChoice> &decisionCache()
{
    static QHash<QString, AddressChoice> cache;
    return cache;
}

Ipv6Lookup &lookupOverride()
{
    static Ipv6Lookup lookup;
    return lookup;
}

bool isUsableIpv6(const QHostAddress &address)
{
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    bool mapped = false;
    address.toIPv4Address(&mapped);
    return !mapped;
}

// The answer lands in the wait object, which outlives the coroutine until
// its deleteLater runs; a late answer after that is not delivered at all.
struct LookupWait : OneShotWait
{
    // Unset after an error or the time limit; an empty list when the host resolved but has no
    // usable IPv6 address.
    std::optional<QList<QHostAddress>> found;
    // Tells a failed answer from no answer: both leave `found` unset, but only an unanswered
    // lookup is still there to abort.
    bool answered = false;
};

QCoro::Task<std::optional<QList<QHostAddress>>> systemLookup(QString host)
{
    LaterPtr<LookupWait> wait(new LookupWait);
    LookupWait *w = wait.get();
    const int id = QHostInfo::lookupHost(host, w, [w](const QHostInfo &info) {
        w->answered = true;
        if (info.error() == QHostInfo::NoError) {
            QList<QHostAddress> v6;
            for (const QHostAddress &a : info.addresses()) {
                if (isUsableIpv6(a))
                    v6.append(a);
            }
            w->found = v6;
        }
        w->finish();
    });
    appClock().singleShot(lookupLimit, w, [w] { w->finish(); });
    co_await *w;
    if (!w->answered)
        QHostInfo::abortHostLookup(id);
    co_return w->found;
}

// Opens a TCP connection to the address and drops it again. An empty text
// means it connected; otherwise the reason it did not.
QCoro::Task<QString> probeIpv6(QHostAddress address, int port)
{
    LaterPtr<OneShotWait> wait(new OneShotWait);
    auto *socket = new QTcpSocket(wait.get());
    // Starts as the time limit's text: a connection clears it, a socket error replaces it, and the
    // limit leaves it standing.
    QString failure = QStringLiteral("no answer within 2 s");
    QObject::connect(socket, &QTcpSocket::connected, wait.get(), [&failure, w = wait.get()] {
        failure.clear();
        w->finish();
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, wait.get(), [&failure, socket, w = wait.get()] {
        failure = socket->errorString();
        w->finish();
    });
    appClock().singleShot(probeLimit, wait.get(), [w = wait.get()] { w->finish(); });
    socket->connectToHost(address, quint16(port));
    co_await *wait;
    // The handlers refer to the local `failure`, so they are cut off before abort() and before
    // this coroutine ends; the socket lives on until its parent, the wait object, is deleted.
    QObject::disconnect(socket, nullptr, wait.get(), nullptr);
    socket->abort();
    co_return failure;
}

void remember(const QString &host, std::optional<QHostAddress> address)
{
    // A missing address is stored too, which spares a host without working IPv6 a new lookup and
    // probe on every request.
    decisionCache().insert(host, AddressChoice{std::move(address), appClock().now()});
}

// With a proxy the network manager connects to the proxy itself; the
// address choice is then not ours to make.
bool usesProxy(const QUrl &url)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    // Only the first proxy listed counts. An empty list or a default entry defers to the
    // application proxy, and if that is also the default type, the answer is no proxy.
    QNetworkProxy::ProxyType type = proxies.isEmpty() ? QNetworkProxy::DefaultProxy : proxies.first().type();
    if (type == QNetworkProxy::DefaultProxy)
        type = QNetworkProxy::applicationProxy().type();
    return type != QNetworkProxy::NoProxy && type != QNetworkProxy::DefaultProxy;
}

}  // namespace

void setIpv6LookupForTesting(Ipv6Lookup lookup)
{
    lookupOverride() = std::move(lookup);
}

void clearIpv6DecisionCache()
{
    decisionCache().clear();
}

std::optional<AddressChoice> cachedAddressChoice(const QString &host)
{
    const auto it = decisionCache().constFind(host);
    if (it == decisionCache().cend())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<QHostAddress>> resolvePreferredAddress(QString host, int port)
{
    if (const auto cached = cachedAddressChoice(host)) {
        // The age is in whole seconds and the limit is included: at 180 the choice is reused, at
        // 181 the host is looked up again.
        if (cached->decidedAt.secsTo(appClock().now()) <= ipv6DecisionLifetimeSeconds)
            co_return cached->address;
    }

    std::optional<QList<QHostAddress>> addresses;
    try {
        // (No co_await inside a conditional expression: GCC 12 miscompiles it.)
        if (const Ipv6Lookup lookup = lookupOverride())
            addresses = co_await lookup(host);
        else
            addresses = co_await systemLookup(host);
    } catch (...) {
        // A lookup that throws counts as one that failed, so the request still goes out by the
        // platform's own choice.
        addresses.reset();
    }
    if (!addresses || addresses->isEmpty()) {
        remember(host, std::nullopt);
        co_return std::nullopt;
    }

    // Further addresses are not tried, which keeps the added wait to one lookup and one probe.
    const QHostAddress first = addresses->first();
    const QString failure = co_await probeIpv6(first, port);
    if (failure.isEmpty()) {
        remember(host, first);
        co_return first;
    }
    qCInfo(lcNet).noquote() << QStringLiteral("[net] ") + host
            + QStringLiteral(" có AAAA nhưng IPv6 không đi được, dùng IPv4: ") + failure;
    remember(host, std::nullopt);
    co_return std::nullopt;
}

// The request is changed in place after a wait, so the caller must keep it alive until the task is
// done.
QCoro::Task<> ipv6FallbackConnect(QNetworkRequest &request)
{
    QUrl url = request.url();
    const QString host = url.host();
    if (host.isEmpty() || !QHostAddress(host).isNull() || usesProxy(url))
        co_return;
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    const std::optional<QHostAddress> address = co_await resolvePreferredAddress(host, port);
    if (!address)
        co_return;

    QByteArray hostHeader = QUrl::toAce(host);
    if (url.port() != -1)
        hostHeader += ':' + QByteArray::number(url.port());
    url.setHost(address->toString());
    request.setUrl(url);
    request.setRawHeader("Host", hostHeader);
    request.setPeerVerifyName(host);
}

}  // namespace quoven
