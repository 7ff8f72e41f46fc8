#include "menu/DishRatingFeedList.h"
#include "menu/MenuTestKit.h"
#include "core/net/HttpFailure.h"
#include "support/TestRegistry.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

const QString feedRoute = QStringLiteral("/stores/s-1/reports/dish-ratings/feed");

QJsonObject feedRating(const QString &id, const QJsonValue &menuItemId, const QString &name)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("menu_item_id"), menuItemId},
                       {QStringLiteral("item_name"), name},
                       {QStringLiteral("score"), 4}};
}

// `total` ratings of dish "mon-01", newest first, in pages of 50 whose
// cursor is the last id of the page.
Reply feedPageOf(const standin::RecordedRequest &request, int total)
{
    const QString before = request.queryValue(QStringLiteral("before"));
    // The number after "r-" is the rating's index, and the page begins one past it: "r-49" gives
    // 50, no cursor gives 0.
    const int start = before.isEmpty() ? 0 : before.mid(2).toInt() + 1;
    QJsonArray ratings;
    for (int i = start; i < std::min(total, start + 50); ++i)
        ratings.append(feedRating(QStringLiteral("r-%1").arg(i), QStringLiteral("mon-01"), QStringLiteral("Phở bò")));
    QJsonObject reply{{QStringLiteral("ratings"), ratings}};
    // A cursor is sent only while ratings remain. With 120 in all the pages start at 0, 50 and
    // 100: the first two end in r-49 and r-99, the third holds 20 and names no next page.
    if (start + 50 < total)
        reply.insert(QStringLiteral("next_before"), QStringLiteral("r-%1").arg(start + 49));
    return Reply::json(reply);
}

DishRatingRow dishWithId()
{
    DishRatingRow row;
    row.menuItemId = QStringLiteral("mon-01");
    row.itemName = QStringLiteral("Phở bò");
    row.count = 120;
    return row;
}

}  // namespace

// The paging of one dish's rating feed against the stand-in: the cursor
// from page to page, the end, one request at a time, a removed dish asked
// for by name, and a failure that keeps what was loaded.
class DishRatingFeedListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;

    QList<standin::RecordedRequest> sent() const { return f->server().requestsTo(QStringLiteral("GET"), feedRoute); }
    // Moving the clock lets the client's retries run; an answer held back on
    // a real timer is waited for without it, so the client's own timeout
    // does not end the request first.
    bool settledInRealTime(DishRatingFeedList &list)
    {
        return QTest::qWaitFor([&list] { return !list.state().loading; }, 20000);
    }
    bool settled(DishRatingFeedList &list)
    {
        return waitMovingShortTimers(f->net.clock, [&list] { return !list.state().loading; });
    }

private Q_SLOTS:
    void init() { f = std::make_unique<MenuFixture>(); }
    void cleanup()
    {
        // The fixture goes first, then whatever its end left posted is run, so that it does not
        // reach into the next test.
        f.reset();
        QCoreApplication::processEvents();
    }

    void pagesUntilTheLastAndNoFurther()
    {
        f->server().on(QStringLiteral("GET"), feedRoute,
                       [](const standin::RecordedRequest &request) { return feedPageOf(request, 120); });
        DishRatingFeedList list(f->container(), dishWithId(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"));
        QVERIFY(list.state().loading);
        // The list is loading already, so this call is dropped: one request and 50 rows are found
        // after the wait.
        list.loadMore();
        QVERIFY(settled(list));
        QCOMPARE(list.state().ratings.size(), 50);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().at(0).query.toString(QUrl::FullyEncoded),
                 QStringLiteral("menu_item_id=mon-01&from=2026-12-01&to=2026-12-16&limit=50"));

        list.loadMore();
        QVERIFY(settled(list));
        QCOMPARE(list.state().ratings.size(), 100);
        QCOMPARE(sent().at(1).queryValue(QStringLiteral("before")), QStringLiteral("r-49"));
        QVERIFY(!list.state().reachedEnd);

        list.loadMore();
        QVERIFY(settled(list));
        QCOMPARE(list.state().ratings.size(), 120);
        QVERIFY(list.state().reachedEnd);
        QVERIFY(!list.state().cursor);

        // Past the last page nothing is asked for: without a cursor the
        // request would start over and add the first page a second time.
        list.loadMore();
        // Gives a request sent by mistake the time to be recorded; without this the count below
        // could pass too early.
        QVERIFY(settleRequests(f->server()));
        QCOMPARE(sent().size(), 3);
        QCOMPARE(list.state().ratings.size(), 120);
        QVERIFY(!list.state().loading);
    }

    void aSecondCallWhileLoadingSendsNothing()
    {
        f->server().on(QStringLiteral("GET"), feedRoute, [](const standin::RecordedRequest &request) {
            // The delay keeps the answer away while the calls that must be dropped are made.
            return feedPageOf(request, 120).withDelay(150);
        });
        DishRatingFeedList list(f->container(), dishWithId(), QString(), QString());
        list.loadMore();
        list.loadMore();
        QVERIFY(settledInRealTime(list));
        list.loadMore();
        list.loadMore();
        // The first call of this pair raised loading at once, which made the second one do
        // nothing: two requests and 100 rows in all.
        QVERIFY(list.state().loading);
        QVERIFY(settledInRealTime(list));
        QCOMPARE(sent().size(), 2);
        QCOMPARE(list.state().ratings.size(), 100);
    }

    void aRemovedDishIsAskedForByNameAndKeepsOnlyItsOwn()
    {
        const QString name = QStringLiteral("Bánh flan + kem & #1");
        f->server().on(QStringLiteral("GET"), feedRoute, [name](const standin::RecordedRequest &) {
            // Ids are null in a, c and e, a live dish's in b and empty in d; c differs from the
            // asked name only in case and e is another dish. The name match is thus exact, and a
            // dish on the menu does not lend its ratings to a removed one of the same name.
            return Reply::json(QJsonObject{
                {QStringLiteral("ratings"),
                 QJsonArray{feedRating(QStringLiteral("a"), QJsonValue(), name),
                            feedRating(QStringLiteral("b"), QStringLiteral("mon-09"), name),
                            feedRating(QStringLiteral("c"), QJsonValue(), name.toUpper()),
                            feedRating(QStringLiteral("d"), QStringLiteral(""), name),
                            feedRating(QStringLiteral("e"), QJsonValue(), QStringLiteral("Chè"))}},
                {QStringLiteral("next_before"), QStringLiteral("e")}});
        });
        DishRatingRow removed;
        removed.itemName = name;
        DishRatingFeedList list(f->container(), removed, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"));
        list.loadMore();
        QVERIFY(settled(list));
        QStringList kept;
        for (const DishRating &rating : list.state().ratings)
            kept << rating.id;
        // "" reads as no id, so "d" is the removed dish's too.
        QCOMPARE(kept, (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
        // The end is judged by the server's cursor and not by the rows kept: three of five were
        // dropped, yet there is a next page.
        QVERIFY(!list.state().reachedEnd);
        const standin::RecordedRequest request = sent().at(0);
        QVERIFY(!request.hasQueryItem(QStringLiteral("menu_item_id")));
        QCOMPARE(request.queryValue(QStringLiteral("item_name")), name);
        const QString encoded = request.query.toString(QUrl::FullyEncoded);
        // Reserved characters must be escaped in the value: a bare & would end it, # would start
        // the fragment, and + is read as a space by form decoding.
        QVERIFY2(encoded.startsWith(QStringLiteral("item_name=B%C3%A1nh%20flan%20%2B%20kem%20%26%20%231&")),
                 qPrintable(encoded));
    }

    void aFailureKeepsTheRowsAndTheRetryAsksForTheSamePage_data()
    {
        QTest::addColumn<int>("status");  // 0: the connection fails
        QTest::newRow("refused") << 403;
        QTest::newRow("network") << 0;
    }
    void aFailureKeepsTheRowsAndTheRetryAsksForTheSamePage()
    {
        QFETCH(int, status);
        const Reply failure = status ? Reply::error(status, QStringLiteral("FORBIDDEN"))
                                     : Reply::failure(standin::Fault::refuse);
        bool failing = false;
        f->server().on(QStringLiteral("GET"), feedRoute, [&failing, failure](const standin::RecordedRequest &request) {
            // Only requests with a cursor fail, so page one loads in either case; the flag is
            // captured by reference to be switched while the handler stays.
            if (failing && !request.queryValue(QStringLiteral("before")).isEmpty())
                return failure;
            return feedPageOf(request, 120);
        });
        DishRatingFeedList list(f->container(), dishWithId(), QString(), QString());
        list.loadMore();
        QVERIFY(settled(list));
        failing = true;
        list.loadMore();
        QVERIFY(settled(list));
        QVERIFY(list.state().error);
        QCOMPARE(list.state().ratings.size(), 50);
        // The cursor still names the last row held, which is why the retry asks for the same page
        // and leaves neither gap nor repeat.
        QCOMPARE(list.state().cursor, std::optional<QString>(QStringLiteral("r-49")));
        try {
            std::rethrow_exception(list.state().error);
        } catch (const HttpFailure &e) {
            // A failed connection has no response and so no status; it counts as 0 to match the
            // data row.
            QCOMPARE(e.hasResponse() ? e.status : 0, status);
        } catch (...) {
            QFAIL("not an HTTP failure");
        }

        failing = false;
        list.loadMore();
        QVERIFY(!list.state().error);  // cleared when the retry starts
        QVERIFY(settled(list));
        QCOMPARE(list.state().ratings.size(), 100);
        QCOMPARE(sent().last().queryValue(QStringLiteral("before")), QStringLiteral("r-49"));
    }

    void anAnswerAfterTheListIsGoneChangesNothing()
    {
        f->server().on(QStringLiteral("GET"), feedRoute, [](const standin::RecordedRequest &request) {
            return feedPageOf(request, 10).withDelay(100);
        });
        TrafficCapture traffic;
        auto *list = new DishRatingFeedList(f->container(), dishWithId(), QString(), QString());
        list->loadMore();
        // The request must have reached the server before the list goes, or there would be no late
        // answer to test.
        QVERIFY(QTest::qWaitFor([&] { return sent().size() == 1; }));
        delete list;
        // The late answer reaches the client, which would go on from it now.
        QTRY_VERIFY_WITH_TIMEOUT(endsSeenByClient(feedRoute) >= 1, 20000);
        QVERIFY(settleRequests(f->server()));
        QCOMPARE(sent().size(), 1);
    }
};

QUOVEN_TEST(DishRatingFeedListTest)
#include "DishRatingFeedListTest.moc"
