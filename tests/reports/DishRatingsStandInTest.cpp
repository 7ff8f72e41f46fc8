#include "menu/DishRatingFeedList.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"
#include "reports/ReportProviders.h"
#include "core/net/HttpFailure.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QSet>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The stand-in's dish ratings as the app reads them: the report's dishes,
// a dish whose feed runs over several pages to its end, the removed dish
// asked for by name, and the refusals.
class DishRatingsStandInTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Stands on the fixture's server, so cleanup() drops it first.
    std::unique_ptr<SampleStore> store;

    // The date at UTC+7, the given number of days ago. At 18:00 UTC the store's day is already the
    // next one. Both ends of a range count, so storeDay(89) to storeDay(0) covers 90 days.
    QString storeDay(int back) const
    {
        return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date().addDays(-back).toString(Qt::ISODate);
    }
    // Runs a task by stepping the clock until it is done, and returns it with its value or its
    // failure, so that refusals can be examined too.
    template<class T>
    Pending<T> finish(QCoro::Task<T> task)
    {
        Pending<T> pending(std::move(task));
        stepClockUntil(*f, [&] { return pending.isDone(); }, 40);
        return pending;
    }
    DishRatingsReport report(const QString &key)
    {
        return finish(awaitReport(key)).value();
    }
    // The key is taken by value because a coroutine's reference parameters can dangle once it is
    // suspended.
    QCoro::Task<DishRatingsReport> awaitReport(QString key)
    {
        const DishRatingsKey parts = dishRatingsKeyOf(key);
        QueryItems query;
        query.append({QStringLiteral("from"), parts.from});
        query.append({QStringLiteral("to"), parts.to});
        query.append({QStringLiteral("sort"), parts.sort});
        // Kept in a local so that the repository stays alive while the request is awaited.
        const std::shared_ptr<ReportListsRepository> repository = f->container->read(reportListsRepositoryProvider);
        QCoro::Task<QJsonObject> request =
            repository->fetchObject(dishRatingsPath(SampleStore::storeId()), query, QStringLiteral("dish ratings"));
        const QJsonObject reply = co_await std::move(request);
        co_return parseDishRatingsReport(reply);
    }
    // Walks the feed of `row` to its end, as "Tải thêm" would.
    QList<DishRating> walk(const DishRatingRow &row, const QString &from, const QString &to, int *pages)
    {
        DishRatingFeedList list(*f->container, row, from, to);
        *pages = 0;
        do {
            list.loadMore();
            stepClockUntil(*f, [&] { return !list.state().loading; }, 40);
            // Counts each page asked for, the last one included. An error or the limit of 20 also
            // ends the walk, so a feed that never reports its end cannot hang the test.
            ++*pages;
        } while (!list.state().reachedEnd && !list.state().error && *pages < 20);
        return list.state().ratings;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void ninetyDaysOfRatedDishes()
    {
        const DishRatingsReport worst = report(storeDay(89) + u'|' + storeDay(0) + QStringLiteral("|worst"));
        QVERIFY2(worst.items.size() >= 35, qPrintable(QString::number(worst.items.size())));
        QVERIFY(worst.items.first().average <= worst.items.last().average);
        int removed = 0;
        QSet<QString> tags;
        for (const DishRatingRow &row : worst.items) {
            // A dish no longer on the menu has ratings but no menu item id.
            removed += row.menuItemId ? 0 : 1;
            for (const TagCount &tag : row.topTags)
                tags.insert(tag.tag);
        }
        QVERIFY(removed >= 1);
        QVERIFY(tags.contains(QStringLiteral("TASTY")) && tags.contains(QStringLiteral("BLAND")));
        const DishRatingsReport most = report(storeDay(89) + u'|' + storeDay(0) + QStringLiteral("|count"));
        QVERIFY(most.items.first().count >= most.items.last().count);
        // Sorting changes the order of the dishes only, so the total over the same days must be
        // the same.
        QCOMPARE(most.totalRatings, worst.totalRatings);
    }

    void theBusiestDishPagesToItsEnd()
    {
        const QString from = storeDay(29);
        const QString to = storeDay(0);
        const DishRatingsReport busiest = report(from + u'|' + to + QStringLiteral("|count"));
        QVERIFY(!busiest.items.isEmpty());
        const DishRatingRow row = busiest.items.first();
        // Over 100 ratings at 50 a page means at least three pages, so the walk has to pass
        // through a middle one.
        QVERIFY(row.count > 100);
        int pages = 0;
        const QList<DishRating> ratings = walk(row, from, to, &pages);
        QCOMPARE(qint64(ratings.size()), row.count);
        // Division rounded up: 101 ratings give 151 / 50 = 3 pages, and exactly 150 give 199 / 50
        // = 3 with no empty page after them.
        QCOMPARE(pages, int((row.count + 49) / 50));
        // Newest first across the page borders as well; two ratings of the same moment may stand
        // side by side.
        for (qsizetype i = 1; i < ratings.size(); ++i)
            QVERIFY(*ratings.at(i - 1).createdAt >= *ratings.at(i).createdAt);
    }

    void theRemovedDishKeepsOnlyItsOwnRatings()
    {
        const QString from = storeDay(89);
        const QString to = storeDay(0);
        const DishRatingsReport all = report(from + u'|' + to + QStringLiteral("|worst"));
        const auto removed = std::find_if(all.items.begin(), all.items.end(),
                                          [](const DishRatingRow &row) { return !row.menuItemId; });
        QVERIFY(removed != all.items.end());
        int pages = 0;
        const QList<DishRating> ratings = walk(*removed, from, to, &pages);
        // The server also answers the dish on the menu under that name and a
        // name in other letters; only the removed dish's own are kept.
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(
            QStringLiteral("GET"), QStringLiteral("/stores/%1/reports/dish-ratings/feed").arg(SampleStore::storeId()));
        // With no id to ask by, the feed has to be requested by the dish's name.
        QCOMPARE(sent.last().queryValue(QStringLiteral("item_name")), removed->itemName);
        for (const DishRating &rating : ratings) {
            QVERIFY(!rating.menuItemId);
            QCOMPARE(rating.itemName, removed->itemName);
        }
        // Without this, an empty feed would pass the loop above unchecked.
        QVERIFY(ratings.size() > 0);
    }

    // 50 and 51 are the two sides of the page limit; the accepted row shows that the refusal comes
    // from the number and not from the parameter.
    void refusals_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("manager without reports") << true << "dish-ratings" << "sort=worst" << 403;
        QTest::newRow("feed without reports") << true << "dish-ratings/feed" << "menu_item_id=mon-01" << 403;
        QTest::newRow("unknown sort") << false << "dish-ratings" << "sort=random" << 400;
        QTest::newRow("limit over 50") << false << "dish-ratings/feed" << "menu_item_id=mon-01&limit=51" << 400;
        QTest::newRow("limit 50") << false << "dish-ratings/feed" << "menu_item_id=mon-01&limit=50" << 200;
    }
    void refusals()
    {
        QFETCH(bool, manager);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(int, status);
        if (manager) {
            // Leaves the manager without the reports right. The tokens stored next take the place
            // of the owner's from init(), so the request is made as the manager.
            store->account(SampleStore::managerEmail())->permissions = {QStringLiteral("orders")};
            const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
            f->storeTokens(tokens.accessToken, tokens.refreshToken);
        }
        QueryItems items;
        // Splits at the first equals sign: "limit=51" becomes limit and 51, and any later sign
        // would stay in the value.
        for (const QString &pair : query.split(u'&'))
            items.append({pair.section(u'=', 0, 0), pair.section(u'=', 1)});
        Pending<QJsonObject> pending = finish(f->container->read(reportListsRepositoryProvider)
                                                  ->fetchObject(QStringLiteral("/stores/%1/reports/").arg(SampleStore::storeId()) + path,
                                                                items, QStringLiteral("dish ratings")));
        if (status == 200) {
            QVERIFY2(!pending.error(), qPrintable(pending.describeError()));
            QVERIFY(pending.value().value(QStringLiteral("ratings")).toArray().size() <= 50);
        } else {
            QCOMPARE(pending.failure().status, status);
        }
    }
};

QUOVEN_TEST(DishRatingsStandInTest)
#include "DishRatingsStandInTest.moc"
