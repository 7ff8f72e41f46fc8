#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"

#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

using namespace quoven::standin;

// How the stand-in's answers reach the wire. A head written apart from its
// body leaves as two segments, and on a kept-alive connection the second
// one waits for the client's delayed acknowledgement: every test and
// benchmark request would pay that wait. Whole answers must arrive at once.
class StandInWireTest : public QObject {
    Q_OBJECT

private:
    // The bytes one answer takes: its head up to the blank line, then as
    // many as its Content-Length says (none when it has no such header).
    static qsizetype answerLength(const QByteArray &bytes)
    {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return -1;
        qsizetype length = 0;
        for (const QByteArray &line : bytes.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        return headEnd + 4 + length;
    }

private slots:
    void answersArriveWholeOnAKeptAliveConnection_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasBody");

        QTest::newRow("GET with a body") << QByteArray("GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 200 << true;
        QTest::newRow("HEAD: the head alone")
            << QByteArray("HEAD /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 200 << false;
        QTest::newRow("204 carries none")
            << QByteArray("DELETE /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 204 << false;
    }

    void answersArriveWholeOnAKeptAliveConnection()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(bool, hasBody);

        StandInServer server;
        QVERIFY(server.listen());
        // Larger than the smallest write the socket folds into the one before.
        const QString text(4000, QLatin1Char('y'));
        server.on(QStringLiteral("GET"), QStringLiteral("/big"), Reply::json(QJsonObject{{QStringLiteral("text"), text}}));
        server.on(QStringLiteral("HEAD"), QStringLiteral("/big"), Reply::json(QJsonObject{{QStringLiteral("text"), text}}));
        server.on(QStringLiteral("DELETE"), QStringLiteral("/big"), Reply::empty(204));

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(client.waitForConnected(2000));
        // The first answer may meet the connection's quick start; the later
        // ones are where a split answer would wait.
        for (int round = 0; round < 4; ++round) {
            client.write(request);
            QTRY_VERIFY(client.bytesAvailable() > 0);
            const QByteArray first = client.readAll();
            QVERIFY2(first.startsWith("HTTP/1.1 " + QByteArray::number(status)), first.left(40).constData());
            const qsizetype headEnd = first.indexOf("\r\n\r\n");
            QVERIFY2(headEnd > 0, "the head came in pieces");
            if (hasBody && status != 204) {
                QCOMPARE(first.size(), answerLength(first));
                QVERIFY(first.mid(headEnd + 4).contains(text.toLatin1()));
            } else {
                // HEAD names the body's length but sends none.
                QCOMPARE(first.size(), headEnd + 4);
            }
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
        }
    }
};

QUOVEN_TEST(StandInWireTest)
#include "StandInWireTest.moc"
