#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Fault;
using standin::Reply;

// A server that reads a request and closes the connection without answering
// sees each request exactly as often as the retry rules send it; a kept-alive
// connection the server closed while it lay idle costs no request.
class ConnectionCloseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    int sends = 0;

    RequestOptions requestFor(const QString &method, bool noAutoRetry)
    {
        RequestOptions options;
        options.method = method;
        options.path = QStringLiteral("/tables");
        if (method != QLatin1String("GET"))
            options.body = QJsonObject{{QStringLiteral("name"), QStringLiteral("Bàn 5")}};
        if (noAutoRetry)
            options.extras.insert(extra::noAutoRetry, true);
        return options;
    }

    int hits(const QString &method) const
    {
        return int(f->server.requestsTo(method, QStringLiteral("/tables")).size());
    }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    }
    void cleanup() { f.reset(); }

    void closedUnansweredRequestsArriveAsOftenAsTheRetryRulesSay_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("noAutoRetry");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("expectedHits");

        for (const auto &[name, fault] : {std::pair{"closed", Fault::closeWithoutAnswer}, std::pair{"reset", Fault::refuse}}) {
            QTest::addRow("POST, %s", name) << "POST" << false << int(fault) << 1;
            QTest::addRow("PATCH, %s", name) << "PATCH" << false << int(fault) << 1;
            QTest::addRow("GET marked no auto-retry, %s", name) << "GET" << true << int(fault) << 1;
            QTest::addRow("GET, %s", name) << "GET" << false << int(fault) << 3;
        }
    }
    void closedUnansweredRequestsArriveAsOftenAsTheRetryRulesSay()
    {
        QFETCH(QString, method);
        QFETCH(bool, noAutoRetry);
        QFETCH(int, fault);
        QFETCH(int, expectedHits);

        f->server.on(method, QStringLiteral("/tables"), Reply::failure(Fault(fault)));
        auto client = f->client();
        sends = 0;
        client->transport().setWireObserver([this](const RequestOptions &) { ++sends; });
        Pending<ApiReply> call(client->send(requestFor(method, noAutoRetry)));

        // Each retry waits its gap on the app clock; nothing reaches the
        // server in between, and nothing besides the retries.
        int expectedSends = 1;
        for (qint64 gap : {300, 900}) {
            if (expectedSends == expectedHits)
                break;
            QVERIFY(waitForNextDue(f->clock, gap));
            QCOMPARE(hits(method), expectedSends);
            f->clock.advance(std::chrono::milliseconds(gap - 1));
            QCOMPARE(sends, expectedSends);
            f->clock.advance(1ms);
            ++expectedSends;
            QCOMPARE(sends, expectedSends);
        }
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::connectionError);
        QCOMPARE(hits(method), expectedHits);
        QCOMPARE(sends, expectedHits);
        QVERIFY(!f->clock.nextDueInMs().has_value());
    }

    // The server closes a kept-alive connection while it lies idle: either
    // the client notices before it sends again, or the close crosses the next
    // request on that connection. A write still reaches the server once and
    // succeeds; a repeatable read is sent again by the retry rules.
    void requestAfterTheServerClosedAnIdleConnection_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("noAutoRetry");
        QTest::addColumn<bool>("closeCrossesRequest");
        QTest::addColumn<int>("retryGap");  // 0: no retry needed

        QTest::newRow("POST, close noticed") << "POST" << false << false << 0;
        QTest::newRow("POST, close crosses the request") << "POST" << false << true << 0;
        QTest::newRow("DELETE, close crosses the request") << "DELETE" << false << true << 0;
        QTest::newRow("GET marked no auto-retry, close crosses the request") << "GET" << true << true << 0;
        QTest::newRow("GET, close crosses the request") << "GET" << false << true << 300;
    }
    void requestAfterTheServerClosedAnIdleConnection()
    {
        QFETCH(QString, method);
        QFETCH(bool, noAutoRetry);
        QFETCH(bool, closeCrossesRequest);
        QFETCH(int, retryGap);

        f->server.on(QStringLiteral("GET"), QStringLiteral("/me"), Reply::json(QJsonObject{}));
        f->server.on(method, QStringLiteral("/tables"), Reply::json(QJsonObject{{QStringLiteral("id"), 7}}, 200));
        auto client = f->client();
        // A read leaves a kept-alive connection behind.
        QVERIFY(settle(client->get(QStringLiteral("/me"))).status == 200);

        if (closeCrossesRequest)
            f->server.dropReusedConnections(1);
        else
            f->server.closeIdleConnections();

        Pending<ApiReply> call(client->send(requestFor(method, noAutoRetry)));
        if (retryGap > 0) {
            QVERIFY(waitForNextDue(f->clock, retryGap));
            QCOMPARE(hits(method), 0);
            f->clock.advance(std::chrono::milliseconds(retryGap));
        }
        QVERIFY2(call.waitDone(), "the request did not end");
        QVERIFY2(!call.error(), qPrintable(call.describeError()));
        QCOMPARE(call.value().status, 200);
        QCOMPARE(hits(method), 1);
    }
};

QUOVEN_TEST(ConnectionCloseTest)
#include "ConnectionCloseTest.moc"
