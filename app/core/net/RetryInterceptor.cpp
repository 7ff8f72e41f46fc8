/*
 * Sends a failed GET again through the same client after a wait. The count of retries rides in the
 * request's extras, so a resend that fails too arrives here with a higher count, and the nested
 * calls end when the delays or the cap of two run out.
 */
#include "core/net/RetryInterceptor.h"

#include "core/net/ApiClient.h"
#include "core/time/Clock.h"

namespace quoven {

bool isRetryableGet(const RequestOptions &options, const HttpFailure &failure)
{
    if (options.method.toUpper() != QLatin1String("GET") || options.extraFlag(extra::noAutoRetry))
        return false;
    // A reply decides by its status alone: 503 is retried, 404 is not. The kind counts only
    // without one.
    if (failure.hasResponse())
        return failure.status >= 500 && failure.status <= 599;
    switch (failure.kind) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::receiveTimeout:
    case HttpFailureKind::connectionError:
        return true;
    default:
        return false;
    }
}

QCoro::Task<ErrorStep> RetryInterceptor::onError(const RequestOptions &options, HttpFailure failure)
{
    const int attempt = options.extras.value(extra::retryAttempt, 0).toInt();
    if (attempt >= int(m_retryDelays.size()) || attempt >= 2 || !isRetryableGet(options, failure))
        co_return ErrorStep::pass(std::move(failure));

    // The client outlives this wait: the request being retried holds it.
    ApiClient *client = m_client;
    co_await appClock().delay(m_retryDelays[size_t(attempt)]);

    RequestOptions again = options;
    again.extras.insert(extra::retryAttempt, attempt + 1);
    try {
        co_return ErrorStep::resolve(co_await client->send(std::move(again)));
    } catch (const HttpFailure &next) {
        // The newest failure replaces the first one.
        co_return ErrorStep::pass(next);
    } catch (...) {
    }
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
