#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemSave.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// "METHOD path" of every write the server received, in order.
QStringList writesOf(const standin::StandInServer &server)
{
    QStringList lines;
    // GETs are left out because a write is followed by list reloads, which would land between the
    // writes and make the expected sequence depend on loading.
    for (const standin::RecordedRequest &r : server.requests())
        if (r.method != u"GET")
            lines.append(r.method + u' ' + r.path);
    return lines;
}

// The fixed category, price and description let a test compare the request body with literals. The
// image is not set, and the create test expects an empty image_url from that.
MenuItemDraft draftOf(const QString &name, QStringList groups = {}, bool selling = true)
{
    MenuItemDraft draft;
    draft.fields.name = name;
    draft.fields.categoryId = QStringLiteral("cat-ca-phe");
    draft.fields.price = 35000;
    draft.fields.description = QStringLiteral("Phin");
    draft.selling = selling;
    draft.groupIds = std::move(groups);
    return draft;
}

}  // namespace

// The dish and category writes the menu page sends, over the stand-in's
// sample menu: their paths and bodies, their order, and what a retried
// Save sends after a partial failure.
class MenuEditingRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Keeps both lists listened to for the whole test. Declared after the fixture, so even without
    // cleanup the subscriptions are destroyed before the container they came from.
    std::vector<Subscription> watching;

    // Called from init. A failed QVERIFY here returns from this helper only, but it marks init as
    // failed, and Qt Test then skips the test function.
    void loadLists()
    {
        watching.push_back(f->container().listen(menuItemsNotifierProvider, [](const auto &) {}));
        watching.push_back(f->container().listen(menuCategoriesNotifierProvider, [](const auto &) {}));
        // Waits for a value in both lists and not merely for the end of loading, because the tests
        // look up sample dishes and categories in them.
        QVERIFY(QTest::qWaitFor([this] {
            return f->container().read(menuItemsNotifierProvider).hasValue()
                   && f->container().read(menuCategoriesNotifierProvider).hasValue();
        }, 20000));
        // Has to follow the wait: the GETs of this first load would otherwise count towards the
        // item loads that addSequence checks.
        f->server().clearRequests();
    }
    // A list without a value reads as empty, so a lookup on it ends as "not found" instead of
    // reading an empty optional.
    QList<MenuItem> items() { return f->container().read(menuItemsNotifierProvider).value.value_or(QList<MenuItem>{}); }
    std::optional<MenuItem> itemNamed(const QString &name)
    {
        // The first match wins, so this cannot show that a name occurs twice; resumedSave counts
        // the names itself for that.
        for (const MenuItem &item : items())
            if (item.name == name)
                return item;
        return std::nullopt;
    }

private slots:
    void init()
    {
        // Qt Test calls init before each data row, so each row gets its own server and sample
        // menu. That is why the first dish created can be expected as mon-61 in every row.
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        loadLists();
    }
    void cleanup()
    {
        // The subscriptions go first, while their container still exists.
        watching.clear();
        f.reset();
        // Delivers events posted during the teardown now, so they do not run inside the next test.
        QCoreApplication::processEvents();
    }

    // The create always comes first, each group then costs one POST in the given order, and only a
    // dish that is not selling needs a status PATCH at the end. Two groups and not selling
    // therefore make 1 + 2 + 1 = 4 writes, while no group and selling leaves the create alone.
    void addSequence_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("selling");
        QTest::addColumn<QStringList>("writes");
        // The least number of item list GETs, not the exact one: 1 when the create is all there
        // is, 2 when further steps follow it.
        QTest::addColumn<int>("itemLoads");
        QTest::newRow("no group, selling") << QStringList{} << true
                                           << QStringList{"POST /stores/store-demo/menu/items"} << 1;
        QTest::newRow("two groups, not selling")
            << QStringList{"og-size", "og-ice"} << false
            << QStringList{"POST /stores/store-demo/menu/items", "POST /menu/items/mon-61/option-groups/og-size",
                           "POST /menu/items/mon-61/option-groups/og-ice", "PATCH /menu/items/mon-61/status"}
            << 2;
        QTest::newRow("one group, selling")
            << QStringList{"og-sugar"} << true
            << QStringList{"POST /stores/store-demo/menu/items", "POST /menu/items/mon-61/option-groups/og-sugar"} << 2;
    }
    void addSequence()
    {
        QFETCH(QStringList, groups);
        QFETCH(bool, selling);
        QFETCH(QStringList, writes);
        QFETCH(int, itemLoads);
        QStringList expected;
        // The rows spell the store as store-demo; the id the sample store really uses is put in
        // here. Paths without a store stay as they are.
        for (const QString &w : writes)
            expected.append(QString(w).replace(QStringLiteral("store-demo"), SampleStore::storeId()));
        auto progress = std::make_shared<NewMenuItemProgress>();
        const auto done = f->run(saveNewMenuItem(f->container(), progress, draftOf(QStringLiteral("Cà phê mới"), groups, selling)));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        QCOMPARE(writesOf(f->server()), expected);
        const auto create = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/items"));
        QCOMPARE(create.size(), 1);
        const QJsonObject body = create.first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Cà phê mới"));
        QCOMPARE(body.value(QStringLiteral("price")).toInteger(), 35000);
        QCOMPARE(body.value(QStringLiteral("category_id")).toString(), QStringLiteral("cat-ca-phe"));
        QCOMPARE(body.value(QStringLiteral("image_url")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("description")).toString(), QStringLiteral("Phin"));
        if (!selling) {
            // Looked up only for a dish that is not selling, since the other rows send no status
            // request and first() needs a non-empty list.
            const auto status = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status"));
            QCOMPARE(status.first().jsonObject().value(QStringLiteral("status")).toString(), QStringLiteral("INACTIVE"));
        }
        // The list is reloaded after the create, and once more after the rest.
        QVERIFY(f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/menu/items")).size() >= itemLoads);
        // The dish is looked up in the reloaded list, so the loads still under way have to end
        // first.
        f->settleLoads();
        const auto created = itemNamed(QStringLiteral("Cà phê mới"));
        QVERIFY(created);
        // Compares the order as well: the groups come back in the order in which they were
        // attached.
        QCOMPARE(created->optionGroupIds, groups);
        QCOMPARE(created->isActive(), selling);
    }

    // A Save that created the dish and then failed sends no second create:
    // an update only when a field changed, then the steps still owed.
    void resumedSave_data()
    {
        // Both rows save a dish with two groups that is not selling, which takes four writes:
        // create, og-size, og-ice, status. Failing at the first attach leaves three of them owed.
        // Failing at the status leaves one, and the changed name puts an update of the dish in
        // front of it.
        QTest::addColumn<QString>("failing");  // the route that fails once
        QTest::addColumn<bool>("renamed");     // the name changed before the retry
        QTest::addColumn<QStringList>("retryWrites");
        QTest::newRow("attach failed")
            << "/menu/items/{i}/option-groups/{g}" << false
            << QStringList{"POST /menu/items/mon-61/option-groups/og-size", "POST /menu/items/mon-61/option-groups/og-ice",
                           "PATCH /menu/items/mon-61/status"};
        QTest::newRow("status failed, renamed")
            << "/menu/items/{i}/status" << true
            << QStringList{"PATCH /menu/items/mon-61", "PATCH /menu/items/mon-61/status"};
    }
    void resumedSave()
    {
        QFETCH(QString, failing);
        QFETCH(bool, renamed);
        QFETCH(QStringList, retryWrites);
        // One progress object goes into both saves. The id it keeps from the first is what lets
        // the second continue with the same dish; a new object would start over with a create.
        auto progress = std::make_shared<NewMenuItemProgress>();
        const QStringList groups{QStringLiteral("og-size"), QStringLiteral("og-ice")};
        // Fails a single request on the given route. In the attach row that is the one for
        // og-size, so the retry begins with og-size again and this time gets through.
        f->server().failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), failing);
        const auto first = f->run(saveNewMenuItem(f->container(), progress, draftOf(QStringLiteral("Trà mới"), groups, false)));
        QVERIFY(first.isDone());
        QVERIFY(first.error());
        // The id is recorded although the save as a whole failed.
        QCOMPARE(progress->createdId, QStringLiteral("mon-61"));
        // Drops the writes of the first attempt, so that the comparison below sees the retry
        // alone.
        f->server().clearRequests();

        MenuItemDraft again = draftOf(renamed ? QStringLiteral("Trà mới hơn") : QStringLiteral("Trà mới"), groups, false);
        const auto second = f->run(saveNewMenuItem(f->container(), progress, again));
        QVERIFY2(second.isDone() && !second.error(), qPrintable(second.describeError()));
        QCOMPARE(writesOf(f->server()), retryWrites);
        f->settleLoads();
        int named = 0;
        // The old name is a prefix of the new one, so this counts the dish under either name. A
        // second create would make it 2.
        for (const MenuItem &item : items())
            named += item.name.startsWith(QStringLiteral("Trà mới")) ? 1 : 0;
        QCOMPARE(named, 1);
        const auto dish = itemNamed(renamed ? QStringLiteral("Trà mới hơn") : QStringLiteral("Trà mới"));
        QVERIFY(dish);
        QCOMPARE(dish->optionGroupIds, groups);
        QVERIFY(!dish->isActive());
    }

    // The id of the new dish is needed only to build the paths of later steps. A plain selling
    // dish has none, so its save succeeds without an id; one group or a switched-off status is
    // enough to make it fail.
    void createWithoutIdFailsOnlyWhenStepsRemain_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("selling");
        QTest::addColumn<bool>("fails");
        QTest::newRow("nothing more to send") << QStringList{} << true << false;
        QTest::newRow("a group to attach") << QStringList{"og-size"} << true << true;
        QTest::newRow("not selling") << QStringList{} << false << true;
    }
    void createWithoutIdFailsOnlyWhenStepsRemain()
    {
        QFETCH(QStringList, groups);
        QFETCH(bool, selling);
        QFETCH(bool, fails);
        // Takes over the create route of the sample store and answers success with no body, so no
        // id can be read from it.
        f->server().on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/menu/items"), Reply::empty(201));
        auto progress = std::make_shared<NewMenuItemProgress>();
        const auto done = f->run(saveNewMenuItem(f->container(), progress, draftOf(QStringLiteral("X"), groups, selling)));
        QVERIFY(done.isDone());
        QCOMPARE(bool(done.error()), fails);
        if (fails)
            QCOMPARE(done.describeError(), QStringLiteral("missing created item id"));
        // Holds in the failing rows too: the save stops after the create and sends no request with
        // an incomplete path.
        QCOMPARE(writesOf(f->server()).size(), 1);
    }

    // The status goes out only when the draft differs from the dish as it was opened, and after
    // the edit of the fields. With mon-01 active, selling true gives one PATCH and selling false
    // gives two.
    void editThenStatusWhenChanged_data()
    {
        QTest::addColumn<bool>("selling");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("selling unchanged") << true << QStringList{"PATCH /menu/items/mon-01"};
        QTest::newRow("switched off")
            << false << QStringList{"PATCH /menu/items/mon-01", "PATCH /menu/items/mon-01/status"};
    }
    void editThenStatusWhenChanged()
    {
        QFETCH(bool, selling);
        QFETCH(QStringList, writes);
        const auto opened = [this] {
            for (const MenuItem &item : items())
                if (item.id == u"mon-01")
                    return item;
            return MenuItem{};
        }();
        // The rows depend on this: "selling unchanged" is true only for a dish that starts out
        // active.
        QVERIFY(opened.isActive());
        MenuItemDraft draft = draftOf(QStringLiteral("Cà phê đen đá"), {}, selling);
        // Clears the category to check that an edit without one is still sent and accepted.
        draft.fields.categoryId = QString();
        const auto done = f->run(saveExistingMenuItem(f->container(), opened, draft));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        QCOMPARE(writesOf(f->server()), writes);
        const QJsonObject body =
            f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}")).first().jsonObject();
        // QJsonObject returns its keys sorted, hence the alphabetical list. The check proves that
        // category_id is present though empty; toString() below would give the same empty text for
        // a missing key.
        QCOMPARE(body.keys(), (QStringList{"category_id", "description", "image_url", "name", "price"}));
        QCOMPARE(body.value(QStringLiteral("category_id")).toString(), QString());
        if (!selling)
            QCOMPARE(f->server()
                         .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status"))
                         .first()
                         .jsonObject()
                         .value(QStringLiteral("status"))
                         .toString(),
                     QStringLiteral("INACTIVE"));
    }

    // Only ACTIVE turns into INACTIVE. Any other text, such as PAUSED, is taken as not active and
    // becomes ACTIVE.
    void toggleSendsTheOppositeStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("active") << "ACTIVE" << "INACTIVE";
        QTest::newRow("inactive") << "INACTIVE" << "ACTIVE";
        QTest::newRow("unknown") << "PAUSED" << "ACTIVE";
    }
    void toggleSendsTheOppositeStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, sent);
        // Built by hand with nothing but an id and a status: the status handed in decides what is
        // sent, whatever the loaded list says about mon-02.
        MenuItem item;
        item.id = QStringLiteral("mon-02");
        item.status = status;
        const auto done = f->run(f->container().notifier(menuItemsNotifierProvider).toggleMenuItemStatus(item));
        QVERIFY2(done.isDone() && !done.error(), qPrintable(done.describeError()));
        const auto sentStatus = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{i}/status"));
        QCOMPARE(sentStatus.size(), 1);
        QCOMPARE(sentStatus.first().path, QStringLiteral("/menu/items/mon-02/status"));
        QCOMPARE(sentStatus.first().jsonObject().value(QStringLiteral("status")).toString(), sent);
    }

    // A wait for a list still loading (a write's reload after the app-wide
    // reload made a new list, run detached from the dishes grid) ends when
    // the container goes; it would otherwise keep its frame for good.
    void aWaitForAListEndsWhenTheContainerGoes()
    {
        // From here on the item list is never answered, so a reload started now stays loading
        // until something else ends it.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/{s}/menu/items"),
                       Reply::failure(standin::Fault::noReply));
        // Counted beforehand so that the check below asks for one more GET than there was,
        // whatever the log already holds.
        const auto reloading = f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/menu/items")).size();
        // Turns a task without a result into one with a bool, which is what Pending<bool> holds.
        // The task is a parameter and the lambda captures nothing, so the coroutine frame owns all
        // it needs while suspended.
        const auto done = [](QCoro::Task<> task) -> QCoro::Task<bool> {
            co_await std::move(task);
            co_return true;
        };
        Pending<bool> reload(done(f->container().notifier(menuItemsNotifierProvider).reloadMenuItems()));
        // Waits until the GET has reached the server. Only then is the list surely loading when
        // the next wait begins.
        QTRY_COMPARE(f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/menu/items")).size(),
                     reloading + 1);
        Pending<QList<MenuItem>> waiting(menuListWhenLoaded(f->container(), menuItemsNotifierProvider));
        QVERIFY(!waiting.isDone());
        // Destroys the container under two suspended coroutines. With no reply ever coming, this
        // is the only thing that can end the wait.
        f->net.container.reset();
        QTRY_VERIFY_WITH_TIMEOUT(waiting.isDone(), 10000);
        QCOMPARE(waiting.describeError(), QStringLiteral("provider disposed"));
    }

    void categoryWrites()
    {
        auto &categories = f->container().notifier(menuCategoriesNotifierProvider);
        QVERIFY(!f->run(categories.addMenuCategory(QStringLiteral("Kem"), 9)).error());
        QVERIFY(!f->run(f->container().notifier(menuCategoriesNotifierProvider)
                            .editMenuCategory(QStringLiteral("cat-tra"), QStringLiteral("Trà ngon"), 2))
                     .error());
        const auto posts = f->server().requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{s}/menu/categories"));
        // The whole object is compared, so an additional field in the body would fail as well as a
        // wrong value.
        QCOMPARE(posts.first().jsonObject(), (QJsonObject{{"name", "Kem"}, {"sort_order", 9}}));
        const auto patches = f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/{c}"));
        QCOMPARE(patches.first().jsonObject(), (QJsonObject{{"name", "Trà ngon"}, {"sort_order", 2}}));
        f->settleLoads();
        // The new order: the last category first.
        QList<MenuCategory> order = f->container().read(menuCategoriesNotifierProvider).value.value_or(QList<MenuCategory>{});
        // Eight sample categories and the added Kem; the edit of cat-tra changes one and adds
        // none.
        QCOMPARE(order.size(), 9);
        order.move(order.size() - 1, 0);
        f->server().clearRequests();
        // The call takes the complete list in its new order, and the request carries every id of
        // it, not just the one that moved.
        QVERIFY(!f->run(f->container().notifier(menuCategoriesNotifierProvider).saveCategoryOrder(order)).error());
        const auto reorder =
            f->server().requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{s}/menu/categories/reorder"));
        QCOMPARE(reorder.size(), 1);
        QStringList ids;
        for (const MenuCategory &c : order)
            ids.append(c.id);
        QCOMPARE(reorder.first().jsonObject().value(QStringLiteral("category_ids")).toArray(),
                 QJsonArray::fromStringList(ids));
    }

    // Each refused create breaks a single rule and is otherwise valid, so its 400 can come from
    // that rule alone. The price rows meet at the limit: 1000000000 is accepted and 1000000001 is
    // refused. The name made of one space shows that a blank name counts as empty.
    void theStandInRefusesWhatTheServerRefuses_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const QString items = QStringLiteral("/stores/%1/menu/items").arg(SampleStore::storeId());
        QTest::newRow("empty name") << "POST" << items
                                    << QJsonObject{{"name", " "}, {"price", 1000}, {"category_id", "cat-tra"}} << 400;
        QTest::newRow("price too high") << "POST" << items
                                        << QJsonObject{{"name", "A"}, {"price", 1000000001.0}, {"category_id", "cat-tra"}}
                                        << 400;
        QTest::newRow("negative price") << "POST" << items
                                        << QJsonObject{{"name", "A"}, {"price", -1}, {"category_id", "cat-tra"}} << 400;
        QTest::newRow("unknown category") << "POST" << items
                                          << QJsonObject{{"name", "A"}, {"price", 0}, {"category_id", "cat-x"}} << 400;
        QTest::newRow("top price") << "POST" << items
                                   << QJsonObject{{"name", "A"}, {"price", 1000000000.0}, {"category_id", "cat-tra"}}
                                   << 201;
        QTest::newRow("bad status") << "PATCH" << "/menu/items/mon-01/status" << QJsonObject{{"status", "GONE"}} << 400;
        QTest::newRow("unknown dish") << "PATCH" << "/menu/items/mon-x/status" << QJsonObject{{"status", "ACTIVE"}} << 404;
        QTest::newRow("unknown group") << "POST" << "/menu/items/mon-01/option-groups/og-x" << QJsonObject{} << 404;
        QTest::newRow("detach") << "DELETE" << "/menu/items/mon-01/option-groups/og-size" << QJsonObject{} << 200;
    }
    void theStandInRefusesWhatTheServerRefuses()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        const auto client = f->container().read(apiClientProvider);
        RequestOptions options;
        options.method = method;
        options.path = path;
        // The rows with an empty object, attaching og-x and detaching og-size, are sent without a
        // body.
        if (!body.isEmpty())
            options.body = RequestBody(body);
        const auto reply = f->run(client->send(options));
        QVERIFY(reply.isDone());
        // A refusal arrives as an error that carries the status, an accepted request as a value.
        // Both are reduced to one number, so a row needs to name only the status.
        const int got = reply.error() ? reply.failure().status : reply.value().status;
        QCOMPARE(got, status);
    }

    // The menu permission covers reading as well as writing: the item list and the options of a
    // dish are refused just like the status change.
    void aManagerWithoutTheMenuPermissionIsRefused()
    {
        // This test signs in as another account on a server of its own, so the fixture from init
        // is dropped first, in the same order as in cleanup. Cleanup then finds an empty vector
        // and a null pointer, which both allow.
        watching.clear();
        f.reset();
        NetFixture net;
        SampleStore store(net.server, QStringLiteral("pw"));
        store.installAll();
        const auto tokens = store.issueTokens(SampleStore::managerEmail());
        net.storeTokens(tokens.accessToken, tokens.refreshToken);
        net.signIn(owner(QStringLiteral("acc-manager"), SampleStore::storeId()));
        const auto client = net.container->read(apiClientProvider);
        // Runs one request to its end while moving the fixture's clock, so that short timers do
        // not hold it up, and returns the status of the reply or of the failure.
        const auto status = [&](QCoro::Task<ApiReply> task) {
            Pending<ApiReply> pending(std::move(task));
            waitMovingShortTimers(net.clock, [&pending] { return pending.isDone(); });
            return pending.error() ? pending.failure().status : pending.value().status;
        };
        const RequestBody inactive(QJsonObject{{"status", "INACTIVE"}});
        QCOMPARE(status(client->get(QStringLiteral("/stores/%1/menu/items").arg(SampleStore::storeId()))), 403);
        QCOMPARE(status(client->get(QStringLiteral("/menu/items/mon-01/options"))), 403);
        QCOMPARE(status(client->patch(QStringLiteral("/menu/items/mon-01/status"), inactive)), 403);
        // Added after the tokens were issued, and the same client then gets 200 for the request
        // refused just before. The server thus goes by the account's permissions at the time of
        // the request.
        store.account(SampleStore::managerEmail())->permissions.append(QStringLiteral("menu"));
        QCOMPARE(status(client->patch(QStringLiteral("/menu/items/mon-01/status"), inactive)), 200);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a source file
// instead of a header.
QUOVEN_TEST(MenuEditingRequestsTest)
#include "MenuEditingRequestsTest.moc"
