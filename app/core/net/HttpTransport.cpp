#include "core/net/HttpTransport.h"

#include "core/net/HttpFailure.h"
#include "core/net/Ipv6Fallback.h"
#include "core/net/JsonBody.h"
#include "core/net/NetworkManager.h"
#include "core/net/OneShotWait.h"
#include "core/time/Clock.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace quoven {

namespace {

QByteArray jsonBytes(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: serialise it inside an array and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QHttpMultiPart *freshMultipart(const MultipartBody &body, QObject *parent)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const MultipartPart &part : body.parts) {
        QHttpPart wire;
        QByteArray disposition = "form-data; name=\"" + part.name.toUtf8() + '"';
        if (!part.fileName.isEmpty())
            disposition += "; filename=\"" + part.fileName.toUtf8() + '"';
        wire.setRawHeader("Content-Disposition", disposition);
        if (!part.contentType.isEmpty())
            wire.setRawHeader("Content-Type", part.contentType);
        wire.setBody(part.data);
        multi->append(wire);
    }
    return multi;
}

HttpFailureKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return HttpFailureKind::receiveTimeout;
    case QNetworkReply::OperationCanceledError:
        return HttpFailureKind::cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailureKind::badCertificate;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return HttpFailureKind::unknown;
    default:
        break;
    }
    const int code = int(error);
    if ((code >= 1 && code <= 99) || (code >= 101 && code <= 199))
        return HttpFailureKind::connectionError;
    return HttpFailureKind::unknown;
}

// Errors of the network itself, as opposed to the reply of a server that
// answered with a failure status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code >= 1 && code <= 199;
}

// One request in flight, with its time limits. The coroutine awaits it and
// releases it with deleteLater.
class HttpExchange final : public OneShotWait
{
public:
    HttpExchange(bool hasBody, std::chrono::milliseconds connectLimit,
                 std::optional<std::chrono::milliseconds> sendLimit,
                 std::optional<std::chrono::milliseconds> receiveLimit)
        : m_hasBody(hasBody)
        , m_sendLimit(sendLimit)
        , m_receiveLimit(receiveLimit)
    {
        m_connectTimer = makeTimer(HttpFailureKind::connectionTimeout);
        m_sendTimer = makeTimer(HttpFailureKind::sendTimeout);
        m_receiveTimer = makeTimer(HttpFailureKind::receiveTimeout);
        m_connectTimer->start(connectLimit);
    }

    void watch(QNetworkReply *reply)
    {
        m_reply = reply;
        reply->setParent(this);
        connect(reply, &QNetworkReply::encrypted, this, [this] { connectionUp(); });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connectionUp();
            if (!m_hasBody)
                bodySent();
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent > 0)
                connectionUp();
            if (total > 0 && sent >= total)
                bodySent();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { bytesArrived(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { bytesArrived(); });
        connect(reply, &QNetworkReply::finished, this, [this] { settle(); });
        if (reply->isFinished())
            settle();
    }

    QNetworkReply *reply() const { return m_reply; }
    std::optional<HttpFailureKind> timedOut() const { return m_timedOut; }

private:
    ClockTimer *makeTimer(HttpFailureKind kind)
    {
        ClockTimer *timer = appClock().createTimer(this);
        timer->setSingleShot(true);
        connect(timer, &ClockTimer::timeout, this, [this, kind] {
            if (isFinished())
                return;
            m_timedOut = kind;
            if (m_reply)
                m_reply->abort();
            settle();
        });
        return timer;
    }

    void connectionUp()
    {
        if (m_connected)
            return;
        m_connected = true;
        m_connectTimer->stop();
        if (m_hasBody && !m_sent && m_sendLimit)
            m_sendTimer->start(*m_sendLimit);
    }

    void bodySent()
    {
        connectionUp();
        if (m_sent)
            return;
        m_sent = true;
        m_sendTimer->stop();
        if (m_receiveLimit)
            m_receiveTimer->start(*m_receiveLimit);
    }

    void bytesArrived()
    {
        bodySent();
        if (m_receiveLimit && !isFinished())
            m_receiveTimer->start(*m_receiveLimit);
    }

    void settle()
    {
        m_connectTimer->stop();
        m_sendTimer->stop();
        m_receiveTimer->stop();
        finish();
    }

    QNetworkReply *m_reply = nullptr;
    ClockTimer *m_connectTimer = nullptr;
    ClockTimer *m_sendTimer = nullptr;
    ClockTimer *m_receiveTimer = nullptr;
    bool m_hasBody;
    bool m_connected = false;
    bool m_sent = false;
    std::optional<std::chrono::milliseconds> m_sendLimit;
    std::optional<std::chrono::milliseconds> m_receiveLimit;
    std::optional<HttpFailureKind> m_timedOut;
};

QNetworkReply *dispatch(QNetworkAccessManager &nam, const QNetworkRequest &request, const RequestOptions &options,
                        QObject *owner)
{
    const QByteArray verb = options.method.toUpper().toLatin1();
    const RequestBody &body = options.body;

    if (body.kind == RequestBody::Kind::multipart) {
        // A fresh wire body for every send; it lives as long as its reply.
        QHttpMultiPart *multi = freshMultipart(body.multipart, owner);
        QNetworkReply *reply = verb == "POST" ? nam.post(request, multi)
                             : verb == "PUT"  ? nam.put(request, multi)
                                              : nam.sendCustomRequest(request, verb, multi);
        multi->setParent(reply);
        return reply;
    }

    QByteArray data;
    if (body.kind == RequestBody::Kind::json)
        data = jsonBytes(body.json);
    else if (body.kind == RequestBody::Kind::raw)
        data = body.raw;

    if (verb == "GET" && body.isEmpty())
        return nam.get(request);
    if (verb == "DELETE" && body.isEmpty())
        return nam.deleteResource(request);
    if (verb == "POST")
        return nam.post(request, data);
    if (verb == "PUT")
        return nam.put(request, data);
    return nam.sendCustomRequest(request, verb, data);
}

}  // namespace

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

QNetworkRequest HttpTransport::buildRequest(const RequestOptions &options) const
{
    QNetworkRequest request(urlFor(options));
    const bool multipart = options.body.kind == RequestBody::Kind::multipart;
    for (const auto &[name, value] : m_settings.defaultHeaders) {
        // A multipart body brings its own Content-Type with the boundary.
        if (multipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(name, value);
    }
    if (options.body.kind == RequestBody::Kind::raw && !options.body.rawContentType.isEmpty())
        request.setRawHeader("Content-Type", options.body.rawContentType);
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(0);
    return request;
}

QCoro::Task<ApiReply> HttpTransport::send(RequestOptions options) const
{
    // Everything needed is copied before the first wait: the transport may
    // go away while the request is in flight.
    QNetworkRequest request = buildRequest(options);
    const bool useIpv6Connector = m_settings.ipv6Connector;
    const auto connectLimit = m_settings.connectTimeout;
    const auto observer = m_observer;

    if (useIpv6Connector)
        co_await ipv6FallbackConnect(request);
    if (observer)
        observer(options);

    LaterPtr<HttpExchange> exchange(new HttpExchange(!options.body.isEmpty(), connectLimit, options.sendTimeout,
                                                     options.receiveTimeout));
    exchange->watch(dispatch(networkManager(), request, options, exchange.get()));
    co_await *exchange;

    QNetworkReply *reply = exchange->reply();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();

    HttpFailure failure;
    failure.method = options.method.toUpper();
    failure.path = options.path;
    failure.extras = options.extras;

    if (const auto timeout = exchange->timedOut()) {
        failure.kind = *timeout;
        failure.message = HttpFailure::kindName(*timeout);
        throw failure;
    }
    if (status <= 0 || isTransportError(error)) {
        failure.kind = error == QNetworkReply::NoError ? HttpFailureKind::unknown : kindOf(error);
        failure.message = reply->errorString();
        throw failure;
    }

    ApiReply answer;
    answer.status = status;
    answer.body = reply->readAll();
    answer.json = decodeJsonBody(answer.body);
    answer.headers = reply->rawHeaderPairs();
    if (status >= 200 && status < 300)
        co_return answer;

    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.body = answer.body;
    failure.json = answer.json;
    failure.message = reply->errorString();
    throw failure;
}

}  // namespace quoven
