#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "orders/CounterSale.h"
#include "orders/OrderCart.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeDialogHold.h"

#include <QTest>
#include <memory>

using namespace quoven;
using namespace quoven::test;

namespace {

CartLine saleLine(const QString &id, int quantity)
{
    return CartLine{id, QStringLiteral("Món ") + id, 20000, quantity, {}, QString()};
}

MenuItem saleDish(const QString &id)
{
    MenuItem item;
    item.id = id;
    item.name = QStringLiteral("Món ") + id;
    item.price = 20000;
    return item;
}

// What the face was asked, and the gates its send and adds wait at.
struct SaleScript
{
    CounterSendOutcome outcome = CounterSendOutcome::created;
    FakeDialogHold sendGate;
    FakeDialogHold addGate;
    QList<QList<CartLine>> sent;
    QStringList added;
    int resumed = 0;  // sends and adds that came back from their gate
};

// The send takes the cart as it is when it starts and, once let through,
// sells it (a created order) or leaves it (any other outcome).
QCoro::Task<CounterSendOutcome> scriptedSend(std::shared_ptr<SaleScript> script, ProviderContainer *container)
{
    const std::weak_ptr<bool> alive = container->aliveToken();
    const QList<CartLine> cart = container->read(orderCartProvider);
    script->sent << cart;
    co_await script->sendGate.wait();
    ++script->resumed;
    if (alive.expired())
        co_return CounterSendOutcome::other;
    if (script->outcome == CounterSendOutcome::created)
        container->notifier(orderCartProvider).removeSold(cart);
    co_return script->outcome;
}

QCoro::Task<> scriptedAdd(std::shared_ptr<SaleScript> script, ProviderContainer *container, MenuItem item)
{
    const std::weak_ptr<bool> alive = container->aliveToken();
    script->added << item.id;
    co_await script->addGate.wait();
    ++script->resumed;
    if (!alive.expired())
        container->notifier(orderCartProvider).add(saleLine(item.id, 1));
}

}  // namespace

// The app's counter sale with a scripted face in place of its dialogs: what
// is held while an order is out, what is let go after, and a sale whose
// container goes while it waits.
class CounterSaleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<SaleScript> script;

    CounterSale &sale() { return container->notifier(counterSaleProvider); }
    QList<CartLine> cart() { return container->read(orderCartProvider); }

    void attachFace()
    {
        const std::shared_ptr<SaleScript> s = script;
        CounterSaleFace face;
        face.send = [s](ProviderContainer *c, QPointer<QWidget>) { return scriptedSend(s, c); };
        face.add = [s](ProviderContainer *c, QPointer<QWidget>, MenuItem item) { return scriptedAdd(s, c, item); };
        sale().attach(nullptr, face, {});
    }

private Q_SLOTS:
    void init()
    {
        script = std::make_shared<SaleScript>();
        container = std::make_unique<ProviderContainer>();
        attachFace();
    }
    void cleanup()
    {
        script->sendGate.release();
        script->addGate.release();
        container.reset();
        QCoreApplication::processEvents();
    }

    // While the order is out, a second press sends nothing and taps and
    // steps wait. Once it is made, the step on the sold line has nothing
    // left to change and the taps go in one after another; left unsold,
    // the step applies too.
    void heldTapsGoInOneAtATimeAfterTheOutcome_data()
    {
        QTest::addColumn<bool>("created");
        QTest::newRow("created") << true;
        QTest::newRow("not made") << false;
    }
    void heldTapsGoInOneAtATimeAfterTheOutcome()
    {
        QFETCH(bool, created);
        QList<CartLine> after{saleLine(QStringLiteral("x"), 1), saleLine(QStringLiteral("y"), 1)};
        if (!created)
            after = QList<CartLine>{saleLine(QStringLiteral("a"), 1), saleLine(QStringLiteral("b"), 3)} + after;
        script->outcome = created ? CounterSendOutcome::created : CounterSendOutcome::other;
        container->notifier(orderCartProvider).add(saleLine(QStringLiteral("a"), 1));
        container->notifier(orderCartProvider).add(saleLine(QStringLiteral("b"), 1));
        script->sendGate.hold();
        script->addGate.hold();
        sale().submit();
        QVERIFY(sale().isBusy());
        sale().tapDish(nullptr, saleDish(QStringLiteral("x")));
        sale().stepLine(1, 2);
        sale().tapDish(nullptr, saleDish(QStringLiteral("y")));
        sale().submit();
        QCOMPARE(script->sent.size(), 1);
        QCOMPARE(script->sent.at(0), (QList<CartLine>{saleLine(QStringLiteral("a"), 1), saleLine(QStringLiteral("b"), 1)}));
        QVERIFY(script->added.isEmpty());
        QCOMPARE(cart().at(1).quantity, 1);

        script->sendGate.release();
        QTRY_VERIFY(!sale().isBusy());
        // The first held tap is being added; the second waits for it.
        QTRY_COMPARE(script->added, QStringList{QStringLiteral("x")});
        QCOMPARE(sale().addsUnderWay(), 2);
        script->addGate.release();
        QTRY_COMPARE(sale().addsUnderWay(), 0);
        QCOMPARE(script->added, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(cart(), after);
        QCOMPARE(script->sent.size(), 1);
    }

    // A press while a dish's add is under way waits for it: the order is
    // made of the cart with that dish in.
    void aPressWaitsForTheAddUnderWay()
    {
        container->notifier(orderCartProvider).add(saleLine(QStringLiteral("a"), 1));
        script->addGate.hold();
        sale().tapDish(nullptr, saleDish(QStringLiteral("b")));
        sale().submit();
        QVERIFY(sale().isBusy());
        QVERIFY(script->sent.isEmpty());
        script->addGate.release();
        QTRY_COMPARE(script->sent.size(), 1);
        QCOMPARE(script->sent.at(0), (QList<CartLine>{saleLine(QStringLiteral("a"), 1), saleLine(QStringLiteral("b"), 1)}));
        QTRY_VERIFY(!sale().isBusy());
        QVERIFY(cart().isEmpty());
    }

    // Taps and steps held for a session that ends are not the next one's:
    // a sign-out while the order is out drops them.
    void aSignOutDropsWhatWasHeld()
    {
        SignedInUser user;
        user.id = QStringLiteral("acc-staff-1");
        container->notifier(signedInUserProvider).setSignedInUser(user);
        script->outcome = CounterSendOutcome::other;
        container->notifier(orderCartProvider).add(saleLine(QStringLiteral("a"), 1));
        script->sendGate.hold();
        sale().submit();
        sale().tapDish(nullptr, saleDish(QStringLiteral("x")));
        sale().stepLine(0, 1);
        container->notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        script->sendGate.release();
        QTRY_VERIFY(!sale().isBusy());
        QCOMPARE(sale().addsUnderWay(), 0);
        QVERIFY(script->added.isEmpty());
        QCOMPARE(cart(), QList<CartLine>{saleLine(QStringLiteral("a"), 1)});
    }

    // The container goes while the sale waits: the send or add comes back
    // to find it gone and touches nothing of it (the sanitizer run sees any
    // use of the freed sale or cart).
    void aSaleWhoseContainerGoesTouchesNothing_data()
    {
        QTest::addColumn<bool>("duringSend");
        QTest::addColumn<bool>("heldTap");
        QTest::newRow("the send out") << true << false;
        QTest::newRow("a dish being added") << false << false;
        QTest::newRow("a held tap being added") << false << true;
    }
    void aSaleWhoseContainerGoesTouchesNothing()
    {
        QFETCH(bool, duringSend);
        QFETCH(bool, heldTap);
        container->notifier(orderCartProvider).add(saleLine(QStringLiteral("a"), 1));
        script->addGate.hold();
        if (duringSend) {
            script->sendGate.hold();
            sale().submit();
            sale().tapDish(nullptr, saleDish(QStringLiteral("x")));
            sale().stepLine(0, 1);
        } else if (heldTap) {
            script->sendGate.hold();
            sale().submit();
            sale().tapDish(nullptr, saleDish(QStringLiteral("x")));
            script->sendGate.release();
            QTRY_COMPARE(script->added, QStringList{QStringLiteral("x")});
        } else {
            sale().tapDish(nullptr, saleDish(QStringLiteral("x")));
            sale().submit();
        }
        const int resumedBefore = script->resumed;
        container.reset();
        script->sendGate.release();
        script->addGate.release();
        QTRY_COMPARE(script->resumed, resumedBefore + 1);
        QCoreApplication::processEvents();
        QVERIFY(!container);
    }
};

QUOVEN_TEST(CounterSaleTest)
#include "CounterSaleTest.moc"
