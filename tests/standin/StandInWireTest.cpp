#include "support/TestRegistry.h"
#include "support/standin/StandInServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

using namespace quoven::standin;

// How the stand-in frames its answers on a kept-alive connection. Each
// answer goes out in one piece: the head, then exactly the body its
// Content-Length names (none for HEAD or a 204), so the next answer on the
// same connection starts where this one ends.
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
        const QString text(4000, QLatin1Char('y'));
        server.on(QStringLiteral("GET"), QStringLiteral("/big"), Reply::json(QJsonObject{{QStringLiteral("text"), text}}));
        server.on(QStringLiteral("HEAD"), QStringLiteral("/big"), Reply::json(QJsonObject{{QStringLiteral("text"), text}}));
        server.on(QStringLiteral("DELETE"), QStringLiteral("/big"), Reply::empty(204));

        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(client.waitForConnected(2000));
        for (int round = 0; round < 4; ++round) {
            client.write(request);
            QByteArray received;
            const auto complete = [&] {
                const qsizetype headEnd = received.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return false;
                return !hasBody || received.size() >= answerLength(received);
            };
            QElapsedTimer waited;
            waited.start();
            while (!complete() && waited.elapsed() < 20000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                received += client.readAll();
            }
            QVERIFY2(complete(), received.left(60).constData());
            QVERIFY2(received.startsWith("HTTP/1.1 " + QByteArray::number(status)), received.left(40).constData());
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (hasBody) {
                QCOMPARE(received.size(), answerLength(received));
                QVERIFY(received.mid(headEnd + 4).contains(text.toLatin1()));
            } else {
                // HEAD names the body's length but sends none; 204 has none.
                QCOMPARE(received.size(), headEnd + 4);
            }
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
        }
    }
};

QUOVEN_TEST(StandInWireTest)
#include "StandInWireTest.moc"
