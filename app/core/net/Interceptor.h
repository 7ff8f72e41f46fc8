#pragma once

#include "core/net/HttpFailure.h"
#include "core/net/RequestOptions.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace quoven {

// What an error hook decided: pass a failure on to the next hook (the one it
// got, or another), or resolve the request with a reply, which ends the
// chain and goes to the caller.
struct ErrorStep
{
    std::optional<ApiReply> resolved;
    HttpFailure failure;

    static ErrorStep pass(HttpFailure failure) { return ErrorStep{std::nullopt, std::move(failure)}; }
    static ErrorStep resolve(ApiReply reply) { return ErrorStep{std::move(reply), {}}; }
};

// One link of the client's chain. Request hooks run in list order before a
// request is sent (and may change it); reply hooks in list order on a 2xx
// reply; error hooks in list order on a failure. The request options a reply
// or error hook sees are those that were sent.
class Interceptor
{
public:
    virtual ~Interceptor() = default;

    virtual QCoro::Task<> onRequest(RequestOptions &options);
    virtual QCoro::Task<ApiReply> onReply(const RequestOptions &options, ApiReply reply);
    virtual QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure);
};

}  // namespace quoven
