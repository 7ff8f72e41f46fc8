#pragma once

#include "core/net/Interceptor.h"

#include <chrono>
#include <vector>

namespace quoven {

class ApiClient;

// Sends a failed GET again, at most twice: 300 ms after the first failure,
// 900 ms after the second. Only failures without a reply that a retry can
// mend (connection error, connection or receive timeout) and 5xx replies
// are retried, and never a request marked "__khong_tu_thu_lai".
class RetryInterceptor final : public Interceptor
{
public:
    explicit RetryInterceptor(ApiClient *client, std::vector<std::chrono::milliseconds> retryDelays = {
                                                     std::chrono::milliseconds(300), std::chrono::milliseconds(900)})
        : m_client(client)
        , m_retryDelays(std::move(retryDelays))
    {
    }

    QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure) override;

private:
    ApiClient *m_client;
    std::vector<std::chrono::milliseconds> m_retryDelays;
};

bool isRetryableGet(const RequestOptions &options, const HttpFailure &failure);

}  // namespace quoven
