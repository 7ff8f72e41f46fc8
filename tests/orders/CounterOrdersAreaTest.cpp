/*
 * Sends counter orders through a real client to the sample store's routes and checks both the
 * replies and what the store has kept. Dishes are picked from the sample menu by whether they have
 * a required option group, turned into cart lines and then into the item text that createOrder
 * sends. The main test runs as one sequence: the order made first is what the replay, the key
 * conflict and the list at the end refer to, so its steps cannot be reordered. A second test
 * checks the generated sample orders against the menu.
 */
#include "core/net/NetTestKit.h"
#include "core/net/ApiClient.h"
#include "orders/OrderCart.h"
#include "orders/OrderSubmission.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleMenuArea.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"

#include "core/errors/ApiErrorBody.h"

#include <QJsonArray>
#include <QTest>
#include <algorithm>

using namespace quoven;

namespace {

// Gives the first active dish that matches, or null when there is none. A dish without groups
// counts as having no required one, since any_of over an empty range is false.
const standin::SampleMenuDishEntry *counterAreaDish(bool withRequiredGroup)
{
    for (const standin::SampleMenuDishEntry &dish : standin::sampleMenuDishes()) {
        const bool required = std::any_of(dish.groups.begin(), dish.groups.end(),
                                          [](const standin::SampleMenuGroupEntry &g) { return g.required; });
        if (dish.active && required == withRequiredGroup)
            return &dish;
    }
    return nullptr;
}

// The line of a dish with the first option of each required group.
CartLine counterAreaLine(const standin::SampleMenuDishEntry &dish, int quantity, bool answerRequired = true)
{
    // Optional groups are left unanswered. Passing false for answerRequired leaves the required
    // ones open too, which is how the test gets an invalid selection. A required group must have
    // at least one option, because first() needs one.
    CartLine line{dish.id, dish.name, dish.price, quantity, {}, {}};
    for (const standin::SampleMenuGroupEntry &group : dish.groups) {
        if (group.required && answerRequired)
            line.options.append(CartOption{group.options.first().id, group.options.first().name,
                                           group.options.first().priceDelta});
    }
    return line;
}

}  // namespace

// The sample store's counter order route, as order submission meets it.
class CounterOrdersAreaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ordersAreMadeOncePerKey()
    {
        quoven::test::NetFixture f;
        standin::SampleStore store(f.server, QStringLiteral("pw"));
        store.installAll();
        // The client is made after the tokens are stored and the owner is signed in, and its
        // requests go to the store whose id that owner carries.
        const auto tokens = store.issueTokens(standin::SampleStore::ownerEmail());
        f.storeTokens(tokens.accessToken, tokens.refreshToken);
        f.signIn(quoven::test::owner(QStringLiteral("acc-owner-1"), standin::SampleStore::storeId()));
        const auto client = f.client();
        const QString storeId = standin::SampleStore::storeId();
        const standin::SampleMenuDishEntry *coffee = counterAreaDish(true);
        QVERIFY(coffee);
        const QByteArray items = orderItemsText({counterAreaLine(*coffee, 2)});
        // Counted before the first order, so the checks hold however many sample orders the store
        // starts with.
        const qsizetype before = standin::sampleOrdersOf(store)->orders.size();

        const CreateOrderReply made = quoven::test::settle(createOrder(client, storeId, items, QStringLiteral("k-1")));
        QVERIFY(!made.replayed);
        QCOMPARE(made.status, QStringLiteral("PENDING"));
        // The store keeps its newest order at the front, so first() is the one just made.
        const QJsonObject stored = standin::sampleOrdersOf(store)->orders.first();
        QCOMPARE(stored.value(QStringLiteral("client_order_id")).toString(), QStringLiteral("k-1"));
        QCOMPARE(stored.value(QStringLiteral("table_number")).toString(), QString());
        // One option's delta is added, which fits a dish with a single required group. With the
        // quantity of 2 the store must arrive at twice this unit price by itself, as the item text
        // carries no prices.
        const double unit = double(coffee->price) + counterAreaLine(*coffee, 1).options.first().priceDelta;
        QCOMPARE(stored.value(QStringLiteral("total_amount")).toDouble(), 2 * unit);

        // The same key again is answered from that order.
        const CreateOrderReply again = quoven::test::settle(createOrder(client, storeId, items, QStringLiteral("k-1")));
        QVERIFY(again.replayed);
        QCOMPARE(standin::sampleOrdersOf(store)->orders.size(), before + 1);

        // The same key under another cart, a required group left open and a
        // dish that is not on the menu are refused.
        const auto refusal = [&](const QByteArray &list, const QString &key) {
            quoven::test::Pending<CreateOrderReply> sent(createOrder(client, storeId, list, key));
            if (!sent.waitDone())
                return QStringLiteral("not finished");
            const HttpFailure failure = sent.failure();
            return QStringLiteral("%1 %2").arg(failure.status).arg(apiErrorCode(failure.json).value_or(QString()));
        };
        // Only the quantity differs from the first order, 3 instead of 2, and that is enough to
        // make it another cart under k-1.
        QCOMPARE(refusal(orderItemsText({counterAreaLine(*coffee, 3)}), QStringLiteral("k-1")),
                 QStringLiteral("409 ORDER_KEY_CONFLICT"));
        QCOMPARE(refusal(orderItemsText({counterAreaLine(*coffee, 1, false)}), QStringLiteral("k-2")),
                 QStringLiteral("422 OPTION_SELECTION_INVALID"));
        // Built from a dish with no required group, so the unknown id is the one thing wrong with
        // the line. Each refusal after the conflict uses a fresh key, to keep the key check from
        // answering first.
        CartLine unknown = counterAreaLine(*counterAreaDish(false), 1);
        unknown.menuItemId = QStringLiteral("item-nowhere");
        QCOMPARE(refusal(orderItemsText({unknown}), QStringLiteral("k-3")), QStringLiteral("422 ITEM_NOT_AVAILABLE"));
        // Still one more than at the start: neither the replay nor the three refusals stored an
        // order.
        QCOMPARE(standin::sampleOrdersOf(store)->orders.size(), before + 1);

        // The order list shows the new order first.
        const ApiReply list = quoven::test::settle(client->get(QStringLiteral("/stores/") + storeId + QStringLiteral("/orders")));
        QCOMPARE(list.object().value(QStringLiteral("orders")).toArray().first().toObject().value(QStringLiteral("id")),
                 stored.value(QStringLiteral("id")));
    }

    void sampleOrdersAreMadeOfTheMenu()
    {
        const standin::SampleOrdersData data = standin::makeSampleOrders(QDateTime::currentDateTimeUtc());
        // Each line must name an active dish and carry that dish's current name, so renaming or
        // retiring a menu entry without updating the sample orders fails here.
        for (const QJsonObject &order : data.orders) {
            for (const QJsonValue &line : order.value(QStringLiteral("items")).toArray()) {
                const QString id = line.toObject().value(QStringLiteral("menu_item_id")).toString();
                const standin::SampleMenuDishEntry *dish = standin::sampleMenuDish(id);
                // Ends the test when the dish is not found, so the name comparison below never
                // reads through a null pointer.
                QVERIFY2(dish && dish->active, qPrintable(id));
                QCOMPARE(line.toObject().value(QStringLiteral("item_name")).toString(), dish->name);
            }
        }
    }
};

QUOVEN_TEST(CounterOrdersAreaTest)
#include "CounterOrdersAreaTest.moc"
