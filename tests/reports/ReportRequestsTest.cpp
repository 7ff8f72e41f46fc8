#include "attendance/AttendanceHistory.h"
#include "core/net/NetTestKit.h"
#include "orders/OrdersProviders.h"
#include "reports/DishRatingFeed.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"
#include "reports/ReportProviders.h"
#include "shell/home/StoreLiveRefresh.h"
#include "core/refresh/AppResetList.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

namespace {

// Starts one report load by the provider's name and reports whether it
// ended and how.
struct ReportLoad
{
    std::function<bool()> waitDone;
    std::function<bool()> failed;
    std::function<bool()> done;
};

// Hides the result type, so that loads of unrelated reports fit in one ReportLoad and one test
// body can serve many data rows. The value itself is out of reach through it; tests that need the
// value use settled() or settle().
template<class T>
ReportLoad watchLoad(QCoro::Task<T> task)
{
    // Shared, because the three closures outlive this function and must look at the same load, and
    // because std::function needs callables that can be copied.
    auto pending = std::make_shared<Pending<T>>(std::move(task));
    return ReportLoad{[pending] { return pending->waitDone(); }, [pending] { return bool(pending->error()); },
                      [pending] { return pending->isDone(); }};
}

// The names are also the last path segment of the report's route, so a test row can use one string
// both to start the load and to find its request. The dashboard has no key and ignores the one
// given.
ReportLoad startReport(ProviderContainer &c, const QString &name, const QString &key)
{
    if (name == u"dashboard")
        return watchLoad(futureOf(c, dashboardSummaryProvider));
    if (name == u"payment-mix")
        return watchLoad(futureOf(c, paymentMixProvider(key)));
    if (name == u"sales-series")
        return watchLoad(futureOf(c, salesSeriesProvider(key)));
    if (name == u"best-selling-items")
        return watchLoad(futureOf(c, bestSellersProvider(key)));
    if (name == u"daily-sales")
        return watchLoad(futureOf(c, dailySalesProvider(key)));
    if (name == u"dish-ratings")
        return watchLoad(futureOf(c, dishRatingsReportProvider(key)));
    if (name == u"shifts")
        return watchLoad(futureOf(c, shiftAnalysisProvider(key)));
    if (name == u"product-trends")
        return watchLoad(futureOf(c, productTrendsProvider(key)));
    if (name == u"weekdays")
        return watchLoad(futureOf(c, weekdayAnalysisProvider(key)));
    // Dayparts is the fall-through: a report added to the rows needs its own branch above, or its
    // row would load dayparts instead.
    return watchLoad(futureOf(c, daypartAnalysisProvider(key)));
}

// Keeps the percent escapes, so a + or & inside a value can still be told from one that separates
// items.
QString encodedQueryOf(const standin::RecordedRequest &request)
{
    return request.query.toString(QUrl::FullyEncoded);
}

}  // namespace

// The report requests against the stand-in: the path and query each key
// sends, the value without a store, replies of the wrong shape, the feed's
// query, the live refresh of the sales figures, and the stand-in's own
// report routes (refusals, and figures that agree with the orders).
class ReportRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to go before the fixture does; being declared after
    // it gives that order on destruction too.
    std::unique_ptr<SampleStore> store;

    // Ends in a slash, so the report's name is appended as it is.
    QString reportsBase() const { return QStringLiteral("/stores/%1/reports/").arg(SampleStore::storeId()); }
    void signInOwner() { signInSampleOwner(*f, *store); }
    void signInManager(const QStringList &permissions)
    {
        store->account(SampleStore::managerEmail())->permissions = permissions;
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        // Starts from the owner helper for the store and the other fields, then changes the role.
        SignedInUser manager = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        manager.role = QStringLiteral("MANAGER");
        f->signIn(manager);
    }
    // Steps the clock until the load has ended, in success or in failure, so a caller that cares
    // which must also ask failed(). A load that never ends gives false instead of hanging the
    // test.
    bool finish(const ReportLoad &load)
    {
        stepClockUntil(*f, [&] { return load.done(); }, 40);
        return load.waitDone();
    }
    // The counterpart of finish() for tests that need the value. The task is held by a local
    // Pending, which is enough because the stepping is over before the value is taken.
    template<class T>
    T settled(QCoro::Task<T> task)
    {
        Pending<T> pending(std::move(task));
        stepClockUntil(*f, [&] { return pending.isDone(); }, 40);
        return pending.value();
    }
    QString storeToday() const
    {
        // The store's day is counted at UTC+7 (7 * 3600 = 25200 seconds), whatever zone the test
        // machine is in. At 18:30 UTC on 2026-12-16 it is already 01:30 on the 17th there, so this
        // returns "2026-12-17".
        return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date().toString(Qt::ISODate);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // storeToday() reads the system clock, so the fixture's clock starts from the same moment;
        // otherwise the two could disagree on which day is today.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        store.reset();
        f.reset();
        // Lets events posted during the teardown run now, rather than in the middle of the next
        // test.
        QCoreApplication::processEvents();
    }

    // Keys are pieces joined by bars, and the expected query includes the order of its items.
    // Reports differ in how they treat a key without a bar, so the rows pin that down for both
    // kinds: some send two empty dates, others keep the lone date as the start.
    void keySendsQuery_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        QTest::newRow("dashboard") << "dashboard" << "" << "";
        QTest::newRow("mix range") << "payment-mix" << "2026-12-01|2026-12-16" << "from=2026-12-01&to=2026-12-16";
        // A lone date is not taken as a one-day range: without a bar the date is dropped and both
        // ends go out empty.
        QTest::newRow("mix without bar sends both empty") << "payment-mix" << "2026-12-01" << "from=&to=";
        QTest::newRow("series range") << "sales-series" << "2026-12-10|2026-12-16" << "from=2026-12-10&to=2026-12-16";
        QTest::newRow("series without bar") << "sales-series" << "2026-12-16" << "from=&to=";
        QTest::newRow("best sellers") << "best-selling-items" << "2026-12-16|2026-12-16" << "from=2026-12-16&to=2026-12-16";
        QTest::newRow("daily sales") << "daily-sales" << "2026-12-16|2026-12-16" << "from=2026-12-16&to=2026-12-16";
        QTest::newRow("daily without bar") << "daily-sales" << "" << "from=&to=";
        // The trailing bar makes a third piece that is empty, and an empty sort falls back to
        // worst.
        QTest::newRow("ratings default sort") << "dish-ratings" << "2026-12-01|2026-12-16|" << "from=2026-12-01&to=2026-12-16&sort=worst";
        QTest::newRow("ratings best") << "dish-ratings" << "2026-12-01|2026-12-16|best" << "from=2026-12-01&to=2026-12-16&sort=best";
        // Unlike the payment mix, the ratings keep a lone date as the start, and the missing third
        // piece still gives the default sort.
        QTest::newRow("ratings only a date") << "dish-ratings" << "2026-12-01" << "from=2026-12-01&to=&sort=worst";
        QTest::newRow("shifts") << "shifts" << "2026-11-19|2026-12-16" << "from=2026-11-19&to=2026-12-16";
        QTest::newRow("analytics only a date") << "shifts" << "2026-11-19" << "from=2026-11-19&to=";
        // The limit is not part of the key; the provider adds it.
        QTest::newRow("trends carry limit") << "product-trends" << "2026-11-19|2026-12-16" << "from=2026-11-19&to=2026-12-16&limit=50";
        QTest::newRow("weekdays heatmap") << "weekdays" << "2026-11-19|2026-12-16|1" << "from=2026-11-19&to=2026-12-16&heatmap=true";
        QTest::newRow("weekdays no heatmap") << "weekdays" << "2026-11-19|2026-12-16|0" << "from=2026-11-19&to=2026-12-16";
        // Only the exact text 1 turns the heatmap on. Anything else leaves the item out of the
        // query, rather than sending false.
        QTest::newRow("weekdays heatmap only for 1") << "weekdays" << "2026-11-19|2026-12-16|true" << "from=2026-11-19&to=2026-12-16";
        QTest::newRow("dayparts weekdays") << "dayparts" << "2026-11-19|2026-12-16|1,3,7" << "from=2026-11-19&to=2026-12-16&weekdays=1,3,7";
        // Empty pieces of the weekday list are dropped and the rest is joined again, so 1,,3 goes
        // out as 1,3.
        QTest::newRow("dayparts empty piece") << "dayparts" << "2026-11-19|2026-12-16|1,,3" << "from=2026-11-19&to=2026-12-16&weekdays=1,3";
        // With no weekday chosen the item is left out altogether, not sent empty.
        QTest::newRow("dayparts none chosen") << "dayparts" << "2026-11-19|2026-12-16|" << "from=2026-11-19&to=2026-12-16";
    }
    void keySendsQuery()
    {
        QFETCH(QString, report);
        QFETCH(QString, key);
        QFETCH(QString, query);
        signInOwner();
        // An empty object is enough: the reports in the rows all accept it without failing, so the
        // test turns on the query alone.
        f->server.on(QStringLiteral("GET"), reportsBase() + report, Reply::json(QJsonObject{}));
        const ReportLoad load = startReport(*f->container, report, key);
        QVERIFY(finish(load));
        QVERIFY(!load.failed());
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), reportsBase() + report);
        // Exactly one, so a load that asked twice would fail here even if both queries were right.
        QCOMPARE(sent.size(), 1);
        // Decoded text keeps the rows readable, and is enough because no value in them holds a
        // separator. Where values do, feedQuery() compares the encoded form.
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
    }

    // A weekday that is no number ends the load in an error before anything is sent; the valid 1
    // in front of it does not go out on its own. The owner has a store here, so the missing
    // request is due to the key.
    void daypartKeyThatIsNotANumberFails()
    {
        signInOwner();
        const ReportLoad load = startReport(*f->container, QStringLiteral("dayparts"), QStringLiteral("2026-12-01|2026-12-16|1,x"));
        QVERIFY(finish(load));
        QVERIFY(load.failed());
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), reportsBase() + QStringLiteral("dayparts")).isEmpty());
    }

    // Without a store, three reports answer at once with an empty value, and the others stay
    // pending until a store is chosen.
    void withoutStore_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("answersAtOnce");
        QTest::newRow("dashboard zeros") << "dashboard" << true;
        QTest::newRow("payment mix zeros") << "payment-mix" << true;
        QTest::newRow("sales series empty") << "sales-series" << true;
        QTest::newRow("best sellers wait") << "best-selling-items" << false;
        QTest::newRow("daily sales wait") << "daily-sales" << false;
        QTest::newRow("dish ratings wait") << "dish-ratings" << false;
        QTest::newRow("shifts wait") << "shifts" << false;
        QTest::newRow("trends wait") << "product-trends" << false;
        QTest::newRow("weekdays wait") << "weekdays" << false;
        QTest::newRow("dayparts wait") << "dayparts" << false;
    }
    void withoutStore()
    {
        QFETCH(QString, report);
        QFETCH(bool, answersAtOnce);
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        // The trailing bar gives an empty third piece to the reports that read one, so a single
        // key serves all the rows.
        const ReportLoad load = startReport(*f->container, report, QStringLiteral("2026-12-16|2026-12-16|"));
        // Gives the load time to act first; checked straight away, a load that was merely slow
        // would look like one that waits.
        QVERIFY(roundTrip(*f));
        QCOMPARE(load.done(), answersAtOnce);
        QVERIFY(f->server.requests().isEmpty());
        if (answersAtOnce) {
            QVERIFY(!load.failed());
            return;
        }
        // Choosing a store starts the request.
        signInOwner();
        // This is the load started before there was a store: it has to pick up the new store by
        // itself, without being started again.
        QVERIFY(finish(load));
    }

    // The key a|b holds no dates, which does not matter because nothing is sent without a store.
    // The series is checked by field, since its empty value still carries the granularity "day".
    void noStoreValuesAreEmpty()
    {
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        QCOMPARE(settle(futureOf(*f->container, dashboardSummaryProvider)), DashboardSummary{});
        QCOMPARE(settle(futureOf(*f->container, paymentMixProvider(QStringLiteral("a|b")))), PaymentMix{});
        const SalesSeries series = settle(futureOf(*f->container, salesSeriesProvider(QStringLiteral("a|b"))));
        QCOMPARE(series.granularity, QStringLiteral("day"));
        QVERIFY(series.points.isEmpty());
    }

    void nonObjectReplyFails_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("dashboard") << "dashboard";
        QTest::newRow("best sellers") << "best-selling-items";
        QTest::newRow("daily sales") << "daily-sales";
        QTest::newRow("dish ratings") << "dish-ratings";
        QTest::newRow("weekdays through the report GET") << "weekdays";
    }
    // The reply is valid JSON with an array at the top level. Such a reply must end in an error,
    // not pass for a report without figures.
    void nonObjectReplyFails()
    {
        QFETCH(QString, report);
        signInOwner();
        f->server.on(QStringLiteral("GET"), reportsBase() + report, Reply::json(QJsonArray{1, 2}));
        const ReportLoad load = startReport(*f->container, report, QStringLiteral("2026-12-16|2026-12-16|"));
        QVERIFY(finish(load));
        QVERIFY(load.failed());
    }

    // The other side of nonObjectReplyFails(): an object that lacks its list is accepted and read
    // as no items.
    void bestSellersWithoutItemsIsEmpty()
    {
        signInOwner();
        f->server.on(QStringLiteral("GET"), reportsBase() + QStringLiteral("best-selling-items"), Reply::json(QJsonObject{}));
        const QList<BestSeller> list = settled(futureOf(*f->container, bestSellersProvider(QStringLiteral("a|b"))));
        QVERIFY(list.isEmpty());
    }

    // The feed is asked for by menu item or by name. The first row gives both, and only the id
    // goes out; the name is sent when there is no id. A cursor becomes the before item at the end
    // of the query.
    void feedQuery_data()
    {
        QTest::addColumn<QString>("menuItemId");  // "" for none
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("query");
        QTest::newRow("by menu item, first page")
            << "m-7" << "Cà phê sữa" << "" << "menu_item_id=m-7&from=2026-12-01&to=2026-12-16&limit=50";
        QTest::newRow("by name, a later page")
            << "" << "Trà đào" << "r-40" << "item_name=Tr%C3%A0%20%C4%91%C3%A0o&from=2026-12-01&to=2026-12-16&limit=50&before=r-40";
        // The + has to go out as %2B, because servers commonly read a plain + in a query as a
        // space, and the & as %26, because it would otherwise end the value after "trứng". Spaces
        // go out as %20.
        QTest::newRow("a name with + and &")
            << "" << "Bánh mì + trứng & pate" << ""
            << "item_name=B%C3%A1nh%20m%C3%AC%20%2B%20tr%E1%BB%A9ng%20%26%20pate&from=2026-12-01&to=2026-12-16&limit=50";
    }
    void feedQuery()
    {
        QFETCH(QString, menuItemId);
        QFETCH(QString, itemName);
        QFETCH(QString, cursor);
        QFETCH(QString, query);
        signInOwner();
        const QString path = reportsBase() + QStringLiteral("dish-ratings/feed");
        // The single rating holds only a score, so this also shows that a rating without its other
        // fields is still read.
        f->server.on(QStringLiteral("GET"), path,
                     Reply::json(QJsonObject{{QStringLiteral("ratings"), QJsonArray{QJsonObject{{QStringLiteral("score"), 4}}}},
                                             {QStringLiteral("next_before"), QStringLiteral("r-80")}}));
        const auto repository = f->container->read(reportListsRepositoryProvider);
        // Mind the order of the arguments: the two dates are not side by side. The start comes
        // before the item name, and the end comes last.
        const DishRatingFeedPage page = settled(fetchDishRatingFeed(
            repository, SampleStore::storeId(), cursor.isEmpty() ? std::nullopt : std::optional<QString>(cursor),
            QStringLiteral("2026-12-01"), std::optional<QString>(itemName),
            menuItemId.isEmpty() ? std::nullopt : std::optional<QString>(menuItemId), QStringLiteral("2026-12-16")));
        QCOMPARE(page.ratings.size(), 1);
        QCOMPARE(page.nextBefore, std::optional<QString>(QStringLiteral("r-80")));
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(encodedQueryOf(sent.first()), query);
    }

    // A store id is escaped as one path segment: the slash in s/1?x becomes %2F and the question
    // mark %3F, so an id can neither add a segment nor start the query.
    void storeIdIsOneSegment()
    {
        QCOMPARE(dashboardPath(QStringLiteral("s/1?x")), QStringLiteral("/stores/s%2F1%3Fx/reports/dashboard"));
        QCOMPARE(reportPath(QStringLiteral("s1"), QStringLiteral("weekdays")), QStringLiteral("/stores/s1/reports/weekdays"));
        QCOMPARE(staffActivitiesPath(QStringLiteral("s1")), QStringLiteral("/stores/s1/staff-activities"));
        QCOMPARE(dishRatingFeedPath(QStringLiteral("s1")), QStringLiteral("/stores/s1/reports/dish-ratings/feed"));
    }

    void orderEventsReloadSalesFigures()
    {
        signInOwner();
        const QString key = storeToday() + u'|' + storeToday();
        StoreLiveRefresh live(*f->container);
        // Watched, as the pages watch them.
        auto series = f->container->listen(salesSeriesProvider(key), [](const auto &) {}, true);
        auto daily = f->container->listen(dailySalesProvider(key), [](const auto &) {}, true);
        auto dashboard = f->container->listen(dashboardSummaryProvider, [](const auto &) {}, true);
        // All three first loads must have ended before the refresh, so that the counts below start
        // from a known 1 and a second request can only come from the refresh.
        QVERIFY(QTest::qWaitFor([&] { return f->container->read(dashboardSummaryProvider).hasValue()
                                             && f->container->read(salesSeriesProvider(key)).hasValue()
                                             && f->container->read(dailySalesProvider(key)).hasValue(); }));
        // Counts by path alone, whatever the query.
        const auto count = [&](const char *report) {
            return f->server.requestsTo(QStringLiteral("GET"), reportsBase() + QString::fromLatin1(report)).size();
        };
        QCOMPARE(count("sales-series"), 1);
        // Called directly, in place of an order event arriving. Each watched report is then
        // expected to go from one request to two.
        live.invalidateOrderLists();
        QVERIFY(QTest::qWaitFor([&] { return count("sales-series") == 2 && count("daily-sales") == 2; }));
        // The dashboard's own summary follows the orders too.
        QVERIFY(QTest::qWaitFor([&] { return count("dashboard") == 2; }));
    }

    void everyReportIsOnTheResetList()
    {
        // The list holds addresses, so being on it means being that very provider object, not one
        // that compares equal.
        const QList<const ProviderBase *> &list = appResetList();
        // The element type is spelled out because the providers have different types; their
        // pointers need the common base to stand in one list.
        for (const ProviderBase *p :
             std::initializer_list<const ProviderBase *>{&dashboardSummaryProvider, &paymentMixProvider, &salesSeriesProvider,
                                                         &bestSellersProvider, &dailySalesProvider, &dishRatingsReportProvider,
                                                         &shiftAnalysisProvider, &productTrendsProvider, &weekdayAnalysisProvider,
                                                         &daypartAnalysisProvider, &unpaidOrdersProvider})
            QVERIFY(list.contains(p));
        // The range toggle is the user's choice, not data from the server, so it must stay off the
        // list and outlive a reset.
        QVERIFY(!list.contains(&dashboardRangeToggleProvider));
    }

    void rangeToggleStartsOnSevenDays()
    {
        QCOMPARE(f->container->read(dashboardRangeToggleProvider), true);
        f->container->notifier(dashboardRangeToggleProvider).set(false);
        QCOMPARE(f->container->read(dashboardRangeToggleProvider), false);
        // The value was moved away from its starting one first: if the reset did reach the toggle,
        // it would read true again below.
        invalidateAllDataProviders(*f->container);
        QCOMPARE(f->container->read(dashboardRangeToggleProvider), false);
    }

    // The stand-in's routes.

    void standInRefusals_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status");
        QTest::newRow("manager without reports") << "daily-sales" << "" << QStringList{QStringLiteral("orders")} << 403;
        QTest::newRow("dashboard without reports") << "dashboard" << "" << QStringList{QStringLiteral("orders")} << 403;
        QTest::newRow("manager with reports") << "daily-sales" << "" << QStringList{QStringLiteral("reports")} << 200;
        QTest::newRow("malformed date") << "sales-series" << "from=16/12/2026&to=2026-12-16" << QStringList{QStringLiteral("reports")} << 400;
        QTest::newRow("reversed range") << "payment-mix" << "from=2026-12-16&to=2026-12-01" << QStringList{QStringLiteral("reports")} << 400;
    }
    void standInRefusals()
    {
        QFETCH(QString, report);
        QFETCH(QString, query);
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        signInManager(permissions);
        QueryItems items;
        // Turns "from=2026-12-16&to=2026-12-01" into the pairs from, 2026-12-16 and to,
        // 2026-12-01. Skipping empty parts makes an empty query give no items, where a plain split
        // would give one with an empty name.
        for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts))
            items.append({pair.section(u'=', 0, 0), pair.section(u'=', 1)});
        // Goes through the client instead of a provider, so the row decides the exact query,
        // including dates no provider key is meant to hold.
        Pending<ApiReply> pending(f->client()->get(reportsBase() + report, items));
        stepClockUntil(*f, [&] { return pending.isDone(); }, 40);
        QVERIFY(pending.waitDone());
        // A successful reply has no failure to read a status from, so 200 is checked as the
        // absence of an error.
        if (status == 200)
            QVERIFY2(!pending.error(), qPrintable(pending.describeError()));
        else
            QCOMPARE(pending.failure().status, status);
    }

    void standInDashboardAgreesWithOrders()
    {
        signInOwner();
        const QString today = storeToday();
        // The range is today alone, and the trailing bar leaves the key's third piece empty.
        const QList<OrderSummary> orders = settled(futureOf(*f->container, ordersListProvider(today + u'|' + today + u'|')));
        qint64 revenue = 0;
        qint64 count = 0;
        for (const OrderSummary &o : orders) {
            // Cancelled orders count neither towards the revenue nor towards the number of orders,
            // which is the rule the dashboard's figures have to match.
            if (o.status != u"CANCELLED") {
                revenue += qint64(o.totalAmount);
                ++count;
            }
        }
        const DashboardSummary summary = settled(futureOf(*f->container, dashboardSummaryProvider));
        QCOMPARE(summary.today.revenue, revenue);
        QCOMPARE(summary.today.orders, count);
        QVERIFY(summary.yesterday.orders > 0);
        QCOMPARE(summary.series.size(), 7);
        // The series ends with today, so its last point must repeat today's revenue.
        QCOMPARE(summary.series.last().revenue, revenue);
        QCOMPARE(summary.recentOrders.size(), 8);
        QCOMPARE(summary.recentOrders.first().number, orders.first().orderNumber);
        for (const OnShiftStaff &s : summary.onShift)
            QVERIFY(s.clockInAt <= QDateTime::currentDateTime());
        // Who is on shift is what the staff pages show: today's clock-ins
        // still open, with their positions and times, earliest first.
        QList<AttendanceRecord> open;
        for (const AttendanceRecord &r : settled(futureOf(*f->container, attendanceHistoryProvider(today + u'|' + today))))
            if (!r.clockOutAt)
                open.append(r);
        // Two people may clock in at the same minute: their order among
        // themselves is the server's, so each side is put in name order
        // within one time before the lists are compared.
        std::sort(open.begin(), open.end(), [](const AttendanceRecord &a, const AttendanceRecord &b) {
            return std::pair(*a.clockInAt, a.staffName) < std::pair(*b.clockInAt, b.staffName);
        });
        // A copy, because the summary is const and the list has to be sorted for the comparison.
        QList<OnShiftStaff> onShift = summary.onShift;
        // Checks the order the server sent before the sort below, which would hide a wrong one.
        // Equal times are allowed.
        for (qsizetype i = 1; i < onShift.size(); ++i)
            QVERIFY(onShift.at(i - 1).clockInAt <= onShift.at(i).clockInAt);
        // With two clock-ins at 08:00, the server may send B before A while the other list has A
        // first; sorting both by time and then name puts A first on each side.
        std::stable_sort(onShift.begin(), onShift.end(), [](const OnShiftStaff &a, const OnShiftStaff &b) {
            return std::pair(a.clockInAt, a.name) < std::pair(b.clockInAt, b.name);
        });
        // Two empty lists would agree without showing anything, so at least one person must be on
        // shift.
        QVERIFY(!open.isEmpty());
        QCOMPARE(onShift.size(), open.size());
        for (qsizetype i = 0; i < open.size(); ++i) {
            QCOMPARE(onShift.at(i).name, open.at(i).staffName);
            QCOMPARE(onShift.at(i).position, open.at(i).positionName);
            QCOMPARE(onShift.at(i).clockInAt, *open.at(i).clockInAt);
        }
        QVERIFY(summary.nextShift.has_value());
        // The hour is the store's, not the machine's: 03:00 UTC is 10 there, so the name is
        // checked. The range takes in 6 and leaves out 14; at other hours the shift's name is not
        // checked.
        const int hour = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).time().hour();
        if (hour >= 6 && hour < 14)
            QCOMPARE(summary.currentShiftName, QStringLiteral("Ca sáng"));
    }

    // Follows the range as it grows: a single day comes back by the hour, a longer range by the
    // day. Ranges include both ends, which is why the offsets below are one less than the number
    // of days.
    void standInSalesFigures()
    {
        signInOwner();
        const QString today = storeToday();
        const QString day = today + u'|' + today;
        const SalesSeries hourly = settled(futureOf(*f->container, salesSeriesProvider(day)));
        QCOMPARE(hourly.granularity, QStringLiteral("hour"));
        QVERIFY(hourly.points.size() >= 12);
        // Six days back plus today makes seven points: for 2026-12-16 the range starts on
        // 2026-12-10.
        const QString week = QDate::fromString(today, Qt::ISODate).addDays(-6).toString(Qt::ISODate) + u'|' + today;
        const SalesSeries daily = settled(futureOf(*f->container, salesSeriesProvider(week)));
        QCOMPARE(daily.granularity, QStringLiteral("day"));
        QCOMPARE(daily.points.size(), 7);
        // Thirty days including today, so for 2026-12-16 the range starts on 2026-11-17. The
        // checks below need that range to hold offline orders, some with a price mismatch and some
        // whose stock was not deducted.
        const DailySalesSummary sales = settled(futureOf(*f->container, dailySalesProvider(QStringLiteral("%1|%2").arg(
            QDate::fromString(today, Qt::ISODate).addDays(-29).toString(Qt::ISODate), today))));
        QVERIFY(sales.totalOrders > 0);
        QVERIFY(sales.offlineOrders > 0);
        QVERIFY(sales.offlinePriceMismatch > 0);
        QVERIFY(sales.offlineStockNotDeducted > 0);
        const PaymentMix mix = settled(futureOf(*f->container, paymentMixProvider(day)));
        double sum = 0;
        for (const PaymentMethodShare &m : mix.methods)
            sum += m.revenue;
        QVERIFY(mix.methods.size() >= 3);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding while adding up
        // the shares does not fail this.
        QCOMPARE(sum, mix.totalRevenue);
        const QList<BestSeller> best = settled(futureOf(*f->container, bestSellersProvider(day)));
        QVERIFY(best.size() >= 5);
        // Compares only the two ends of the list, and relies on the size check above to make them
        // different entries.
        QVERIFY(best.first().quantitySold >= best.last().quantitySold);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so moc's output for it has to be included
// below, after the definition.
QUOVEN_TEST(ReportRequestsTest)
#include "ReportRequestsTest.moc"
