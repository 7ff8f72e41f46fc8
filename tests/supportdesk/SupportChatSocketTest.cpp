#include "core/net/NetTestKit.h"
#include "support/SupportChatSocket.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/WebSocketSession.h"

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::WebSocketSession;

// The support socket against the stand-in: frames, close codes, refused
// upgrades and the back-off on the virtual clock.
class SupportChatSocketTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Declared after the fixture, so it is also destroyed before it if cleanup did not run.
    std::unique_ptr<SupportChatSocket> socket;
    QString token;
    QList<RefreshOutcome> outcomes;  // what the next refreshes answer (then success)
    int refreshes = 0;
    int sessionsEnded = 0;
    bool paused = false;
    std::function<void(WebSocketSession *, int)> onAccepted;
    int accepted = 0;
    QList<SupportEvent> events;

    // The hooks capture this and read the fields at call time, so a case can change the token, the
    // outcomes or the pause flag after the socket has been built.
    void makeSocket()
    {
        RealtimeSocketHooks hooks;
        hooks.readAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            const std::optional<QString> current = token.isEmpty() ? std::nullopt : std::optional(token);
            // The value goes in as a coroutine parameter, which is copied into the coroutine
            // frame. A capture would live in the temporary lambda, which is gone by the time a
            // suspended task resumes.
            return [](std::optional<QString> t) -> QCoro::Task<std::optional<QString>> { co_return t; }(current);
        };
        hooks.refreshOnce = [this]() -> QCoro::Task<RefreshOutcome> {
            ++refreshes;
            const RefreshOutcome outcome = outcomes.isEmpty() ? RefreshOutcome::success : outcomes.takeFirst();
            // A success changes the token as a real refresh would: the first one yields access-2,
            // the second access-3. Other outcomes leave the old token in place.
            if (outcome == RefreshOutcome::success)
                token = QStringLiteral("access-%1").arg(refreshes + 1);
            return [](RefreshOutcome o) -> QCoro::Task<RefreshOutcome> { co_return o; }(outcome);
        };
        hooks.sessionEnded = [this] { ++sessionsEnded; };
        hooks.paused = [this] { return paused; };
        socket = std::make_unique<SupportChatSocket>(hooks);
        connect(socket.get(), &SupportChatSocket::supportEvent, this, [this](SupportEvent e) { events << e; });
    }
    // Counts upgrades the server accepted. A refused one shows up in upgrades() but not here,
    // which is how the cases tell the two apart.
    int connections() const { return f->server.webSocketsTo(QStringLiteral("/ws/support/{id}")).size(); }
    int upgrades() const
    {
        int n = 0;
        for (const auto &r : f->server.requests())
            n += r.webSocketUpgrade ? 1 : 0;
        return n;
    }
    bool waitForBackoff(qint64 ms) { return waitForNextDue(f->clock, ms); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the counters start at zero
    // and the fixture is new every time.
    void init()
    {
        f = std::make_unique<NetFixture>();
        token = QStringLiteral("access-1");
        outcomes.clear();
        refreshes = 0;
        sessionsEnded = 0;
        paused = false;
        accepted = 0;
        events.clear();
        onAccepted = nullptr;
        connect(&f->server, &standin::StandInServer::webSocketConnected, this, [this](WebSocketSession *s) {
            // Zero-based position of the connection within the case: index 0 is the first attempt,
            // index 1 the first reconnect.
            const int index = accepted++;
            if (onAccepted)
                onAccepted(s, index);
        });
        makeSocket();
    }
    void cleanup()
    {
        // The socket goes before the fixture, so it does not outlive the server and clock it is
        // tested against.
        socket.reset();
        f.reset();
    }

    // The id is one encoded segment; the token only in the header.
    void addressesTheConversationWithABearerToken()
    {
        socket->setSupportConversation(QStringLiteral("c/1"));
        QVERIFY(QTest::qWaitFor([&] { return f->server.lastWebSocket() != nullptr; }));
        WebSocketSession *session = f->server.lastWebSocket();
        QCOMPARE(session->upgradeRequest().rawPath, QStringLiteral("/ws/support/c%2F1"));
        QCOMPARE(session->header("Authorization"), QByteArray("Bearer access-1"));
        QVERIFY(session->query().isEmpty());
        QVERIFY(!session->upgradeRequest().rawPath.contains(QLatin1String("access-1")));
    }

    // Six frames go out and three events come back. Text that is not JSON, a JSON array and an
    // unrelated type are dropped without closing the connection, since the frames after them still
    // arrive in order.
    void framesBecomeEvents()
    {
        onAccepted = [](WebSocketSession *s, int) {
            s->sendText(QStringLiteral("{\"type\":\"support.message\"}"));
            s->sendText(QStringLiteral("not json"));
            s->sendText(QStringLiteral("[1]"));
            s->sendText(QStringLiteral("{\"type\":\"order.updated\"}"));
            s->sendText(QStringLiteral("{\"type\":\"support.resolved\"}"));
            s->sendText(QStringLiteral("{\"type\":\"support.reopened\"}"));
        };
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(QTest::qWaitFor([&] { return events.size() == 3; }));
        QCOMPARE(events, (QList<SupportEvent>{SupportEvent::message, SupportEvent::resolved, SupportEvent::reopened}));
    }

    // Connections 0, 1 and 2 close without a frame, giving 1000, 2000 and 4000 ms. Connection 3
    // delivers a message first, so its close starts again at 1000, and the next gives 2000. Being
    // accepted is therefore not enough to reset the delay. Code 1011 does not trigger a refresh
    // either.
    void closesBackOffAndAFrameResetsTheDelay()
    {
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 3)
                s->sendText(QStringLiteral("{\"type\":\"support.message\"}"));
            s->close(1011);
        };
        socket->setSupportConversation(QStringLiteral("c-1"));
        for (qint64 wait : {1000, 2000, 4000, 1000, 2000}) {
            QVERIFY2(waitForBackoff(wait), qPrintable(QString::number(wait)));
            f->clock.advance(std::chrono::milliseconds(wait));
        }
        QCOMPARE(refreshes, 0);
    }

    // A server that accepts and closes with 4001 at once: two refreshes with
    // immediate reconnects, then the back-off, never a refresh storm.
    void acceptedThenRefusedMeetsTheLimit()
    {
        onAccepted = [](WebSocketSession *s, int) { s->close(4001); };
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(waitForBackoff(1000));
        QCOMPARE(refreshes, 2);
        // The first attempt plus one reconnect after each of the two refreshes.
        QCOMPARE(connections(), 3);
        f->clock.advance(1s);
        // The fourth connection is accepted and closed with 4001 too, yet the delay doubles and
        // the refresh count stays at 2: an accepted upgrade alone does not restore the refresh
        // allowance.
        QVERIFY(waitForBackoff(2000));
        QCOMPARE(refreshes, 2);
        QCOMPARE(connections(), 4);
    }

    void refusedUpgradesRefreshTwiceThenBackOff_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }
    // Three refusals cover the first attempt and the two that follow a refresh. The fourth
    // upgrade, made after the one-second delay, is accepted, so upgrades() reaches 3 before the
    // first connection counts.
    void refusedUpgradesRefreshTwiceThenBackOff()
    {
        QFETCH(int, status);
        f->server.refuseUpgrades(QStringLiteral("/ws/support/{id}"), Reply::error(status, QStringLiteral("NO")), 3);
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(waitForBackoff(1000));
        QCOMPARE(refreshes, 2);
        QCOMPARE(upgrades(), 3);
        f->clock.advance(1s);
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
    }

    // Code 4003 still causes one refresh, but even its success does not reopen the channel; an
    // explicit reconnect does. Just the first connection is closed, so the second can stay up.
    void revokedStaysClosedUntilResumed()
    {
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 0)
                s->close(4003);
        };
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(QTest::qWaitFor([&] { return refreshes == 1; }));
        // The refresh's answer is what would reconnect or arm a retry: it
        // is handled on the turn it arrives.
        QCoreApplication::processEvents();
        QVERIFY(!socket->hasChannel());
        // No pending timer means that no delayed retry is waiting behind the closed channel.
        QCOMPARE(f->clock.pendingTimers(), 0);
        QCOMPARE(connections(), 1);
        QCOMPARE(sessionsEnded, 0);
        socket->reconnectSupportSocketNow();
        QVERIFY(QTest::qWaitFor([&] { return connections() == 2; }));
    }

    // Same close code as above, but the refresh answers that the token is invalid, and that is
    // what turns a closed channel into an ended session.
    void revokedWithAnInvalidRefreshEndsTheSession()
    {
        outcomes = {RefreshOutcome::invalidToken};
        onAccepted = [](WebSocketSession *s, int) { s->close(4003); };
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(QTest::qWaitFor([&] { return sessionsEnded == 1; }));
    }

    // A token near its expiry is refreshed before the upgrade is sent. As that refresh fails as
    // invalid, the session ends with zero upgrades at the server.
    void anExpiringTokenWithAnInvalidRefreshOpensNothing()
    {
        token = tokenExpiringIn(f->clock, 30);
        outcomes = {RefreshOutcome::invalidToken};
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(QTest::qWaitFor([&] { return sessionsEnded == 1; }));
        QCOMPARE(upgrades(), 0);
    }

    // Repeating the current id, or passing an empty one, leaves the open connection alone. The
    // generation is compared first because an upgrade count could still be unchanged while a new
    // request is on its way.
    void theSameIdDoesNotReconnect()
    {
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
        QTRY_VERIFY_WITH_TIMEOUT(socket->isOpen(), settleTimeoutMs);
        const int generation = socket->generation();
        socket->setSupportConversation(QStringLiteral("c-1"));
        socket->setSupportConversation(QString());
        // A reconnect starts a new generation at once.
        QCOMPARE(socket->generation(), generation);
        QVERIFY(socket->isOpen());
        QCOMPARE(upgrades(), 1);
        QVERIFY(f->server.lastWebSocket()->isOpen());
    }

    void pausedOpensNothingAndDoesNotRetry()
    {
        paused = true;
        socket->setSupportConversation(QStringLiteral("c-1"));
        // A paused socket decides at once, before opening anything.
        QVERIFY(!socket->hasChannel());
        QCOMPARE(upgrades(), 0);
        paused = false;
        // Shared: the session may still report its end after this case.
        const auto ended = std::make_shared<int>(0);
        onAccepted = [this, ended](WebSocketSession *s, int) {
            // Set before the close is sent, so the socket is already paused when it learns of it.
            // Without the pause, code 1011 would arm a 1000 ms retry.
            paused = true;
            // Connected before the close, so that the session's end cannot be missed.
            connect(s, &WebSocketSession::disconnected, this, [ended] { ++*ended; });
            s->close(1011);
        };
        socket->reconnectSupportSocketNow();
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
        // The connection is gone once the app answered the close: a retry
        // would be armed then.
        QTRY_COMPARE_WITH_TIMEOUT(*ended, 1, settleTimeoutMs);
        // Lets events that are already queued run, so that a retry armed by them would show in the
        // timer count.
        QCoreApplication::processEvents();
        QCOMPARE(f->clock.pendingTimers(), 0);
    }

    // An aborted connection ends without a close handshake and can reach the client as an error
    // followed by a disconnect. Both must lead to a single retry.
    void aStreamErrorThenItsEndReconnectsOnce()
    {
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 0)
                s->abort();
        };
        socket->setSupportConversation(QStringLiteral("c-1"));
        QVERIFY(waitForBackoff(1000));
        f->clock.advance(1s);
        QVERIFY(QTest::qWaitFor([&] { return connections() == 2; }));
        // Open again: nothing left that would connect once more.
        QTRY_VERIFY_WITH_TIMEOUT(socket->isOpen(), settleTimeoutMs);
        // One upgrade for the aborted connection and one for the retry; a second retry would make
        // it three.
        QCOMPARE(upgrades(), 2);
    }
};

QUOVEN_TEST(SupportChatSocketTest)
#include "SupportChatSocketTest.moc"
