#include "core/net/HttpFailure.h"
#include "core/net/ClientRequestId.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuTestKit.h"
#include "reports/ReportListsRepository.h"
#include "core/net/RunWithRequestId.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleInventoryArea.h"
#include "support/standin/SampleLiveArea.h"
#include "support/standin/SampleMenuArea.h"

#include <QJsonDocument>
#include <QSet>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// The provider test expects the default fixture to use store s-1, so this path has to name the
// same store.
const QString itemsPath = QStringLiteral("/stores/s-1/inventory/items");

// A holder that hands out "id-1", "id-2" … so renewals can be told apart.
std::shared_ptr<ClientRequestId> countingHolder()
{
    // The count is shared, so it survives copies of the generator. The first call below fills
    // current with "id-1", and the next renewal therefore yields "id-2".
    auto counter = std::make_shared<int>(0);
    auto holder = std::make_shared<ClientRequestId>();
    holder->generator = [counter] { return QStringLiteral("id-%1").arg(++*counter); };
    holder->current = holder->generator();
    return holder;
}

}  // namespace

// The inventory requests and list provider against the stand-in: what they
// send, how the list fails, how the request id survives failures, and the
// sample store's stock with its refusals and once-only adjustments.
class InventoryRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    // Holds the provider subscriptions open until cleanup; a discarded handle would not last
    // through the test.
    std::vector<Subscription> watching;

    std::shared_ptr<ReportListsRepository> repository()
    {
        return f->container().read(reportListsRepositoryProvider);
    }
    QCoro::Task<> adjust(std::shared_ptr<ClientRequestId> holder, QString itemId, double quantity,
                         QString type = stockMovementImport, QString note = {})
    {
        // This is a plain function that returns a task, and its parameters are gone once it
        // returns. The lambda therefore captures by copy, never by reference.
        auto repo = repository();
        return runWithRequestId(
            [repo, itemId, quantity, type, note](QString id) {
                // The id comes from the holder through runWithRequestId. Item id, request id and
                // note are all strings and sit side by side, so a swapped order would still
                // compile.
                return adjustInventoryItem(repo, itemId, id, note, quantity, type);
            },
            holder);
    }
    QList<InventoryItem> sampleItems()
    {
        return f->run(fetchInventoryItems(repository(), standin::SampleStore::storeId())).value();
    }
    // Fetches the list again on each call, so two readings show what changed in between. An
    // unknown id gives -1 both times, and a check such as before + 5 then fails, as 4 is not -1.
    double stockOf(const QString &id)
    {
        for (const InventoryItem &item : sampleItems())
            if (item.id == id)
                return item.currentQuantity;
        return -1;
    }

private slots:
    // QTest calls this after each test and each data row, also when a failed check has returned
    // early. Subscriptions go before the fixture whose container they came from, and events still
    // queued run before the next fixture is built.
    void cleanup()
    {
        watching.clear();
        f.reset();
        QCoreApplication::processEvents();
    }

    void providerLoadsTheStoreList()
    {
        f = std::make_unique<MenuFixture>();
        // The ids arrive as b, a so that the comparison below would catch any sorting: the list
        // must keep the server's order.
        f->server().on(QStringLiteral("GET"), itemsPath,
                       Reply::json(QJsonObject{{QStringLiteral("items"),
                                                QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("b")}},
                                                           QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}}}}}));
        watching.push_back(f->container().listen(inventoryItemsProvider, [](const auto &) {}));
        // The reply arrives through the event loop, so this polls until a value is there or
        // QTest's timeout ends the wait.
        QTRY_VERIFY(f->container().read(inventoryItemsProvider).value.has_value());
        QCOMPARE(idsOf(*f->container().read(inventoryItemsProvider).value), (QStringList{"b", "a"}));
        const auto sent = f->server().requestsTo(QStringLiteral("GET"), itemsPath);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().query.isEmpty());
    }

    void noRequestWithoutAStore()
    {
        f = std::make_unique<MenuFixture>(QString());
        watching.push_back(f->container().listen(inventoryItemsProvider, [](const auto &) {}));
        f->settleLoads();
        // With an empty store id the provider stays loading: it neither fails nor reports an empty
        // list, and nothing is sent.
        QVERIFY(f->container().read(inventoryItemsProvider).isLoading);
        QVERIFY(!f->container().read(inventoryItemsProvider).value);
        QCOMPARE(f->server().requests().size(), 0);
    }

    void listReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");  // -1: the list fails
        QTest::newRow("no items key: empty") << QByteArray("{}") << 0;
        QTest::newRow("null items: empty") << QByteArray(R"({"items":null})") << 0;
        QTest::newRow("one item") << QByteArray(R"({"items":[{"id":"a","current_quantity":2}]})") << 1;
        // One bad element fails the entire list, even though "a" before it is readable. A partial
        // list is never returned.
        QTest::newRow("a quantity as text fails the list")
            << QByteArray(R"({"items":[{"id":"a"},{"id":"b","current_quantity":"2"}]})") << -1;
        QTest::newRow("an element that is not an object") << QByteArray(R"({"items":[{"id":"a"},3]})") << -1;
        QTest::newRow("items not a list") << QByteArray(R"({"items":{"id":"a"}})") << -1;
        QTest::newRow("reply is a list") << QByteArray(R"([{"id":"a"}])") << -1;
    }
    void listReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        f = std::make_unique<MenuFixture>();
        f->server().on(QStringLiteral("GET"), itemsPath, Reply::raw(reply, "application/json"));
        const auto result = f->run(fetchInventoryItems(repository(), QStringLiteral("s-1")));
        QVERIFY(result.isDone());
        // A failed result has no list to count, so these rows end here.
        if (count < 0) {
            QVERIFY(result.error());
            return;
        }
        QCOMPARE(int(result.value().size()), count);
    }

    void newIngredientBody()
    {
        f = std::make_unique<MenuFixture>();
        f->server().on(QStringLiteral("POST"), itemsPath, Reply::json(QJsonObject{}, 201));
        // The two numbers are current stock, then threshold, as the expected body shows: 0 becomes
        // current_quantity and 2.5 becomes min_quantity. They share a type, so a swap would
        // compile.
        const auto done = f->run(createInventoryItem(repository(), QStringLiteral("s-1"), 0, 2.5,
                                                     QStringLiteral("Hạt cà phê"), QString()));
        QVERIFY(done.isDone() && !done.error());
        const auto sent = f->server().requestsTo(QStringLiteral("POST"), itemsPath);
        QCOMPARE(sent.size(), 1);
        // The empty unit is sent as "" and not left out, and the zero quantity is sent too.
        QCOMPARE(QString::fromUtf8(sent.first().body),
                 QStringLiteral(R"({"name":"Hạt cà phê","unit":"","current_quantity":0,"min_quantity":2.5})"));
    }

    // Which id the next submit carries after each kind of answer.
    void requestIdAfterAnswers_data()
    {
        QTest::addColumn<Reply>("first");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("success renews") << Reply::json(QJsonObject{}) << true;
        // A 409 means the id is already tied to a different adjustment, so keeping it would only
        // repeat the conflict.
        QTest::newRow("409 renews") << Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT")) << true;
        QTest::newRow("500 keeps") << Reply::error(500, QStringLiteral("INTERNAL")) << false;
        QTest::newRow("400 keeps") << Reply::error(400, QStringLiteral("VALIDATION_ERROR")) << false;
        // Without an answer the stock may or may not have moved. Keeping the id lets the server
        // recognise the retry and not apply it twice.
        QTest::newRow("no answer keeps") << Reply::failure(standin::Fault::closeWithoutAnswer) << false;
    }
    void requestIdAfterAnswers()
    {
        QFETCH(Reply, first);
        QFETCH(bool, renewed);
        f = std::make_unique<MenuFixture>();
        const QString path = QStringLiteral("/inventory/items/i-1/adjust");
        // The queued reply answers the first submit only; the standing reply set next answers the
        // second, so the row's answer alone decides which id follows.
        f->server().enqueue(QStringLiteral("POST"), path, {first});
        f->server().on(QStringLiteral("POST"), path, Reply::json(QJsonObject{}));
        const auto holder = countingHolder();
        // Checks only that the task finished, since several rows make this first submit fail on
        // purpose.
        QVERIFY(f->run(adjust(holder, QStringLiteral("i-1"), 1)).isDone());
        QVERIFY(f->run(adjust(holder, QStringLiteral("i-1"), 1)).isDone());
        const auto sent = f->server().requestsTo(QStringLiteral("POST"), path);
        QCOMPARE(sent.size(), 2);
        const QString firstId = sent.at(0).json.toObject().value(QStringLiteral("client_request_id")).toString();
        const QString secondId = sent.at(1).json.toObject().value(QStringLiteral("client_request_id")).toString();
        QCOMPARE(firstId, QStringLiteral("id-1"));
        // The renewal is seen through what the second request carries: after a 500 both bodies say
        // "id-1", after a success the second says "id-2".
        QCOMPARE(secondId, renewed ? QStringLiteral("id-2") : QStringLiteral("id-1"));
    }

    void sampleStockCoversEveryLevel()
    {
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        const QList<InventoryItem> items = sampleItems();
        QVERIFY2(items.size() >= 30 && items.size() <= 40, qPrintable(QString::number(items.size())));
        QSet<QString> levels;
        int withoutLevel = 0;
        int withoutDays = 0;
        bool fractional = false;
        for (const InventoryItem &item : items) {
            if (item.level)
                levels.insert(*item.level);
            else
                ++withoutLevel;
            withoutDays += item.daysLeft ? 0 : 1;
            fractional = fractional || item.currentQuantity != std::floor(item.currentQuantity);
        }
        // The sets must match exactly, so a missing level fails and so does a new code in the
        // sample data. The one item without a level is counted apart from them.
        QCOMPARE(levels, (QSet<QString>{"OUT", "CRITICAL", "LOW", "OVERSTOCK", "OK", "NO_RECENT_USE"}));
        QCOMPARE(withoutLevel, 1);
        QVERIFY(withoutDays > 0);
        QVERIFY(fractional);
        // The menu's recipes name these very ingredients.
        QSet<QString> ids;
        for (const InventoryItem &item : items)
            ids.insert(item.id);
        // Recipes point to stock by ingredient id, so an id found only in the menu data would
        // leave a recipe line with nothing to deduct from.
        for (const standin::SampleMenuIngredientEntry &ingredient : standin::sampleMenuIngredientEntries())
            QVERIFY2(ids.contains(ingredient.id), qPrintable(ingredient.id));
    }

    void sampleRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QString items = QStringLiteral("/stores/store-demo-1/inventory/items");
        const QString adjust = QStringLiteral("/inventory/items/inv-ca-phe/adjust");
        // A name of blanks alone counts as empty.
        QTest::newRow("empty name") << items << QByteArray(R"({"name":"  ","unit":"g"})") << 400;
        QTest::newRow("negative quantity") << items << QByteArray(R"({"name":"Muối","current_quantity":-1})") << 400;
        QTest::newRow("zero adjustment") << adjust << QByteArray(R"({"type":"IMPORT","quantity":0,"note":""})") << 400;
        QTest::newRow("negative adjustment") << adjust << QByteArray(R"({"type":"EXPORT","quantity":-2})") << 400;
        QTest::newRow("unknown type") << adjust << QByteArray(R"({"type":"MOVE","quantity":1})") << 400;
        QTest::newRow("unknown item") << QStringLiteral("/inventory/items/nope/adjust")
                                      << QByteArray(R"({"type":"IMPORT","quantity":1})") << 404;
        QTest::newRow("another store") << QStringLiteral("/stores/other/inventory/items") << QByteArray(R"({"name":"x"})")
                                       << 403;
    }
    void sampleRefusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        // The rows spell out the store id. If the sample's id changed, their paths would name
        // another store and get 403 where 400 is expected; this check shows the cause first.
        QCOMPARE(standin::SampleStore::storeId(), QStringLiteral("store-demo-1"));
        const auto sent = f->run(f->net.client()->post(path, QJsonDocument::fromJson(body).object()));
        QCOMPARE(sent.failure().status, status);
    }

    void managerNeedsTheInventoryPermission()
    {
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        const auto tokens = f->sample->issueTokens(standin::SampleStore::managerEmail());
        // From here the requests carry the manager's tokens.
        f->net.storeTokens(tokens.accessToken, tokens.refreshToken);
        const auto refused = f->run(fetchInventoryItems(repository(), standin::SampleStore::storeId()));
        QCOMPARE(refused.failure().status, 403);
        // The permission is added to the account while the tokens stay the same, so the second
        // fetch shows that it is looked up per request and needs no new sign-in.
        f->sample->account(standin::SampleStore::managerEmail())->permissions << QStringLiteral("inventory");
        const auto allowed = f->run(fetchInventoryItems(repository(), standin::SampleStore::storeId()));
        QVERIFY2(!allowed.error(), qPrintable(allowed.describeError()));
    }

    void sameIdMovesStockOnce()
    {
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        const QString id = QStringLiteral("inv-ly-giay");
        const double before = stockOf(id);
        const QString path = QStringLiteral("/inventory/items/") + id + QStringLiteral("/adjust");
        const QByteArray body = inventoryAdjustBody(QStringLiteral("same"), {}, 5, stockMovementImport);
        auto post = [&](const QByteArray &text) {
            return f->run(f->net.client()->post(path, QJsonDocument::fromJson(text).object()));
        };
        const auto first = post(body);
        const auto again = post(body);
        // The repeat gets the first reply again, and the stock is up by 5, not 10.
        QCOMPARE(first.value().json, again.value().json);
        QCOMPARE(stockOf(id), before + 5);
        // The same id with a different quantity is a conflict, not a repeat: it is refused with
        // 409 and the stock stays at before + 5.
        const auto other = post(inventoryAdjustBody(QStringLiteral("same"), {}, 6, stockMovementImport));
        QCOMPARE(other.failure().status, 409);
        QCOMPARE(stockOf(id), before + 5);
    }

    // The demo's lost answer: the stock moves, the app hears nothing and
    // applies again with the same id; the stock has moved once.
    void lostAnswerMovesStockOnce()
    {
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        const QString id = QStringLiteral("inv-sua-tuoi");
        const double before = stockOf(id);
        // Has to be set before the adjustment whose answer is to be lost.
        standin::dropNextAdjustAnswers(*f->sample);
        auto holder = std::make_shared<ClientRequestId>();
        // Copied now because a later success replaces holder->current, and the last check needs
        // the old id.
        const QString requestId = holder->current;
        const auto lost = f->run(adjust(holder, id, 250));
        QVERIFY(lost.error());
        QCOMPARE(holder->current, requestId);
        // The app saw an error, yet the 250 is already booked. Only the unchanged id keeps the
        // retry below from adding another 250.
        QCOMPARE(stockOf(id), before + 250);
        const auto retried = f->run(adjust(holder, id, 250));
        QVERIFY2(!retried.error(), qPrintable(retried.describeError()));
        QCOMPARE(stockOf(id), before + 250);
        QVERIFY(holder->current != requestId);
    }

    void busyStoreOrdersUseUpTheirRecipes()
    {
        f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{});
        QJsonObject order{{QStringLiteral("items"),
                           QJsonArray{QJsonObject{{QStringLiteral("item_name"), QString()}, {QStringLiteral("quantity"), 2}}}}};
        // Takes the first dish with a recipe, so the test does not depend on a dish name. The
        // pointer is used after the loop, so the dishes must outlive it.
        const standin::SampleMenuDishEntry *withRecipe = nullptr;
        for (const standin::SampleMenuDishEntry &dish : standin::sampleMenuDishes()) {
            if (!dish.recipe.isEmpty()) {
                withRecipe = &dish;
                break;
            }
        }
        QVERIFY(withRecipe);
        // Replaces the blank line made above: the order names the dish by item_name, for two
        // portions.
        order[QStringLiteral("items")] = QJsonArray{
            QJsonObject{{QStringLiteral("item_name"), withRecipe->name}, {QStringLiteral("quantity"), 2}}};
        const standin::SampleMenuRecipeEntry line = withRecipe->recipe.first();
        const double before = stockOf(line.ingredientId);
        standin::deductSampleOrderStock(*f->sample, order);
        // Two portions use twice the recipe amount, and stock stops at zero: with 30 left and 20
        // per portion the result is 0, not -10.
        QCOMPARE(stockOf(line.ingredientId), std::max(0.0, before - 2 * line.quantity));
    }
};

QUOVEN_TEST(InventoryRequestsTest)
#include "InventoryRequestsTest.moc"
