#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/FailNextSwitch.h"
#include "support/standin/StandInServer.h"
#include "support/standin/WebSocketSession.h"

#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

using namespace quoven::standin;
using namespace quoven::standin::test;

class StandInFaultsTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests, while the servers are local to them. It keeps connections open between
    // requests, which the tests for reused connections and for stopping depend on.
    QNetworkAccessManager m_network;

private slots:
    void connectionFaultsReachTheClient_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("hits");  // the client resends once after a refusal

        // The server records a request before it refuses it, so the client's own second try shows
        // up as a second hit.
        QTest::newRow("refused POST") << QByteArray("POST") << int(Fault::refuse) << 2;
        QTest::newRow("refused GET") << QByteArray("GET") << int(Fault::refuse) << 2;
        QTest::newRow("POST closed unanswered") << QByteArray("POST") << int(Fault::closeWithoutAnswer) << 2;
        QTest::newRow("GET closed unanswered") << QByteArray("GET") << int(Fault::closeWithoutAnswer) << 2;
        // Here part of the answer has already reached the client, which then reports the error
        // without sending the request again: one hit.
        QTest::newRow("dropped POST") << QByteArray("POST") << int(Fault::dropMidBody) << 1;
        QTest::newRow("dropped GET") << QByteArray("GET") << int(Fault::dropMidBody) << 1;
    }

    void connectionFaultsReachTheClient()
    {
        QFETCH(QByteArray, verb);
        QFETCH(int, fault);
        QFETCH(int, hits);

        StandInServer server;
        QVERIFY(server.listen());
        // The long value gives the mid-body drop a body large enough to be cut.
        server.on(QString::fromLatin1(verb), QStringLiteral("/x"),
                  Reply::json(QJsonObject{{QStringLiteral("big"), QString(512, QLatin1Char('y'))}})
                      .withFault(Fault(fault)));

        // sendCustomRequest takes the verb as data, so one call serves both; the GET rows carry
        // the small body too.
        const Answer answer = awaitAnswer(
            m_network.sendCustomRequest(QNetworkRequest(server.url(QStringLiteral("/x"))), verb, "{}"));
        // The three faults look alike to the client. What tells them apart is the count on the
        // next line.
        QCOMPARE(answer.error, QNetworkReply::RemoteHostClosedError);
        QCOMPARE(server.requests().size(), hits);
    }

    void failNextThenRecovers()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("POST"), QStringLiteral("/orders"), Reply::json(QJsonObject{}, 201));
        // Two failures make one failed call: the first post uses up both, by its own try and the
        // client's resend. With a count of 1 the resend would succeed and the caller would see no
        // error.
        server.failNext(2, Reply::failure(Fault::refuse));

        const QNetworkRequest request = jsonRequest(server.url(QStringLiteral("/orders")));
        QCOMPARE(awaitAnswer(m_network.post(request, QByteArray("{}"))).error, QNetworkReply::RemoteHostClosedError);
        const Answer second = awaitAnswer(m_network.post(request, QByteArray("{}")));
        QCOMPARE(second.error, QNetworkReply::NoError);
        QCOMPARE(second.status, 201);
        // Two refused tries of the first post and the one of the second.
        QCOMPARE(server.requests().size(), 3);
    }

    // A request on a kept-alive connection is dropped unrecorded; the plain
    // network manager sends it again on a new connection, which is taken.
    void reusedConnectionIsDroppedOnce()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/health"), Reply::json(QJsonObject{}));
        const QNetworkRequest request(server.url(QStringLiteral("/health")));
        // Leaves a kept-alive connection behind; without it the next request would have nothing to
        // reuse.
        QCOMPARE(awaitAnswer(m_network.get(request)).status, 200);

        server.dropReusedConnections(1);
        QCOMPARE(awaitAnswer(m_network.get(request)).status, 200);
        // Three requests were sent by now, but the dropped one is not recorded: the first, then
        // the resend.
        QCOMPARE(server.requests().size(), 2);
        // The allowance of one is spent, so this request goes through at the first try.
        QCOMPARE(awaitAnswer(m_network.get(request)).status, 200);
        QCOMPARE(server.requests().size(), 3);
    }

    void idleConnectionsAreClosed()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.on(QStringLiteral("GET"), QStringLiteral("/health"), Reply::json(QJsonObject{}));
        // A raw socket shows its own state, whereas the network manager would quietly open another
        // connection.
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(client.waitForConnected(2000));
        // HTTP/1.1 keeps the connection open unless told otherwise, and the blank line ends the
        // request.
        client.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The server runs in this thread, so the wait has to keep the event loop turning for it to
        // answer.
        QTRY_VERIFY(client.bytesAvailable() > 0);
        // Still open after the answer, so the close below is the work of closeIdleConnections()
        // and not of the request ending.
        QCOMPARE(client.state(), QAbstractSocket::ConnectedState);

        server.closeIdleConnections();
        QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    }

    void stoppedServerRefusesConnectionsUntilResumed()
    {
        StandInServer server;
        QVERIFY(server.listen());
        const quint16 port = server.port();
        server.on(QStringLiteral("GET"), QStringLiteral("/health"), Reply::json(QJsonObject{}));
        const QNetworkRequest request(server.url(QStringLiteral("/health")));
        QCOMPARE(awaitAnswer(m_network.get(request)).status, 200);  // leaves a kept-alive connection

        QWebSocket socket;
        socket.open(server.webSocketUrl(QStringLiteral("/ws/store-1")));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // The spy has to exist before the server stops, or it could miss the signal.
        QSignalSpy socketGone(&socket, &QWebSocket::disconnected);

        server.stopListening();
        QVERIFY(!server.isListening());
        // Covers two things: no new connection is accepted, and the kept-alive one is gone, since
        // a request sent over it would not end in this error.
        QCOMPARE(awaitAnswer(m_network.get(request)).error, QNetworkReply::ConnectionRefusedError);
        QTRY_COMPARE(socketGone.size(), 1);

        QVERIFY(server.resumeListening());
        // The same port again, so the request and its URL, made before the stop, still reach the
        // server.
        QCOMPARE(server.port(), port);
        const Answer back = awaitAnswer(m_network.get(request));
        QCOMPARE(back.error, QNetworkReply::NoError);
        QCOMPARE(back.status, 200);
    }

    // The port stays taken while stopped, even when no connection was ever
    // made: another process's server cannot be handed it meanwhile and
    // answer in the stopped server's place.
    void stoppedServerKeepsItsPort()
    {
        StandInServer server;
        QVERIFY(server.listen());
        server.stopListening();
        QTcpSocket other;
        // DontShareAddress asks for the port exclusively, and that must fail: clients are turned
        // away while the port itself stays held.
        QVERIFY(!other.bind(QHostAddress::LocalHost, server.port(), QAbstractSocket::DontShareAddress));
        QVERIFY(server.resumeListening());
    }

    // The demo's failing-route switch: a prefix of whole segments, a count,
    // then the route's own answer again; a bad body changes nothing.
    void failNextSwitchByPrefix()
    {
        // The switch sits on a server of its own, so calls to it are not among the requests it
        // makes fail.
        StandInServer server;
        StandInServer control;
        QVERIFY(server.listen());
        QVERIFY(control.listen());
        installFailNextSwitch(control, server);
        server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/menu/items"), Reply::json(QJsonObject{}));
        // Begins with the same letters as the menu route but is another segment, so a plain text
        // prefix match would wrongly catch it.
        server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/menuboard"), Reply::json(QJsonObject{}));

        const auto post = [&](const QJsonObject &body) {
            return awaitAnswer(m_network.post(jsonRequest(control.url(QStringLiteral("/control/fail-next"))),
                                              QJsonDocument(body).toJson()));
        };
        // A path without a leading slash is refused, and no failure is armed by it.
        QCOMPARE(post({{QStringLiteral("path"), QStringLiteral("menu")}}).status, 400);
        // The path is a real one, with "s" where the route has {id}, and its trailing slash must
        // not stop "/stores/s/menu/items" from matching.
        QCOMPARE(post({{QStringLiteral("path"), QStringLiteral("/stores/s/menu/")},
                       {QStringLiteral("status"), 503},
                       {QStringLiteral("count"), 2}})
                     .status,
                 200);
        const auto get = [&](const QString &path) {
            return awaitAnswer(m_network.get(QNetworkRequest(server.url(path)))).status;
        };
        QCOMPARE(get(QStringLiteral("/stores/s/menuboard")), 200);  // not under the prefix
        // First of the two failures, as the menuboard request used none; the query string does not
        // get in the way of the match. The second follows, and the third request is answered by
        // the route again.
        QCOMPARE(get(QStringLiteral("/stores/s/menu/items?x=1")), 503);
        QCOMPARE(get(QStringLiteral("/stores/s/menu/items")), 503);
        QCOMPARE(get(QStringLiteral("/stores/s/menu/items")), 200);
    }

    // The switch as typed by hand: `curl -d '{…}'` sends its body as a form.
    void failNextSwitchTakesCurlsFormBody()
    {
        StandInServer server;
        StandInServer control;
        QVERIFY(server.listen());
        QVERIFY(control.listen());
        // Needed because the content type set below says form while the body is JSON.
        control.readBodiesAsJson(true);
        installFailNextSwitch(control, server);
        server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/menu"), Reply::json(QJsonObject{}));

        QNetworkRequest request(control.url(QStringLiteral("/control/fail-next")));
        // The type curl gives to a body sent with -d when no other is named.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        const QByteArray readmeBody = R"({"path": "/stores/store-demo-1/menu", "status": 500, "count": 1})";
        QCOMPARE(awaitAnswer(m_network.post(request, readmeBody)).status, 200);
        const auto get = [&] {
            return awaitAnswer(m_network.get(QNetworkRequest(server.url(QStringLiteral("/stores/store-demo-1/menu")))))
                .status;
        };
        // A count of 1 covers this request and leaves the next to the route.
        QCOMPARE(get(), 500);
        QCOMPARE(get(), 200);
    }
};

QUOVEN_TEST(StandInFaultsTest)
#include "StandInFaultsTest.moc"
