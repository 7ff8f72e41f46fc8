#pragma once

#include "core/enums/CoreEnums.h"
#include "core/net/SharedResult.h"
#include "core/state/Providers.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace quoven {

class ApiClient;
struct ApiReply;

// The one service that trades the refresh token for a new pair at POST
// "/auth/refresh". refreshTokensOnce is single-flight: while a refresh runs,
// every caller (the session interceptor, every socket) shares it.
//
// Held by shared pointer; a refresh in flight keeps it alive.
class TokenRefresher : public std::enable_shared_from_this<TokenRefresher>
{
public:
    explicit TokenRefresher(ProviderContainer &container);

    // The refresh under way, or a new one. Never fails.
    QCoro::Task<RefreshOutcome> refreshTokensOnce();

    // The error code of the last refresh the server refused for the token
    // still stored; cleared when a refresh starts.
    const std::optional<QString> &lastFailureCode() const { return m_lastFailureCode; }

    // Waits before the first and second resend of a refresh.
    void setRetryDelaysForTesting(std::vector<std::chrono::milliseconds> delays) { m_retryDelays = std::move(delays); }

private:
    QCoro::Task<RefreshOutcome> refreshTokens();
    QCoro::Task<std::optional<ApiReply>> postRefreshWithRetry(std::shared_ptr<ApiClient> client, QString token);
    QCoro::Task<bool> isStoredRefreshToken(QString token);
    QString refreshRequestId(const QString &token);
    void forgetRefreshRequestId();
    bool containerAlive() const { return !m_containerAlive.expired(); }

    static QCoro::Task<RefreshOutcome> refreshOf(std::weak_ptr<TokenRefresher> weak);
    // Empties the slot when the refresh under way ends, before its waiters
    // resume.
    static void releaseRefreshSlot(const std::weak_ptr<TokenRefresher> &weak);

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    std::optional<SharedResult<RefreshOutcome>> m_inFlight;
    std::optional<QString> m_lastFailureCode;
    std::optional<QString> m_requestId;
    std::optional<QString> m_requestIdToken;
    std::vector<std::chrono::milliseconds> m_retryDelays{std::chrono::milliseconds(500),
                                                         std::chrono::milliseconds(2000)};
};

// After a refresh, the new access token's claims may raise the gates: a
// true "must_change_password" the password gate, a true "terms_required" the
// terms gate (unless a sign-out is running). Only while a user is signed in;
// never clears a gate.
void applyTokenGates(ProviderContainer &container, const QString &accessToken);

extern const Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider;

}  // namespace quoven
