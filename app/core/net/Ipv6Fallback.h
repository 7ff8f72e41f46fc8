#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class QNetworkRequest;

namespace quoven {

// What was decided for one host: an IPv6 address to connect to, or none
// (let the platform pick), and when the decision was made.
struct AddressChoice
{
    std::optional<QHostAddress> address;
    QDateTime decidedAt;
};

// Decisions are reused for this long.
inline constexpr int ipv6DecisionLifetimeSeconds = 180;

// The host's first IPv6 address when one answers a TCP connect on `port`
// within 2 s; none when the lookup (2 s limit) finds none or the probe
// fails. Cached per host for 180 s; never fails.
QCoro::Task<std::optional<QHostAddress>> resolvePreferredAddress(QString host, int port);

// Forgets every decision (after connection errors, so that a network change
// is noticed on the next request).
void clearIpv6DecisionCache();
std::optional<AddressChoice> cachedAddressChoice(const QString &host);

// The client's connection choice for one request: without a proxy and for a
// host name (not a literal address), a request whose host prefers IPv6 is
// sent to that address, keeping the host name as the Host header and as the
// name the TLS certificate is checked against (and the SNI name).
QCoro::Task<> ipv6FallbackConnect(QNetworkRequest &request);

// The AAAA lookup, replaceable by tests: the IPv6 addresses of a host, or
// none on failure. The default asks the system resolver.
using Ipv6Lookup = std::function<QCoro::Task<std::optional<QList<QHostAddress>>>(QString host)>;
void setIpv6LookupForTesting(Ipv6Lookup lookup);  // empty restores the default

}  // namespace quoven
