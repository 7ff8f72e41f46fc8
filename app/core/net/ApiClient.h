#pragma once

#include "core/net/HttpTransport.h"
#include "core/net/Interceptor.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <vector>

namespace quoven {

class ProviderContainer;

// The app's HTTP client: a transport and the interceptor chain. Repositories
// call get/post/put/patch/del with a path relative to the base URL; they
// never add the token themselves. Every failure arrives as HttpFailure.
//
// Held by shared pointer; a request in flight keeps its client alive.
class ApiClient : public std::enable_shared_from_this<ApiClient>
{
public:
    explicit ApiClient(HttpClientSettings settings);
    ~ApiClient();

    // The client of the app: the base URL, the app's default headers and the
    // interceptors in their fixed order (the user's language, session,
    // reachability, retry, log, refresh-after-write), working on `container`.
    static std::shared_ptr<ApiClient> createAppClient(ProviderContainer &container, const QString &baseUrl);
    // A client without interceptors: no token, no stamp, no retry, no log,
    // no reload (the token refresh uses one).
    static std::shared_ptr<ApiClient> createBare(const QString &baseUrl);

    void addInterceptor(std::unique_ptr<Interceptor> interceptor);

    QCoro::Task<ApiReply> get(QString path, QueryItems query = {}, RequestOptions options = {});
    QCoro::Task<ApiReply> post(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiReply> put(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiReply> patch(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiReply> del(QString path, RequestBody body = {}, RequestOptions options = {});

    // Runs one request through the whole chain (the interceptors' retries and
    // replays come back through here).
    QCoro::Task<ApiReply> send(RequestOptions options);

    HttpTransport &transport() { return m_transport; }
    const HttpTransport &transport() const { return m_transport; }
    QUrl urlFor(const RequestOptions &options) const { return m_transport.urlFor(options); }

private:
    HttpTransport m_transport;
    std::vector<std::unique_ptr<Interceptor>> m_interceptors;
};

}  // namespace quoven
