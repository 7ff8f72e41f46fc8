/*
 * Default hooks that change nothing: a subclass overrides just the stages it needs, and a failure
 * stays a failure.
 */
#include "core/net/Interceptor.h"

namespace quoven {

QCoro::Task<> Interceptor::onRequest(RequestOptions &)
{
    co_return;
}

QCoro::Task<ApiReply> Interceptor::onReply(const RequestOptions &, ApiReply reply)
{
    co_return reply;
}

QCoro::Task<ErrorStep> Interceptor::onError(const RequestOptions &, HttpFailure failure)
{
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
