#pragma once

#include "core/net/Interceptor.h"

namespace quoven {

class ApiClient;

// Writes every request, reply and failure to the development log (the
// quoven.net.traffic category, off unless switched on). Secrets never reach
// it: the Authorization header, cookies and secret body and query fields are
// written as "***"; multipart and other non-JSON bodies only by their size.
class LogInterceptor final : public Interceptor
{
public:
    explicit LogInterceptor(ApiClient *client)
        : m_client(client)
    {
    }

    QCoro::Task<> onRequest(RequestOptions &options) override;
    QCoro::Task<ApiReply> onReply(const RequestOptions &options, ApiReply reply) override;
    QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure) override;

private:
    ApiClient *m_client;
};

}  // namespace quoven
