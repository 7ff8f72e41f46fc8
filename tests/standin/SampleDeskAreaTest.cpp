/*
 * Drives the sample store's device registration over HTTP and its desk socket over WebSocket,
 * checking the status or close code of each attempt. Every case gets a fresh server and store and
 * the owner's token. The two halves are linked by the registration: the socket for a PC stays open
 * only while that PC is registered, so the socket cases register over HTTP first. closeCodeOf
 * reduces a connection attempt to one number that the cases can compare.
 */
#include "HttpProbe.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleDeskArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/StandInServer.h"
#include "support/standin/WebSocketSession.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QTest>
#include <QWebSocket>

using namespace quoven::standin;
using namespace quoven::standin::test;

// The sample store's desk device routes and desk socket refuse what the
// service refuses: a missing or foreign token, a malformed device, and a
// socket for a PC that is not registered.
class SampleDeskAreaTest : public QObject {
    Q_OBJECT

    static inline const QString machineId = QStringLiteral("0b7e3c52-1f4a-4d9b-8c2e-6a5f4e3d2c1b");

    // Declared before the store, which is built on a reference to it; members are destroyed in
    // reverse order, so the server outlives the store here as it does in cleanup.
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<SampleStore> store;
    QNetworkAccessManager network;
    QString access;

    Answer send(const QByteArray &method, const QJsonObject &body, const QString &bearer)
    {
        // The request reads its body from this buffer while it is under way, so the buffer must
        // live as long as the reply. Making it a child of the reply below ensures that and frees
        // both together.
        auto *data = new QBuffer;
        data->setData(jsonBytes(body));
        QNetworkReply *reply =
            network.sendCustomRequest(jsonRequest(server->url(QStringLiteral("/devices/register")), bearer), method, data);
        data->setParent(reply);
        return awaitAnswer(reply);
    }
    // The close code the server ended a desk socket with (0: still open).
    int closeCodeOf(const QString &path, const QString &bearer)
    {
        // Besides a close code and 0 the result can be negative, each value naming where the
        // attempt stopped: -1 refused before it connected, -2 no outcome in time, -3 closed on the
        // server's side but not seen by the client in time. The socket is local, so one reported
        // as open ends on return.
        QWebSocket socket;
        QNetworkRequest request(server->webSocketUrl(path));
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());
        bool connected = false;
        bool ended = false;
        connect(&socket, &QWebSocket::connected, this, [&] { connected = true; });
        connect(&socket, &QWebSocket::disconnected, this, [&] { ended = true; });
        // Counted before open(), so that a longer list means the server has taken this connection.
        // The client's connected signal alone does not show that the server's session is there
        // yet.
        const qsizetype sessions = server->webSockets().size();
        socket.open(request);
        // The stand-in decides as it takes the connection: a refusal ends it
        // before it connects; a close is sent at once, or it stays open.
        if (!QTest::qWaitFor([&] { return ended || (connected && server->webSockets().size() > sessions); },
                             quoven::test::settleTimeoutMs))
            return -2;
        if (!connected)
            return -1;
        if (server->webSockets().last()->isOpen())
            return 0;
        // The server's side is closed already, but the close code is the client's to read only
        // once the close has reached it.
        if (!QTest::qWaitFor([&] { return ended; }, quoven::test::settleTimeoutMs))
            return -3;
        return int(socket.closeCode());
    }
    QJsonObject registration(const QString &token) const
    {
        return QJsonObject{{QStringLiteral("token"), token},
                           {QStringLiteral("platform"), QStringLiteral("windows")},
                           {QStringLiteral("app"), QStringLiteral("owner")}};
    }

private slots:
    void init()
    {
        server = std::make_unique<StandInServer>();
        QVERIFY(server->listen());
        store = std::make_unique<SampleStore>(*server, QStringLiteral("mat-khau-thu"));
        store->installAll();
        access = store->issueTokens(SampleStore::ownerEmail()).accessToken;
    }
    void cleanup()
    {
        store.reset();
        server.reset();
    }

    void registrationChecksTheTokenAndTheDevice_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::newRow("this PC") << QStringLiteral("desk:") + machineId << true << 200;
        QTest::newRow("no bearer") << QStringLiteral("desk:") + machineId << false << 401;
        QTest::newRow("not a desk token") << QStringLiteral("fcm:abc") << true << 400;
        // The id contains letters, so upper case makes it a different text; the device part has to
        // be lower case.
        QTest::newRow("upper-case id") << QStringLiteral("desk:") + machineId.toUpper() << true << 400;
    }
    void registrationChecksTheTokenAndTheDevice()
    {
        QFETCH(QString, device);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QCOMPARE(send("POST", registration(device), signedIn ? access : QString()).status, status);
    }

    void theDeskSocketNeedsTheBearerAndARegisteredPc()
    {
        const QString path = QStringLiteral("/ws/desk/") + machineId;
        // The PC is not registered at this point either, so getting 4001 and not 4003 shows that
        // the token is checked before the registration.
        QCOMPARE(closeCodeOf(path, QString()), 4001);
        QCOMPARE(closeCodeOf(path, access), 4003);
        QCOMPARE(send("POST", registration(QStringLiteral("desk:") + machineId), access).status, 200);
        // Path and token are the same in this and the calls around it, so only the registration
        // can explain the change from 4003 to 0 and back.
        QCOMPARE(closeCodeOf(path, access), 0);
        QCOMPARE(send("DELETE", QJsonObject{{QStringLiteral("token"), QStringLiteral("desk:") + machineId}}, access).status,
                 204);
        QCOMPARE(closeCodeOf(path, access), 4003);
    }

    void aDeskFrameReachesEveryOpenDeskSocket()
    {
        QCOMPARE(send("POST", registration(QStringLiteral("desk:") + machineId), access).status, 200);
        QWebSocket socket;
        QNetworkRequest request(server->webSocketUrl(QStringLiteral("/ws/desk/") + machineId));
        request.setRawHeader("Authorization", "Bearer " + access.toLatin1());
        QStringList frames;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { frames.append(text); });
        socket.open(request);
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // The frame goes to the sessions the server holds at that moment. Sending as soon as the
        // client reports itself connected could come too early and reach none.
        QTRY_COMPARE(server->webSocketsTo(QStringLiteral("/ws/desk/{id}")).size(), 1);
        QCOMPARE(sendDeskFrame(*store, sampleDeskFrame()), 1);
        QTRY_COMPARE(frames.size(), 1);
        // Compared as JSON objects, so the order of keys and the spacing in the text do not
        // matter.
        QCOMPARE(QJsonDocument::fromJson(frames.first().toUtf8()).object(), sampleDeskFrame());
    }
};

QUOVEN_TEST(SampleDeskAreaTest)
#include "SampleDeskAreaTest.moc"
