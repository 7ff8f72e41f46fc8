/*
 * Trades the stored refresh token for a new pair, one refresh at a time. refreshTokensOnce hands
 * each caller the shared run; refreshTokens reads the token, posts it with resends, saves the pair
 * and then raises gates from the new claims. The stored token is compared with the posted one
 * after each wait for a resend, before saving and before a refusal counts, because a sign-out or
 * another sign-in may change it meanwhile. The outcome is success, invalidToken for a missing or
 * refused token, and transient for the rest.
 */
#include "core/net/TokenRefresher.h"

#include "core/session/AuthControllerHooks.h"
#include "core/session/TokenStore.h"
#include "core/errors/ApiErrorBody.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/SignInFailures.h"
#include "core/net/ApiBaseUrl.h"
#include "core/net/ApiClient.h"
#include "core/net/Jwt.h"
#include "core/net/NetLog.h"
#include "core/net/Uuid.h"
#include "core/session/SessionHolder.h"
#include "core/time/Clock.h"

#include <QJsonObject>

namespace quoven {

namespace {

bool isRetryableRefreshError(const HttpFailure &failure)
{
    if (failure.hasResponse())
        return failure.status == 502 || failure.status == 503 || failure.status == 504;
    switch (failure.kind) {
    case HttpFailureKind::connectionError:
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
    case HttpFailureKind::unknown:
        return true;
    default:
        return false;
    }
}

bool isDefinitiveClientError(const HttpFailure &failure)
{
    // 408 and 429 are left out because the same request may succeed later, so its id must be kept.
    return failure.status >= 400 && failure.status <= 499 && failure.status != 408 && failure.status != 429;
}

class MalformedRefreshReply : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

const Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider(
    "tokenRefresher", [](Ref &ref) { return std::make_shared<TokenRefresher>(ref.container()); },
    ProviderLifetime::keepAlive);

void applyTokenGates(ProviderContainer &container, const QString &accessToken)
{
    if (!container.notifier(signedInUserProvider).isSignedIn())
        return;
    // The claim must be the JSON boolean; the text "true" does not raise the gate.
    if (readJwtClaim(accessToken, QStringLiteral("must_change_password")) == QJsonValue(true))
        container.notifier(mustChangePasswordProvider).set(true);
    if (readJwtClaim(accessToken, QStringLiteral("terms_required")) == QJsonValue(true)
        && !isAuthControllerSigningOut(container))
        container.notifier(termsRequiredProvider).set(true);
}

TokenRefresher::TokenRefresher(ProviderContainer &container)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

QCoro::Task<RefreshOutcome> TokenRefresher::refreshTokensOnce()
{
    const auto self = shared_from_this();
    // A copy shares the result and holds it while this caller waits, even after the slot is
    // emptied.
    std::optional<SharedResult<RefreshOutcome>> running = self->m_inFlight;
    if (!running) {
        const std::weak_ptr<TokenRefresher> weak = self;
        // The slot is emptied before the waiters resume, so a caller that
        // asks again after its wait starts a new refresh.
        running = SharedResult<RefreshOutcome>::start([weak] { return refreshOf(weak); },
                                                      [weak] { releaseRefreshSlot(weak); });
        // The work begins inside start and may finish there, in which case the slot was released
        // already; storing the settled result would hand every later caller that old outcome.
        if (!running->isSettled())
            self->m_inFlight = running;
    }
    // An exception from the work becomes transient, so a fault here does not sign the user out.
    try {
        co_return co_await *running;
    } catch (...) {
    }
    co_return RefreshOutcome::transient;
}

void TokenRefresher::releaseRefreshSlot(const std::weak_ptr<TokenRefresher> &weak)
{
    if (const auto refresher = weak.lock())
        refresher->m_inFlight.reset();
}

QCoro::Task<RefreshOutcome> TokenRefresher::refreshOf(std::weak_ptr<TokenRefresher> weak)
{
    const auto refresher = weak.lock();
    if (!refresher)
        co_return RefreshOutcome::transient;
    co_return co_await refresher->refreshTokens();
}

QString TokenRefresher::refreshRequestId(const QString &token)
{
    // The id lasts as long as the token it was made for: a refresh that failed with 503 is
    // repeated under the same id, even by a later call, so the server can recognise it. A
    // different token gets a new id.
    if (m_requestId && m_requestIdToken == token)
        return *m_requestId;
    m_requestId = newUuidV4();
    m_requestIdToken = token;
    return *m_requestId;
}

void TokenRefresher::forgetRefreshRequestId()
{
    m_requestId.reset();
    m_requestIdToken.reset();
}

QCoro::Task<bool> TokenRefresher::isStoredRefreshToken(QString token)
{
    const auto self = shared_from_this();
    if (!self->containerAlive())
        co_return false;
    const std::shared_ptr<TokenStore> store = self->m_container->read(tokenStoreProvider);
    try {
        const std::optional<QString> stored = co_await store->readRefreshToken();
        // False means changed, removed or unreadable; callers treat the three alike.
        co_return stored == token;
    } catch (const TokenReadFailure &) {
    }
    co_return false;
}

QCoro::Task<std::optional<ApiReply>> TokenRefresher::postRefreshWithRetry(std::shared_ptr<ApiClient> client,
                                                                          QString token)
{
    const auto self = shared_from_this();
    const QString id = self->refreshRequestId(token);
    const QJsonObject body{{QStringLiteral("refresh_token"), token}, {QStringLiteral("client_request_id"), id}};
    for (int attempt = 0;; ++attempt) {
        std::optional<HttpFailure> failure;
        try {
            ApiReply reply = co_await client->post(QStringLiteral("/auth/refresh"), body);
            self->forgetRefreshRequestId();
            co_return reply;
        } catch (const HttpFailure &f) {
            // Copied out because co_await is not allowed in a catch handler, and the wait below
            // needs it.
            failure = f;
        }
        if (isDefinitiveClientError(*failure))
            self->forgetRefreshRequestId();
        // With the default delays: post, 500 ms, post, 2000 ms, post, then the failure is thrown.
        // A shorter list means fewer resends.
        if (attempt >= 2 || attempt >= int(self->m_retryDelays.size()) || !isRetryableRefreshError(*failure))
            throw *failure;
        co_await appClock().delay(self->m_retryDelays[size_t(attempt)]);
        // The token may have been replaced during the wait; the old one is then not sent again.
        if (!co_await self->isStoredRefreshToken(token)) {
            self->forgetRefreshRequestId();
            co_return std::nullopt;
        }
    }
}

QCoro::Task<RefreshOutcome> TokenRefresher::refreshTokens()
{
    const auto self = shared_from_this();
    self->m_lastFailureCode.reset();
    if (!self->containerAlive())
        co_return RefreshOutcome::transient;
    const std::shared_ptr<TokenStore> store = self->m_container->read(tokenStoreProvider);

    std::optional<QString> token;
    try {
        token = co_await store->readRefreshToken();
    } catch (const TokenReadFailure &) {
        // A store that cannot be read is not a missing token: the session stays, and a later
        // refresh may work.
        co_return RefreshOutcome::transient;
    }
    if (!token || token->isEmpty())
        co_return RefreshOutcome::invalidToken;

    std::optional<HttpFailure> httpFailure;
    QString otherFailure;
    try {
        // A bare client: no bearer token, no session stamp, no retry, no log,
        // no reload.
        const std::shared_ptr<ApiClient> bare = ApiClient::createBare(apiBaseUrl());
        const std::optional<ApiReply> reply = co_await self->postRefreshWithRetry(bare, *token);
        if (!reply)
            co_return RefreshOutcome::transient;
        if (!reply->json.isObject())
            throw MalformedRefreshReply("refresh reply is not an object");
        const QJsonObject object = reply->object();
        const QJsonValue access = object.value(QStringLiteral("access_token"));
        const QJsonValue refresh = object.value(QStringLiteral("refresh_token"));
        // A missing field is transient without a log line; a field of the wrong type throws and is
        // logged below.
        if (access.isUndefined() || refresh.isUndefined())
            co_return RefreshOutcome::transient;
        if (!access.isString() || !refresh.isString())
            throw MalformedRefreshReply("refresh reply tokens are not text");

        // Without this check a reply that comes after a sign-out would put the old session's
        // tokens back into the store.
        if (!co_await self->isStoredRefreshToken(*token))
            co_return RefreshOutcome::transient;
        const QString newAccessToken = access.toString();
        const QString newRefreshToken = refresh.toString();
        co_await store->saveTokens(newAccessToken, newRefreshToken);
        if (self->containerAlive())
            applyTokenGates(*self->m_container, access.toString());
        co_return RefreshOutcome::success;
    } catch (const HttpFailure &f) {
        httpFailure = f;
    } catch (const std::exception &e) {
        otherFailure = errorTypeName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        otherFailure = QStringLiteral("unknown: unknown");
    }

    if (httpFailure) {
        if (httpFailure->status == 401 || httpFailure->status == 403) {
            // A refusal of a token that is no longer stored says nothing about the present
            // session, so it must not end it.
            if (co_await self->isStoredRefreshToken(*token)) {
                self->m_lastFailureCode = apiErrorCode(httpFailure->json);
                co_return RefreshOutcome::invalidToken;
            }
        }
        co_return RefreshOutcome::transient;
    }
    qCWarning(lcNet).noquote() << "[refresh] lỗi không phân loại được: " + otherFailure;
    co_return RefreshOutcome::transient;
}

}  // namespace quoven
