#include "core/net/HttpFailure.h"
#include "core/net/HttpTransport.h"
#include "core/net/HttpWire.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace {

QList<WireRequest> g_sent;

QCoro::Task<ApiReply> fakeSend(WireRequest request)
{
    g_sent.append(request);
    ApiReply reply;
    reply.status = 200;
    co_return reply;
}

QCoro::Task<> sendInto(const HttpTransport &transport, RequestOptions options, std::optional<ApiReply> &reply)
{
    reply = co_await transport.send(std::move(options));
}

}  // namespace

// The HTTP client reaches the wire through a seam the program fills when it
// loads its network code: a start holds requests back until its window's
// first frame, and a wire that cannot be loaded fails a request rather than
// leaving it waiting.
class HttpWireTest : public QObject
{
    Q_OBJECT

private:
    HttpWireSend libraryWire = providedHttpWire();
    HttpTransport transport{defaultHttpClientSettings(QStringLiteral("http://127.0.0.1:9"))};

    static RequestOptions get(const QString &path)
    {
        RequestOptions options;
        options.method = QStringLiteral("GET");
        options.path = path;
        return options;
    }

private slots:
    void init()
    {
        g_sent.clear();
    }
    void cleanup()
    {
        releaseNetworkCode();
        // The library's own wire, as every other test has it.
        provideHttpWire(libraryWire, nullptr);
    }

    void theLibraryCarriesTheWire()
    {
        QVERIFY(libraryWire != nullptr);
        QVERIFY(loadNetworkCode());
    }

    void aHeldRequestGoesOnceReleased()
    {
        // As in the program before its module loads: no wire yet.
        provideHttpWire(nullptr, nullptr);
        holdNetworkCode();
        std::optional<ApiReply> reply;
        QCoro::Task<> pending = sendInto(transport, get(QStringLiteral("/support/contact")), reply);
        QCoreApplication::processEvents();
        QVERIFY(g_sent.isEmpty());
        QVERIFY(!reply);

        // The module loads and provides its wire; the frame is up.
        provideHttpWire(fakeSend, nullptr);
        releaseNetworkCode();
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->status, 200);
        QCOMPARE(g_sent.size(), 1);
        QCOMPARE(g_sent.first().url, QUrl(QStringLiteral("http://127.0.0.1:9/support/contact")));
    }

    void aLoadedWireIsNeverHeld()
    {
        provideHttpWire(fakeSend, nullptr);
        holdNetworkCode();
        test::runTask(transport.send(get(QStringLiteral("/system/status"))));
        QCOMPARE(g_sent.size(), 1);
    }

    void aWireThatCannotBeLoadedFailsTheRequest()
    {
        // No module next to the test program: nothing provides a wire.
        provideHttpWire(nullptr, nullptr);
        try {
            test::runTask(transport.send(get(QStringLiteral("/system/status"))));
            QFAIL("the request did not fail");
        } catch (const HttpFailure &failure) {
            QCOMPARE(failure.path, QStringLiteral("/system/status"));
            QVERIFY(!failure.hasResponse());
        }
    }

    // The headers a request goes with, as the wire sets them: a name given
    // again replaces the earlier one whatever its case.
    void requestHeadersTakeTheLastOfAName_data()
    {
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QList<QByteArray>>("values");
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<QByteArray>("expected");  // name=value, joined by ;
        QTest::newRow("defaults") << QList<QByteArray>{} << QList<QByteArray>{} << false
                                  << QByteArray("Content-Type=application/json");
        QTest::newRow("own type replaces the default whatever its case")
            << QList<QByteArray>{"content-type"} << QList<QByteArray>{"text/plain"} << false
            << QByteArray("content-type=text/plain");
        QTest::newRow("a multipart body brings its own type")
            << QList<QByteArray>{"X-Store"} << QList<QByteArray>{"s-1"} << true << QByteArray("X-Store=s-1");
        QTest::newRow("the last of a name")
            << QList<QByteArray>{"Authorization", "X-Store", "authorization"}
            << QList<QByteArray>{"Bearer a", "s-1", "Bearer b"} << false
            << QByteArray("Content-Type=application/json;X-Store=s-1;authorization=Bearer b");
    }
    void requestHeadersTakeTheLastOfAName()
    {
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<QByteArray>, values);
        QFETCH(bool, multipart);
        QFETCH(QByteArray, expected);
        RequestOptions options = get(QStringLiteral("/x"));
        for (qsizetype i = 0; i < names.size(); ++i)
            options.headers.append({names.at(i), values.at(i)});
        if (multipart)
            options.body.kind = RequestBody::Kind::multipart;
        QList<QByteArray> seen;
        for (const auto &[name, value] : transport.requestHeaders(options))
            seen << name + '=' + value;
        QCOMPARE(seen.join(';'), expected);
    }
};

QUOVEN_TEST(HttpWireTest)
#include "HttpWireTest.moc"
