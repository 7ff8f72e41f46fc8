#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"
#include "support/standin/WebSocketSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace quoven::standin;

class StandInWebSocketTest : public QObject {
    Q_OBJECT

private slots:
    void acceptsAndCarriesFramesBothWays()
    {
        StandInServer server;
        QVERIFY(server.listen());
        QSignalSpy connected(&server, &StandInServer::webSocketConnected);

        QNetworkRequest request(server.webSocketUrl(QStringLiteral("/ws/store-1?since=5")));
        request.setRawHeader("Authorization", "Bearer abc");
        QWebSocket client;
        QSignalSpy clientTexts(&client, &QWebSocket::textMessageReceived);
        client.open(request);
        // The two ends learn of the connection at different moments, so both are waited for before
        // a frame is sent.
        QTRY_COMPARE(connected.size(), 1);
        QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

        WebSocketSession *session = server.lastWebSocket();
        QVERIFY(session);
        QCOMPARE(connected.first().first().value<WebSocketSession *>(), session);
        QCOMPARE(session->path(), QStringLiteral("/ws/store-1"));
        QCOMPARE(session->query().queryItemValue(QStringLiteral("since")), QStringLiteral("5"));
        QCOMPARE(session->header("authorization"), QByteArray("Bearer abc"));
        // Sessions are found by pattern as requests are: {storeId} stands for "store-1", while a
        // different path finds nothing.
        QCOMPARE(server.webSocketsTo(QStringLiteral("/ws/{storeId}")).size(), 1);
        QVERIFY(server.webSocketsTo(QStringLiteral("/ws/desk/")).isEmpty());
        QVERIFY(server.requests().last().webSocketUpgrade);

        // Made before the client sends, since a spy doesn't see signals that were sent earlier.
        QSignalSpy serverTexts(session, &WebSocketSession::textReceived);
        client.sendTextMessage(QStringLiteral("{\"type\":\"ping\"}"));
        QTRY_COMPARE(serverTexts.size(), 1);
        QCOMPARE(session->receivedTexts(), QStringList({QStringLiteral("{\"type\":\"ping\"}")}));

        session->sendJson(QJsonObject{{QStringLiteral("type"), QStringLiteral("order.created")}});
        QTRY_COMPARE(clientTexts.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(clientTexts.first().first().toString().toUtf8())
                     .object()
                     .value(QStringLiteral("type"))
                     .toString(),
                 QStringLiteral("order.created"));
    }

    // One row closes normally without a reason, the other with a code from the range left to
    // applications and a reason text. Both parts have to reach the client unchanged.
    void serverCloseCodeReachesClient_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("normal") << 1000 << QString();
        QTest::newRow("service code") << 4001 << QStringLiteral("token expired");
    }

    void serverCloseCodeReachesClient()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);

        StandInServer server;
        QVERIFY(server.listen());
        QWebSocket client;
        QSignalSpy closed(&client, &QWebSocket::disconnected);
        client.open(server.webSocketUrl(QStringLiteral("/ws/desk/")));
        QTRY_VERIFY(server.lastWebSocket());
        QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

        WebSocketSession *session = server.lastWebSocket();
        // The session is still read after the connection has ended, so the object has to outlive
        // its disconnect; its isOpen() then tells that it is over.
        QSignalSpy sessionGone(session, &WebSocketSession::disconnected);
        session->close(code, reason);
        QTRY_COMPARE(closed.size(), 1);
        // The client reports the code as an enum, and QCOMPARE wants the same type on both sides.
        QCOMPARE(int(client.closeCode()), code);
        QCOMPARE(client.closeReason(), reason);
        QTRY_COMPARE(sessionGone.size(), 1);
        QVERIFY(!session->isOpen());
    }

    // The first two rows refuse by a rule. The third has none: the path lies outside "/ws/", and
    // the server answers it with a 404 by itself.
    void refusedUpgradeAnswersPlainHttp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("refuseWith");  // 0: no rule
        QTest::addColumn<QString>("expected");

        QTest::newRow("401") << QStringLiteral("/ws/store-1") << 401 << QStringLiteral("401");
        QTest::newRow("403") << QStringLiteral("/ws/support/") << 403 << QStringLiteral("403");
        QTest::newRow("outside /ws/") << QStringLiteral("/orders") << 0 << QStringLiteral("404");
    }

    // Only the next attempt is refused; the one after it is accepted.
    void refusedUpgradeAnswersPlainHttp()
    {
        QFETCH(QString, path);
        QFETCH(int, refuseWith);
        QFETCH(QString, expected);

        StandInServer server;
        QVERIFY(server.listen());
        if (refuseWith != 0) {
            // The rule covers every path under "/ws/" but is good for one attempt, so the second
            // client below gets through.
            server.refuseUpgrades(QStringLiteral("/ws/*"),
                                  Reply::error(refuseWith, QStringLiteral("UNAUTHORIZED")), 1);
        }

        QWebSocket client;
        // In this class "error" names both a getter and a signal, and the overload has to be
        // picked by its argument.
        QSignalSpy failed(&client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
        client.open(server.webSocketUrl(path));
        QTRY_VERIFY(!failed.isEmpty());
        // The client gives the HTTP status as part of its error text, so that is where the
        // expected number is looked for.
        QVERIFY2(client.errorString().contains(expected), qPrintable(client.errorString()));
        // A refused attempt leaves no session behind, yet it counts as a request.
        QVERIFY(server.webSockets().isEmpty());
        QCOMPARE(server.requests().size(), 1);

        QWebSocket again;
        again.open(server.webSocketUrl(path));
        // Without a rule the path is refused every time, so there is no accepted second attempt to
        // wait for.
        if (refuseWith != 0) {
            QTRY_COMPARE(again.state(), QAbstractSocket::ConnectedState);
            QCOMPARE(server.webSockets().size(), 1);
        }
    }
};

QUOVEN_TEST(StandInWebSocketTest)
#include "StandInWebSocketTest.moc"
