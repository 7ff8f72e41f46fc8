#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;

// The app's client names the user's language on every request, the one in
// force as the request leaves: a switch holds from the next request on, a
// write and a replay after a token refresh included.
class AcceptLanguageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;

    // Reads the newest matching request, so it can be called again after each switch. The "(none
    // sent)" text makes a request that never arrived show up as such in a failed comparison.
    QByteArray lastHeaderTo(const QString &method, const QString &path) const
    {
        const QList<RecordedRequest> sent = f->server.requestsTo(method, path);
        return sent.isEmpty() ? QByteArray("(none sent)") : sent.last().header("Accept-Language");
    }
    void choose(const QString &language)
    {
        // An empty tag leaves the locale untouched, which is how a row tests the state before a
        // choice. Otherwise the switch is settled before the next request is sent.
        if (!language.isEmpty())
            settle(setAppLocale(*f->container, AppLocale::fromTag(language)));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->server.on(QStringLiteral("GET"), QStringLiteral("/ping"), Reply::json(QJsonObject{}));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/save"), Reply::json(QJsonObject{}));
    }
    void cleanup() { f.reset(); }

    void theHeaderFollowsALanguageSwitch_data()
    {
        QTest::addColumn<QString>("first");  // "": none chosen yet
        QTest::addColumn<QByteArray>("firstHeader");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QByteArray>("thenHeader");

        // A plain literal such as "en" is stored as a QString, so it fits the language columns;
        // the header columns need an explicit QByteArray.
        QTest::newRow("none chosen, then English") << QString() << QByteArray("vi") << "en" << QByteArray("en");
        QTest::newRow("Vietnamese, then English") << "vi" << QByteArray("vi") << "en" << QByteArray("en");
        QTest::newRow("English, then Vietnamese") << "en" << QByteArray("en") << "vi" << QByteArray("vi");
        // Only the language part is sent: en_US gives "en".
        QTest::newRow("a regional English") << "vi" << QByteArray("vi") << "en_US" << QByteArray("en");
    }
    void theHeaderFollowsALanguageSwitch()
    {
        QFETCH(QString, first);
        QFETCH(QByteArray, firstHeader);
        QFETCH(QString, then);
        QFETCH(QByteArray, thenHeader);

        choose(first);
        settle(f->client()->get(QStringLiteral("/ping")));
        settle(f->client()->post(QStringLiteral("/save"), QJsonObject{}));
        QCOMPARE(lastHeaderTo(QStringLiteral("GET"), QStringLiteral("/ping")), firstHeader);
        QCOMPARE(lastHeaderTo(QStringLiteral("POST"), QStringLiteral("/save")), firstHeader);

        // The same fixture goes on, so the switch has to reach a client stack that has already
        // sent requests.
        choose(then);
        settle(f->client()->get(QStringLiteral("/ping")));
        settle(f->client()->post(QStringLiteral("/save"), QJsonObject{}));
        QCOMPARE(lastHeaderTo(QStringLiteral("GET"), QStringLiteral("/ping")), thenHeader);
        QCOMPARE(lastHeaderTo(QStringLiteral("POST"), QStringLiteral("/save")), thenHeader);
    }

    // The language is switched while a request waits on its token refresh:
    // the replay goes in the new one.
    void aReplayGoesInTheLanguageInForce()
    {
        const QString path = QStringLiteral("/orders");
        // The token is not yet due to expire, so it is the 401 below that sets off the refresh.
        f->storeTokens(tokenExpiringIn(f->clock, 3600), QStringLiteral("refresh-1"));
        f->signIn();
        f->server.enqueue(QStringLiteral("GET"), path,
                          {Reply::error(401, QStringLiteral("UNAUTHORIZED")), Reply::json(QJsonObject{})});
        // Without the hold the refresh could be answered, and the replay sent, before the language
        // changes.
        f->server.holdAnswers(QStringLiteral("/auth/refresh"));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                     Reply::json(QJsonObject{{QStringLiteral("access_token"), tokenExpiringIn(f->clock, 3600)},
                                             {QStringLiteral("refresh_token"), QStringLiteral("refresh-2")}}));
        Pending<ApiReply> read(f->client()->get(path));
        // A held answer proves that the first GET has gone out and been refused, and that the
        // refresh is now waiting.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        choose(QStringLiteral("en"));
        f->server.releaseHeldAnswers();
        QVERIFY(read.waitDone());
        QVERIFY2(!read.error(), qPrintable(read.describeError()));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), path);
        // Exactly two: the refused request in the default "vi" and its replay in "en". A replay
        // that copied the old headers would fail the last check.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).header("Accept-Language"), QByteArray("vi"));
        QCOMPARE(sent.at(1).header("Accept-Language"), QByteArray("en"));
    }
};

QUOVEN_TEST(AcceptLanguageTest)
#include "AcceptLanguageTest.moc"
