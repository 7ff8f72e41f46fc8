#include "core/net/HttpTransport.h"

#include "core/net/HttpFailure.h"
#include "core/net/HttpWire.h"

namespace quoven {

HttpClientSettings defaultHttpClientSettings(const QString &baseUrl)
{
    HttpClientSettings settings;
    settings.baseUrl = baseUrl;
    settings.defaultHeaders.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    settings.defaultHeaders.append(ngrokHeadersFor(baseUrl));
    return settings;
}

HttpTransport::HttpTransport(HttpClientSettings settings)
    : m_settings(std::move(settings))
{
}

QUrl HttpTransport::urlFor(const RequestOptions &options) const
{
    QString base = m_settings.baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    QString text = base + options.path;
    if (!options.query.isEmpty())
        text += u'?' + encodeQuery(options.query);
    return QUrl(text, QUrl::TolerantMode);
}

HeaderItems HttpTransport::requestHeaders(const RequestOptions &options) const
{
    // As a request's raw headers take them: a name set again replaces the
    // one before (whatever its case) and moves to the end.
    HeaderItems headers;
    const auto set = [&headers](const QByteArray &name, const QByteArray &value) {
        headers.removeIf([&name](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
        headers.append({name, value});
    };
    const bool multipart = options.body.kind == RequestBody::Kind::multipart;
    for (const auto &[name, value] : m_settings.defaultHeaders) {
        // A multipart body brings its own Content-Type with the boundary.
        if (multipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        set(name, value);
    }
    if (options.body.kind == RequestBody::Kind::raw && !options.body.rawContentType.isEmpty())
        set("Content-Type", options.body.rawContentType);
    for (const auto &[name, value] : options.headers)
        set(name, value);
    return headers;
}

QCoro::Task<ApiReply> HttpTransport::send(RequestOptions options) const
{
    // Everything needed is copied before the first wait: the transport may
    // go away while the request is in flight.
    WireRequest request;
    request.url = urlFor(options);
    request.headers = requestHeaders(options);
    request.ipv6Connector = m_settings.ipv6Connector;
    request.connectTimeout = m_settings.connectTimeout;
    request.observer = m_observer;
    request.options = std::move(options);
    const HttpWireSend wire = co_await httpWire();
    if (!wire) {
        HttpFailure failure;
        failure.kind = HttpFailureKind::unknown;
        failure.method = request.options.method.toUpper();
        failure.path = request.options.path;
        failure.extras = request.options.extras;
        failure.message = QStringLiteral("the network code could not be loaded");
        throw failure;
    }
    co_return co_await wire(std::move(request));
}

}  // namespace quoven
