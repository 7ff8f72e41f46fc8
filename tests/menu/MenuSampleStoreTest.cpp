#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "support/TestRegistry.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The stand-in's sample menu through the app's providers, and the category
// writes against it: the demo's menu is real data.
class MenuSampleStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Keeps the listened providers subscribed for the length of a test, so later reads see the
    // same live state.
    std::vector<Subscription> watching;

    // Reads a provider's settled value. It has to return a value, so it cannot use the QVERIFY
    // family, which returns nothing on failure; it warns and falls back to an empty value instead.
    // The caller's check on size then fails.
    template<class P>
    auto loaded(const P &provider)
    {
        watching.push_back(f->container().listen(provider, [](const auto &) {}));
        if (!QTest::qWaitFor([this, &provider] { return !f->container().read(provider).isLoading; }, 20000))
            qWarning("still loading");
        const auto state = f->container().read(provider);
        if (state.error)
            qWarning("load failed");
        return state.value.value_or(typename std::decay_t<decltype(*state.value)>{});
    }
    MenuCategoriesNotifier &categories() { return f->container().notifier(menuCategoriesNotifierProvider); }
    QStringList categoryNames()
    {
        // Held in a local: a range-for over a part of a temporary outlives it.
        const AsyncValue<QList<MenuCategory>> state = f->container().read(menuCategoriesNotifierProvider);
        QStringList names;
        for (const MenuCategory &c : state.value.value_or(QList<MenuCategory>{}))
            names.append(c.name);
        return names;
    }

private slots:
    void init() { f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{}); }
    void cleanup()
    {
        // The subscriptions belong to the fixture's container, so they are released before it is
        // destroyed. The events run last, to finish work that the teardown queued.
        watching.clear();
        f.reset();
        QCoreApplication::processEvents();
    }

    void theSampleMenuLoads()
    {
        const QList<MenuCategory> cats = loaded(menuCategoriesNotifierProvider);
        QCOMPARE(cats.size(), 8);
        const QList<MenuItem> items = loaded(menuItemsNotifierProvider);
        QCOMPARE(items.size(), 60);
        QSet<QString> categoryIds;
        for (const MenuCategory &c : cats)
            categoryIds.insert(c.id);
        int onSale = 0;
        for (const MenuItem &item : items) {
            // Ties the two lists together: a dish must point to a category that was loaded too.
            QVERIFY(categoryIds.contains(item.categoryId));
            // Prices are whole thousands and not free: 25000 passes, while 25500 and 0 do not.
            QVERIFY(item.price >= 1000 && item.price % 1000 == 0);
            QVERIFY(item.imageUrl.startsWith(f->server().baseUrl()));
            onSale += item.isActive() ? 1 : 0;
        }
        // Allows 46 to 59 of the 60 dishes, so at least one dish is off sale.
        QVERIFY(onSale > 45 && onSale < 60);

        const QList<OptionGroup> groups = loaded(optionGroupsProvider(SampleStore::storeId()));
        QVERIFY(groups.size() >= 4);
        const OptionGroup &size = groups.first();
        QCOMPARE(size.name, QStringLiteral("Cỡ ly"));
        QVERIFY(size.required);
        QCOMPARE(size.minSelect, 1);
        QCOMPARE(size.maxSelect, 1);

        const QList<OptionGroup> itemGroups = loaded(itemOptionGroupsProvider(items.first().id));
        // The dish's own group list must agree with the ids in its record, order included.
        QCOMPARE(idsOf(itemGroups), items.first().optionGroupIds);
        QCOMPARE(loaded(recipesOverviewProvider).size(), 60);

        // The pictures are served.
        QNetworkAccessManager manager;
        QNetworkReply *picture = manager.get(QNetworkRequest(QUrl(items.first().imageUrl)));
        // The reply needs a running event loop to finish, which the retrying check provides.
        QTRY_VERIFY(picture->isFinished());
        QCOMPARE(picture->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(picture->readAll().startsWith("<svg"));
        picture->deleteLater();
    }

    // The store refuses another store's menu: the client's store id is never
    // the access control.
    void anotherStoresMenuIsRefused()
    {
        const auto repository = f->container().read(menuRepositoryProvider);
        // The refusal is read from the run's failure, as status 403; a reading and a writing call
        // are both tried.
        QCOMPARE(f->run(repository->fetchItemRows(QStringLiteral("store-other"))).failure().status, 403);
        QCOMPARE(f->run(repository->reorderMenuCategories(QStringLiteral("store-other"), {})).failure().status, 403);
    }

    // Each write reaches the store and the list shows the store's answer.
    void categoryWritesReachTheStore()
    {
        // A copy from before the writes. Its first record supplies the id for the edit and the
        // status for the toggle further down.
        const QList<MenuCategory> before = loaded(menuCategoriesNotifierProvider);

        QVERIFY(!f->run(categories().addMenuCategory(QStringLiteral("Món theo mùa"), 9)).error());
        QCOMPARE(categoryNames().size(), 9);
        QCOMPARE(categoryNames().last(), QStringLiteral("Món theo mùa"));
        const auto post = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/categories"));
        // Compares the whole body, so an extra field would fail as well as a wrong one.
        QCOMPARE(post.first().jsonObject(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("Món theo mùa")}, {QStringLiteral("sort_order"), 9}}));

        // Sort order 1 keeps the edited category at the head of the list, where the next line
        // looks for it.
        QVERIFY(!f->run(categories().editMenuCategory(before.first().id, QStringLiteral("Cà phê phin"), 1)).error());
        QCOMPARE(categoryNames().first(), QStringLiteral("Cà phê phin"));

        QVERIFY(!f->run(categories().toggleCategoryStatus(before.first())).error());
        QCOMPARE(f->container().read(menuCategoriesNotifierProvider).value->first().status, QStringLiteral("INACTIVE"));

        // Starts from the current list, not from the earlier copy, because that one lacks the
        // category just added.
        QList<MenuCategory> reversed = *f->container().read(menuCategoriesNotifierProvider).value;
        std::reverse(reversed.begin(), reversed.end());
        QVERIFY(!f->run(categories().saveCategoryOrder(reversed)).error());
        // The list may still be loading after the save has ended, so the order is compared once
        // that is over.
        QTRY_VERIFY(!f->container().read(menuCategoriesNotifierProvider).isLoading);
        QCOMPARE(idsOf(*f->container().read(menuCategoriesNotifierProvider).value), idsOf(reversed));
    }
};

QUOVEN_TEST(MenuSampleStoreTest)
#include "MenuSampleStoreTest.moc"
