#pragma once

#include "core/net/Interceptor.h"

#include <memory>

namespace quoven {

class ApiClient;
class ProviderContainer;

// After a write (POST, PUT, PATCH, DELETE) answered 2xx or 409 whose URL path
// contains none of "/auth/", "/devices/", "/support/read" and "/uploads/",
// and that was sent in the current session, every data list of the app is
// reloaded.
class MutationRefreshInterceptor final : public Interceptor
{
public:
    MutationRefreshInterceptor(ProviderContainer &container, ApiClient *client);

    QCoro::Task<ApiReply> onReply(const RequestOptions &options, ApiReply reply) override;
    QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure) override;

private:
    void refreshAfterMutation(const RequestOptions &options, int status);

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    ApiClient *m_client;
};

bool isMutationSuccess(const QString &method, int status, const QString &urlPath);

}  // namespace quoven
