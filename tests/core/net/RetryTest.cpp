#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Fault;
using standin::Reply;

namespace {

// Accepts connections and never reads from them: an upload to it stalls
// once the socket buffers are full.
class StallingServer : public QTcpServer
{
public:
    StallingServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // With room for one byte, Qt stops draining the connection, the system's buffers
                // fill up and the sender can write no more.
                socket->setReadBufferSize(1);
                accepted.append(socket);
            }
        });
    }
    // The sockets belong to the server and go with it; the list only points to them.
    QList<QTcpSocket *> accepted;
};

// A listening socket whose one-place accept queue is already taken: a new
// connection attempt to it never completes.
class FullBacklog
{
public:
    FullBacklog()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address asks for port 0, so the system picks a free one. If this fails, port stays
        // 0, which tells the test to skip.
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 0) != 0)
            return;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        // Read back from the socket in network byte order, since the port was chosen by the
        // system.
        port = ntohs(address.sin_port);
        // Nothing ever accepts this connection, so it keeps the queue's place for as long as the
        // object lives.
        m_filler.connectToHost(QHostAddress::LocalHost, port);
        m_filler.waitForConnected(2000);
    }
    ~FullBacklog() { ::close(m_listener); }
    quint16 port = 0;

private:
    int m_listener = -1;
    QTcpSocket m_filler;
};

}  // namespace

class RetryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    int sends = 0;

    // Counts at the transport rather than at the server, because a request that never gets through
    // would not appear in the server's list. The count starts again from zero.
    void countSends(ApiClient &client)
    {
        sends = 0;
        client.transport().setWireObserver([this](const RequestOptions &) { ++sends; });
    }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    }
    void cleanup() { f.reset(); }

    // Three connection errors in a row: three sends, 300 ms then 900 ms
    // apart, and the caller gets the third failure.
    void connectionErrorsAreRetriedAt300And900Ms()
    {
        auto client = f->client();
        countSends(*client);
        // The client already has this port as its base URL, so every attempt from here on is
        // refused.
        f->server.stopListening();

        Pending<ApiReply> call(client->get(QStringLiteral("/menu")));
        // The first send has failed by the time its 300 ms retry timer is seen.
        QVERIFY(waitForNextDue(f->clock, 300));
        QCOMPARE(sends, 1);
        // Stopping 1 ms short shows that the retry does not come early; the next millisecond sets
        // it off.
        f->clock.advance(299ms);
        QCOMPARE(sends, 1);
        f->clock.advance(1ms);
        QCOMPARE(sends, 2);

        QVERIFY(waitForNextDue(f->clock, 900));
        f->clock.advance(899ms);
        QCOMPARE(sends, 2);
        f->clock.advance(1ms);
        QCOMPARE(sends, 3);

        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::connectionError);
        // The first send counts as attempt 0, so the third and last one carries 2.
        QCOMPARE(call.failure().extras.value(extra::retryAttempt).toInt(), 2);
        // No timer is left, so a fourth send is not on its way.
        QVERIFY(!f->clock.nextDueInMs().has_value());
    }

    void statusRetries_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("noAutoRetry");
        QTest::addColumn<int>("expectedSends");
        QTest::newRow("GET 503") << "GET" << 503 << false << 3;
        QTest::newRow("GET 500") << "GET" << 500 << false << 3;
        // The same status that is retried for GET is final for POST, so a write is not repeated.
        QTest::newRow("POST 503") << "POST" << 503 << false << 1;
        QTest::newRow("GET 404") << "GET" << 404 << false << 1;
        // Too many requests is passed to the caller at once, like the 404 above.
        QTest::newRow("GET 429") << "GET" << 429 << false << 1;
        QTest::newRow("GET 503 marked no auto-retry") << "GET" << 503 << true << 1;
    }
    void statusRetries()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(bool, noAutoRetry);
        QFETCH(int, expectedSends);

        f->server.on(method, QStringLiteral("/health"), Reply::error(status, QStringLiteral("BUSY_OR_NOT")));
        RequestOptions options;
        options.method = method;
        options.path = QStringLiteral("/health");
        if (noAutoRetry)
            options.extras.insert(extra::noAutoRetry, true);
        Pending<ApiReply> call(f->client()->send(options));

        for (qint64 delay : {300, 900}) {
            // Waits for whichever comes first, the end of the call or the next retry timer. A POST
            // 503 leaves the loop in its first pass, while a GET 503 goes through both delays and
            // ends with three sends.
            QVERIFY(QTest::qWaitFor([&] { return call.isDone() || f->clock.nextDueInMs() == delay; }));
            if (call.isDone())
                break;
            f->clock.advance(std::chrono::milliseconds(delay));
        }
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, status);
        // The server answered each of these, so its own request list can be used for counting.
        QCOMPARE(f->server.requestsTo(method, QStringLiteral("/health")).size(), expectedSends);
        QVERIFY(!f->clock.nextDueInMs().has_value());
    }

    void connectionErrorMarkedNoAutoRetryIsSentOnce()
    {
        auto client = f->client();
        countSends(*client);
        f->server.stopListening();
        RequestOptions options;
        options.extras.insert(extra::noAutoRetry, true);
        Pending<ApiReply> call(client->get(QStringLiteral("/health"), {}, options));
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::connectionError);
        QCOMPARE(sends, 1);
    }

    // A GET whose answer does not come within its receive limit is retried.
    void receiveTimeoutIsRetried()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/slow"), Reply::failure(Fault::noReply));
        RequestOptions options;
        options.receiveTimeout = 5s;
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/slow"), {}, options));

        int sent = 0;
        // The zero marks the last attempt, after which no retry is due. In all the clock moves
        // 5000 + 300 + 5000 + 900 + 5000 = 16200 ms.
        for (qint64 retryDelay : {300, 900, 0}) {
            ++sent;
            // Both conditions are needed: the request has arrived, and its full 5 s receive limit
            // is running. Advancing on the first alone could come before the timer exists.
            QVERIFY(QTest::qWaitFor([&] {
                return f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/slow")).size() == sent
                    && f->clock.nextDueInMs() == 5000;
            }));
            f->clock.advance(5s);
            if (retryDelay == 0)
                break;
            QVERIFY(waitForNextDue(f->clock, retryDelay));
            f->clock.advance(std::chrono::milliseconds(retryDelay));
        }
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::receiveTimeout);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/slow")).size(), 3);
    }

    // A request still out when its clock stops for good (a test ending with
    // work in flight) ends as cancelled, and is not sent again, instead of
    // leaving its callers suspended on a reply nobody reads.
    void requestOutWhenTheClockStopsEndsCancelled()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/slow"), Reply::failure(Fault::noReply));
        std::unique_ptr<Pending<ApiReply>> call;
        {
            // Takes over from the fixture's clock and is destroyed at the end of this block, with
            // the request still unanswered.
            VirtualClock stopping;
            stopping.install();
            call = std::make_unique<Pending<ApiReply>>(f->client()->get(QStringLiteral("/slow")));
            QVERIFY(QTest::qWaitFor(
                [&] { return f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/slow")).size() == 1; }));
            // Makes sure that the end of the call comes from the clock going away and not from
            // something earlier.
            QVERIFY(!call->isDone());
        }
        // Puts the fixture's clock back for the rest of the test.
        f->clock.install();
        QVERIFY(call->waitDone());
        QCOMPARE(call->failure().kind, HttpFailureKind::cancel);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/slow")).size(), 1);
    }

    // A GET whose body cannot be sent within its send limit is not retried.
    void sendTimeoutIsNotRetried()
    {
        StallingServer stalling;
        auto client = ApiClient::createAppClient(*f->container,
                                                 QStringLiteral("http://127.0.0.1:%1").arg(stalling.serverPort()));
        countSends(*client);
        RequestOptions options;
        options.method = QStringLiteral("GET");
        options.path = QStringLiteral("/report");
        // 64 << 20 is 67108864 bytes, meant to be far more than the socket buffers on both sides
        // take in.
        options.body = RequestBody::bytes(QByteArray(64 << 20, 'x'), "application/octet-stream");
        options.sendTimeout = 5s;
        Pending<ApiReply> call(client->send(options));

        QVERIFY(waitForNextDue(f->clock, 5000));
        f->clock.advance(5s);
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::sendTimeout);
        // No retry timer was armed, although a GET that runs into its receive limit does get one.
        QVERIFY(!f->clock.nextDueInMs().has_value());
        QCOMPARE(sends, 1);
    }

    // The client's own connect limit: 10 s on the app clock.
    void connectLimitIsTenSeconds()
    {
        FullBacklog backlog;
        if (backlog.port == 0)
            QSKIP("could not make a listening socket with a full accept queue");
        auto client =
            ApiClient::createAppClient(*f->container, QStringLiteral("http://127.0.0.1:%1").arg(backlog.port));
        RequestOptions options;
        // Keeps retries out of the way, so the first timeout ends the call.
        options.extras.insert(extra::noAutoRetry, true);
        Pending<ApiReply> call(client->get(QStringLiteral("/menu"), {}, options));

        QVERIFY(waitForNextDue(f->clock, 10000));
        f->clock.advance(9999ms);
        // Gives a limit that fired too early the chance to finish the call before the check that
        // it is still running.
        runPostedWork();
        QVERIFY(!call.isDone());
        f->clock.advance(1ms);
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::connectionTimeout);
    }
};

QUOVEN_TEST(RetryTest)
#include "RetryTest.moc"
