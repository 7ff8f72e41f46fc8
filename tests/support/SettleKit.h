#pragma once

// Waits on states, never on spans of real time, for tests over the stand-in
// and the virtual clock: a busy machine makes every answer slow, so a test
// that sleeps "long enough" fails at random there.

#include "core/net/ApiClient.h"
#include "support/standin/StandInServer.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QTest>
#include <chrono>
#include <memory>

namespace quoven::test {

// How long a test waits for what the app does at once on an idle machine.
inline constexpr int settleTimeoutMs = 20000;

// The path the round trip below asks for; not a route of the service.
inline const QString roundTripPath = QStringLiteral("/test/round-trip");

// Sends one request to the stand-in over the app's network stack, on a
// client of its own (no session, no retries, so no wait on the virtual
// clock), and waits for its answer. A request the app put on the wire before
// it is ahead of it, so a test that checks that nothing was sent waits on
// this instead of on a span of time. The stand-in forgets it again, so that
// the checks see only the app's own requests.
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

// Waits until the stand-in has sent every answer it owes (slow ones
// included) and a round trip came back after them: those answers are in the
// app by then, so a check that one of them changed nothing can be made.
inline bool settleRequests(standin::StandInServer &server, int timeoutMs = settleTimeoutMs)
{
    return QTest::qWaitFor([&server] { return server.answersPending() == 0; }, timeoutMs)
        && roundTrip(server, timeoutMs);
}

// The same over a NetFixture's stand-in.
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

// `steps` steps of `step` with every answer let in before each step and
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

}  // namespace quoven::test
