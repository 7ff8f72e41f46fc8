#pragma once

#include "core/net/Interceptor.h"

#include <QJsonValue>
#include <memory>

namespace quoven {

class ApiClient;
class ProviderContainer;

// First link of the chain. Stamps every request with the session generation
// and the bearer token; on a 401 of the current session it runs the shared
// token refresh and replays the request once with the new token; on a 403
// it raises the password or terms gate the server asks for.
class SessionInterceptor final : public Interceptor
{
public:
    SessionInterceptor(ProviderContainer &container, ApiClient *client);

    QCoro::Task<> onRequest(RequestOptions &options) override;
    QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure) override;

private:
    bool isCurrentSession(const RequestOptions &options) const;

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    ApiClient *m_client;
};

// {"error": {"code": "UNAUTHORIZED"}}.
bool isUnauthorizedBody(const QJsonValue &body);

// Whether a failure may start a token refresh (before the session check).
bool isRefreshableUnauthorized(const RequestOptions &options, const HttpFailure &failure);

}  // namespace quoven
