/*
 * Drives the API client against a fake HTTP server and checks its reaction to 401 and 403 replies.
 * A 401 on a live session leads to one POST to /auth/refresh and one replay of the request with
 * the new token; a refresh refused as revoked calls the sign-out hook; a 403 with a known code
 * raises a gate provider. Every test starts from a fresh fixture, signed in with the old token
 * pair, registers its replies, starts the call and then counts what the server recorded. Tests
 * that change the session mid-flight first wait until the server has seen the request, so that the
 * change falls between request and reply.
 */
#include "core/session/AuthControllerHooks.h"
#include "core/net/NetTestKit.h"
#include "core/net/TokenRefresher.h"
#include "support/TestRegistry.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::RecordedRequest;
using standin::Reply;

namespace {

// init() stores the old pair and the fake refresh endpoint hands out the new one, so the bearer
// value of a recorded request tells whether it was sent before or after the refresh.
const QString oldAccess = QStringLiteral("access-old");
const QString oldRefresh = QStringLiteral("refresh-old");
const QString newAccess = QStringLiteral("access-new");
const QString newRefresh = QStringLiteral("refresh-new");

QJsonObject newPair(const QString &access = newAccess)
{
    return QJsonObject{{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), newRefresh}};
}

// 200 for the new token, else `refusal`.
standin::Handler acceptsOnlyNewToken(const Reply &refusal)
{
    // The refusal is captured by value because the handler outlives this call and answers every
    // matching request later on.
    return [refusal](const RecordedRequest &request) {
        // A first try with access-old gets the refusal and its replay with access-new gets 200, so
        // a 200 at the caller proves that the new token was really used.
        return request.bearerToken() == newAccess ? Reply::json(QJsonObject{{QStringLiteral("ok"), true}}) : refusal;
    };
}

}  // namespace

class SessionInterceptorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Counts calls of the sign-out hook. init() sets it back to 0 because Qt Test runs all test
    // functions and data rows on the same object.
    int signOuts = 0;

    QList<RecordedRequest> refreshRequests() const { return f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")); }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->signIn();
        f->storeTokens(oldAccess, oldRefresh);
        signOuts = 0;
        auto hooks = f->container->read(authControllerHooksProvider);
        // Replaces the sign-out hook with a counter, so a test sees that a sign-out was asked for
        // while the session itself stays as it was. Capturing this is fine here because cleanup()
        // drops the fixture while the test object still exists.
        hooks->signOutForServerReason = [this]() -> QCoro::Task<> {
            ++signOuts;
            co_return;
        };
    }
    void cleanup() { f.reset(); }

    void everyRequestCarriesTheBearerTokenAndTheSessionStamp()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(QJsonObject{}));
        settle(f->client()->get(QStringLiteral("/auth/me")));
        const RecordedRequest sent = f->server.requests().last();
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + oldAccess.toLatin1());
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        // The fixture's base URL must not get the tunnel header, and the token must travel in the
        // Authorization header alone, not in the URL, which tends to end up in logs.
        QVERIFY(!sent.hasHeader("ngrok-skip-browser-warning"));
        QVERIFY(!sent.hasQueryItem(QStringLiteral("token")));
    }

    // Two 401s at the same time: one refresh, with no Authorization header
    // and the refresh body, then each request is replayed once.
    void concurrentUnauthorizedShareOneRefresh()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders"),
                     acceptsOnlyNewToken(Reply::error(401, QStringLiteral("UNAUTHORIZED"))));
        // The 150 ms delay keeps the refresh open while the other 401 comes in. With an instant
        // reply the two calls might not overlap, and the test would say nothing about sharing.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::json(newPair()).withDelay(150));

        // Both calls are started before either is waited for; waiting for the first one here would
        // run them one after the other.
        Pending<ApiReply> first(f->client()->get(QStringLiteral("/stores/s-1/orders")));
        Pending<ApiReply> second(f->client()->get(QStringLiteral("/stores/s-1/orders"), {{QStringLiteral("page"), QStringLiteral("2")}}));
        QVERIFY(first.waitDone());
        QVERIFY(second.waitDone());
        QCOMPARE(first.value().status, 200);
        QCOMPARE(second.value().status, 200);

        QCOMPARE(refreshRequests().size(), 1);
        const RecordedRequest refresh = refreshRequests().first();
        QVERIFY(!refresh.hasHeader("Authorization"));
        QCOMPARE(refresh.jsonObject().value(QStringLiteral("refresh_token")).toString(), oldRefresh);
        QCOMPARE(refresh.jsonObject().value(QStringLiteral("client_request_id")).toString().size(), 36);
        // Exactly two keys, the token and the request id, so nothing else slips into the refresh
        // body.
        QCOMPARE(refresh.jsonObject().size(), 2);

        const auto orders = f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/orders"));
        // Two first tries with access-old plus two replays with access-new make 4 requests; a lost
        // replay would give 3 and a repeated one 5.
        QCOMPARE(orders.size(), 4);
        int replays = 0;
        for (const RecordedRequest &r : orders)
            replays += r.bearerToken() == newAccess ? 1 : 0;
        QCOMPARE(replays, 2);
        QCOMPARE(settle(f->tokens()->readAccessToken()), std::optional(newAccess));
    }

    // Method, path and code describe the request and its 401; extraKey names a flag put on the
    // request before it is sent, with an empty string meaning none; refreshes tells whether a
    // refresh and a replay must follow.
    void whichUnauthorizedRefresh_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("extraKey");
        QTest::addColumn<bool>("refreshes");

        QTest::newRow("plain 401") << "GET" << "/stores/s-1/menu" << "UNAUTHORIZED" << "" << true;
        QTest::newRow("login path") << "POST" << "/auth/login" << "UNAUTHORIZED" << "" << false;
        // A request already marked as replayed gets its 401 back at once. This mark is what ends
        // the cycle when the server refuses the new token as well.
        QTest::newRow("already replayed") << "GET" << "/stores/s-1/menu" << "UNAUTHORIZED" << "__retried" << false;
        QTest::newRow("re-authentication code") << "POST" << "/me/reauth" << "REAUTH_WRONG_PASSWORD" << "" << false;
        // For a request flagged __business401 the error code decides: UNAUTHORIZED still points at
        // the session and refreshes, while another code is an answer to the request itself and
        // goes straight to the caller.
        QTest::newRow("business 401 with UNAUTHORIZED") << "POST" << "/auth/google" << "UNAUTHORIZED" << "__business401" << true;
        QTest::newRow("business 401 with another code") << "POST" << "/auth/google" << "GOOGLE_TOKEN_INVALID" << "__business401" << false;
    }
    void whichUnauthorizedRefresh()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(QString, extraKey);
        QFETCH(bool, refreshes);
        const bool expectRefresh = refreshes;

        // The route would accept the new token in the rows without a refresh too, so an unwanted
        // refresh and replay would show up as a 200 and a second request instead of staying hidden
        // behind another 401.
        f->server.on(method, path, acceptsOnlyNewToken(Reply::error(401, code)));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::json(newPair()));
        RequestOptions options;
        options.method = method;
        options.path = path;
        if (!extraKey.isEmpty())
            options.extras.insert(extraKey, true);
        Pending<ApiReply> call(f->client()->send(options));
        QVERIFY(call.waitDone());

        // A refreshing row gives 1 refresh and 2 requests to the path, the refused one and its
        // replay; the other rows give 0 and 1.
        QCOMPARE(refreshRequests().size(), expectRefresh ? 1 : 0);
        QCOMPARE(f->server.requestsTo(method, path).size(), expectRefresh ? 2 : 1);
        if (expectRefresh)
            QCOMPARE(call.value().status, 200);
        else
            QCOMPARE(call.failure().status, 401);
    }

    // A request of the old session answered 401 after a sign-out neither
    // refreshes nor replays.
    void unauthorizedOfAnOldSessionChangesNothing()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/menu"),
                     Reply::error(401, QStringLiteral("UNAUTHORIZED")).withDelay(150));
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/stores/s-1/menu")));
        // The sign-out has to come after the request has reached the server and before the delayed
        // 401 returns. Signing out earlier would test a request made without a session.
        QVERIFY(QTest::qWaitFor([&] { return f->server.requests().size() == 1; }));
        f->signOut();
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, 401);
        QCOMPARE(refreshRequests().size(), 0);
        // Counts requests to every path, so neither a replay nor a call to some other endpoint
        // goes unnoticed.
        QCOMPARE(f->server.requests().size(), 1);
    }

    // A sign-out while the refresh is under way: the old request is not
    // replayed.
    void signOutDuringTheRefreshStopsTheReplay()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/menu"),
                     acceptsOnlyNewToken(Reply::error(401, QStringLiteral("UNAUTHORIZED"))));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::json(newPair()).withDelay(150));
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/stores/s-1/menu")));
        QVERIFY(QTest::qWaitFor([&] { return refreshRequests().size() == 1; }));
        f->signOut();
        // Another user signs in before the refresh reply arrives, so a live session exists again.
        // The replay must be held back because the session is a different one, not merely because
        // there is none; otherwise the first user's request would go out in the second user's
        // session.
        f->signIn(owner(QStringLiteral("u-2")));
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, 401);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/s-1/menu")).size(), 1);
        // The outcome of the old session's refresh must not sign out the user who has just signed
        // in.
        QCOMPARE(signOuts, 0);
    }

    // The refresh itself is refused with 401 SESSION_REVOKED. The hook runs once, the caller gets
    // the 401 of its own request, and the code of the refused refresh stays readable on the
    // refresher.
    void invalidRefreshTokenSignsOutAndTheCallerGetsThe401()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/menu"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::error(401, QStringLiteral("SESSION_REVOKED")));
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/stores/s-1/menu")));
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, 401);
        QCOMPARE(signOuts, 1);
        QCOMPARE(f->container->read(tokenRefresherProvider)->lastFailureCode(), std::optional(QStringLiteral("SESSION_REVOKED")));
    }

    // A 400 from the refresh endpoint says nothing final about the session, so nobody is signed
    // out. Without a new token there is nothing to replay with either, and the POST reaches the
    // server just once.
    void transientRefreshGivesTheCallerThe401()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/s-1/orders"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::error(400, QStringLiteral("BAD_REQUEST")));
        Pending<ApiReply> call(f->client()->post(QStringLiteral("/stores/s-1/orders"), QJsonObject{}));
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, 401);
        QCOMPARE(signOuts, 0);
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/s-1/orders")).size(), 1);
    }

    // A multipart upload answered 401 is replayed with the whole body again.
    void multipartReplaySendsAFreshBody()
    {
        const QString path = QStringLiteral("/stores/s-1/uploads/logo");
        f->server.on(QStringLiteral("POST"), path, acceptsOnlyNewToken(Reply::error(401, QStringLiteral("UNAUTHORIZED"))));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"), Reply::json(newPair()));
        MultipartBody body;
        body.parts.append({QStringLiteral("file"), QStringLiteral("logo.png"), "image/png", QByteArray(3000, '\x89')});
        Pending<ApiReply> call(f->client()->post(path, body));
        QVERIFY(call.waitDone());
        QCOMPARE(call.value().status, 200);
        const auto uploads = f->server.requestsTo(QStringLiteral("POST"), path);
        QCOMPARE(uploads.size(), 2);
        // Checks the refused upload and its replay alike. A replay that reused an already consumed
        // body would arrive with a missing part or with fewer than 3000 bytes.
        for (const RecordedRequest &upload : uploads) {
            QVERIFY(upload.part(QStringLiteral("file")).has_value());
            QCOMPARE(upload.part(QStringLiteral("file"))->data.size(), 3000);
            QCOMPARE(upload.part(QStringLiteral("file"))->fileName, QStringLiteral("logo.png"));
        }
    }

    // The first three columns set the scene, and the last two are the values expected in the gate
    // providers afterwards. The third and fourth rows reuse codes that raise a gate in the first
    // two, so only the sign-out under way or the changed session can explain why the gate stays
    // down.
    void forbiddenGates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("signingOut");
        QTest::addColumn<bool>("oldSession");
        QTest::addColumn<bool>("passwordGate");
        QTest::addColumn<bool>("termsGate");
        QTest::newRow("password change") << "PASSWORD_CHANGE_REQUIRED" << false << false << true << false;
        QTest::newRow("terms") << "TERMS_ACCEPTANCE_REQUIRED" << false << false << false << true;
        QTest::newRow("terms while signing out") << "TERMS_ACCEPTANCE_REQUIRED" << true << false << false << false;
        QTest::newRow("password change, old session") << "PASSWORD_CHANGE_REQUIRED" << false << true << false << false;
        QTest::newRow("other 403") << "FORBIDDEN" << false << false << false << false;
    }
    void forbiddenGates()
    {
        QFETCH(QString, code);
        QFETCH(bool, signingOut);
        QFETCH(bool, oldSession);
        QFETCH(bool, passwordGate);
        QFETCH(bool, termsGate);

        // The flag is captured by value because the hook stays in the container until cleanup(),
        // after this function's locals are gone.
        f->container->read(authControllerHooksProvider)->isSigningOut = [signingOut] { return signingOut; };
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/staff"), Reply::error(403, code).withDelay(100));
        Pending<ApiReply> call(f->client()->get(QStringLiteral("/stores/s-1/staff")));
        // The 403 is held back for 100 ms, which leaves time for a second user to sign in once the
        // request has arrived. The late reply then belongs to the first user and must not raise a
        // gate for the second.
        if (oldSession) {
            QVERIFY(QTest::qWaitFor([&] { return f->server.requests().size() == 1; }));
            f->signIn(owner(QStringLiteral("u-2")));
        }
        QVERIFY(call.waitDone());
        QCOMPARE(call.failure().status, 403);
        QCOMPARE(f->container->read(mustChangePasswordProvider), passwordGate);
        QCOMPARE(f->container->read(termsRequiredProvider), termsGate);
        // A 403 means that the token was accepted, so a refresh would not help and none may be
        // sent.
        QCOMPARE(refreshRequests().size(), 0);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code generated into that file.
QUOVEN_TEST(SessionInterceptorTest)
#include "SessionInterceptorTest.moc"
