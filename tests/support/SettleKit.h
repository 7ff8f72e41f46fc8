#pragma once

// Waits on states, never on spans of real time, for tests over the stand-in
// and the virtual clock: a busy machine makes every answer slow, so a test
// that sleeps "long enough" fails at random there. One helper per job: a
// round trip (the probe), settling the requests, stepping the clock, and
// passing the short waits (retries) on the way to a state.

#include "core/net/ApiClient.h"
#include "support/TrafficCapture.h"
#include "support/VirtualClock.h"
#include "support/standin/StandInServer.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quoven::test {

// How long a test waits for what the app does at once on an idle machine.
inline constexpr int settleTimeoutMs = 20000;

// Runs the work the last step posted (queued calls, the container's
// microtasks, deletions), a few rounds deep, since such work posts more.
inline void runPostedWork()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The path the round trip below asks for; not a route of the service.
inline const QString roundTripPath = QStringLiteral("/test/round-trip");

// Sends one request to the stand-in over the app's network stack, on a
// client of its own (no session, no retries, so no wait on the virtual
// clock), and waits for its answer. A request the app put on the wire before
// it is ahead of it, so a test that checks that nothing was sent waits on
// this instead of on a span of time. The stand-in forgets it again, so that
// the record and every count of it hold only the app's own requests. A
// scripted fault without a path answers it instead: script faults on a path.
inline bool roundTrip(standin::StandInServer &server, int timeoutMs = settleTimeoutMs)
{
    server.on(QStringLiteral("GET"), roundTripPath, standin::Reply::json(QJsonObject()));
    auto finished = std::make_shared<bool>(false);
    [](std::shared_ptr<ApiClient> client, std::shared_ptr<bool> finished) -> QCoro::Task<> {
        try {
            co_await client->get(roundTripPath);
        } catch (...) {
        }
        *finished = true;
    }(ApiClient::createBare(server.baseUrl()), finished);
    const bool answered = QTest::qWaitFor([finished] { return *finished; }, timeoutMs);
    server.forgetRequestsTo(roundTripPath);
    return answered;
}

// Waits until whatever the app put on the wire by now has reached the
// stand-in and every answer it owes (slow ones included) is back in the app:
// the posted work runs, the stand-in's delayed answers go out, a round trip
// comes back behind them, and the work their answers posted runs. A check
// that something was NOT sent, or that an answer changed nothing, then reads
// a settled record instead of racing a span of real time.
inline bool settleRequests(standin::StandInServer &server, int timeoutMs = settleTimeoutMs)
{
    runPostedWork();
    const bool settled = QTest::qWaitFor([&server] { return server.answersPending() == 0; }, timeoutMs)
        && roundTrip(server, timeoutMs);
    runPostedWork();
    return settled;
}

// The same over a fixture's stand-in (a NetFixture's `server`).
template<class Fixture>
bool roundTrip(Fixture &f)
{
    return roundTrip(f.server);
}
template<class Fixture>
bool settleRequests(Fixture &f)
{
    return settleRequests(f.server);
}

// Moves the fixture's virtual clock on by `step` up to `steps` times, and
// before each step lets every answer in: retries and back-offs pass, and a
// request still out is never overtaken by a clock that races ahead of it.
// Stops early once `done`; true when `done` holds at the end.
template<class Fixture, class Done>
bool stepClockUntil(Fixture &f, Done done, int steps, std::chrono::milliseconds step = std::chrono::seconds(1))
{
    for (int i = 0; i < steps && !done(); ++i) {
        if (!settleRequests(f))
            return false;
        if (done())
            break;
        f.clock.advance(step);
    }
    return QTest::qWaitFor(done, settleTimeoutMs);
}

// All `steps` steps of `step`, every answer let in before each step and
// after the last.
template<class Fixture>
bool stepClock(Fixture &f, int steps, std::chrono::milliseconds step = std::chrono::seconds(1))
{
    for (int i = 0; i < steps; ++i) {
        if (!settleRequests(f))
            return false;
        f.clock.advance(step);
    }
    return settleRequests(f);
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
// the short waits (retries) it meets on the way and no further.
inline bool waitMovingShortTimers(VirtualClock &clock, const std::function<bool()> &done, int timeoutMs = settleTimeoutMs)
{
    return QTest::qWaitFor([&] {
        if (done())
            return true;
        advanceToShortTimer(clock);
        return done();
    }, timeoutMs);
}

// Lets the loads under way settle, their retries and the reloads they start
// included: rounds of settleRequests, each moving the clock past the next
// short wait it finds (a retry), until two rounds in a row bring nothing new
// to the stand-in. Over a fixture with a `clock` and a `server`.
template<class Fixture>
bool settleLoads(Fixture &f, int timeoutMs = settleTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    qsizetype seen = -1;
    int quiet = 0;
    while (!deadline.hasExpired()) {
        if (!settleRequests(f.server, int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        advanceToShortTimer(f.clock);
        runPostedWork();
        const qsizetype now = f.server.requests().size();
        quiet = now == seen ? quiet + 1 : 0;
        if (quiet >= 2)
            return true;
        seen = now;
    }
    return false;
}

// Waits (real time) until the earliest virtual timer is due in exactly `ms`.
inline bool waitForNextDue(const VirtualClock &clock, qint64 ms, int timeoutMs = settleTimeoutMs)
{
    return QTest::qWaitFor([&clock, ms] { return clock.nextDueInMs() == ms; }, timeoutMs);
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

}  // namespace quoven::test
