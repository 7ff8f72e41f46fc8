/*
 * Turns request outcomes into one app-wide state. Replies and failures pass through unchanged;
 * both handlers funnel into set, which writes the provider only when the value differs.
 */
#include "core/net/ServerReachability.h"

#include "core/errors/FriendlyError.h"
#include "core/net/NetLog.h"

namespace quoven {

const StateProvider<ServerReachability> serverReachabilityProvider(
    "serverReachability", [](Ref &) { return ServerReachability::unknown; }, ProviderLifetime::keepAlive);

ReachabilityInterceptor::ReachabilityInterceptor(ProviderContainer &container)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

void ReachabilityInterceptor::set(ServerReachability value)
{
    // A reply can arrive after the container is gone, and the raw pointer must not be followed
    // then.
    if (m_containerAlive.expired())
        return;
    auto &holder = m_container->notifier(serverReachabilityProvider);
    if (holder.state() == value)
        return;
    qCInfo(lcNet).noquote() << "[net] máy chủ:" << enumName(value);
    holder.set(value);
}

QCoro::Task<ApiReply> ReachabilityInterceptor::onReply(const RequestOptions &, ApiReply reply)
{
    set(ServerReachability::reachable);
    co_return reply;
}

// A failure that fits neither branch says nothing about the server, so the last state stays.
QCoro::Task<ErrorStep> ReachabilityInterceptor::onError(const RequestOptions &, HttpFailure failure)
{
    // A gateway's 502 or 503 is an answer, but not the server's.
    if (isServerUnreachableError(failure))
        set(ServerReachability::unreachable);
    else if (failure.hasResponse())
        set(ServerReachability::reachable);
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
