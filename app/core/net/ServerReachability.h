#pragma once

#include "core/enums/EnumText.h"
#include "core/net/Interceptor.h"
#include "core/state/Providers.h"

#include <memory>

namespace quoven {

// What the app last saw of the server: any answer (a failure status too)
// means it is reachable; a request that got no answer because the server
// could not be reached means it is not. Pages that only show what the
// server offers (the sign-in page's Google button and support card) read it
// to say why those are missing, and to ask again once the server answers.
QUOVEN_ENUM(ServerReachability, unknown, reachable, unreachable)

extern const StateProvider<ServerReachability> serverReachabilityProvider;

// Keeps serverReachabilityProvider up to date from the app client's replies.
class ReachabilityInterceptor final : public Interceptor
{
public:
    explicit ReachabilityInterceptor(ProviderContainer &container);

    QCoro::Task<ApiReply> onReply(const RequestOptions &options, ApiReply reply) override;
    QCoro::Task<ErrorStep> onError(const RequestOptions &options, HttpFailure failure) override;

private:
    void set(ServerReachability value);

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
};

}  // namespace quoven
