/*
 * Sends HTTP requests through a chain of interceptors around one transport. The verb methods fill
 * in the method, path and body or query, then hand over to send. That runs the onRequest hooks,
 * the transport, and then either the onReply or the onError hooks, each pass in the order the
 * interceptors were added, not reversed for replies.
 */
#include "core/net/ApiClient.h"

#include "core/net/LanguageInterceptor.h"
#include "core/net/LogInterceptor.h"
#include "core/net/MutationRefreshInterceptor.h"
#include "core/net/RetryInterceptor.h"
#include "core/net/ServerReachability.h"
#include "core/net/SessionInterceptor.h"

namespace quoven {

namespace {

RequestOptions withTarget(RequestOptions options, const char *method, QString path)
{
    // Method and path overwrite whatever the caller's options held; the other options are kept.
    options.method = QString::fromLatin1(method);
    options.path = std::move(path);
    return options;
}

RequestOptions withBody(RequestOptions options, const char *method, QString path, RequestBody body)
{
    options = withTarget(std::move(options), method, std::move(path));
    options.body = std::move(body);
    return options;
}

}  // namespace

ApiClient::ApiClient(HttpClientSettings settings)
    : m_transport(std::move(settings))
{
}

ApiClient::~ApiClient() = default;

std::shared_ptr<ApiClient> ApiClient::createAppClient(ProviderContainer &container, const QString &baseUrl)
{
    auto client = std::make_shared<ApiClient>(defaultHttpClientSettings(baseUrl));
    // First, so that a replay or a retry, which passes the chain again,
    // goes in the language in force by then.
    client->addInterceptor(std::make_unique<LanguageInterceptor>(container));
    // The interceptor gets a plain pointer to the client that owns it; an owning pointer would
    // form a cycle and the client would never be freed.
    client->addInterceptor(std::make_unique<SessionInterceptor>(container, client.get()));
    // Before the retries: the first unanswered attempt already tells.
    client->addInterceptor(std::make_unique<ReachabilityInterceptor>(container));
    client->addInterceptor(std::make_unique<RetryInterceptor>(client.get()));
    client->addInterceptor(std::make_unique<LogInterceptor>(client.get()));
    client->addInterceptor(std::make_unique<MutationRefreshInterceptor>(container, client.get()));
    return client;
}

std::shared_ptr<ApiClient> ApiClient::createBare(const QString &baseUrl)
{
    return std::make_shared<ApiClient>(defaultHttpClientSettings(baseUrl));
}

// Add interceptors before the first request: send walks this vector across suspension points, and
// growing it in the meantime would invalidate the loop's iterators.
void ApiClient::addInterceptor(std::unique_ptr<Interceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QCoro::Task<ApiReply> ApiClient::get(QString path, QueryItems query, RequestOptions options)
{
    RequestOptions request = withTarget(std::move(options), "GET", std::move(path));
    // This replaces any query already in the options, while the verbs with a body leave
    // options.query as given.
    request.query = std::move(query);
    return send(std::move(request));
}

QCoro::Task<ApiReply> ApiClient::post(QString path, RequestBody body, RequestOptions options)
{
    return send(withBody(std::move(options), "POST", std::move(path), std::move(body)));
}

QCoro::Task<ApiReply> ApiClient::put(QString path, RequestBody body, RequestOptions options)
{
    return send(withBody(std::move(options), "PUT", std::move(path), std::move(body)));
}

QCoro::Task<ApiReply> ApiClient::patch(QString path, RequestBody body, RequestOptions options)
{
    return send(withBody(std::move(options), "PATCH", std::move(path), std::move(body)));
}

QCoro::Task<ApiReply> ApiClient::del(QString path, RequestBody body, RequestOptions options)
{
    return send(withBody(std::move(options), "DELETE", std::move(path), std::move(body)));
}

QCoro::Task<ApiReply> ApiClient::send(RequestOptions options)
{
    // The coroutine frame holds this reference, so the client outlives each suspension even if the
    // caller drops its own. It requires a client owned by a shared_ptr, as both factories create;
    // otherwise shared_from_this throws std::bad_weak_ptr.
    const std::shared_ptr<ApiClient> self = shared_from_this();
    options.method = options.method.toUpper();

    for (const auto &interceptor : self->m_interceptors)
        co_await interceptor->onRequest(options);

    std::optional<ApiReply> reply;
    std::optional<HttpFailure> failure;
    try {
        reply = co_await self->m_transport.send(options);
    } catch (const HttpFailure &f) {
        // The failure is copied out because C++ forbids co_await inside a catch handler, and the
        // onError hooks must be awaited. Other exception types leave send at once, without those
        // hooks.
        failure = f;
    }

    if (reply) {
        for (const auto &interceptor : self->m_interceptors)
            reply = co_await interceptor->onReply(options, std::move(*reply));
        co_return std::move(*reply);
    }

    // Each interceptor receives the failure as the previous one left it. The first to resolve it
    // ends the loop: if the second of six does, the other four never see the failure, and this
    // call runs no onReply hooks on the resolved reply.
    for (const auto &interceptor : self->m_interceptors) {
        ErrorStep step = co_await interceptor->onError(options, std::move(*failure));
        if (step.resolved)
            co_return std::move(*step.resolved);
        failure = std::move(step.failure);
    }
    throw *failure;
}

}  // namespace quoven
