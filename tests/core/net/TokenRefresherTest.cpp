/*
 * Tests the token refresher on its own: which answers count as success, transient failure or
 * invalid token, how long it waits between tries, when it keeps its client_request_id, and what
 * reaches the token store. Each test starts signed in with access-1 and refresh-1, prepares the
 * answers of POST /auth/refresh and calls refreshTokensOnce(). Retry waits run on the fixture's
 * clock, which the test has to advance, and only after the refresher has begun to wait. The reply
 * delays of the fake server pass without that.
 */
#include "core/net/NetTestKit.h"
#include "core/net/TokenRefresher.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::RecordedRequest;
using standin::Reply;

namespace {

const QString storedRefresh = QStringLiteral("refresh-1");

// The defaults differ from the pair stored by init(), so finding access-2 in the store proves that
// the reply was saved.
Reply pairReply(const QString &access = QStringLiteral("access-2"), const QString &refresh = QStringLiteral("refresh-2"))
{
    return Reply::json(QJsonObject{{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), refresh}});
}

QString requestIdOf(const RecordedRequest &request)
{
    return request.jsonObject().value(QStringLiteral("client_request_id")).toString();
}

}  // namespace

class TokenRefresherTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;

    std::shared_ptr<TokenRefresher> refresher() { return f->container->read(tokenRefresherProvider); }
    QList<RecordedRequest> posts() const { return f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")); }

    // Runs one refresh, moving the clock through its retry waits.
    RefreshOutcome refreshThroughRetries()
    {
        Pending<RefreshOutcome> outcome(refresher()->refreshTokensOnce());
        // The refresher's own schedule: 500 ms before the second try and 2000 ms before the third.
        // If the schedule changes, this list has to change with it.
        for (qint64 wait : {500, 2000}) {
            // Waits until the refresh has ended or is sleeping for exactly this long. Advancing
            // the clock before the wait has begun would not shorten it, and the refresh would
            // hang. With 502 then 200, the first round advances 500 ms and the second finds the
            // refresh done and leaves the loop.
            if (!QTest::qWaitFor([&] { return outcome.isDone() || f->clock.nextDueInMs() == wait; }))
                qWarning("refresh neither ended nor waited %lld ms", wait);
            if (outcome.isDone())
                break;
            f->clock.advance(std::chrono::milliseconds(wait));
        }
        // A warning is used instead of QVERIFY because that macro returns without a value, which
        // does not fit a function that returns an outcome.
        if (!outcome.waitDone())
            qWarning("refresh did not end");
        return outcome.value();
    }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(QStringLiteral("access-1"), storedRefresh);
    }
    void cleanup() { f.reset(); }

    // One row for each course of answers. The last column matters only for failures, since the
    // test returns early after a success. It is separate from the outcome: 400 and 429 are both
    // transient, yet 429 keeps the id for the next refresh and 400 does not.
    void serverAnswers_data()
    {
        QTest::addColumn<QList<int>>("statuses");  // 200 = a new pair
        QTest::addColumn<RefreshOutcome>("expected");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("sameIdNextTime");
        QTest::newRow("503, 503, 200") << QList<int>{503, 503, 200} << RefreshOutcome::success << 3 << false;
        QTest::newRow("503 three times") << QList<int>{503, 503, 503} << RefreshOutcome::transient << 3 << true;
        QTest::newRow("502 then 200") << QList<int>{502, 200} << RefreshOutcome::success << 2 << false;
        QTest::newRow("500 is not retried") << QList<int>{500} << RefreshOutcome::transient << 1 << true;
        QTest::newRow("429 keeps the id") << QList<int>{429} << RefreshOutcome::transient << 1 << true;
        QTest::newRow("400") << QList<int>{400} << RefreshOutcome::transient << 1 << false;
        QTest::newRow("403") << QList<int>{403} << RefreshOutcome::invalidToken << 1 << false;
    }
    void serverAnswers()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(RefreshOutcome, expected);
        QFETCH(int, posts);
        QFETCH(bool, sameIdNextTime);

        QList<Reply> replies;
        // Each error gets a made-up code such as CODE_503, so that the rows turn on the HTTP
        // status.
        for (int status : statuses)
            replies.append(status == 200 ? pairReply() : Reply::error(status, QStringLiteral("CODE_%1").arg(status)));
        f->server.enqueue(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), replies);

        QCOMPARE(refreshThroughRetries(), expected);
        // The fetched column named posts hides the method of the same name, hence this->.
        const QList<RecordedRequest> sent = this->posts();
        QCOMPARE(sent.size(), posts);
        for (const RecordedRequest &post : sent) {
            // All tries of one refresh carry the same id and the same stored token, so the server
            // can recognise a retry as the request it has already seen.
            QCOMPARE(requestIdOf(post), requestIdOf(sent.first()));
            QCOMPARE(post.jsonObject().value(QStringLiteral("refresh_token")).toString(), storedRefresh);
            QVERIFY(!post.hasHeader("Authorization"));
        }
        const bool stored = expected == RefreshOutcome::success;
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey),
                 std::optional(stored ? QStringLiteral("access-2") : QStringLiteral("access-1")));
        if (stored)
            return;

        // The next refresh of the same token: the same id after a passing
        // failure, a new one after a definitive answer.
        f->server.clearRoutes();
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), pairReply());
        QCOMPARE(refreshThroughRetries(), RefreshOutcome::success);
        // Compares the last id with the first round's id and expects the answer given in the row:
        // equal after 503 three times, different after 400 or 403.
        QCOMPARE(requestIdOf(this->posts().last()) == requestIdOf(sent.first()), sameIdNextTime);
    }

    void retriesWait500Then2000Ms()
    {
        f->server.enqueue(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                          {Reply::error(503, QStringLiteral("BUSY")), Reply::error(504, QStringLiteral("GW")), pairReply()});
        Pending<RefreshOutcome> outcome(refresher()->refreshTokensOnce());
        // The clock may move only once the 500 ms wait is registered. Advancing 499 ms must then
        // send nothing, and the last 1 ms brings the second POST.
        QVERIFY(waitForNextDue(f->clock, 500));
        f->clock.advance(499ms);
        QCOMPARE(posts().size(), 1);
        f->clock.advance(1ms);
        // The 2000 ms wait begins only after the second POST has been answered with 504, so the
        // count of 2 is settled by the time it is read.
        QVERIFY(waitForNextDue(f->clock, 2000));
        QCOMPARE(posts().size(), 2);
        f->clock.advance(2000ms);
        QVERIFY(outcome.waitDone());
        QCOMPARE(outcome.value(), RefreshOutcome::success);
        QCOMPARE(posts().size(), 3);
    }

    // A 401 ends the refresh as invalidToken and leaves the server's code behind for callers to
    // read. The code lasts until the next refresh, so a later success must not show an old reason.
    void revokedSessionLeavesItsCode()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::error(401, QStringLiteral("SESSION_REVOKED")));
        QCOMPARE(settle(refresher()->refreshTokensOnce()), RefreshOutcome::invalidToken);
        QCOMPARE(refresher()->lastFailureCode(), std::optional(QStringLiteral("SESSION_REVOKED")));
        // The next refresh starts by clearing it.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), pairReply());
        QCOMPARE(settle(refresher()->refreshTokensOnce()), RefreshOutcome::success);
        QVERIFY(!refresher()->lastFailureCode().has_value());
    }

    // A reply with only half of the pair counts as transient although its status is 200. Saving
    // access-2 alone would mix a new access token with the old refresh token, so both the secure
    // storage and the token store must still give access-1.
    void replyWithoutRefreshTokenStoresNothing()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                     Reply::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-2")}}));
        QCOMPARE(settle(refresher()->refreshTokensOnce()), RefreshOutcome::transient);
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey), std::optional(QStringLiteral("access-1")));
        QCOMPARE(settle(f->tokens()->readAccessToken()), std::optional(QStringLiteral("access-1")));
    }

    // A missing token is final and gives invalidToken. A store that cannot be read says nothing
    // about the token, so that case stays transient and a later try may succeed.
    void nothingIsSentWithoutAReadableToken_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<RefreshOutcome>("expected");
        QTest::newRow("no stored token") << false << RefreshOutcome::invalidToken;
        QTest::newRow("unreadable store") << true << RefreshOutcome::transient;
    }
    void nothingIsSentWithoutAReadableToken()
    {
        QFETCH(bool, unreadable);
        QFETCH(RefreshOutcome, expected);
        // The token is removed in both rows, so only the failing read makes the difference between
        // them. The removal comes first, while the storage still works normally.
        settle(f->secure().remove(TokenStore::refreshTokenKey));
        f->secure().setReadsFail(unreadable);
        QCOMPARE(settle(refresher()->refreshTokensOnce()), expected);
        QVERIFY(posts().isEmpty());
    }

    // Three callers arrive while the one POST is held back for 100 ms, and all get its outcome.
    // The sharing ends with that refresh: a fourth call afterwards brings the count from 1 to 2.
    void concurrentCallersShareOnePost()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), pairReply().withDelay(100));
        Pending<RefreshOutcome> a(refresher()->refreshTokensOnce());
        Pending<RefreshOutcome> b(refresher()->refreshTokensOnce());
        Pending<RefreshOutcome> c(refresher()->refreshTokensOnce());
        QVERIFY(a.waitDone() && b.waitDone() && c.waitDone());
        QCOMPARE(a.value(), RefreshOutcome::success);
        QCOMPARE(b.value(), RefreshOutcome::success);
        QCOMPARE(c.value(), RefreshOutcome::success);
        QCOMPARE(posts().size(), 1);
        // Once it has ended, asking again starts a new refresh.
        QCOMPARE(settle(refresher()->refreshTokensOnce()), RefreshOutcome::success);
        QCOMPARE(posts().size(), 2);
    }

    // A reply that arrives after a sign-out is dropped.
    void lateReplyAfterSignOutStoresNothing()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), pairReply().withDelay(150));
        Pending<RefreshOutcome> outcome(refresher()->refreshTokensOnce());
        // The tokens are cleared only after the POST has arrived, so the refresh has already read
        // its token and the reply is still on its way.
        QVERIFY(QTest::qWaitFor([&] { return posts().size() == 1; }));
        settle(f->tokens()->clearTokens());
        QVERIFY(outcome.waitDone());
        // The dropped reply is reported as transient, not as invalidToken, because the server did
        // not refuse the token.
        QCOMPARE(outcome.value(), RefreshOutcome::transient);
        // Writing the late pair would bring back a session the user has ended, so both the secure
        // storage and the token store must stay empty.
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey).has_value());
        QVERIFY(!settle(f->tokens()->readAccessToken()).has_value());
    }

    // The gates can be raised by claims inside a new access token as well as by a 403 reply. Both
    // providers must already be true when the refresh reports success, before any further request
    // is made.
    void newTokenClaimsRaiseTheGates()
    {
        const QString access = makeJwt(QJsonObject{{QStringLiteral("must_change_password"), true},
                                                   {QStringLiteral("terms_required"), true}});
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), pairReply(access));
        QCOMPARE(settle(refresher()->refreshTokensOnce()), RefreshOutcome::success);
        QVERIFY(f->container->read(mustChangePasswordProvider));
        QVERIFY(f->container->read(termsRequiredProvider));
    }
};

QUOVEN_TEST(TokenRefresherTest)
#include "TokenRefresherTest.moc"
