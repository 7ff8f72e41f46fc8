/*
 * Drives the menu's list providers against scripted replies and checks both the requests that go
 * out and the state that can be read afterwards. A test sets its replies first and starts
 * listening second, because listening begins the first load. The category notifier is then
 * reloaded, toggled, added to or reordered, and the number of GETs on the category path tells how
 * often lists were fetched. Two providers read that same path, so a test that watches both counts
 * two GETs for each round of loading.
 */
#include "core/net/HttpFailure.h"
#include "core/refresh/AppResetList.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// Serves the list GET and the create POST alike; the tests tell them apart by method.
const QString menuCategoriesPath = QStringLiteral("/stores/s-1/menu/categories");

QJsonObject categoriesReply(std::initializer_list<const char *> ids)
{
    return QJsonObject{{QStringLiteral("categories"), menuRows(ids)}};
}

// Sets only the id and the status, which is all the toggle test needs: one for the path, the other
// for choosing the status to send.
MenuCategory menuTestCategory(const char *id, const QString &status = QStringLiteral("ACTIVE"))
{
    MenuCategory category;
    category.id = QString::fromUtf8(id);
    category.status = status;
    return category;
}

}  // namespace

// The menu lists through their providers: the requests they send, the
// store they wait for, the reloads and writes of the category list.
class MenuProvidersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Holding a subscription keeps its list listened to until cleanup, which releases them before
    // the fixture.
    std::vector<Subscription> watching;

    // A template because each provider has its own type. The callback is empty: the tests read the
    // state from the container when they need it.
    template<class P>
    void watchList(const P &provider)
    {
        watching.push_back(f->container().listen(provider, [](const auto &) {}));
    }
    MenuCategoriesNotifier &categories() { return f->container().notifier(menuCategoriesNotifierProvider); }
    AsyncValue<QList<MenuCategory>> categoriesState() { return f->container().read(menuCategoriesNotifierProvider); }
    QStringList shownCategoryIds()
    {
        const auto state = categoriesState();
        return state.value ? idsOf(*state.value) : QStringList{QStringLiteral("<none>")};
    }
    // Counts the GETs of both category providers together. The cast is there because QCOMPARE
    // wants the same type on both sides and the tests compare with int literals.
    int categoryFetches() { return int(f->server().requestsTo(QStringLiteral("GET"), menuCategoriesPath).size()); }
    // Ends on a failed load too, since only the loading flag is looked at. A timeout returns from
    // this helper alone; the calling test goes on to its next check.
    void waitCategoriesLoaded()
    {
        QTRY_VERIFY(!categoriesState().isLoading);
    }

private slots:
    void init() { f = std::make_unique<MenuFixture>(); }
    void cleanup()
    {
        watching.clear();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The last three rows show the encoding of ids: "o 1" becomes o%201 and "i/1" becomes i%2F1.
    // Left as it is, the slash would split the id into two path segments.
    void providerRequests_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("replyKey");
        QTest::newRow("category notifier") << "categoriesNotifier" << "/stores/s-1/menu/categories" << "categories";
        QTest::newRow("item notifier") << "itemsNotifier" << "/stores/s-1/menu/items" << "items";
        QTest::newRow("categories") << "categories" << "/stores/s-1/menu/categories" << "categories";
        QTest::newRow("recipes overview") << "overview" << "/stores/s-1/menu/recipes-overview" << "rows";
        QTest::newRow("option groups") << "optionGroups" << "/stores/s-1/option-groups" << "option_groups";
        QTest::newRow("option recipes") << "optionRecipes" << "/menu/options/o%201/recipes" << "recipes";
        QTest::newRow("item option groups") << "itemOptionGroups" << "/menu/items/i%2F1/options" << "option_groups";
        QTest::newRow("item recipes") << "itemRecipes" << "/menu/items/i%2F1/recipes" << "recipes";
    }
    // Each list asks once, with a plain GET (no query), ids encoded as one
    // path segment, and loads the reply's list.
    void providerRequests()
    {
        QFETCH(QString, provider);
        QFETCH(QString, path);
        QFETCH(QString, replyKey);
        // The overview names its rows by item_id, the other lists by id. The reply has to use the
        // matching key.
        const QString idKey = replyKey == u"rows" ? QStringLiteral("item_id") : QStringLiteral("id");
        // One handler answers every path, so a request to a wrong path still loads and is caught
        // by the path comparison below.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/*"), [replyKey, idKey](const standin::RecordedRequest &) {
            return Reply::json(QJsonObject{{replyKey, QJsonArray{QJsonObject{{idKey, QStringLiteral("x-1")}}}}});
        });
        // Starts at -1 to keep "never loaded" apart from a list that loaded with no rows.
        int loaded = -1;
        // Generic because each provider delivers another element type. States that are still
        // loading or have no value are passed over.
        auto sizeOf = [&loaded](const auto &value) {
            if (!value.isLoading && value.value)
                loaded = int(value.value->size());
        };
        const QString option = QStringLiteral("o 1");
        const QString item = QStringLiteral("i/1");
        ProviderContainer &c = f->container();
        if (provider == u"categoriesNotifier")
            watching.push_back(c.listen(menuCategoriesNotifierProvider, sizeOf, true));
        else if (provider == u"itemsNotifier")
            watching.push_back(c.listen(menuItemsNotifierProvider, sizeOf, true));
        else if (provider == u"categories")
            watching.push_back(c.listen(menuCategoriesProvider, sizeOf, true));
        else if (provider == u"overview")
            watching.push_back(c.listen(recipesOverviewProvider, sizeOf, true));
        else if (provider == u"optionGroups")
            watching.push_back(c.listen(optionGroupsProvider(QStringLiteral("s-1")), sizeOf, true));
        else if (provider == u"optionRecipes")
            watching.push_back(c.listen(optionRecipesProvider(option), sizeOf, true));
        else if (provider == u"itemOptionGroups")
            watching.push_back(c.listen(itemOptionGroupsProvider(item), sizeOf, true));
        else if (provider == u"itemRecipes")
            watching.push_back(c.listen(itemRecipesProvider(item), sizeOf, true));
        QTRY_COMPARE(loaded, 1);
        const QList<standin::RecordedRequest> requests = f->server().requests();
        // The log is read after the list has loaded, so a size of 1 shows that loading took a
        // single request.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QStringLiteral("GET"));
        // The raw path still has its percent encoding, which is the part this test is about.
        QCOMPARE(requests.first().rawPath, path);
        QVERIFY(requests.first().query.isEmpty());
    }

    // With no store chosen the store lists stay loading and ask nothing;
    // choosing a store loads them.
    void noStoreStaysLoading()
    {
        f->net.signIn(owner(QStringLiteral("u-1"), QString()));
        // Any GET would be answered and recorded, so an empty log means that nothing was asked.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/*"), Reply::json(QJsonObject{}));
        watchList(menuCategoriesNotifierProvider);
        watchList(menuItemsNotifierProvider);
        watchList(menuCategoriesProvider);
        watchList(recipesOverviewProvider);
        watchList(optionGroupsProvider(QString()));
        // Gives a wrongly started load the time to show up before the log is checked.
        f->settleLoads();
        ProviderContainer &c = f->container();
        QVERIFY(f->server().requests().isEmpty());
        QCOMPARE(c.read(menuCategoriesNotifierProvider).phase(), AsyncPhase::loading);
        QCOMPARE(c.read(menuItemsNotifierProvider).phase(), AsyncPhase::loading);
        QCOMPARE(c.read(menuCategoriesProvider).phase(), AsyncPhase::loading);
        QCOMPARE(c.read(recipesOverviewProvider).phase(), AsyncPhase::loading);
        QCOMPARE(c.read(optionGroupsProvider(QString())).phase(), AsyncPhase::loading);
        // The quick search does not wait for a list that cannot load.
        QVERIFY(f->run(menuItemsWhenLoaded(c)).value().isEmpty());

        f->net.signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        // The reply is an object without any list in it; that still counts as loaded data and not
        // as a failure.
        QTRY_COMPARE(c.read(menuCategoriesNotifierProvider).phase(), AsyncPhase::data);
        QTRY_COMPARE(c.read(menuItemsNotifierProvider).phase(), AsyncPhase::data);
        QTRY_COMPARE(c.read(menuCategoriesProvider).phase(), AsyncPhase::data);
        QTRY_COMPARE(c.read(recipesOverviewProvider).phase(), AsyncPhase::data);
        // Five lists are watched but only four load. The option groups were asked for with an
        // empty store id as their argument, and signing in does not change that argument.
        QCOMPARE(f->server().requests().size(), 4);
    }

    // Two reloads overlap and the older one ends last: its answer is
    // dropped, the newer list stays.
    void aSupersededReloadIsDropped()
    {
        // The replies are used up in order: the first load, the older reload with a delay of 300
        // ms, and the newer reload at once.
        f->server().enqueue(QStringLiteral("GET"), menuCategoriesPath,
                            {Reply::json(categoriesReply({"first"})), Reply::json(categoriesReply({"stale"})).withDelay(300),
                             Reply::json(categoriesReply({"fresh"}))});
        watchList(menuCategoriesNotifierProvider);
        waitCategoriesLoaded();
        QCOMPARE(shownCategoryIds(), QStringList{"first"});

        // The notifier is passed as a parameter and not captured. The lambda object is gone after
        // this statement while its coroutine is still suspended, and captures would go with it.
        Pending<bool> older(
            [](MenuCategoriesNotifier &n) -> QCoro::Task<bool> { co_await n.reloadMenuCategories(); co_return true; }(categories()));
        // The older reload must have reached the server before the newer one starts, or the two
        // could take each other's replies.
        QTRY_COMPARE(categoryFetches(), 2);
        Pending<bool> newer(
            [](MenuCategoriesNotifier &n) -> QCoro::Task<bool> { co_await n.reloadMenuCategories(); co_return true; }(categories()));
        QVERIFY(newer.waitDone());
        QCOMPARE(shownCategoryIds(), QStringList{"fresh"});
        // Only now does the delayed answer with "stale" arrive. The older call still ends
        // normally, it just leaves the list alone.
        QVERIFY(older.waitDone());
        QCOMPARE(shownCategoryIds(), QStringList{"fresh"});
        QVERIFY(!categoriesState().isLoading);
    }

    // A failed reload is the state, not a failure of the call, and still
    // reloads the other category list.
    void aFailedReloadIsTheStateAndReloadsTheOtherList()
    {
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::json(categoriesReply({"c1"})));
        watchList(menuCategoriesNotifierProvider);
        watchList(menuCategoriesProvider);
        waitCategoriesLoaded();
        QTRY_VERIFY(!f->container().read(menuCategoriesProvider).isLoading);
        // One GET for each of the two category lists.
        QCOMPARE(categoryFetches(), 2);

        // Replaces the reply set above, so the first load succeeded and every later one fails.
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::error(404, QStringLiteral("NOT_FOUND")));
        const auto reload = f->run(categories().reloadMenuCategories());
        QVERIFY(reload.isDone());
        QVERIFY(!reload.error());
        const auto state = categoriesState();
        QVERIFY(state.hasError());
        QCOMPARE(idsOf(*state.value), QStringList{"c1"});  // the older list stays beside the failure
        // Two more GETs: the reload itself and the other category list that it sets going.
        QTRY_COMPARE(categoryFetches(), 4);
        QTRY_VERIFY(f->container().read(menuCategoriesProvider).hasError());
    }

    // A failed reorder does not look saved: the list goes back to the
    // server's order and the caller gets the failure.
    void aFailedReorderRevertsAndFails()
    {
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::json(categoriesReply({"c1", "c2", "c3"})));
        f->server().on(QStringLiteral("PATCH"), QStringLiteral("/stores/s-1/menu/categories/reorder"),
                       Reply::error(500, QStringLiteral("INTERNAL")));
        watchList(menuCategoriesNotifierProvider);
        watchList(menuCategoriesProvider);
        waitCategoriesLoaded();
        QTRY_COMPARE(categoryFetches(), 2);

        const QList<MenuCategory> current = *categoriesState().value;
        // The order is moved into the coroutine frame, where it lasts as long as the save runs.
        Pending<bool> save([](MenuCategoriesNotifier &n, QList<MenuCategory> order) -> QCoro::Task<bool> {
            co_await n.saveCategoryOrder(std::move(order));
            co_return true;
        }(categories(), {current[2], current[0], current[1]}));
        // Read straight after the call with no waiting in between, so the new order has to be in
        // the state before the save first suspends.
        QCOMPARE(shownCategoryIds(), (QStringList{"c3", "c1", "c2"}));  // shown while it is saved

        QVERIFY(save.waitDone());
        QCOMPARE(save.failure().status, 500);
        // The old order is back by the time the save ends, with no further wait needed here.
        QCOMPARE(shownCategoryIds(), (QStringList{"c1", "c2", "c3"}));
        const auto patch = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/s-1/menu/categories/reorder"));
        QCOMPARE(patch.size(), 1);
        QCOMPARE(patch.first().jsonObject().value(QStringLiteral("category_ids")),
                 QJsonValue(QJsonArray{QStringLiteral("c3"), QStringLiteral("c1"), QStringLiteral("c2")}));
        QTRY_COMPARE(categoryFetches(), 4);  // this list and the other one
    }

    // Anything but ACTIVE counts as off, so HIDDEN is switched to ACTIVE just like INACTIVE.
    void toggleStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("active") << "ACTIVE" << "INACTIVE";
        QTest::newRow("inactive") << "INACTIVE" << "ACTIVE";
        QTest::newRow("any other text") << "HIDDEN" << "ACTIVE";
    }
    void toggleStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, sent);
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::json(categoriesReply({"c1"})));
        f->server().on(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/c1/status"), Reply::json(QJsonObject{}));
        watchList(menuCategoriesNotifierProvider);
        waitCategoriesLoaded();
        // The status comes from the category passed in. The loaded row c1 is not given one here,
        // and the result does not depend on it.
        const auto toggle = f->run(categories().toggleCategoryStatus(menuTestCategory("c1", status)));
        QVERIFY2(toggle.isDone() && !toggle.error(), qPrintable(toggle.describeError()));
        const auto patch = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/c1/status"));
        QCOMPARE(patch.size(), 1);
        QCOMPARE(patch.first().jsonObject(), (QJsonObject{{QStringLiteral("status"), sent}}));
        // The first load and one reload. The count is compared without waiting because the toggle
        // ends only after its reload has been sent; the other category list is not watched here.
        QCOMPARE(categoryFetches(), 2);  // reloaded after the write
    }

    // The app-wide reload after the write made a new list while the write
    // ran: the write ends once that list has loaded.
    void aWriteWaitsForTheListMadeMeanwhile()
    {
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::json(categoriesReply({"c1", "c2"})));
        // The delay of 200 ms keeps the write open long enough for the list to be invalidated in
        // the middle of it.
        f->server().on(QStringLiteral("POST"), menuCategoriesPath, Reply::json(QJsonObject{}).withDelay(200));
        watchList(menuCategoriesNotifierProvider);
        waitCategoriesLoaded();
        const auto toBool = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        };
        Pending<bool> add(toBool(categories().addMenuCategory(QStringLiteral("Trà"), 4)));
        // Makes sure the write is under way. Invalidating before the POST went out would test
        // another order of events.
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("POST"), menuCategoriesPath).size(), 1);
        // Does what the app-wide reload would do to this provider while the POST is still
        // unanswered.
        f->container().invalidate(menuCategoriesNotifierProvider);
        QTRY_VERIFY(add.isDone());
        QVERIFY2(!add.error(), qPrintable(add.describeError()));
        // Compared at once, without waiting for the list: the end of the write already implies
        // that the new list has loaded.
        QCOMPARE(shownCategoryIds(), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    }

    // A failed write is the caller's, and nothing reloads.
    void aFailedWriteFailsWithoutReload()
    {
        f->server().on(QStringLiteral("GET"), menuCategoriesPath, Reply::json(categoriesReply({"c1"})));
        f->server().on(QStringLiteral("POST"), menuCategoriesPath, Reply::error(400, QStringLiteral("VALIDATION_ERROR")));
        watchList(menuCategoriesNotifierProvider);
        waitCategoriesLoaded();
        const auto add = f->run(categories().addMenuCategory(QStringLiteral("Trà"), 4));
        QCOMPARE(add.failure().status, 400);
        // Just the first load; a reload after the refused write would make it 2.
        QCOMPARE(categoryFetches(), 1);
    }

    // The reset list holds pointers, so the check is by address and each provider object itself
    // has to be in it. For providers that take an argument, the one object stands for the lists of
    // all arguments.
    void everyMenuListIsInTheResetList()
    {
        const QList<const ProviderBase *> &lists = appResetList();
        // The element type is spelled out because the providers have different types, and a plain
        // braced list of their addresses would have no common type to deduce.
        for (const ProviderBase *p : std::initializer_list<const ProviderBase *>{
                 &menuCategoriesNotifierProvider, &menuItemsNotifierProvider, &menuCategoriesProvider,
                 &recipesOverviewProvider, &optionGroupsProvider, &optionRecipesProvider, &itemOptionGroupsProvider,
                 &itemRecipesProvider})
            QVERIFY2(lists.contains(p), qPrintable(p->name()));
    }
};

QUOVEN_TEST(MenuProvidersTest)
#include "MenuProvidersTest.moc"
