#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/CustomerRating.h"
#include "payroll/PerformanceSummary.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The customer ratings and the performance scores: what the providers send
// under the HR path, what they read, and who may.
class PerformanceRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it must go before the fixture. Declaring it after f gives that order
    // on destruction too, since members are destroyed in reverse.
    std::unique_ptr<SampleStore> store;

    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // The given list replaces the sample account's permissions rather than adding to them, so an
    // empty list signs in a manager who holds none. It is set before the sign-in, so the session
    // starts with the account already changed.
    void signInManager(const QStringList &permissions)
    {
        store->account(SampleStore::managerEmail())->permissions = permissions;
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
    }
    // Loads one list and gives its length. A load that yields no value becomes nullopt while an
    // empty list becomes 0, so a test can tell failure from emptiness. A name other than "ratings"
    // means the performance list, and the key matters only there.
    std::optional<qsizetype> lengthOf(const QString &list, const QString &key = {})
    {
        if (list == u"ratings") {
            const auto v = settle(awaitProviderData(*f->container, customerRatingsProvider));
            return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
        }
        const auto v = settle(awaitProviderData(*f->container, performanceProvider(key)));
        return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The fixture's clock starts at the real time, which is also what the age check on the
        // oldest sample rating measures against.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The store was constructed with the fixture's server, so it is released first. Events
        // still queued by the teardown are then processed before the next test builds its own
        // pair.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // Each row names a list, its key, the path under the HR prefix, the decoded query and the
    // number of sample items. The ratings take no query. The performance key
    // "2026-11-17..2026-12-16" is split at ".." into from=2026-11-17 and to=2026-12-16.
    void listsSendTheirRequests_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("length");
        QTest::newRow("ratings") << "ratings" << "" << "/performance/ratings" << "" << 82;
        QTest::newRow("performance of a range")
            << "performance" << "2026-11-17..2026-12-16" << "/performance" << "from=2026-11-17&to=2026-12-16" << 4;
    }
    void listsSendTheirRequests()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(int, length);
        signInSampleOwner(*f, *store);
        // The length is compared first because this load is what sends the request that the lines
        // below look up.
        QCOMPARE(lengthOf(list, key), std::optional<qsizetype>(length));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(path));
        // Exactly one request proves that a load does not ask twice. A mismatch also leaves the
        // test here, so first() is not called on an empty list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
    }

    // The sample gives what the page needs to show: both scopes, a rating
    // without staff, newest first.
    void theSampleRatingsCoverTheCases()
    {
        signInSampleOwner(*f, *store);
        const auto ratings = settle(awaitProviderData(*f->container, customerRatingsProvider));
        QVERIFY(ratings);
        QSet<QString> scopes;
        bool unnamed = false;
        for (qsizetype i = 0; i < ratings->size(); ++i) {
            const CustomerRating &r = ratings->at(i);
            scopes << r.scope;
            unnamed = unnamed || r.staffName.isEmpty();
            // The time is checked before it is dereferenced. The comparison with the element at i
            // - 1 relies on the same check having passed in the previous turn of the loop.
            QVERIFY(r.createdAt);
            if (i > 0)
                QVERIFY(*r.createdAt <= *ratings->at(i - 1).createdAt);
        }
        // An empty list would skip the loop and leave the set empty, so it fails here and last()
        // below is not reached.
        QVERIFY(scopes.contains(QStringLiteral("WHOLE")) && scopes.contains(QStringLiteral("SERVICE")));
        QVERIFY(unnamed);
        // The loop has shown that times never increase, so the last rating is the oldest and its
        // age bounds the whole list to 62 days.
        QVERIFY(ratings->last().createdAt->daysTo(QDateTime::currentDateTimeUtc()) <= 62);
    }

    // The rows set apart two reasons for sending nothing. Without a store the list stays loading,
    // even when the key is malformed too. With a store, a key that does not split into exactly two
    // parts at "..", such as "a..b..c" or an empty one, gives an empty list at once.
    void noRequestWithoutAStoreOrAUsableKey_data()
    {
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("emptyAtOnce");
        QTest::newRow("ratings, no store") << "" << "ratings" << "" << false;
        QTest::newRow("performance, no store") << "" << "performance" << "2026-12-01..2026-12-16" << false;
        QTest::newRow("malformed key, no store") << "" << "performance" << "2026-12-01|2026-12-16" << false;
        QTest::newRow("key without ..") << SampleStore::storeId() << "performance" << "2026-12-01|2026-12-16" << true;
        QTest::newRow("key of three parts") << SampleStore::storeId() << "performance" << "a..b..c" << true;
        QTest::newRow("empty key") << SampleStore::storeId() << "performance" << "" << true;
    }
    void noRequestWithoutAStoreOrAUsableKey()
    {
        QFETCH(QString, storeId);
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(bool, emptyAtOnce);
        // An empty id in the row signs in an owner who has no store. The other rows use the sample
        // owner, so that the key alone decides the outcome.
        if (storeId.isEmpty())
            f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        else
            signInSampleOwner(*f, *store);
        if (emptyAtOnce) {
            QCOMPARE(lengthOf(list, key), std::optional<qsizetype>(0));
        } else {
            // It stays loading: no neutral value that could read as "none".
            const Subscription watching = list == u"ratings"
                                              ? f->container->listen(customerRatingsProvider, [](const auto &) {})
                                              : f->container->listen(performanceProvider(key), [](const auto &) {});
            // The round trip gives a wrongly sent request time to reach the server. Without it,
            // the loading state and the zero counts below could be seen before anything had a
            // chance to go out.
            QVERIFY(roundTrip(*f));
            if (list == u"ratings")
                QVERIFY(f->container->read(customerRatingsProvider).isLoading);
            else
                QVERIFY(f->container->read(performanceProvider(key)).isLoading);
        }
        // Both paths are counted whichever list was loaded, so a request sent to the other list's
        // path would fail the test as well.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/performance"))).size(), 0);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/performance/ratings"))).size(), 0);
    }

    // The same manager account is used throughout and only hr.read differs between the rows, so
    // the permission alone explains whether a list loads.
    void refusedWithoutHrRead_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("loads");
        QTest::newRow("ratings, sample manager") << QStringList{} << "ratings" << false;
        QTest::newRow("performance, sample manager") << QStringList{} << "performance" << false;
        QTest::newRow("ratings with hr.read") << QStringList{QStringLiteral("hr.read")} << "ratings" << true;
        QTest::newRow("performance with hr.read") << QStringList{QStringLiteral("hr.read")} << "performance" << true;
    }
    void refusedWithoutHrRead()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, list);
        QFETCH(bool, loads);
        signInManager(permissions);
        const std::optional<qsizetype> length = lengthOf(list, QStringLiteral("2026-12-01..2026-12-16"));
        QCOMPARE(length.has_value(), loads);
        if (!loads) {
            // The key has to be the very one loaded above, since another key would address another
            // entry of the provider with no error in it.
            const auto value = list == u"ratings" ? f->container->read(customerRatingsProvider).error
                                                  : f->container->read(performanceProvider(QStringLiteral("2026-12-01..2026-12-16"))).error;
            // Rethrowing a null exception pointer is undefined behaviour, so its presence is
            // checked first. The rethrow is what makes the stored exception's type and status
            // readable.
            QVERIFY(value);
            try {
                std::rethrow_exception(value);
            } catch (const HttpFailure &failure) {
                QCOMPARE(failure.status, 403);
            } catch (...) {
                QFAIL("not an HTTP failure");
            }
        }
    }

    // Replies the server should not send: the whole list fails rather than
    // showing half of it; a null reply is an empty list.
    void oddRepliesFailTheWholeList_data()
    {
        // A single bad element, or a wrong type deep inside a row such as a metric's weight sent
        // as text, fails the whole load. Missing fields do not: the two rows that carry nothing
        // but "overall" still count as 2.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("length");  // -1: the load fails
        QTest::newRow("ratings, an object") << "ratings" << QByteArray(R"({"items":[]})") << -1;
        QTest::newRow("performance, an object") << "performance" << QByteArray(R"({"rows":[]})") << -1;
        QTest::newRow("ratings, null") << "ratings" << QByteArray("null") << 0;
        QTest::newRow("ratings, a number element") << "ratings" << QByteArray("[1]") << -1;
        QTest::newRow("ratings, score as text") << "ratings" << QByteArray(R"([{"score":"5"}])") << -1;
        QTest::newRow("ratings, tags not a list") << "ratings" << QByteArray(R"([{"tags":"FOOD_GOOD"}])") << -1;
        QTest::newRow("performance, employee id a number")
            << "performance" << QByteArray(R"([{"employee_id":7,"employee_name":"A"}])") << -1;
        QTest::newRow("performance, weight as text")
            << "performance" << QByteArray(R"([{"metrics":[{"key":"ACCURACY","weight":"x"}]}])") << -1;
        QTest::newRow("performance, two rows") << "performance" << QByteArray(R"([{"overall":4},{"overall":3.5}])") << 2;
    }
    void oddRepliesFailTheWholeList()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, body);
        QFETCH(int, length);
        // A bare server instead of the sample store, answering as told.
        store.reset();
        f.reset();
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        // The store id s-1 given here is what puts /stores/s-1 into the path that the server
        // answers below.
        f->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        const QString path = list == u"ratings" ? QStringLiteral("/stores/s-1/hr/performance/ratings")
                                                : QStringLiteral("/stores/s-1/hr/performance");
        // The body is captured by value because the handler stays with the server after this
        // function has returned.
        f->server.on(QStringLiteral("GET"), path, [body](const RecordedRequest &) {
            return Reply::raw(body, QByteArrayLiteral("application/json"));
        });
        const std::optional<qsizetype> got = lengthOf(list, QStringLiteral("2026-12-01..2026-12-16"));
        // A negative length stands for a failed load and is compared as nullopt, while 0 demands a
        // real empty list, as the null reply gives.
        QCOMPARE(got, length < 0 ? std::nullopt : std::optional<qsizetype>(length));
    }

    // Absent fields and nulls read alike: empty text, score 0, no tags, no time. A tag that is not
    // a known code, "X", is kept, but an empty one is dropped, so ["B","","A"] becomes B, A. A
    // score of 3.9 is cut to 3 rather than rounded, and an unreadable time leaves the field unset
    // without spoiling the rest.
    void ratingFieldsReadAsSent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("score");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<QString>("scope");
        QTest::newRow("nothing sent") << QByteArray("{}") << "" << 0 << QStringList{} << false << "";
        QTest::newRow("everything")
            << QByteArray(R"({"staff_name":"Hà","score":4,"comment":"ok","tags":["FAST_SERVICE","X"],)"
                          R"("created_at":"2026-12-15T09:30:00+07:00","scope":"SERVICE"})")
            << "Hà" << 4 << QStringList{QStringLiteral("FAST_SERVICE"), QStringLiteral("X")} << true << "SERVICE";
        QTest::newRow("empty tags dropped, order kept")
            << QByteArray(R"({"tags":["B","","A"]})") << "" << 0 << QStringList{QStringLiteral("B"), QStringLiteral("A")}
            << false << "";
        QTest::newRow("unreadable time") << QByteArray(R"({"created_at":"hôm qua","score":3.9})") << "" << 3
                                         << QStringList{} << false << "";
        QTest::newRow("nulls") << QByteArray(R"({"staff_name":null,"tags":null,"created_at":null})") << "" << 0
                               << QStringList{} << false << "";
    }
    void ratingFieldsReadAsSent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, staff);
        QFETCH(int, score);
        QFETCH(QStringList, tags);
        QFETCH(bool, hasTime);
        QFETCH(QString, scope);
        const CustomerRating r = CustomerRating::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(r.staffName, staff);
        QCOMPARE(r.score, qint64(score));
        QCOMPARE(r.tags, tags);
        QCOMPARE(r.createdAt.has_value(), hasTime);
        QCOMPARE(r.scope, scope);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the moc output has to be included here, after
// the class it describes.
QUOVEN_TEST(PerformanceRequestsTest)
#include "PerformanceRequestsTest.moc"
