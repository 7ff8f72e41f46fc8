/*
 * Checks the counter cart from the price of one line to the record a sale leaves behind. Tests
 * with a table come in pairs: the _data method fills the rows and the method of the same name
 * fetches one row per run. The text made by orderItemsText links the parts, since it goes into the
 * order body and is also what the key holder compares to decide whether a key is reused. No state
 * is shared between tests: each builds its own cart, hold, key holder or clock, so they can run in
 * any order.
 */
#include "core/session/SignedInUser.h"
#include "orders/CounterCartHold.h"
#include "orders/OrderCart.h"
#include "orders/OrderSubmission.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// The name is derived from the id, so two lines built from the same arguments compare equal. The
// hold test depends on that when it compares whole carts.
CartLine counterLine(const QString &id, qint64 price, int quantity, QList<CartOption> options = {},
                     QString note = {})
{
    return CartLine{id, QStringLiteral("Món ") + id, price, quantity, std::move(options), std::move(note)};
}

// Keys 1, 2, 3 … so a test can tell which key a call gave.
OrderKeyHolder::KeyGenerator counterCountingKeys()
{
    // The count sits behind a shared pointer so that copies of the generator go on with one
    // sequence instead of each starting again. It is raised before use, which makes the first key
    // key-1.
    auto next = std::make_shared<int>(0);
    return [next] { return QStringLiteral("key-%1").arg(++*next); };
}

// One thing a counter page does while an order is out: a step on a line of
// the cart as shown then, an add under way that ends (the cart grows at its
// end), or a tap on a dish.
struct CounterHoldEvent
{
    // A step reads index and delta, while grow and tap read id alone; the helpers below leave the
    // other fields at zero or empty.
    enum Kind { step, grow, tap };
    Kind kind = step;
    int index = 0;
    int delta = 0;
    QString id;
};

// The index counts lines in the cart at the moment of this event, not at the press and not after
// the outcome.
CounterHoldEvent heldStep(int index, int delta)
{
    return CounterHoldEvent{CounterHoldEvent::step, index, delta, {}};
}

CounterHoldEvent cartGrows(const QString &id)
{
    return CounterHoldEvent{CounterHoldEvent::grow, 0, 0, id};
}

CounterHoldEvent heldTap(const QString &id)
{
    return CounterHoldEvent{CounterHoldEvent::tap, 0, 0, id};
}

}  // namespace

// QTest::addColumn and QFETCH carry these lists through Qt's meta-type system. The macro
// specializes a Qt template, so it has to stand at global scope, after the unnamed namespace has
// closed.
Q_DECLARE_METATYPE(QList<CounterHoldEvent>)
Q_DECLARE_METATYPE(QList<quoven::CartLine>)

// The counter cart, its prices and order key, and what a sale becomes.
class CounterCartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pricesWithFractionalDeltas_data()
    {
        QTest::addColumn<qint64>("unitPrice");
        QTest::addColumn<QList<double>>("deltas");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("linePrice");
        QTest::newRow("no options") << qint64(29000) << QList<double>{} << 2 << 58000.0;
        // Deltas are added to the unit price before multiplying: (25000 + 0.5 + 1500.25) × 3 =
        // 79502.25. Rounding the unit price to 26501 first would give 79503 and fail the row.
        QTest::newRow("fractional deltas") << qint64(25000) << QList<double>{0.5, 1500.25} << 3 << 79502.25;
        QTest::newRow("negative delta") << qint64(39000) << QList<double>{-5000, 7000.5} << 1 << 41000.5;
    }
    void pricesWithFractionalDeltas()
    {
        QFETCH(qint64, unitPrice);
        QFETCH(QList<double>, deltas);
        QFETCH(int, quantity);
        QFETCH(double, linePrice);
        QList<CartOption> options;
        // The options share one id on purpose, so a sum that took options with equal ids as one
        // would miss a delta.
        for (double d : deltas)
            options.append(CartOption{QStringLiteral("o"), QStringLiteral("o"), d});
        const CartLine line = counterLine(QStringLiteral("a"), unitPrice, quantity, options);
        QCOMPARE(cartLinePrice(line), linePrice);
        // The cart sums its lines and counts quantities, not lines.
        const QList<CartLine> cart{line, counterLine(QStringLiteral("b"), 10000, 2)};
        // In the first row this is 58000 + 2 × 10000 = 78000, with a count of 2 + 2 = 4 for two
        // lines.
        QCOMPARE(cartTotalOf(cart), linePrice + 20000.0);
        QCOMPARE(cartCountOf(cart), quantity + 2);
    }

    void cartOperationsNeverMergeAndDropAtZero()
    {
        OrderCart cart;
        cart.add(counterLine(QStringLiteral("a"), 1000, 1));
        cart.add(counterLine(QStringLiteral("a"), 1000, 1));
        QCOMPARE(cart.state().size(), 2);
        // Only the second of two lines with the same id is changed, which shows that lines are
        // addressed by position and not by dish.
        cart.setQuantity(1, 4);
        QCOMPARE(cart.state().at(1).quantity, 4);
        cart.setQuantity(7, 3);  // outside: nothing
        // Quantity zero takes the line out and the next one moves up. Finding quantity 4 at index
        // 0 afterwards proves that the first line went and not its twin.
        cart.setQuantity(0, 0);
        QCOMPARE(cart.state().size(), 1);
        QCOMPARE(cart.state().at(0).quantity, 4);
        // A negative index is ignored like one past the end, so the remaining line stays.
        cart.removeAt(-1);
        QCOMPARE(cart.state().size(), 1);
        cart.clear();
        QVERIFY(cart.state().isEmpty());
    }

    void itemsTextKeepsTheWireOrder()
    {
        const QList<CartLine> lines{
            counterLine(QStringLiteral("mon-1"), 1000, 2,
                        {CartOption{QStringLiteral("opt-a"), QStringLiteral("A"), 0},
                         CartOption{QStringLiteral("opt-b"), QStringLiteral("B"), 0}},
                        QStringLiteral("Ít \"đá\"")),
            counterLine(QStringLiteral("mon-2"), 1000, 1)};
        // The comparison is byte for byte, so member order counts. A line without a note has no
        // note member, while options is written even when empty; option names and prices are not
        // sent. Non-ASCII letters go out as plain UTF-8 and quotes are escaped. When editing the
        // literal, mind that a hex escape swallows any hex digit that follows it: \x8dt works
        // because t is not one.
        const QByteArray expected = "[{\"menu_item_id\":\"mon-1\",\"quantity\":2,\"note\":\"\xc3\x8dt \\\"\xc4\x91\xc3\xa1\\\"\","
                                    "\"options\":[{\"option_id\":\"opt-a\"},{\"option_id\":\"opt-b\"}]},"
                                    "{\"menu_item_id\":\"mon-2\",\"quantity\":1,\"options\":[]}]";
        QCOMPARE(orderItemsText(lines), expected);
        // The key is added as the last member after the items, and the result must still parse as
        // one object.
        const QByteArray body = createOrderBodyText(orderItemsText(lines), QStringLiteral("k-1"));
        QVERIFY(body.endsWith(",\"client_order_id\":\"k-1\"}"));
        QVERIFY(QJsonDocument::fromJson(body).isObject());
        // With a null key the client_order_id member is left out altogether instead of being sent
        // empty.
        QCOMPARE(createOrderBodyText("[]", QString()), QByteArray("{\"items\":[]}"));
    }

    // Steps held while an order was out apply to what the cart holds once
    // its outcome is known, each to the line it was made on wherever that
    // line stands now; the taps come back in order, and the hold is empty.
    void heldStepsApplyAndTapsAreTaken_data()
    {
        const auto line = [](const char *id, int quantity) { return counterLine(QString::fromLatin1(id), 10000, quantity); };
        QTest::addColumn<QList<CartLine>>("atPress");
        QTest::addColumn<QList<CounterHoldEvent>>("events");
        QTest::addColumn<QList<CartLine>>("sold");
        QTest::addColumn<QList<CartLine>>("after");
        QTest::addColumn<QStringList>("taps");
        // Line a falls from 1 to 0 and is dropped, which shifts c from index 2 to 1. The step made
        // on index 2 must still reach c and turn 2 into 3.
        QTest::newRow("\u2212 to zero, then a step on a later line")
            << QList<CartLine>{line("a", 1), line("b", 1), line("c", 2)}
            << QList<CounterHoldEvent>{heldStep(0, -1), heldStep(2, 1), heldTap(QStringLiteral("x"))}
            << QList<CartLine>{} << QList<CartLine>{line("b", 1), line("c", 3)} << QStringList{QStringLiteral("x")};
        // The second step on index 0 belongs to a, which the first has already emptied. It must
        // not fall through to b, which ends at 1 + 1 = 2 from its own step.
        QTest::newRow("a second \u2212 on a line already taken out")
            << QList<CartLine>{line("a", 1), line("b", 1)}
            << QList<CounterHoldEvent>{heldStep(0, -1), heldStep(0, -1), heldStep(1, 1)} << QList<CartLine>{}
            << QList<CartLine>{line("b", 2)} << QStringList{};
        // Index 1 exists only once b has been added with quantity 1, so b ends at 1 + 2 = 3. The
        // steps on a from before and after the growth add up to 1 + 1 + 1 = 3.
        QTest::newRow("steps after the cart grew")
            << QList<CartLine>{line("a", 1)}
            << QList<CounterHoldEvent>{heldStep(0, 1), cartGrows(QStringLiteral("b")), heldStep(1, 2), heldStep(0, 1)}
            << QList<CartLine>{} << QList<CartLine>{line("a", 3), line("b", 3)} << QStringList{};
        // The step on b finds its line gone and must not bring it back, while the taps on either
        // side of it survive in order.
        QTest::newRow("a step on a line that was sold")
            << QList<CartLine>{line("a", 1), line("b", 1)}
            << QList<CounterHoldEvent>{heldTap(QStringLiteral("x")), heldStep(1, 1), heldTap(QStringLiteral("y"))}
            << QList<CartLine>{line("a", 1), line("b", 1)} << QList<CartLine>{}
            << QStringList{QStringLiteral("x"), QStringLiteral("y")};
    }
    void heldStepsApplyAndTapsAreTaken()
    {
        QFETCH(QList<CartLine>, atPress);
        QFETCH(QList<CounterHoldEvent>, events);
        QFETCH(QList<CartLine>, sold);
        QFETCH(QList<CartLine>, after);
        QFETCH(QStringList, taps);
        OrderCart cart;
        for (const CartLine &line : atPress)
            cart.add(line);
        CounterCartHold hold;
        for (const CounterHoldEvent &event : events) {
            switch (event.kind) {
            case CounterHoldEvent::step:
                // The hold is given the cart as it stands now, because the index means nothing
                // without the lines it was counted in. The cart itself keeps its quantities until
                // the steps are applied.
                hold.holdQuantity(cart.state(), event.index, event.delta);
                break;
            case CounterHoldEvent::grow:
                cart.add(counterLine(event.id, 10000, 1));
                break;
            case CounterHoldEvent::tap: {
                MenuItem item;
                item.id = event.id;
                hold.holdTap(item);
                break;
            }
            }
        }
        // Nothing changes the cart until the outcome but what the sale sold.
        cart.removeSold(sold);
        // The range expression runs once, so the steps are applied to the cart before the first
        // tap is read. Taps are compared by id because that is the one field the events set.
        QStringList given;
        for (const MenuItem &item : hold.applyStepsAndTakeTaps(cart))
            given << item.id;
        QCOMPARE(cart.state(), after);
        QCOMPARE(given, taps);
        // A second call has to give no taps and leave the cart alone; otherwise a step would count
        // twice.
        QVERIFY(hold.isEmpty());
        QVERIFY(hold.applyStepsAndTakeTaps(cart).isEmpty());
        QCOMPARE(cart.state(), after);
    }

    void keyWindow_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("changeCart");
        QTest::addColumn<bool>("forgetFirst");
        QTest::addColumn<bool>("sameKey");
        QTest::newRow("same cart at once") << 0 << false << false << true;
        // This row and the next pin the edge of the window: 599 s still reuses the key, exactly
        // 600 s does not.
        QTest::newRow("same cart just inside the window") << 599 << false << false << true;
        QTest::newRow("same cart after 600 s idle") << 600 << false << false << false;
        // One second is well inside the window, so in these last two rows a new key can come only
        // from the changed cart or the forgotten key.
        QTest::newRow("changed quantity") << 1 << true << false << false;
        QTest::newRow("after a key conflict") << 1 << false << true << false;
    }
    void keyWindow()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, changeCart);
        QFETCH(bool, forgetFirst);
        QFETCH(bool, sameKey);
        // Installed before the holder gives its first key, so that both calls are timed by the
        // virtual clock and no real waiting is needed.
        test::VirtualClock clock;
        clock.install();
        OrderKeyHolder holder(counterCountingKeys());
        QList<CartLine> cart{counterLine(QStringLiteral("a"), 1000, 1)};
        const QString first = holder.orderIdempotencyKey(orderItemsText(cart));
        if (forgetFirst)
            holder.forgetOrderKey(first);
        clock.advance(std::chrono::seconds(secondsLater));
        if (changeCart)
            cart[0].quantity = 2;
        // The text is built again from the cart, so a quantity of 2 gives other bytes and thereby
        // key-2 in place of key-1.
        const QString second = holder.orderIdempotencyKey(orderItemsText(cart));
        QCOMPARE(second == first, sameKey);
    }

    void reuseSlidesTheWindow()
    {
        test::VirtualClock clock;
        clock.install();
        OrderKeyHolder holder(counterCountingKeys());
        const QByteArray items = orderItemsText({counterLine(QStringLiteral("a"), 1000, 1)});
        const QString key = holder.orderIdempotencyKey(items);
        clock.advance(500s);
        QCOMPARE(holder.orderIdempotencyKey(items), key);
        clock.advance(500s);  // 1000 s after the first send, 500 s after the last
        QCOMPARE(holder.orderIdempotencyKey(items), key);
        // Forgetting names the key it means, so a different key leaves the remembered one in
        // place.
        holder.forgetOrderKey(QStringLiteral("another"));
        QCOMPARE(holder.rememberedKey(), std::optional<QString>(key));
        // Real keys are version-4 UUIDs.
        OrderKeyHolder real;
        // The anchors also refuse the braces that QUuid puts round its default text, and capital
        // hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(real.orderIdempotencyKey(items))
                    .hasMatch());
    }

    void createReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("replayed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("readable");
        QTest::newRow("new order") << QByteArray("{\"order_id\":\"o-1\",\"replayed\":false,\"status\":\"PENDING\"}") << false
                                   << QStringLiteral("PENDING") << true;
        QTest::newRow("replayed") << QByteArray("{\"replayed\":true,\"status\":\"CANCELLED\"}") << true << QStringLiteral("CANCELLED") << true;
        // Only a JSON true counts as replayed; the text "true" reads as false without failing. An
        // array likewise gives the defaults, but a numeric order_id makes the reply unreadable.
        QTest::newRow("replayed as text") << QByteArray("{\"replayed\":\"true\"}") << false << QString() << true;
        QTest::newRow("not an object") << QByteArray("[1,2]") << false << QString() << true;
        QTest::newRow("order id of the wrong type") << QByteArray("{\"order_id\":42}") << false << QString() << false;
    }
    void createReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, replayed);
        QFETCH(QString, status);
        QFETCH(bool, readable);
        const QJsonDocument document = QJsonDocument::fromJson(body);
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        // If parsing succeeds where it should fail, the check on readable ends the test before the
        // fields are compared. That is why the replayed and status columns mean nothing in an
        // unreadable row.
        try {
            const CreateOrderReply reply = CreateOrderReply::fromJson(value);
            QVERIFY(readable);
            QCOMPARE(reply.replayed, replayed);
            QCOMPARE(reply.status, status);
        } catch (const RecordParseFailure &) {
            QVERIFY(!readable);
        }
    }

    void tempCodeFollowsThePattern()
    {
        // The code is N, the sale's hour and minute, a dash and two characters from an alphabet of
        // 31 without I, L, O, 0 and 1.
        const QRegularExpression pattern(QStringLiteral("^N2359-[ABCDEFGHJKMNPQRSTUVWXYZ23456789]{2}$"));
        const QDateTime lateSale(QDate(2026, 12, 15), QTime(23, 59, 30), Qt::LocalTime);
        QRandomGenerator seeded(7);
        QSet<QChar> seen;
        for (int i = 0; i < 400; ++i) {
            // Odd rounds draw from the seeded generator and even rounds pass null, so both ways of
            // drawing must fit the pattern.
            const QString code = offlineTempCode(lateSale, i % 2 ? &seeded : nullptr);
            QVERIFY2(pattern.match(code).hasMatch(), qPrintable(code));
            seen << code.at(6) << code.at(7);
        }
        // Drawn over the whole alphabet, not a part of it.
        QVERIFY(seen.size() > 25);
        // Hour and minute are padded to two digits. The two drawn characters are cut off because
        // they differ from call to call.
        QCOMPARE(offlineTempCode(QDateTime(QDate(2026, 1, 2), QTime(9, 5), Qt::LocalTime)).left(6), QStringLiteral("N0905-"));
    }

    void offlineRecordCarriesTheOnlineKey()
    {
        // The zone is seven hours ahead of UTC, so 09:05 is stored as 02:05. Comparing the times
        // alone would not show the conversion, since QDateTime equality looks at the instant;
        // hence the separate check of timeSpec.
        const QDateTime soldAt(QDate(2026, 12, 15), QTime(9, 5), QTimeZone(7 * 3600));
        const QList<CartLine> cart{counterLine(QStringLiteral("mon-1"), 29000, 2,
                                               {CartOption{QStringLiteral("opt-l"), QStringLiteral("Lớn"), 7000.4}},
                                               QStringLiteral("ít đá"))};
        const OfflineOrder nobody = buildOfflineOrder(cart, QStringLiteral("k-1"), QStringLiteral("s-1"), soldAt,
                                                      QStringLiteral("N0905-AB"), std::nullopt);
        QCOMPARE(nobody.key, QStringLiteral("k-1"));
        QCOMPARE(nobody.soldAt, soldAt.toUTC());
        QCOMPARE(nobody.soldAt.timeSpec(), Qt::UTC);
        QCOMPARE(nobody.sellerId, QString());
        QCOMPARE(nobody.sellerName, QString());
        QCOMPARE(nobody.sendCount, 0);
        QVERIFY(nobody.isWaiting());
        QCOMPARE(nobody.lines.size(), 1);
        // The offline record holds whole amounts: the delta of 7000.4 becomes 7000, and the total
        // is (29000 + 7000) × 2 = 72000, where the fractional price would give 72000.8.
        QCOMPARE(nobody.lines.at(0).options.at(0).surcharge, qint64(7000));
        QCOMPARE(nobody.lines.at(0).note, QStringLiteral("ít đá"));
        QCOMPARE(offlineOrderTotal(nobody), qint64(72000));
        SignedInUser seller;
        seller.id = QStringLiteral("acc-staff-1");
        seller.fullName = QStringLiteral("Nguyễn Thu Hà");
        // The same sale with a seller given, so the id and name must come from that argument;
        // without one both stay empty.
        const OfflineOrder sold = buildOfflineOrder(cart, QStringLiteral("k-1"), QStringLiteral("s-1"), soldAt,
                                                    QStringLiteral("N0905-AB"), seller);
        QCOMPARE(sold.sellerId, seller.id);
        QCOMPARE(sold.sellerName, seller.fullName);
    }
};

QUOVEN_TEST(CounterCartTest)
#include "CounterCartTest.moc"
