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
#include "support/TrafficCapture.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakePreferencesStore.h"
#include "support/fakes/FakeSecureStore.h"
#include "support/standin/StandInServer.h"
#include "support/standin/TokenSigner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

// Runs the work the last step posted (queued calls, the container's
// microtasks, deletions), a few rounds deep, since such work posts more.
inline void runPostedWork()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The path of settleRequests' probe, which the stand-in records like any
// other request.
inline const QString settleProbePath = QStringLiteral("/test/settled");

// Waits until whatever the app put on the wire by now has reached the
// stand-in: the posted work runs, then a probe of the test's own goes to
// the stand-in and back over the same network manager, behind any request
// the app sent before it. A check that something was NOT sent then reads a
// settled record instead of racing a span of real time. A scripted fault
// without a path would answer the probe: use it with faults on a path.
inline bool settleRequests(int timeoutMs = 20000)
{
    runPostedWork();
    const std::shared_ptr<ApiClient> client = ApiClient::createBare(apiBaseUrl());
    Pending<ApiReply> probe(client->get(settleProbePath));
    const bool done = probe.waitDone(timeoutMs);
    runPostedWork();
    return done;
}

// Moves the clock on to its next timer when that falls due within `within`
// (a retry's wait), and not otherwise: a request out on the wire keeps its
// own time limits (ten seconds and more) while the test waits for it in
// real time, so a slow machine never runs them down. True when it moved.
inline bool advanceToShortTimer(VirtualClock &clock, std::chrono::milliseconds within = std::chrono::seconds(1))
{
    const std::optional<qint64> due = clock.nextDueInMs();
    if (!due || *due > within.count())
        return false;
    clock.advance(std::chrono::milliseconds(std::max<qint64>(*due, 0)));
    return true;
}

// Waits (real time, up to timeoutMs) until `done`, moving the clock past
// the short waits (retries) it meets on the way.
inline bool waitMovingShortTimers(VirtualClock &clock, const std::function<bool()> &done, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] {
        if (done())
            return true;
        advanceToShortTimer(clock);
        return done();
    }, timeoutMs);
}

// How many requests to an address holding `pathPart` the HTTP client's log,
// kept by a TrafficCapture made before them, shows ended: answered or
// failed. An answer the stand-in holds back on a real timer is waited for
// this way.
inline qsizetype endsSeenByClient(const QString &pathPart)
{
    const QStringList &lines = TrafficCapture::lines();
    return std::count_if(lines.cbegin(), lines.cend(), [&pathPart](const QString &line) {
        return (line.startsWith(u"[net] ←") || line.startsWith(u"[net] ✗")) && line.contains(pathPart);
    });
}

// The requests the stand-in received, the probes of settleRequests left out.
inline QList<standin::RecordedRequest> requestsBesidesProbes(const standin::StandInServer &server)
{
    QList<standin::RecordedRequest> all = server.requests();
    all.removeIf([](const standin::RecordedRequest &r) { return r.path == settleProbePath; });
    return all;
}

// Waits (real time) until the earliest virtual timer is due in exactly `ms`.
inline bool waitForNextDue(const VirtualClock &clock, qint64 ms, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&clock, ms] { return clock.nextDueInMs() == ms; }, timeoutMs);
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

// Lets the loads under way settle, their retries and the reloads they start
// included: rounds of settleRequests, each moving the clock past the next
// short wait it finds (a retry), until two rounds in a row bring nothing new
// to the stand-in.
inline bool settleLoads(NetFixture &f, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    qsizetype seen = -1;
    int quiet = 0;
    while (!deadline.hasExpired()) {
        if (!settleRequests(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        advanceToShortTimer(f.clock);
        runPostedWork();
        const qsizetype now = requestsBesidesProbes(f.server).size();
        quiet = now == seen ? quiet + 1 : 0;
        if (quiet >= 2)
            return true;
        seen = now;
    }
    return false;
}

}  // namespace quoven::test
