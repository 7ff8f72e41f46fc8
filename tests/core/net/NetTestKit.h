#pragma once

// Helpers shared by the tests of the HTTP client, the token store and the
// realtime socket: a container over fake platform services, the stand-in
// server as the API, the virtual clock, and a way to watch a coroutine run.

#include "core/session/TokenStore.h"
#include "core/net/ApiBaseUrl.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/net/Ipv6Fallback.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "support/SettleKit.h"
#include "support/TrafficCapture.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakePreferencesStore.h"
#include "support/fakes/FakeSecureStore.h"
#include "support/standin/StandInServer.h"
#include "support/standin/TokenSigner.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quoven::test {

// A task started now and watched to its end without blocking the loop.
template<class T>
class Pending
{
public:
    explicit Pending(QCoro::Task<T> task)
        : m_state(std::make_shared<State>())
    {
        settle(std::move(task), m_state);
    }

    bool isDone() const { return m_state->done; }
    bool waitDone(int timeoutMs = 20000) const
    {
        return QTest::qWaitFor([s = m_state] { return s->done; }, timeoutMs);
    }
    // The value; a default one (and a warning naming the failure) when the
    // task failed or has not finished, so that a test fails on a comparison
    // instead of an exception escaping it.
    T value() const
    {
        if (m_state->value)
            return *m_state->value;
        qWarning("task has no value: %s", qPrintable(describeError()));
        return T{};
    }
    QString describeError() const
    {
        if (!m_state->done)
            return QStringLiteral("not finished");
        try {
            if (m_state->error)
                std::rethrow_exception(m_state->error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
        }
        return QStringLiteral("unknown failure");
    }
    std::exception_ptr error() const { return m_state->error; }
    // The HttpFailure the task ended with; an empty one when it did not.
    HttpFailure failure() const
    {
        try {
            if (m_state->error)
                std::rethrow_exception(m_state->error);
        } catch (const HttpFailure &f) {
            return f;
        } catch (...) {
        }
        return {};
    }

private:
    struct State
    {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    static QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            state->value = co_await std::move(task);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> m_state;
};

// A task without a value, started now and watched the same way.
inline Pending<bool> pendingOf(QCoro::Task<> task)
{
    auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    return Pending<bool>(done(std::move(task)));
}

// Runs a task to its end (the clock is not moved) and returns its value.
template<class T>
T settle(QCoro::Task<T> task, int timeoutMs = 20000)
{
    Pending<T> pending(std::move(task));
    if (!pending.waitDone(timeoutMs))
        qWarning("task did not finish");
    return pending.value();
}

inline void settle(QCoro::Task<> task, int timeoutMs = 20000)
{
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    settle(wrapped(std::move(task)), timeoutMs);
}

inline QString makeJwt(const QJsonObject &claims)
{
    static const standin::TokenSigner signer;
    return signer.sign(claims);
}

// A token whose "exp" lies `secondsLeft` from the clock's now.
inline QString tokenExpiringIn(const VirtualClock &clock, qint64 secondsLeft, QJsonObject claims = {})
{
    const qint64 now = clock.now().toSecsSinceEpoch();
    claims.insert(QStringLiteral("iat"), double(now));
    claims.insert(QStringLiteral("exp"), double(now + secondsLeft));
    return makeJwt(claims);
}

inline SignedInUser owner(const QString &id = QStringLiteral("u-1"), const QString &storeId = QStringLiteral("s-1"))
{
    SignedInUser user;
    user.id = id;
    user.storeId = storeId;
    user.role = QStringLiteral("OWNER");
    user.email = QStringLiteral("chu@quan.vn");
    return user;
}

// A provider container over fake platform services, the stand-in server as
// the API, and the virtual clock installed.
class NetFixture
{
public:
    explicit NetFixture(QList<ProviderOverride> overrides = {})
        : platform(std::make_unique<FakePlatform>(makeFakePlatformServices()))
    {
        clock.install();
        server.listen();
        setApiBaseUrl(server.baseUrl());
        clearIpv6DecisionCache();
        TokenStore::setClockOffsetMs(0);
        PlatformServices *services = &platform->services;
        overrides.append(overrideProvider(platformServicesProvider, [services](Ref &) { return services; }));
        container = std::make_unique<ProviderContainer>(overrides);
    }
    ~NetFixture()
    {
        container.reset();
        setApiBaseUrl(QString());
    }

    FakeSecureStore &secure() { return *platform->secureStore; }
    FakePreferencesStore &preferences() { return *platform->preferences; }
    std::shared_ptr<ApiClient> client() { return container->read(apiClientProvider); }
    std::shared_ptr<TokenStore> tokens() { return container->read(tokenStoreProvider); }

    void signIn(const SignedInUser &user = owner()) { container->notifier(signedInUserProvider).setSignedInUser(user); }
    void signOut() { container->notifier(signedInUserProvider).setSignedInUser(std::nullopt); }
    void storeTokens(const QString &access, const QString &refresh)
    {
        secure().seed(TokenStore::accessTokenKey, access);
        secure().seed(TokenStore::refreshTokenKey, refresh);
    }

    VirtualClock clock;
    standin::StandInServer server;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<ProviderContainer> container;
};

}  // namespace quoven::test
