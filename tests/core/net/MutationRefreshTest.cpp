#include "core/net/AppWideReload.h"
#include "core/net/NetTestKit.h"
#include "core/refresh/AppResetList.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// Lives outside the fixture and keeps its value between tests, so the test that uses it sets it to
// zero first.
int g_builds = 0;
const Provider<int> testListProvider("testList", [](Ref &) { return ++g_builds; });
const AppResetListEntry testLists{&testListProvider};

}  // namespace

class MutationRefreshTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Shared with the override's lambda, which holds its own reference and so does not depend on
    // this member.
    std::shared_ptr<int> reloads;

private slots:
    void init()
    {
        reloads = std::make_shared<int>(0);
        auto counter = reloads;
        f = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideProvider(
            appWideReloadProvider, [counter](Ref &) -> AppWideReload { return [counter](ProviderContainer &) { ++*counter; }; })});
        f->signIn();
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    }
    void cleanup() { f.reset(); }

    void writesReloadTheLists_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("POST 201") << "POST" << "/stores/s-1/orders" << 201 << 1;
        QTest::newRow("PATCH 200") << "PATCH" << "/stores/s-1/menu/items/7" << 200 << 1;
        // A conflict reloads although the write failed, unlike the 400 in the next row.
        QTest::newRow("DELETE 409") << "DELETE" << "/stores/s-1/tables/t-1" << 409 << 1;
        QTest::newRow("POST 400") << "POST" << "/stores/s-1/orders" << 400 << 0;
        QTest::newRow("GET 200") << "GET" << "/stores/s-1/orders" << 200 << 0;
        // This row and those after it are successful writes whose paths are exempt, so the count
        // stays at zero.
        QTest::newRow("store upload") << "POST" << "/stores/s-1/uploads/logo" << 200 << 0;
        QTest::newRow("support read marker") << "POST" << "/stores/s-1/support/read" << 200 << 0;
        QTest::newRow("auth path") << "POST" << "/auth/logout" << 200 << 0;
        QTest::newRow("devices path") << "PUT" << "/devices/d-1" << 200 << 0;
    }
    void writesReloadTheLists()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(int, expected);
        f->server.on(method, path, status < 300 ? Reply::json(QJsonObject{}, status) : Reply::error(status, QStringLiteral("X")));
        RequestOptions options;
        options.method = method;
        options.path = path;
        Pending<ApiReply> call(f->client()->send(options));
        QVERIFY(call.waitDone());
        // Read as soon as the call ends, without a further wait, so the reload must have been
        // triggered by then.
        QCOMPARE(*reloads, expected);
    }

    // Without an override, a write reloads the lists of the app-wide reset
    // list.
    void theDefaultReloadInvalidatesTheResetList()
    {
        // Must go before the new fixture is built: its destructor clears the global API base URL,
        // which would otherwise wipe the one the new fixture has just set.
        f.reset();
        NetFixture plain;
        plain.signIn();
        plain.server.on(QStringLiteral("POST"), QStringLiteral("/stores/s-1/orders"), Reply::json(QJsonObject{}, 201));
        g_builds = 0;
        // Listening builds the provider once, which is the 1 checked next, and keeps it watched so
        // that an invalidation leads to a rebuild.
        auto watching = plain.container->listen(testListProvider, [](int) {});
        QCOMPARE(g_builds, 1);
        settle(plain.client()->post(QStringLiteral("/stores/s-1/orders"), QJsonObject{}));
        QTRY_COMPARE_WITH_TIMEOUT(g_builds, 2, 20000);
        // Lets any queued work run, so that a second, surplus rebuild would show up in the count.
        runPostedWork();
        QCOMPARE(g_builds, 2);
    }

    // A POST of the old session answered after a new sign-in reloads nothing.
    void writeOfAnOldSessionReloadsNothing()
    {
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/s-1/orders"), Reply::json(QJsonObject{}).withDelay(150));
        Pending<ApiReply> call(f->client()->post(QStringLiteral("/stores/s-1/orders"), QJsonObject{}));
        // The user may change only once the request has reached the server; the delayed reply then
        // lands in the new session.
        QVERIFY(QTest::qWaitFor([&] { return f->server.requests().size() == 1; }));
        f->signOut();
        f->signIn(owner(QStringLiteral("u-2")));
        QVERIFY(call.waitDone());
        // The write itself succeeded, so the zero below comes from the change of session and not
        // from a failed call.
        QCOMPARE(call.value().status, 200);
        QCOMPARE(*reloads, 0);
    }
};

QUOVEN_TEST(MutationRefreshTest)
#include "MutationRefreshTest.moc"
