#include "core/net/ApiPath.h"
#include "core/net/NetTestKit.h"
#include "core/realtime/QtWebSocketLink.h"
#include "core/realtime/RealtimeChannel.h"
#include "core/realtime/RealtimeSocketClient.h"
#include "support/TestRegistry.h"
#include "support/standin/WebSocketSession.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::WebSocketSession;

class RealtimeSocketClientTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Reset before the server fixture in cleanup, because the client still holds a connection to
    // that server and timers on its clock.
    std::unique_ptr<RealtimeSocketClient> socket;
    QString token;
    QList<RefreshOutcome> outcomes;  // what the next refreshes answer (then success)
    // Also numbers the tokens: the first successful refresh gives access-2, the second access-3.
    int refreshes = 0;
    int sessionsEnded = 0;
    bool paused = false;
    // What the server does with each accepted connection, by its index.
    std::function<void(WebSocketSession *, int)> onAccepted;
    int accepted = 0;

    void makeSocket()
    {
        RealtimeSocketHooks hooks;
        hooks.readAccessToken = [this]() -> QCoro::Task<std::optional<QString>> {
            const std::optional<QString> current = token.isEmpty() ? std::nullopt : std::optional(token);
            // The value is passed as a parameter to a lambda without captures: parameters are
            // copied into the coroutine's frame, while captures would stay in a closure that is
            // gone after this return.
            return [](std::optional<QString> t) -> QCoro::Task<std::optional<QString>> { co_return t; }(current);
        };
        hooks.refreshOnce = [this]() -> QCoro::Task<RefreshOutcome> {
            ++refreshes;
            const RefreshOutcome outcome = outcomes.isEmpty() ? RefreshOutcome::success : outcomes.takeFirst();
            // A refresh that does not succeed leaves the old token in place, as a real refusal
            // would.
            if (outcome == RefreshOutcome::success)
                token = QStringLiteral("access-%1").arg(refreshes + 1);
            return [](RefreshOutcome o) -> QCoro::Task<RefreshOutcome> { co_return o; }(outcome);
        };
        hooks.sessionEnded = [this] { ++sessionsEnded; };
        // Read at the moment of the call, so a case can switch the flag while a connection is
        // open.
        hooks.paused = [this] { return paused; };
        socket = std::make_unique<RealtimeSocketClient>(hooks);
    }

    // Counts connections the server accepted, closed ones included; refused upgrades do not appear
    // here.
    int connections() const { return f->server.webSocketsTo(QStringLiteral("/ws/{id}")).size(); }
    // Counts upgrade attempts whether accepted or refused. Three refusals give upgrades() == 3
    // while connections() stays 0.
    int upgrades() const
    {
        int n = 0;
        for (const auto &r : f->server.requests())
            n += r.webSocketUpgrade ? 1 : 0;
        return n;
    }
    // Waits until the client has dealt with the end of its connection: a
    // reconnect timer is armed, or `attempts` upgrades were seen.
    bool waitForBackoff(qint64 ms) { return waitForNextDue(f->clock, ms); }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        token = QStringLiteral("access-1");
        outcomes.clear();
        refreshes = 0;
        sessionsEnded = 0;
        paused = false;
        accepted = 0;
        // Without a script the server leaves accepted connections open.
        onAccepted = nullptr;
        // The index is taken before the script runs, so index 0 is the first connection of the
        // case and scripts can treat a later one differently.
        connect(&f->server, &standin::StandInServer::webSocketConnected, this, [this](WebSocketSession *s) {
            const int index = accepted++;
            if (onAccepted)
                onAccepted(s, index);
        });
        makeSocket();
    }
    void cleanup()
    {
        socket.reset();
        f.reset();
    }

    // Without the socket's code (the program's module is missing) a channel
    // fails, once its caller listens, as a refused connection does.
    void aChannelWithoutTheSocketsCodeFails()
    {
        provideWebSocketLink(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[module\\] không nạp được quoven_websocket")));
        RealtimeChannel channel(WebSocketTarget{QUrl(QStringLiteral("ws://127.0.0.1:9/ws")), {}});
        // The real link is put back right after the channel is built and before any check, so a
        // failing check cannot leave later cases without a socket.
        provideWebSocketLink([](WebSocketLink::Events events) -> std::unique_ptr<WebSocketLink> {
            return std::make_unique<QtWebSocketLink>(std::move(events));
        });
        // The spy is attached after construction, so the failure has to be delivered later through
        // the event loop for the case to see it.
        QSignalSpy failed(&channel, &RealtimeChannel::failed);
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!channel.isOpen());
    }

    void secureBaseUrlGivesSecureSocketUrl()
    {
        setApiBaseUrl(QStringLiteral("https://api.quoven.example"));
        // The slash inside the id becomes %2F, so an id stays one path segment. The desk path
        // below is passed unencoded and keeps its slash as a separator.
        QCOMPARE(buildWebSocketUrl(encodePathSegment(u"s/1")).toString(QUrl::FullyEncoded),
                 QStringLiteral("wss://api.quoven.example/ws/s%2F1"));
        setApiBaseUrl(QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(buildWebSocketUrl(QStringLiteral("desk/m-1")).toString(), QStringLiteral("ws://127.0.0.1:8080/ws/desk/m-1"));
    }

    // The token goes only in the upgrade's Authorization header.
    void tokenTravelsOnlyAsBearerHeader()
    {
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
        WebSocketSession *session = f->server.lastWebSocket();
        QCOMPARE(session->path(), QStringLiteral("/ws/s-1"));
        QCOMPARE(session->header("Authorization"), QByteArray("Bearer access-1"));
        QVERIFY(session->query().isEmpty());
        // The raw path is searched as well, so a token would be found there even if the parsed
        // query missed it.
        QVERIFY(!session->upgradeRequest().rawPath.contains(QLatin1String("access-1")));
    }

    // Even a caller that still puts the token in the URL does not send it
    // there.
    void tokenInTheUrlIsMovedIntoTheHeader()
    {
        // The token is percent-encoded in the URL, and the header must carry it decoded: abc%2Bdef
        // becomes abc+def. The other parameter stays in the query.
        const QUrl url(f->server.webSocketUrl(QStringLiteral("/ws/desk/m-1?token=abc%2Bdef&v=2")));
        auto channel = connectWebSocketWithBearer(url, QString());
        QVERIFY(QTest::qWaitFor([&] { return f->server.lastWebSocket() != nullptr; }));
        WebSocketSession *session = f->server.lastWebSocket();
        QCOMPARE(session->header("Authorization"), QByteArray("Bearer abc+def"));
        QVERIFY(!session->query().hasQueryItem(QStringLiteral("token")));
        QCOMPARE(session->query().queryItemValue(QStringLiteral("v")), QStringLiteral("2"));
    }

    void closesReconnectAfterTheBackoff()
    {
        // The server closes at once and sends no frame, so nothing resets the delay between
        // attempts.
        onAccepted = [](WebSocketSession *s, int) { s->close(1011); };
        socket->connectTo(QStringLiteral("s-1"));
        // The delay doubles from 1 s to 16 s, then stops at 30 s instead of 32 s. The first
        // connection plus one after each of the seven waits makes the eight counted below.
        for (qint64 wait : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
            QVERIFY2(waitForBackoff(wait), qPrintable(QString::number(wait)));
            f->clock.advance(std::chrono::milliseconds(wait));
        }
        // 1011 is not an auth close, so the token is left alone throughout.
        QCOMPARE(refreshes, 0);
        QVERIFY(QTest::qWaitFor([&] { return connections() == 8; }));
    }

    void aFrameResetsTheBackoff()
    {
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 3)
                s->sendText(QStringLiteral("{\"type\":\"order.updated\"}"));
            s->close(1011);
        };
        QStringList frames;
        connect(socket.get(), &RealtimeSocketClient::textFrameReceived, this, [&](const QString &t) { frames << t; });
        socket->connectTo(QStringLiteral("s-1"));
        // Connections 0 to 2 are closed without a frame and cost 1, 2 and 4 s. Connection 3 sends
        // a frame before its close, so the next wait is 1 s again and not 8 s.
        for (qint64 wait : {1000, 2000, 4000, 1000, 2000}) {
            QVERIFY2(waitForBackoff(wait), qPrintable(QString::number(wait)));
            f->clock.advance(std::chrono::milliseconds(wait));
        }
        QCOMPARE(frames.size(), 1);
    }

    // A server that accepts and at once closes with 4001 gets two refreshes
    // with immediate reconnects, then the back-off, and never more refreshes
    // while no frame comes.
    void authClosesMeetTheLimitAndTheBackoff()
    {
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 5)
                s->sendText(QStringLiteral("{}"));
            s->close(4001);
        };
        socket->connectTo(QStringLiteral("s-1"));
        // Connection 0 is closed and refresh 1 follows, connection 1 is closed and refresh 2
        // follows, and connection 2 is closed with the limit reached. That makes three connections
        // and two refreshes before the first timer is armed.
        QVERIFY(waitForBackoff(1000));
        QCOMPARE(refreshes, 2);
        QCOMPARE(connections(), 3);
        f->clock.advance(1s);
        QVERIFY(waitForBackoff(2000));
        QCOMPARE(refreshes, 2);
        QCOMPARE(connections(), 4);
        f->clock.advance(2s);
        QVERIFY(waitForBackoff(4000));
        QCOMPARE(refreshes, 2);
        f->clock.advance(4s);
        // The sixth connection gets a frame first: the count starts over.
        QVERIFY(QTest::qWaitFor([&] { return refreshes == 3; }));
        // Two refreshes took the token from access-1 to access-3, and the timed reconnects kept
        // it. This looks at the sixth connection, before one with the third refresh's token has
        // arrived.
        QCOMPARE(f->server.lastWebSocket()->header("Authorization"), QByteArray("Bearer access-3"));
    }

    void refusedUpgradesRefreshTwiceThenBackOff_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }
    void refusedUpgradesRefreshTwiceThenBackOff()
    {
        QFETCH(int, status);
        // Three refusals use up the first attempt and the two retries after a refresh. The fourth
        // upgrade, after the 1 s back-off, is the first to be accepted.
        f->server.refuseUpgrades(QStringLiteral("/ws/{id}"), Reply::error(status, QStringLiteral("UNAUTHORIZED")), 3);
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(waitForBackoff(1000));
        QCOMPARE(refreshes, 2);
        QCOMPARE(upgrades(), 3);
        QCOMPARE(connections(), 0);
        f->clock.advance(1s);
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
    }

    // The refused upgrade's HTTP status reaches the client as a number.
    void refusedUpgradeCarriesItsStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("authRejection");
        QTest::newRow("401") << 401 << true;
        QTest::newRow("403") << 403 << true;
        QTest::newRow("500") << 500 << false;
    }
    void refusedUpgradeCarriesItsStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, authRejection);
        f->server.refuseUpgrades(QStringLiteral("/ws/{id}"), Reply::error(status, QStringLiteral("NO")));
        // The channel is used without the client, so no refresh or reconnect follows and the error
        // can be looked at as it arrives.
        auto channel = connectWebSocketWithBearer(f->server.webSocketUrl(QStringLiteral("/ws/s-1")), token);
        std::optional<ChannelError> failure;
        connect(channel.get(), &RealtimeChannel::failed, this, [&](const ChannelError &e) { failure = e; });
        QVERIFY(QTest::qWaitFor([&] { return failure.has_value(); }));
        QCOMPARE(failure->httpStatus, std::optional(status));
        QCOMPARE(isAuthRejection(*failure), authRejection);
    }

    void revokedCloseStaysClosedUntilReconnectNow()
    {
        // Later connections are left open, so the reconnect at the end of the case is not closed
        // again.
        onAccepted = [](WebSocketSession *s, int index) {
            if (index == 0)
                s->close(4003);
        };
        // The refresh fails without proving the refresh token invalid, so the client must stay
        // closed yet must not end the session.
        outcomes = {RefreshOutcome::transient};
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return refreshes == 1; }));
        QTRY_VERIFY_WITH_TIMEOUT(!socket->hasChannel(), 20000);
        // Runs whatever the close has queued, so that a reconnect planned late would show up in
        // the checks below.
        runPostedWork();
        QVERIFY(!socket->hasChannel());
        QVERIFY(!socket->hasPendingReconnect());
        // The clock has nothing due at all, so no timer could bring the connection back by itself.
        QVERIFY(!f->clock.nextDueInMs().has_value());
        QCOMPARE(sessionsEnded, 0);

        socket->reconnectRealtimeSocketNow();
        QVERIFY(QTest::qWaitFor([&] { return connections() == 2; }));
    }

    void revokedCloseWithAnInvalidRefreshTokenEndsTheSession()
    {
        onAccepted = [](WebSocketSession *s, int) { s->close(4003); };
        // Unlike a transient failure, an invalid refresh token is final: the session ends and no
        // second connection is made.
        outcomes = {RefreshOutcome::invalidToken};
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return sessionsEnded == 1; }));
        QVERIFY(!socket->hasPendingReconnect());
        QCOMPARE(connections(), 1);
    }

    void expiringTokenIsRefreshedBeforeConnecting()
    {
        // The expiry is measured on the fixture's virtual clock, so the token counts as expiring
        // whatever the real time is.
        token = tokenExpiringIn(f->clock, 30);
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
        // The refresh comes before the first upgrade, so the one connection already carries
        // access-2 and the old token is never sent.
        QCOMPARE(refreshes, 1);
        QCOMPARE(f->server.lastWebSocket()->header("Authorization"), QByteArray("Bearer access-2"));
    }

    void expiringTokenWithAnInvalidRefreshEndsTheSessionWithoutConnecting()
    {
        token = tokenExpiringIn(f->clock, 30);
        outcomes = {RefreshOutcome::invalidToken};
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return sessionsEnded == 1; }));
        // Lets pending requests finish first, since a count of zero upgrades would prove nothing
        // while one could still be on its way.
        QVERIFY(settleRequests(f->server));
        QCOMPARE(upgrades(), 0);
        QVERIFY(!socket->hasChannel());
    }

    void closeWhilePausedDoesNotReconnect()
    {
        onAccepted = [this](WebSocketSession *s, int) {
            // Set before the close is sent, so the client is already paused when it learns that
            // its connection ended.
            paused = true;
            s->close(1011);
        };
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(QTest::qWaitFor([&] { return connections() == 1; }));
        // The close went both ways (the client answered it) and the client
        // took its connection as ended: it would plan its reconnect now.
        QTRY_VERIFY_WITH_TIMEOUT(!f->server.lastWebSocket()->isOpen() && !socket->isOpen(), 20000);
        runPostedWork();
        QVERIFY(!socket->hasPendingReconnect());
        QCOMPARE(refreshes, 0);
    }

    void reconnectNowResetsTheBackoff()
    {
        onAccepted = [](WebSocketSession *s, int) { s->close(1011); };
        socket->connectTo(QStringLiteral("s-1"));
        QVERIFY(waitForBackoff(1000));
        f->clock.advance(1s);
        // The second wait is armed at 2 s. After the manual reconnect the connection is closed
        // again, and a delay of 1 s instead of 4 s shows that the count started over.
        QVERIFY(waitForBackoff(2000));
        socket->reconnectRealtimeSocketNow();
        QVERIFY(waitForBackoff(1000));
        QVERIFY(!socket->isDisposed());
        // A reconnect is pending at this point, so this shows that disposing also cancels the
        // armed timer.
        socket->dispose();
        QVERIFY(!socket->hasPendingReconnect());
    }
};

QUOVEN_TEST(RealtimeSocketClientTest)
#include "RealtimeSocketClientTest.moc"
