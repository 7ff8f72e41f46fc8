/*
 * Checks how the client reaches a host: certificate validation, connecting to a looked-up IPv6
 * address while keeping the host name, the extra header for tunnel hosts, and the cache of address
 * decisions. Most tests use a loopback server or a closed loopback port together with a replaced
 * IPv6 lookup, so no real name service has to know the hosts. The default TLS configuration, the
 * lookup hook and the decision cache are shared by the whole process. A test therefore sets them
 * before it sends its request, and cleanup() puts them back for the next one.
 */
#include "core/net/LoopbackTlsServer.h"
#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"

#include <QSslConfiguration>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

namespace {

// Finds the first line that starts with "host:" in any letter case and returns the rest. For
// "Host: api.test:4433\r", mid(5) drops the five characters of the name and colon, and trimmed()
// removes the space and the \r left by splitting at \n, giving "api.test:4433". Without such a
// line the result is an empty string.
QString hostHeaderOf(const QByteArray &request)
{
    for (const QByteArray &line : request.split('\n')) {
        if (line.toLower().startsWith("host:"))
            return QString::fromLatin1(line.mid(5).trimmed());
    }
    return {};
}

// Every lookup of a host name answers with ::1.
void lookUpEverythingAsLoopbackV6()
{
    setIpv6LookupForTesting([](QString) -> QCoro::Task<std::optional<QList<QHostAddress>>> {
        co_return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHostIPv6)};
    });
}

}  // namespace

class TlsAndAddressTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // The process-wide TLS configuration as it was before any test added a certificate. It is
    // taken once in initTestCase() and restored after every test, so trust given in one row does
    // not reach the next.
    QSslConfiguration m_defaultTls;
    int m_lookups = 0;

    // Makes the certificate a trusted root for the whole process. defaultConfiguration() returns a
    // copy, so the change counts only once it is set back. Call it before the request is started.
    void trust(const TestCertificate &certificate)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(certificate.certificate);
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    // Sends one GET through a client of its own for the given base URL. The noAutoRetry flag is
    // set so that the first connection failure is the final answer and the test can look at its
    // kind.
    Pending<ApiReply> getFrom(const QString &baseUrl)
    {
        auto client = ApiClient::createAppClient(*f->container, baseUrl);
        RequestOptions options;
        options.extras.insert(extra::noAutoRetry, true);
        return Pending<ApiReply>(client->get(QStringLiteral("/auth/me"), {}, options));
    }

private slots:
    void initTestCase() { m_defaultTls = QSslConfiguration::defaultConfiguration(); }
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(QStringLiteral("access-secret"), QStringLiteral("refresh-1"));
    }
    void cleanup()
    {
        f.reset();
        // The hook may hold a pointer to this object, and the cache may hold addresses that the
        // hook made up, so both are cleared before another test resolves a name.
        setIpv6LookupForTesting({});
        clearIpv6DecisionCache();
        QSslConfiguration::setDefaultConfiguration(m_defaultTls);
    }

    // Certificate checks stay on: a server the client cannot verify gets no
    // request, so no token.
    void certificateIsChecked_data()
    {
        QTest::addColumn<QString>("altNames");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("succeeds");
        // Each failing row breaks one condition: the first has the right address but no trust, the
        // second has trust but the wrong name. Only the third meets both.
        QTest::newRow("self-signed, not trusted") << "IP:127.0.0.1" << false << false;
        QTest::newRow("trusted, wrong host name") << "DNS:other.example" << true << false;
        QTest::newRow("trusted, right host") << "IP:127.0.0.1" << true << true;
    }
    void certificateIsChecked()
    {
        QFETCH(QString, altNames);
        QFETCH(bool, trusted);
        QFETCH(bool, succeeds);
        const TestCertificate certificate = TestCertificate::make(QStringLiteral("quoven-test.example"), altNames);
        if (certificate.isNull())
            QSKIP("openssl could not make a test certificate");
        if (trusted)
            trust(certificate);
        LoopbackTlsServer server(certificate);
        QVERIFY(server.listen(QHostAddress::LocalHost));

        Pending<ApiReply> call = getFrom(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()));
        QVERIFY(call.waitDone(10000));
        if (succeeds) {
            QCOMPARE(call.value().status, 200);
            QVERIFY(server.received.contains("Authorization: Bearer access-secret"));
        } else {
            QCOMPARE(call.failure().kind, HttpFailureKind::badCertificate);
            QVERIFY(!server.received.contains("access-secret"));
            // The handshake fails before any HTTP is sent, so the server must not have received a
            // single byte of the request, not just no token.
            QVERIFY(server.received.isEmpty());
        }
    }

    // A host pinned to its IPv6 address keeps its name for the Host header
    // and for the certificate check.
    void pinnedAddressKeepsTheHostNameForTls_data()
    {
        QTest::addColumn<QString>("altNames");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("certificate for the host name") << "DNS:api.test" << true;
        QTest::newRow("certificate for another name") << "DNS:other.example" << false;
    }
    void pinnedAddressKeepsTheHostNameForTls()
    {
        QFETCH(QString, altNames);
        QFETCH(bool, succeeds);
        // Qt matches the common name as well as the alternative names.
        const TestCertificate certificate = TestCertificate::make(altNames.mid(4), altNames);
        if (certificate.isNull())
            QSKIP("openssl could not make a test certificate");
        // The certificate is trusted in both rows, which leaves the name as the only reason for a
        // refusal.
        trust(certificate);
        LoopbackTlsServer server(certificate);
        if (!server.listen(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback here");
        lookUpEverythingAsLoopbackV6();

        Pending<ApiReply> call = getFrom(QStringLiteral("https://api.test:%1").arg(server.serverPort()));
        QVERIFY(call.waitDone(10000));
        // Shows that the connection was really pinned to ::1, so the result below is about a
        // pinned address and not about an ordinary lookup by name.
        QCOMPARE(cachedAddressChoice(QStringLiteral("api.test"))->address, QHostAddress(QHostAddress::LocalHostIPv6));
        if (succeeds) {
            QCOMPARE(call.value().status, 200);
            // The header must carry the name and port from the URL, not the IPv6 address the
            // socket is connected to.
            QCOMPARE(hostHeaderOf(server.received), QStringLiteral("api.test:%1").arg(server.serverPort()));
        } else {
            QVERIFY2(call.failure().kind == HttpFailureKind::badCertificate, qPrintable(call.describeError()));
            QVERIFY(!server.received.contains("access-secret"));
        }
    }

    // A tunnel host (in any letter case) gets its header on every request.
    void tunnelHostGetsItsHeader()
    {
        // Made without a certificate because this test uses plain http.
        LoopbackTlsServer server;
        if (!server.listen(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback here");
        lookUpEverythingAsLoopbackV6();
        Pending<ApiReply> call = getFrom(QStringLiteral("http://Ab-1.NGROK-free.app:%1").arg(server.serverPort()));
        QVERIFY(call.waitDone(10000));
        QCOMPARE(call.value().status, 200);
        QVERIFY(server.received.contains("ngrok-skip-browser-warning: true"));
    }

    // A host whose IPv6 address does not answer is reached by name, and the
    // decision is kept for 180 s.
    void failedProbeFallsBackAndIsCachedFor180s()
    {
        QTcpServer closed;
        if (!closed.listen(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback here");
        // Listening for a moment yields a port number that was free just now; once it is closed, a
        // connection to ::1 on that port is refused.
        const int port = closed.serverPort();
        closed.close();  // nothing listens there any more: the probe fails
        setIpv6LookupForTesting([this](QString) -> QCoro::Task<std::optional<QList<QHostAddress>>> {
            ++m_lookups;
            co_return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHostIPv6)};
        });
        m_lookups = 0;

        // Qt Test fails the function if an announced message does not appear, so this also checks
        // that the fallback is logged. The text says that the host has an AAAA record but IPv6
        // does not get through, so IPv4 is used.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
            "^\\[net\\] api\\.test có AAAA nhưng IPv6 không đi được, dùng IPv4: ")));
        QCOMPARE(settle(resolvePreferredAddress(QStringLiteral("api.test"), port)), std::nullopt);
        QCOMPARE(m_lookups, 1);
        // The limit is inclusive: at exactly 180 s the cached decision still holds and the count
        // stays 1, while one second later the name is looked up again and the count becomes 2.
        f->clock.advance(180s);
        QCOMPARE(settle(resolvePreferredAddress(QStringLiteral("api.test"), port)), std::nullopt);
        QCOMPARE(m_lookups, 1);
        f->clock.advance(1s);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("IPv6 không đi được")));
        settle(resolvePreferredAddress(QStringLiteral("api.test"), port));
        QCOMPARE(m_lookups, 2);
    }

    // A connection error empties the cache, so a network change is noticed.
    void connectionErrorForgetsTheDecisions()
    {
        // A lookup without a result also ends in a cached decision. That entry has to be there
        // before the connection fails, or the last check would pass on a cache that was empty all
        // along.
        setIpv6LookupForTesting([](QString) -> QCoro::Task<std::optional<QList<QHostAddress>>> { co_return std::nullopt; });
        settle(resolvePreferredAddress(QStringLiteral("api.test"), 443));
        QVERIFY(cachedAddressChoice(QStringLiteral("api.test")).has_value());
        f->server.stopListening();
        RequestOptions options;
        options.extras.insert(extra::noAutoRetry, true);
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/auth/me"), {}, options));
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().kind, HttpFailureKind::connectionError);
        QVERIFY(!cachedAddressChoice(QStringLiteral("api.test")).has_value());
    }
};

QUOVEN_TEST(TlsAndAddressTest)
#include "TlsAndAddressTest.moc"
