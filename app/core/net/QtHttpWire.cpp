#include "core/net/HttpWire.h"

#include "core/net/HttpFailure.h"
#include "core/net/Ipv6Fallback.h"
#include "core/net/JsonBody.h"
#include "core/net/NetworkManager.h"
#include "core/net/OneShotBody.h"
#include "core/net/OneShotWait.h"
#include "core/net/Uuid.h"
#include "core/time/Clock.h"
#include "core/time/ClockStop.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// The HTTP client's wire: one request through Qt Network, with its time
// limits (see HttpTransport).

namespace quoven {

namespace {

// A multipart/form-data body as bytes, made afresh for every send (a replay
// after a token refresh sends it again in full). Quotes and line breaks in a
// field or file name are percent-encoded, as browsers do, so a name cannot
// end its header line early.
struct MultipartWire
{
    QByteArray bytes;
    QByteArray contentType;
};

QByteArray multipartHeaderValue(const QString &text)
{
    QByteArray value = text.toUtf8();
    value.replace('"', "%22");
    value.replace('\r', "%0D");
    value.replace('\n', "%0A");
    return value;
}

MultipartWire multipartWire(const MultipartBody &body)
{
    // A random boundary: the parts' data cannot be expected to avoid it by chance.
    const QByteArray boundary = "quoven-" + newUuidV4().remove(u'-').toLatin1();
    MultipartWire wire;
    wire.contentType = "multipart/form-data; boundary=" + boundary;
    for (const MultipartPart &part : body.parts) {
        wire.bytes += "--" + boundary + "\r\n";
        wire.bytes += "Content-Disposition: form-data; name=\"" + multipartHeaderValue(part.name) + '"';
        if (!part.fileName.isEmpty())
            wire.bytes += "; filename=\"" + multipartHeaderValue(part.fileName) + '"';
        wire.bytes += "\r\n";
        if (!part.contentType.isEmpty())
            wire.bytes += "Content-Type: " + part.contentType + "\r\n";
        wire.bytes += "\r\n" + part.data + "\r\n";
    }
    wire.bytes += "--" + boundary + "--\r\n";
    return wire;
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
    case QNetworkReply::ContentReSendError:
        // The connection closed before an answer and the body may not be
        // sent again (see dispatch).
        return HttpFailureKind::connectionError;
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
    HttpExchange(qint64 bodySize, std::chrono::milliseconds connectLimit,
                 std::optional<std::chrono::milliseconds> sendLimit,
                 std::optional<std::chrono::milliseconds> receiveLimit)
        : m_bodySize(bodySize)
        , m_hasBody(bodySize > 0)
        , m_connectLimit(connectLimit)
        , m_sendLimit(sendLimit)
        , m_receiveLimit(receiveLimit)
    {
        m_connectTimer = makeTimer(HttpFailureKind::connectionTimeout);
        m_sendTimer = makeTimer(HttpFailureKind::sendTimeout);
        m_receiveTimer = makeTimer(HttpFailureKind::receiveTimeout);
        // A clock that stops for good (a test clock going away while this
        // request is still out) ends the exchange as cancelled rather than
        // leaving its coroutines suspended on a reply nobody will read.
        m_receiveTimer->setProperty(clockWaitEndsWhenStoppedProperty, true);
        if (m_hasBody) {
            m_connectTimer->start(connectLimit);
        } else {
            // Qt says nothing when a request without a body (it still
            // carries an empty one, see dispatch) goes out, so its limits
            // hang on socketStartedConnecting instead: without that signal
            // the request went on a kept-alive connection and was sent at
            // once. A new connection is known to be up once its TLS
            // handshake is done; over plain HTTP (the stand-in and
            // development builds) only once the answer starts.
            m_connected = true;
            m_sent = true;
            if (m_receiveLimit)
                m_receiveTimer->start(*m_receiveLimit);
        }
    }

    void watch(QNetworkReply *reply)
    {
        m_reply = reply;
        reply->setParent(this);
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { connecting(); });
        connect(reply, &QNetworkReply::encrypted, this, [this] { connectionUp(); });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connectionUp();
            if (!m_hasBody)
                bodySent();
        });
        // A streamed body reports its own size as the total; the real one is
        // ours.
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (sent > 0)
                connectionUp();
            if (m_hasBody && sent >= m_bodySize)
                bodySent();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { bytesArrived(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { bytesArrived(); });
        connect(reply, &QNetworkReply::finished, this, [this] { settle(); });
        if (reply->isFinished())
            settle();
    }

    QNetworkReply *reply() const { return m_reply; }
    // A time limit that ran out, or cancel when the clock stopped first.
    std::optional<HttpFailureKind> timedOut() const { return m_timedOut; }

private:
    ClockTimer *makeTimer(HttpFailureKind kind)
    {
        ClockTimer *timer = appClock().createTimer(this);
        timer->setSingleShot(true);
        connect(timer, &ClockTimer::timeout, this, [this, timer, kind] {
            if (isFinished())
                return;
            m_timedOut = timer->property(clockStoppedProperty).toBool() ? HttpFailureKind::cancel : kind;
            if (m_reply)
                m_reply->abort();
            settle();
        });
        return timer;
    }

    void connecting()
    {
        if (isFinished() || m_hasBody)
            return;
        m_connected = false;
        m_connectTimer->start(m_connectLimit);
        if (m_receiveLimit)
            m_receiveTimer->start(*m_receiveLimit);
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
    qint64 m_bodySize;
    bool m_hasBody;
    std::chrono::milliseconds m_connectLimit;
    bool m_connected = false;
    bool m_sent = false;
    std::optional<std::chrono::milliseconds> m_sendLimit;
    std::optional<std::chrono::milliseconds> m_receiveLimit;
    std::optional<HttpFailureKind> m_timedOut;
};

// A request the retry layer may send again by its own rules. Anything else
// (a write, a read marked "__khong_tu_thu_lai") must reach the server at
// most once per call.
bool isRepeatableRead(const RequestOptions &options)
{
    return options.method.toUpper() == QLatin1String("GET") && !options.extraFlag(extra::noAutoRetry);
}

struct WireBody
{
    QByteArray bytes;
    QByteArray contentType;  // set for a multipart body, whose type carries the boundary
};

WireBody wireBodyOf(const RequestBody &body)
{
    WireBody wire;
    if (body.kind == RequestBody::Kind::multipart) {
        MultipartWire multipart = multipartWire(body.multipart);
        wire.bytes = std::move(multipart.bytes);
        wire.contentType = std::move(multipart.contentType);
    } else if (body.kind == RequestBody::Kind::json) {
        wire.bytes = compactJsonText(body.json);
    } else if (body.kind == RequestBody::Kind::raw) {
        wire.bytes = body.raw;
    }
    return wire;
}

// Puts one request on the wire.
//
// Qt's HTTP/1.1 layer sends a request again by itself when its connection
// closes before any answer: it cannot tell a kept-alive connection that the
// server dropped while it lay idle from a server that read the request and
// then went away, so it resends either way, a POST as much as a GET. A write
// then happens twice, and a read goes out more often than the retry rules
// say. The one point where Qt asks before resending is rewinding the body,
// so every request, one without a body included, carries a OneShotBody,
// which refuses: Qt then gives up with ContentReSendError (a connection
// error to our callers). A request reaches the server once per send, and
// every repeat is the retry layer's, by its rules. (A request without a
// body so says "Content-Length: 0", which servers take as no body.)
//
// What Qt's resend was good for, a kept-alive connection that the server
// closed while it lay idle, is covered another way. A request that may not
// be repeated goes through freshConnectionManager, on a new connection that
// nobody can have closed before it is used (one TCP and TLS handshake per
// write is a small price next to a duplicated payment or order). A
// repeatable read keeps the shared kept-alive connections; when it meets one
// the server has just closed, it fails as a connection error and the retry
// layer sends it again 300 ms later.
//
// The same refusal means a body is not sent again on a 307 or 308 redirect:
// such a request fails with that status instead.
QNetworkReply *dispatch(const QNetworkRequest &built, const RequestOptions &options, WireBody body, QObject *owner)
{
    const QByteArray verb = options.method.toUpper().toLatin1();
    QNetworkRequest request(built);
    if (!body.contentType.isEmpty())
        request.setRawHeader("Content-Type", body.contentType);
    // Streamed as it is, never copied into a buffer Qt could rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(body.bytes.size()));

    auto *wireBody = new OneShotBody(std::move(body.bytes), owner);
    QNetworkAccessManager &manager = isRepeatableRead(options) ? networkManager() : freshConnectionManager();
    QNetworkReply *reply = verb == "POST" ? manager.post(request, wireBody)
                         : verb == "PUT"  ? manager.put(request, wireBody)
                                          : manager.sendCustomRequest(request, verb, wireBody);
    // Qt reads the body until the reply ends; it lives as long as the reply.
    wireBody->setParent(reply);
    return reply;
}

QCoro::Task<ApiReply> sendOnWire(WireRequest wire)
{
    QNetworkRequest request(wire.url);
    for (const auto &[name, value] : wire.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(0);
    const RequestOptions &options = wire.options;
    const bool useIpv6Connector = wire.ipv6Connector;
    const auto connectLimit = wire.connectTimeout;
    const auto &observer = wire.observer;

    if (useIpv6Connector)
        co_await ipv6FallbackConnect(request);
    if (observer)
        observer(options);

    WireBody body = wireBodyOf(options.body);
    LaterPtr<HttpExchange> exchange(new HttpExchange(body.bytes.size(), connectLimit, options.sendTimeout,
                                                     options.receiveTimeout));
    exchange->watch(dispatch(request, options, std::move(body), exchange.get()));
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
        failure.message = error == QNetworkReply::ContentReSendError
            ? QStringLiteral("the connection closed before an answer")
            : reply->errorString();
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


// Provided as this code loads, in the app's library or in the program's
// network module.
const bool httpWireProvided = [] {
    provideHttpWire(sendOnWire, clearIpv6DecisionCache);
    return true;
}();

}  // namespace

}  // namespace quoven
