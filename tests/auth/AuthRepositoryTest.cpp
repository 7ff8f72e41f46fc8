/*
 * Checks how the auth repository turns server replies into users, permissions and tokens, and
 * which failures it keeps, passes on or swallows. Each test gets a new fixture with a stored token
 * pair, sets the reply for one route and then runs the call to its end. settle() is used where the
 * call should succeed, and Pending where the failure itself is examined. The recorded requests
 * then show what was sent and that no token refresh followed. Parsing of login replies, retry
 * delays and wait texts is tested without the server.
 */
#include "auth/AuthRepository.h"
#include "core/time/WaitTime.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// The smallest user these tests need. The null store_id is deliberate: it stands for an owner
// without a store and has to be read as an empty string.
QJsonObject userJson()
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                       {QStringLiteral("role"), QStringLiteral("OWNER")},
                       {QStringLiteral("store_id"), QJsonValue::Null},
                       {QStringLiteral("email"), QStringLiteral("chu@quan.vn")}};
}

// Text that is not a JSON object gives an empty object here, so a typing error in a test's JSON
// would show up as missing fields.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

class AuthRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Read from the container at each call. The shared pointer keeps the repository alive while a
    // request is still running.
    std::shared_ptr<AuthRepository> repository() { return f->container->read(authRepositoryProvider); }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The stored access token is the one that the bearer check in meReplyPermissions() expects
        // to find on the request.
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    }
    void cleanup() { f.reset(); }

    // Keeps "the server sent no permissions" apart from "the server sent an empty list". The first
    // gives no value, the second a value with nothing in it.
    void meReplyPermissions_data()
    {
        QTest::addColumn<QJsonValue>("permissions");  // undefined: key absent
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << QStringList{};
        QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << true << QStringList{};
        // The second "orders" is dropped and the first one keeps its place, so the result is
        // orders, tables.
        QTest::newRow("duplicates dropped")
            << QJsonValue(QJsonArray{QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("orders")}) << true
            << QStringList{QStringLiteral("orders"), QStringLiteral("tables")};
        // A permissions value that is not a list counts as absent here and does not make the whole
        // reply fail.
        QTest::newRow("not a list") << QJsonValue(QStringLiteral("orders")) << false << QStringList{};
    }
    void meReplyPermissions()
    {
        QFETCH(QJsonValue, permissions);
        QFETCH(bool, present);
        QFETCH(QStringList, expected);
        QJsonObject body = userJson();
        // An undefined value stands for a missing key, so it is left out of the body altogether.
        if (!permissions.isUndefined())
            body.insert(QStringLiteral("permissions"), permissions);
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(body));
        const MeReply me = settle(repository()->fetchMe());
        QCOMPARE(me.user.id, QStringLiteral("u-1"));
        QCOMPARE(me.user.storeId, QString());
        QCOMPARE(me.permissions.has_value(), present);
        if (present)
            QCOMPARE(*me.permissions, expected);
        QCOMPARE(f->server.requests().last().bearerToken(), QStringLiteral("access-1"));
    }

    void fetchPermissionsOfAnEmptyObjectIsEmpty()
    {
        // An object with no permissions key is a valid answer that grants nothing, and must not be
        // reported as a failure.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/permissions"), Reply::json(QJsonObject{}));
        QCOMPARE(settle(repository()->fetchPermissions()), PermissionSet{});
    }

    // The access token and a staff object with a role are required. The refresh token may be
    // missing or null and then reads as an empty string.
    void loginReplies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("refreshToken");
        QTest::newRow("full") << QByteArray(R"({"access_token":"a","refresh_token":"r","staff":{"id":"u","role":"OWNER"}})") << true << "r";
        QTest::newRow("no refresh token") << QByteArray(R"({"access_token":"a","staff":{"id":"u","role":"OWNER"}})") << true << "";
        QTest::newRow("null refresh token") << QByteArray(R"({"access_token":"a","refresh_token":null,"staff":{"id":"u","role":"OWNER"}})") << true << "";
        QTest::newRow("no access token") << QByteArray(R"({"refresh_token":"r","staff":{"id":"u","role":"OWNER"}})") << false << "";
        QTest::newRow("no staff") << QByteArray(R"({"access_token":"a"})") << false << "";
        QTest::newRow("staff without role") << QByteArray(R"({"access_token":"a","staff":{"id":"u"}})") << false << "";
        // A list with an element that is not text fails the whole login reply, unlike the /auth/me
        // case above where a value that is no list is passed over.
        QTest::newRow("permission not text") << QByteArray(R"({"access_token":"a","staff":{"id":"u","role":"OWNER"},"permissions":[1]})") << false << "";
    }
    void loginReplies()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parses);
        QFETCH(QString, refreshToken);
        // Both ends check the same flag: a reply that parses against expectation fails inside the
        // try, and one that throws against expectation fails in the catch. Another kind of
        // exception is not caught and fails the test.
        try {
            const LoginReply reply = LoginReply::fromJson(parse(json.constData()));
            QVERIFY(parses);
            QCOMPARE(reply.refreshToken, refreshToken);
            QCOMPARE(reply.user.role, QStringLiteral("OWNER"));
        } catch (const RecordParseFailure &) {
            QVERIFY(!parses);
        }
    }

    void lowerCaseRoleIsNotOwner()
    {
        // Roles are compared by exact case, so "owner" parses but carries none of the owner's
        // rights.
        const SignedInUser user = parseSignedInUser(parse(R"({"id":"u","role":"owner"})"));
        QVERIFY(!user.isOwner());
        QVERIFY(!user.isOwnerOrManager());
    }

    // The credentials go in the body; a 401 is the answer, never refreshed.
    void loginIsNotRefreshedOn401()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), Reply::error(401, QStringLiteral("INVALID_CREDENTIALS")));
        // Pending keeps the failure for inspection where settle() is meant for calls that succeed.
        Pending<LoginReply> login(repository()->loginRequest(QStringLiteral("chu@quan.vn"), QStringLiteral("bi-mat")));
        QVERIFY(login.waitDone());
        QCOMPARE(login.failure().status, 401);
        const auto sent = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login"));
        // A single login request shows that the 401 did not lead to a second try. The missing
        // refresh call shows it was not taken for an expired session, although a refresh token is
        // stored.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject().value(QStringLiteral("password")).toString(), QStringLiteral("bi-mat"));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")).isEmpty());
    }

    void googleRefusalIsABusinessAnswer()
    {
        // Google sign-in follows the same rule as the password login: a 401 means the id token was
        // refused, not that the session has run out.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/google"), Reply::error(401, QStringLiteral("GOOGLE_TOKEN_INVALID")));
        Pending<LoginReply> login(repository()->googleLoginRequest(QStringLiteral("id-token")));
        QVERIFY(login.waitDone());
        QCOMPARE(login.failure().status, 401);
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")).isEmpty());
        QCOMPARE(f->server.requests().last().jsonObject().value(QStringLiteral("id_token")).toString(), QStringLiteral("id-token"));
    }

    void logoutSwallowsFailuresAndSkipsAnEmptyToken()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::error(500, QStringLiteral("BOOM")));
        // With an empty token there is nothing to revoke, so the call ends without a request. The
        // next call does send one, and its 500 must not come out of settle().
        settle(repository()->sendLogout(QString()));
        QVERIFY(f->server.requests().isEmpty());
        settle(repository()->sendLogout(QStringLiteral("refresh-1")));
        QCOMPARE(f->server.requests().size(), 1);
        QCOMPARE(f->server.requests().first().jsonObject().value(QStringLiteral("refresh_token")).toString(),
                 QStringLiteral("refresh-1"));
    }

    void logoutAllPassesItsFailureOn()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout-all"), Reply::error(429, QStringLiteral("RATE_LIMITED")));
        // The call returns no value, so a small coroutine turns its success into true for Pending.
        // The repository is a parameter and not a capture: parameters are copied into the
        // coroutine's frame, while captures would die with the temporary lambda at the first
        // suspension.
        Pending<bool> all([](std::shared_ptr<AuthRepository> r) -> QCoro::Task<bool> {
            co_await r->sendLogoutAll();
            co_return true;
        }(repository()));
        QVERIFY(all.waitDone());
        QCOMPARE(all.failure().status, 429);
    }

    // The delay may be a number or text, at the top level or inside "error". Fractions are cut
    // off, so 12.9 gives 12, and negative or unreadable values give 0.
    void retryAfter_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("seconds");
        QTest::newRow("number") << QByteArray(R"({"retry_after":12.9})") << 12;
        QTest::newRow("text") << QByteArray(R"({"retry_after":"30"})") << 30;
        QTest::newRow("inside error") << QByteArray(R"({"error":{"code":"RATE_LIMITED","retry_after":45}})") << 45;
        QTest::newRow("negative") << QByteArray(R"({"retry_after":-5})") << 0;
        QTest::newRow("unparsable") << QByteArray(R"({"retry_after":"soon"})") << 0;
        QTest::newRow("not an object") << QByteArray("[1]") << 0;
    }
    void retryAfter()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, seconds);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        // Passes the array on as it is, so that the function also meets a body that is no object
        // and has to answer 0.
        const QJsonValue body = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        QCOMPARE(retryAfterSeconds(body), seconds);
    }

    // Below an hour the seconds are shown: 125 is 2 min 5 s. From an hour on they are rounded up
    // to whole minutes, so 3601 gives 1 h 1 min and 7199 gives 2 h. Parts that are zero are left
    // out and negative times count as 0.
    void waitTimes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("vietnamese");
        QTest::newRow("45") << 45 << "45 s" << "45 giây";
        QTest::newRow("60") << 60 << "1 min" << "1 phút";
        QTest::newRow("125") << 125 << "2 min 5 s" << "2 phút 5 giây";
        QTest::newRow("3600") << 3600 << "1 h" << "1 giờ";
        QTest::newRow("3601") << 3601 << "1 h 1 min" << "1 giờ 1 phút";
        QTest::newRow("7199") << 7199 << "2 h" << "2 giờ";
        QTest::newRow("negative") << -3 << "0 s" << "0 giây";
    }
    void waitTimes()
    {
        QFETCH(int, seconds);
        QFETCH(QString, english);
        QFETCH(QString, vietnamese);
        // Both languages are checked from the same number, so the split into units cannot differ
        // between them.
        QCOMPARE(formatWaitTime(seconds, AppLocalizationsEn()), english);
        QCOMPARE(formatWaitTime(seconds, AppLocalizationsVi()), vietnamese);
    }
};

QUOVEN_TEST(AuthRepositoryTest)
#include "AuthRepositoryTest.moc"
