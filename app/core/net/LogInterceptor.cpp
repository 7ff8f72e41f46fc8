/*
 * Logs a request as it leaves and its reply or failure as it comes back, then hands each on
 * unchanged. The three hooks share one shape: check that the traffic category is on, write a line
 * with the method and the redacted URL, then the details. URLs, headers and JSON bodies pass
 * through the redaction helpers before they reach the log.
 */
#include "core/net/LogInterceptor.h"

#include "core/net/ApiClient.h"
#include "core/net/NetLog.h"
#include "core/net/Redaction.h"

namespace quoven {

namespace {

QString requestBodyText(const RequestBody &body)
{
    switch (body.kind) {
    case RequestBody::Kind::none:
        return QStringLiteral("(empty)");
    case RequestBody::Kind::json:
        // A bare string or number is not written out, only the fact that there was one.
        return body.json.isObject() || body.json.isArray() ? redactedBody(QByteArrayLiteral("{}"), body.json)
                                                            : QStringLiteral("(a JSON value)");
    case RequestBody::Kind::multipart: {
        QStringList parts;
        // A file part "photo" of 2048 bytes is logged as "photo (file): 2048 bytes"; its file name
        // and data stay out.
        for (const MultipartPart &part : body.multipart.parts) {
            parts.append(part.name + (part.fileName.isEmpty() ? QString() : QStringLiteral(" (file)"))
                         + QStringLiteral(": %1 bytes").arg(part.data.size()));
        }
        return QStringLiteral("multipart [") + parts.join(QStringLiteral(", ")) + u']';
    }
    case RequestBody::Kind::raw:
        return QStringLiteral("(%1 bytes)").arg(body.raw.size());
    }
    // Reached only when kind holds a value that no case names.
    return {};
}

}  // namespace

QCoro::Task<> LogInterceptor::onRequest(RequestOptions &options)
{
    // Checked once up front, so with the category off no header list or body text is built.
    if (lcNetTraffic().isDebugEnabled()) {
        const HeaderItems headers = m_client->transport().requestHeaders(options);
        qCDebug(lcNetTraffic).noquote() << "[net] →" << options.method
                                        << redactedUrl(m_client->transport().urlFor(options));
        for (const QString &line : redactedHeaderLines(headers))
            qCDebug(lcNetTraffic).noquote() << "[net]   " + line;
        qCDebug(lcNetTraffic).noquote() << "[net]   body: " + requestBodyText(options.body);
    }
    co_return;
}

QCoro::Task<ApiReply> LogInterceptor::onReply(const RequestOptions &options, ApiReply reply)
{
    if (lcNetTraffic().isDebugEnabled()) {
        qCDebug(lcNetTraffic).noquote() << "[net] ←" << reply.status << options.method
                                        << redactedUrl(m_client->urlFor(options));
        for (const QString &line : redactedHeaderLines(reply.headers))
            qCDebug(lcNetTraffic).noquote() << "[net]   " + line;
        qCDebug(lcNetTraffic).noquote() << "[net]   body: " + redactedBody(reply.body, reply.json);
    }
    co_return reply;
}

QCoro::Task<ErrorStep> LogInterceptor::onError(const RequestOptions &options, HttpFailure failure)
{
    if (lcNetTraffic().isDebugEnabled()) {
        // The outcome is the status, such as 404, when the server answered, and otherwise the name
        // of the failure kind.
        qCDebug(lcNetTraffic).noquote() << "[net] ✗" << options.method << redactedUrl(m_client->urlFor(options))
                                        << (failure.hasResponse() ? QString::number(failure.status)
                                                                  : HttpFailure::kindName(failure.kind));
        if (failure.hasResponse())
            qCDebug(lcNetTraffic).noquote() << "[net]   body: " + redactedBody(failure.body, failure.json);
    }
    // The move empties failure, so this has to come after the logging that reads it.
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
