/*
 * Runs one desk socket against a loopback server, with hooks that stand in for the app's token
 * storage, refresh and message handling. A connection attempt reads the token, sends the upgrade
 * and then, depending on how the connection ends, stops, refreshes and reconnects at once, or
 * waits for the back-off. The tests steer this through the server's replies and close codes and
 * through the members the hooks read. Network steps are awaited in real time; back-off timers run
 * on a virtual clock, so a test waits until a timer exists before it reads its due time or
 * advances.
 */
#include "core/net/ApiBaseUrl.h"
#include "core/net/NetTestKit.h"
#include "desktop/DeskSocket.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/standin/StandInServer.h"
#include "support/standin/WebSocketSession.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;
using quoven::standin::Reply;
using quoven::standin::StandInServer;
using quoven::standin::WebSocketSession;

// The desk socket against the stand-in over loopback: what it sends on the
// upgrade, and what it does after each way a connection can end.
class DeskSocketTest : public QObject
{
    Q_OBJECT

    static inline const QString machineId = QStringLiteral("3f2a7c1e-9b4d-4e8a-a1c2-5d6e7f809a1b");

    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<DeskSocket> socket;
    // Counts refresh calls and also numbers the tokens they produce.
    int refreshes = 0;
    // What the refresh hook reports; a test can change it before starting the socket.
    RefreshOutcome refreshAnswer = RefreshOutcome::success;
    // Empty stands for "no token stored".
    QString token = QStringLiteral("access-1");
    QList<DeskMessage> messages;

    // The hooks capture this and read the members when called, so a test may change token or
    // refreshAnswer after the socket has been made.
    void makeSocket()
    {
        DeskSocketHooks hooks;
        hooks.readAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            if (token.isEmpty())
                co_return std::nullopt;
            // A copy spelt out: GCC 12 moves from a member named in co_return.
            co_return std::optional<QString>(QString(token));
        };
        // The token changes with each call: the first refresh makes it access-2, the fourth
        // access-5. The header of a later upgrade therefore tells how many refreshes came before
        // it.
        hooks.refreshOnce = [this]() -> QCoro::Task<RefreshOutcome> {
            ++refreshes;
            token = QStringLiteral("access-%1").arg(refreshes + 1);
            co_return refreshAnswer;
        };
        hooks.onMessage = [this](const DeskMessage &message) { messages.append(message); };
        socket = std::make_unique<DeskSocket>(machineId, std::move(hooks));
    }
    // Counts upgrade requests, refused ones included.
    int upgrades() const { return int(server->requestsTo(QStringLiteral("GET"), QStringLiteral("/ws/desk/{id}")).size()); }
    // count starts at 1 and picks the session in order of connection. On a timeout the result is
    // null, so callers check it before use.
    WebSocketSession *waitForSession(int count)
    {
        if (!QTest::qWaitFor([&] { return server->webSocketsTo(QStringLiteral("/ws/desk/{id}")).size() >= count; }, 20000))
            return nullptr;
        return server->webSocketsTo(QStringLiteral("/ws/desk/{id}")).at(count - 1);
    }

private slots:
    void init()
    {
        clock = std::make_unique<VirtualClock>();
        // Installed before the socket exists, so that the timers it starts run on this clock.
        clock->install();
        server = std::make_unique<StandInServer>();
        QVERIFY(server->listen());
        // The address is known only once the server listens, hence the order.
        setApiBaseUrl(server->baseUrl());
        // Qt Test uses one object for all test functions and rows, so values changed by the
        // previous run have to be set back.
        refreshes = 0;
        refreshAnswer = RefreshOutcome::success;
        token = QStringLiteral("access-1");
        messages.clear();
        makeSocket();
    }
    void cleanup()
    {
        // The socket goes first, while the server and the clock it uses are still there.
        socket.reset();
        server.reset();
        clock.reset();
        setApiBaseUrl(QString());
        // Objects released with deleteLater() would otherwise wait for an event loop and could
        // reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The attempt number starts at 0 and the delay is 2 to that power: attempt 5 gives 32 seconds,
    // attempt 6 would give 64 and is cut to 60.
    void backoffDoublesToSixtySeconds_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("seconds");
        const QList<int> expected{1, 2, 4, 8, 16, 32, 60, 60};
        for (int n = 0; n < expected.size(); ++n)
            QTest::addRow("n=%d", n) << n << expected.at(n);
        // 2 to the power of 400 fits no integer type, so the limit must hold without computing the
        // power as an integer.
        QTest::newRow("far on") << 400 << 60;
    }
    void backoffDoublesToSixtySeconds()
    {
        QFETCH(int, attempt);
        QFETCH(int, seconds);
        QCOMPARE(deskBackoff(attempt), std::chrono::seconds(seconds));
    }

    void opensWithTheBearerHeaderOnlyAndHandsOnFrames()
    {
        socket->start();
        WebSocketSession *session = waitForSession(1);
        QVERIFY(session);
        QCOMPARE(session->path(), QStringLiteral("/ws/desk/") + machineId);
        QCOMPARE(session->header("Authorization"), QByteArray("Bearer access-1"));
        QVERIFY(session->query().isEmpty());
        QTRY_VERIFY(socket->isConnected());

        // Frames arrive in the order sent. Two unusable ones go first, so finding the good frame
        // as the only message shows that they were dropped and that the connection survived them.
        session->sendText(QStringLiteral("not json"));
        session->sendText(QStringLiteral("[1, 2]"));
        session->sendText(QStringLiteral(R"({"title":"Đơn mới","body":"Bàn 4","data":{"type":"NEW_ORDER","ref_id":12}})"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("Đơn mới"));
        QCOMPARE(messages.first().data.value(QStringLiteral("ref_id")), QStringLiteral("12"));
    }

    // In each row exactly one of closeCode and refused is set. The pairs show that 4003 acts like
    // a 403 on the upgrade, and 4001 like a 401.
    void endOfConnectionFollowsTheCloseCode_data()
    {
        QTest::addColumn<int>("closeCode");
        QTest::addColumn<int>("refused");  // upgrade refused with this status instead
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("refreshCount");
        QTest::addColumn<int>("nextDueMs");  // -1: no timer
        QTest::newRow("4003 stops") << 4003 << 0 << true << 0 << -1;
        QTest::newRow("403 on upgrade stops") << 0 << 403 << true << 0 << -1;
        QTest::newRow("4001 refreshes and reconnects at once") << 4001 << 0 << false << 1 << -1;
        QTest::newRow("401 on upgrade refreshes") << 0 << 401 << false << 1 << -1;
        QTest::newRow("other code waits one second") << 1011 << 0 << false << 0 << 1000;
        QTest::newRow("server error on upgrade waits") << 0 << 500 << false << 0 << 1000;
    }
    void endOfConnectionFollowsTheCloseCode()
    {
        QFETCH(int, closeCode);
        QFETCH(int, refused);
        QFETCH(bool, stopped);
        QFETCH(int, refreshCount);
        QFETCH(int, nextDueMs);

        // Refused once only, so a second attempt gets through.
        if (refused)
            server->refuseUpgrades(QStringLiteral("/ws/desk/{id}"), Reply::error(refused, QStringLiteral("NO")), 1);
        socket->start();
        if (!refused) {
            WebSocketSession *session = waitForSession(1);
            QVERIFY(session);
            // The client must have seen the connection open before it is closed, or the row would
            // test a different ending.
            QTRY_VERIFY(socket->isConnected());
            session->close(closeCode);
        }

        if (stopped) {
            QTRY_VERIFY(socket->isStopped());
            QCOMPARE(socket->hasPendingReconnect(), false);
            // Five minutes exceeds the 60-second limit of the back-off, so a forgotten timer would
            // fire and show up as a second upgrade.
            clock->advance(std::chrono::minutes(5));
            QVERIFY(settleRequests(*server));
            QCOMPARE(upgrades(), 1);
        } else if (refreshCount > 0) {
            // The refresh answered "connect now": the second upgrade carries
            // the new token, without waiting.
            QTRY_COMPARE(upgrades(), 2);
            QCOMPARE(server->requestsTo(QStringLiteral("GET"), QStringLiteral("/ws/desk/{id}")).last().header("Authorization"),
                     QByteArray("Bearer access-2"));
            QVERIFY(!socket->isStopped());
        } else {
            // The server's close has to reach the client before the timer exists; reading the due
            // time earlier would find none.
            QVERIFY(clock->waitForTimers(1));
            QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(nextDueMs));
            clock->advance(std::chrono::milliseconds(nextDueMs));
            QTRY_COMPARE(upgrades(), 2);
        }
        QCOMPARE(refreshes, refreshCount);
    }

    // The refusal has no count, so it holds for the whole test. Upgrades 1 and 2 each lead to a
    // refresh; upgrade 3 finds the limit of two used up and waits 1 second, and upgrade 4 waits 2
    // seconds without another refresh.
    void refusedTokenIsRefreshedTwiceThenTheBackoffTakesOver()
    {
        server->refuseUpgrades(QStringLiteral("/ws/desk/{id}"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        socket->start();
        QTRY_COMPARE(upgrades(), 3);
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(refreshes, 2);
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(1000));
        clock->advance(std::chrono::seconds(1));
        QTRY_COMPARE(upgrades(), 4);
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(refreshes, 2);
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(2000));
    }

    // A server that accepts the upgrade and closes at once with 4001 gets two
    // refreshes, then the back-off, and no more refreshes while no frame
    // comes; a frame starts the counts over.
    void acceptedThenClosedMeetsTheRefreshLimitAndTheBackoff()
    {
        int accepted = 0;
        connect(server.get(), &StandInServer::webSocketConnected, this, [&accepted](WebSocketSession *session) {
            // The frame goes out before the close on the same connection, so the client sees it
            // first. Even an empty object counts as a frame.
            if (++accepted == 5)
                session->sendText(QStringLiteral("{}"));
            session->close(4001);
        });
        socket->start();
        // Connections 1 to 3 with two refreshes between them, then the wait. Being accepted is not
        // enough to reset the counts, or this would loop without pause.
        QTRY_COMPARE(upgrades(), 3);
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(refreshes, 2);
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(1000));
        clock->advance(std::chrono::seconds(1));
        QTRY_COMPARE(upgrades(), 4);
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(refreshes, 2);
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(2000));
        clock->advance(std::chrono::seconds(2));
        // The fifth connection brings a frame before its close: two refreshes
        // again, then the back-off starts over at one second.
        QTRY_COMPARE(upgrades(), 7);
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(refreshes, 4);
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(1000));
        // Four refreshes in total, so the seventh upgrade carries the fifth token.
        QCOMPARE(server->requestsTo(QStringLiteral("GET"), QStringLiteral("/ws/desk/{id}")).last().header("Authorization"),
                 QByteArray("Bearer access-5"));
    }

    // invalidToken means that a retry cannot help: the socket stops after one refresh instead of
    // using its second one or falling back to the back-off.
    void refreshThatFindsTheSessionGoneStops()
    {
        refreshAnswer = RefreshOutcome::invalidToken;
        server->refuseUpgrades(QStringLiteral("/ws/desk/{id}"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        socket->start();
        QTRY_VERIFY(socket->isStopped());
        QCOMPARE(refreshes, 1);
        QCOMPARE(socket->hasPendingReconnect(), false);
    }

    // A missing token counts as a failed attempt, so the delays grow from 1 to 2 seconds, but the
    // refresh hook and the stop are left out of it.
    void withoutATokenItWaitsWithTheBackoff()
    {
        token.clear();
        socket->start();
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(1000));
        clock->advance(std::chrono::seconds(1));
        QVERIFY(clock->waitForTimers(1));
        QCOMPARE(clock->nextDueInMs(), std::optional<qint64>(2000));
        // Set before the clock moves, because the token is read when the attempt starts.
        token = QStringLiteral("access-1");
        clock->advance(std::chrono::seconds(2));
        QVERIFY(waitForSession(1));
        // One upgrade in total: the two attempts without a token sent nothing to the server.
        QCOMPARE(upgrades(), 1);
    }

    // Unlike a close from the server, stop() is final: the client closes with the normal code 1000
    // and no reconnect is scheduled.
    void stopClosesTheChannelAndNothingFollows()
    {
        socket->start();
        WebSocketSession *session = waitForSession(1);
        QVERIFY(session);
        QTRY_VERIFY(socket->isConnected());
        socket->stop();
        // The close takes a moment to cross the connection, so the server's side is awaited before
        // its close code is read.
        QTRY_VERIFY(!session->isOpen());
        QCOMPARE(session->clientCloseCode(), 1000);
        clock->advance(std::chrono::minutes(5));
        QVERIFY(settleRequests(*server));
        QCOMPARE(upgrades(), 1);
    }
};

QUOVEN_TEST(DeskSocketTest)
#include "DeskSocketTest.moc"
