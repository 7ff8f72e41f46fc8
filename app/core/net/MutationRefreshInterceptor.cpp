/*
 * Decides after each reply or failure whether a write may have changed server data, and if so runs
 * the app-wide reload. Both hooks go through refreshAfterMutation and then pass on what they were
 * given.
 */
#include "core/net/MutationRefreshInterceptor.h"

#include "core/net/ApiClient.h"
#include "core/net/AppWideReload.h"
#include "core/session/SessionHolder.h"

namespace quoven {

bool isMutationSuccess(const QString &method, int status, const QString &urlPath)
{
    const QString verb = method.toUpper();
    if (verb != u"POST" && verb != u"PUT" && verb != u"PATCH" && verb != u"DELETE")
        return false;
    if (!((status >= 200 && status <= 299) || status == 409))
        return false;
    // Matched anywhere in the path, so "/api/auth/login" is excluded as well.
    for (const char *excluded : {"/auth/", "/devices/", "/support/read", "/uploads/"}) {
        if (urlPath.contains(QLatin1String(excluded)))
            return false;
    }
    return true;
}

MutationRefreshInterceptor::MutationRefreshInterceptor(ProviderContainer &container, ApiClient *client)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
    , m_client(client)
{
}

void MutationRefreshInterceptor::refreshAfterMutation(const RequestOptions &options, int status)
{
    // m_container is a plain pointer, so the token must be tested before anything reads through
    // it.
    if (m_containerAlive.expired())
        return;
    if (!isMutationSuccess(options.method, status, m_client->urlFor(options).path(QUrl::FullyEncoded)))
        return;
    // A missing stamp would convert to 0 and could equal a generation of 0, hence the isValid
    // test.
    const QVariant stamp = options.extras.value(extra::sessionStamp);
    if (!stamp.isValid() || stamp.toULongLong() != sessionGeneration(*m_container))
        return;
    const AppWideReload reload = m_container->read(appWideReloadProvider);
    if (reload)
        reload(*m_container);
}

QCoro::Task<ApiReply> MutationRefreshInterceptor::onReply(const RequestOptions &options, ApiReply reply)
{
    refreshAfterMutation(options, reply.status);
    co_return reply;
}

QCoro::Task<ErrorStep> MutationRefreshInterceptor::onError(const RequestOptions &options, HttpFailure failure)
{
    // Without a response the status is 0, which isMutationSuccess refuses, so a write that timed
    // out reloads nothing.
    refreshAfterMutation(options, failure.hasResponse() ? failure.status : 0);
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
