/*
 * Ties each request to the session that sent it. onRequest writes the session generation and the
 * access token into the request; onError compares that stamp with the present generation before it
 * raises a gate, refreshes or signs out, so a late failure of an earlier session cannot disturb
 * the new one. After a successful refresh the request goes through the client once more, marked as
 * retried. The container may end during a wait, so its alive token is checked again before the
 * container is used.
 */
#include "core/net/SessionInterceptor.h"

#include "core/session/AuthControllerHooks.h"
#include "core/session/TokenStore.h"
#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/HttpWire.h"
#include "core/net/NetLog.h"
#include "core/net/TokenRefresher.h"
#include "core/session/SessionHolder.h"

#include <QJsonObject>

namespace quoven {

namespace {

// Paths whose 401 is the answer itself: credentials refused, or the refresh
// refused (refreshing again would loop).
bool isCredentialPath(const QString &path)
{
    for (const char *p : {"/auth/login", "/auth/refresh", "/auth/sinh-trac/dang-nhap", "/auth/sinh-trac/huy"}) {
        if (path == QLatin1String(p))
            return true;
    }
    return false;
}

QCoro::Task<std::optional<QString>> readToken(ProviderContainer &container)
{
    const std::shared_ptr<TokenStore> store = container.read(tokenStoreProvider);
    // Signed out, a request carries only a token this run holds: what it
    // sends then is public (the sign-in, the support contact), and asking
    // the stores would load the keyring before the sign-in page's first
    // frame for a token that request has no use for.
    if (container.read(authStatusProvider) == AuthStatus::unauthenticated)
        co_return store->cachedAccessToken();
    co_return co_await store->readAccessToken();
}

}  // namespace

bool isUnauthorizedBody(const QJsonValue &body)
{
    // Any other shape ends as false: toObject gives an empty object for a body that is not one,
    // and the lookup is then undefined.
    const QJsonValue error = body.toObject().value(QStringLiteral("error"));
    return error.isObject() && error.toObject().value(QStringLiteral("code")) == QStringLiteral("UNAUTHORIZED");
}

bool isRefreshableUnauthorized(const RequestOptions &options, const HttpFailure &failure)
{
    if (failure.status != 401)
        return false;
    if (isCredentialPath(options.path))
        return false;
    // Stops a loop: a replay that gets 401 again does not start a second refresh.
    if (options.extraFlag(extra::retried))
        return false;
    // A 401 marked as a business answer counts as a lost session only if its body carries the
    // UNAUTHORIZED code.
    if (options.extraFlag(extra::business401) && !isUnauthorizedBody(failure.json))
        return false;
    const std::optional<QString> code = apiErrorCode(failure.json);
    // A code beginning with REAUTH_ rules out a refresh; a 401 without any code allows one.
    return !(code && code->startsWith(QLatin1String("REAUTH_")));
}

SessionInterceptor::SessionInterceptor(ProviderContainer &container, ApiClient *client)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
    , m_client(client)
{
}

bool SessionInterceptor::isCurrentSession(const RequestOptions &options) const
{
    if (m_containerAlive.expired())
        return false;
    const QVariant stamp = options.extras.value(extra::sessionStamp);
    // A request stamped 4 no longer matches once the generation is 5; one without a stamp never
    // matches.
    return stamp.isValid() && stamp.toULongLong() == sessionGeneration(*m_container);
}

QCoro::Task<> SessionInterceptor::onRequest(RequestOptions &options)
{
    if (m_containerAlive.expired())
        co_return;
    options.extras.insert(extra::sessionStamp, QVariant::fromValue<qulonglong>(sessionGeneration(*m_container)));
    // Copied into the coroutine frame, so the check after the wait reads no member.
    const std::weak_ptr<bool> alive = m_containerAlive;
    const std::optional<QString> token = co_await readToken(*m_container);
    if (alive.expired())
        co_return;
    // A request that comes round again (a retry) after a sign-out must not
    // keep the token it carried before.
    if (token && !token->isEmpty())
        options.setHeader("Authorization", "Bearer " + token->toUtf8());
    else
        options.headers.removeIf([](const auto &h) { return h.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
}

QCoro::Task<ErrorStep> SessionInterceptor::onError(const RequestOptions &options, HttpFailure failure)
{
    // Stands before the container and session checks, so it also happens for a request of an
    // earlier session.
    if (!failure.hasResponse()
        && (failure.kind == HttpFailureKind::connectionError || failure.kind == HttpFailureKind::connectionTimeout))
        forgetConnectionChoices();

    if (m_containerAlive.expired())
        co_return ErrorStep::pass(std::move(failure));
    ProviderContainer &container = *m_container;
    const std::weak_ptr<bool> alive = m_containerAlive;
    ApiClient *client = m_client;
    // Taken before the refresh; the comparison is made again after it, since a sign-out may happen
    // during the wait.
    const bool sameSession = isCurrentSession(options);

    if (failure.status == 403 && sameSession) {
        const std::optional<QString> code = apiErrorCode(failure.json);
        if (code == QStringLiteral("PASSWORD_CHANGE_REQUIRED"))
            container.notifier(mustChangePasswordProvider).set(true);
        // Needs a signed-in user and no sign-out under way, so the terms gate is not raised over a
        // session that is ending.
        if (code == QStringLiteral("TERMS_ACCEPTANCE_REQUIRED")
            && container.notifier(signedInUserProvider).isSignedIn() && !isAuthControllerSigningOut(container))
            container.notifier(termsRequiredProvider).set(true);
    }

    if (!sameSession || !isRefreshableUnauthorized(options, failure))
        co_return ErrorStep::pass(std::move(failure));

    // The shared pointer keeps the refresher alive over the wait.
    const std::shared_ptr<TokenRefresher> refresher = container.read(tokenRefresherProvider);
    const RefreshOutcome outcome = co_await refresher->refreshTokensOnce();
    if (alive.expired() || !isCurrentSession(options))
        co_return ErrorStep::pass(std::move(failure));

    // Only a refused or missing refresh token ends the session; a transient outcome leaves the
    // user signed in, and the caller gets the 401.
    if (outcome == RefreshOutcome::invalidToken) {
        co_await signOutForServerReason(container);
        co_return ErrorStep::pass(std::move(failure));
    }
    if (outcome == RefreshOutcome::transient)
        co_return ErrorStep::pass(std::move(failure));

    const std::optional<QString> token = co_await readToken(container);
    if (alive.expired())
        co_return ErrorStep::pass(std::move(failure));

    // The body is kept as data, so the replay sends a fresh copy of it
    // (a multipart body included).
    RequestOptions replay = options;
    if (token && !token->isEmpty())
        replay.setHeader("Authorization", "Bearer " + token->toUtf8());
    // isRefreshableUnauthorized reads this mark when the replay fails.
    replay.extras.insert(extra::retried, true);

    std::optional<HttpFailure> replayFailure;
    QString otherFailure;
    try {
        co_return ErrorStep::resolve(co_await client->send(std::move(replay)));
    } catch (const HttpFailure &f) {
        replayFailure = f;
    } catch (const std::exception &e) {
        otherFailure = errorTypeName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        otherFailure = QStringLiteral("unknown");
    }
    if (replayFailure) {
        qCWarning(lcNet).noquote() << QStringLiteral("replay-after-refresh failed: HttpFailure: ")
                + QString::fromUtf8(replayFailure->what());
        // After an UNAUTHORIZED replay the caller gets the first 401; another HttpFailure, say a
        // 422, replaces it as the later outcome.
        if (!(replayFailure->status == 401 && isUnauthorizedBody(replayFailure->json)))
            co_return ErrorStep::pass(std::move(*replayFailure));
    } else {
        qCWarning(lcNet).noquote() << QStringLiteral("replay-after-refresh failed: ") + otherFailure;
    }
    co_return ErrorStep::pass(std::move(failure));
}

}  // namespace quoven
