#pragma once

#include "core/net/RequestOptions.h"

#include <QUrl>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>

namespace quoven {

// The fixed settings of one HTTP client.
struct HttpClientSettings
{
    QString baseUrl;
    // "Content-Type: application/json" plus the tunnel header for the base URL.
    HeaderItems defaultHeaders;
    std::chrono::milliseconds connectTimeout{10000};
    // Send through ipv6FallbackConnect (off only where a test needs the
    // platform's own choice).
    bool ipv6Connector = true;
};

// The settings every client of the app uses, for a base URL.
HttpClientSettings defaultHttpClientSettings(const QString &baseUrl);

// Puts one request on the wire through the process's network manager (see
// HttpWire: the code that does so may first have to be loaded) and waits
// for its end: a 2xx reply, or an HttpFailure carrying the reply's
// status and body or the kind of failure. No interceptors here.
//
// Time limits run on the app clock: the connect limit from the start until
// the connection is up (TLS included); a request's own send limit while its
// body is going out; its receive limit from the end of the send, restarted
// by every byte that arrives.
class HttpTransport
{
public:
    explicit HttpTransport(HttpClientSettings settings);

    const HttpClientSettings &settings() const { return m_settings; }

    // Base URL + path + encoded query.
    QUrl urlFor(const RequestOptions &options) const;
    // The headers the request goes with, in order: the client's defaults
    // and the request's own, each name once.
    HeaderItems requestHeaders(const RequestOptions &options) const;

    QCoro::Task<ApiReply> send(RequestOptions options) const;

    // Called each time a request goes on the wire (tests count sends with it).
    void setWireObserver(std::function<void(const RequestOptions &)> observer) { m_observer = std::move(observer); }

private:
    HttpClientSettings m_settings;
    std::function<void(const RequestOptions &)> m_observer;
};

}  // namespace quoven
