#include "core/net/NetTestKit.h"
#include "orders/DeliveryRepository.h"
#include "orders/OrderListLogic.h"
#include "orders/OrdersProviders.h"
#include "orders/TablesRepository.h"
#include "reports/UnpaidOrdersProvider.h"
#include "staff/StaffRepository.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

// The order, table, staff, unpaid and delivery requests against the
// stand-in: what they send and what they make of the answers.
class OrdersRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside f, so it is declared after f: members are destroyed in reverse
    // order, and the store goes while its server still exists.
    std::unique_ptr<SampleStore> store;

    void signInOwner()
    {
        signInSampleOwner(*f, *store);
    }
    // Waits for the task while the fixture's clock is driven, so a timer on that clock cannot
    // stall the wait, then hands back the value. It suits reads that are expected to succeed;
    // tests that look at a failure or at a read still waiting hold a Pending themselves.
    template<class T>
    T settled(QCoro::Task<T> task)
    {
        Pending<T> pending(std::move(task));
        waitMovingShortTimers(f->clock, [&pending] { return pending.isDone(); });
        return pending.value();
    }
    QString ordersPath() const { return QStringLiteral("/stores/%1/orders").arg(SampleStore::storeId()); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // sampleDayIsRealistic takes today from the real UTC time, so the fixture's clock starts
        // at the same moment; otherwise the two could name different days.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The store goes before the fixture whose server it was given. Events already posted are
        // then run here, so that they do not reach into the next test.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // A key is "from|to|status", and an empty part leaves its parameter out: "||" gives an empty
    // query, and "||CANCELLED" gives status alone, without an empty from or to. The second row has
    // no last separator and still reads as a range with no status.
    void listKeyBecomesTheQuery_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        QTest::newRow("every order") << "||" << "";
        QTest::newRow("a range") << "2026-12-01|2026-12-16" << "from=2026-12-01&to=2026-12-16";
        QTest::newRow("range and status") << "2026-12-01|2026-12-16|PENDING" << "from=2026-12-01&to=2026-12-16&status=PENDING";
        QTest::newRow("status only") << "||CANCELLED" << "status=CANCELLED";
    }
    void listKeyBecomesTheQuery()
    {
        QFETCH(QString, key);
        QFETCH(QString, query);
        signInOwner();
        const QList<OrderSummary> orders = settled(futureOf(*f->container, ordersListProvider(key)));
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), ordersPath());
        // One read must cost exactly one request. The query is compared as a whole string, so the
        // order from, to, status counts as well as the values.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
        const OrdersListKey parts = OrdersListKey::parse(key);
        for (const OrderSummary &o : orders) {
            // With no status in the key the answer may mix statuses, so there is nothing to
            // compare.
            if (!parts.status.isEmpty())
                QCOMPARE(o.status, parts.status);
        }
    }

    // Other tests lean on the sample day having enough variety, so its shape is fixed here: 100 to
    // 140 orders, 12 different tables, at least 3 remote orders, and both open and finished
    // states. The key "day|day|" asks for one day and every status.
    void sampleDayIsRealistic()
    {
        signInOwner();
        const QString today = toStoreTimeDate();
        const QList<OrderSummary> orders = settled(futureOf(*f->container, ordersListProvider(today + u'|' + today + u'|')));
        QVERIFY2(orders.size() >= 100 && orders.size() <= 140, qPrintable(QString::number(orders.size())));
        QSet<QString> statuses, tables, payments;
        // Remote orders are counted apart and add no table number, so the set of 12 holds only the
        // tables of dine-in orders.
        int remote = 0;
        for (const OrderSummary &o : orders) {
            statuses << o.status;
            payments << o.paymentStatus;
            if (o.isRemote)
                ++remote;
            else
                tables << o.tableNumber;
        }
        QCOMPARE(tables.size(), 12);
        QVERIFY(remote >= 3);
        QVERIFY(statuses.contains(QStringLiteral("COMPLETED")) && statuses.contains(QStringLiteral("PREPARING")));
        QVERIFY(payments.contains(QStringLiteral("PENDING")) && payments.contains(QStringLiteral("PAID")));
        // Newest first, as the server keeps them.
        for (qsizetype i = 1; i < orders.size(); ++i)
            QVERIFY(orders[i - 1].createdAt >= orders[i].createdAt);
    }

    // The owner signs in with an empty store id. The order and table reads then stay waiting,
    // while the unpaid read finishes at once with an empty summary, and none of the three reaches
    // the server.
    void noStoreNoRequest()
    {
        SignedInUser storeless = owner(QStringLiteral("acc-owner-1"), QString());
        f->signIn(storeless);
        Pending<QList<OrderSummary>> pending(futureOf(*f->container, ordersListProvider(QStringLiteral("||"))));
        Pending<QList<DiningTable>> tables(futureOf(*f->container, diningTablesProvider));
        Pending<UnpaidOrdersSummary> unpaid(futureOf(*f->container, unpaidOrdersProvider));
        // The server is given time to settle first; checking straight away would also pass for a
        // request that was merely on its way.
        QVERIFY(settleRequests(f->server));
        QVERIFY(!pending.isDone());
        QVERIFY(!tables.isDone());
        QVERIFY(unpaid.waitDone());
        QCOMPARE(unpaid.value(), UnpaidOrdersSummary{});
        QVERIFY(f->server.requests().isEmpty());
        // Choosing a store starts the request.
        signInOwner();
        // The same pending read finishes after the second sign-in, so a waiting list picks the
        // store up by itself and needs no new call.
        QVERIFY(pending.waitDone());
        QVERIFY(!pending.value().isEmpty());
    }

    void badElementFailsTheList()
    {
        // One element has only an id and the other only an order number. The read must end in an
        // error and leave no value, not a list shortened by the element that could not be read.
        signInOwner();
        // Set after installAll, so this answer takes the place of the sample one for the same
        // path.
        f->server.on(QStringLiteral("GET"), ordersPath(),
                     Reply::json(QJsonObject{{QStringLiteral("orders"),
                                              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")}},
                                                         QJsonObject{{QStringLiteral("order_number"), 2}}}}}));
        Pending<QList<OrderSummary>> pending(futureOf(*f->container, ordersListProvider(QStringLiteral("||"))));
        QVERIFY(pending.waitDone());
        QVERIFY(pending.error());
        const AsyncValue<QList<OrderSummary>> value = f->container->read(ordersListProvider(QStringLiteral("||")));
        QVERIFY(!value.hasValue());
    }

    // The dashboard's recent orders carry a number only: today's list gives the id.
    void todaysOrderByNumber()
    {
        signInOwner();
        const QString today = todayIsoDate();
        const QList<OrderSummary> orders =
            settled(futureOf(*f->container, ordersListProvider(ordersKeyAllStatusesOf(today, today))));
        QVERIFY(!orders.isEmpty());
        // The number of the last order in the list must lead back to that order's id. No order has
        // the number -5, and that gives an empty optional, not an error.
        QCOMPARE(runTask(todaysOrderIdOfNumber(*f->container, orders.last().orderNumber)), std::optional(orders.last().id));
        QCOMPARE(runTask(todaysOrderIdOfNumber(*f->container, -5)), std::optional<QString>());
    }

    // Walks one signed-in session through the detail, unpaid, table and staff reads, comparing
    // each with the sample data or with a rule that the data must keep.
    void detailUnpaidTablesAndStaff()
    {
        signInOwner();
        const standin::SampleOrdersData *data = standin::sampleOrdersOf(*store);
        QVERIFY(data);
        const QString id = data->orders.first().value(QStringLiteral("id")).toString();
        const OrderDetail detail = settled(futureOf(*f->container, orderDetailProvider(id)));
        QCOMPARE(detail.orderNumber, data->orders.first().value(QStringLiteral("order_number")).toInteger());
        QVERIFY(!detail.items.isEmpty());
        // Reading the detail must cost one request for that order and no repeat.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/orders/") + id).size(), 1);

        const UnpaidOrdersSummary unpaid = settled(futureOf(*f->container, unpaidOrdersProvider));
        QVERIFY(!unpaid.orders.isEmpty());
        // The total comes with the answer, so it is added up again from the single orders to show
        // that the two agree.
        qint64 sum = 0;
        for (const UnpaidOrder &o : unpaid.orders)
            sum += o.totalAmount;
        QCOMPARE(unpaid.totalUnpaidAmount, sum);

        const QList<DiningTable> tables = settled(futureOf(*f->container, diningTablesProvider));
        QCOMPARE(tables.size(), 12);
        QCOMPARE(tables.first().tableNumber, QStringLiteral("1"));
        // A table out of service has no bill open; the sample keeps one.
        QVERIFY(std::any_of(tables.begin(), tables.end(), [](const DiningTable &t) { return t.status == u"INACTIVE"; }));
        // An open session is allowed only on an ACTIVE table; the number of the table that breaks
        // this is printed.
        for (const DiningTable &t : tables)
            QVERIFY2(t.status == u"ACTIVE" || !t.hasActiveSession, qPrintable(t.tableNumber));
        const QList<StaffAccount> staff = settled(futureOf(*f->container, staffAccountsProvider));
        QVERIFY(std::any_of(staff.begin(), staff.end(), [](const StaffAccount &a) { return !a.isActive; }));
    }

    // The two refused rows expect the same text, so an inactive account and an unknown one look
    // alike to the user. An empty staff id is not an error: it takes the delivery away from its
    // carrier.
    void reassignmentRequest_data()
    {
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<QString>("error");  // "" when it goes through
        QTest::newRow("to an active account") << "acc-staff-4" << "";
        QTest::newRow("unassign sends an empty id") << "" << "";
        QTest::newRow("inactive account") << "acc-staff-2" << "Người này không nhận giao được (đã nghỉ, khác quán hoặc không có quyền Giao hàng).";
        QTest::newRow("unknown account") << "acc-nobody" << "Người này không nhận giao được (đã nghỉ, khác quán hoặc không có quyền Giao hàng).";
    }
    void reassignmentRequest()
    {
        QFETCH(QString, staffId);
        QFETCH(QString, error);
        signInOwner();
        standin::SampleOrdersData *data = standin::sampleOrdersOf(*store);
        QString orderId;
        // Takes the first remote order in PREPARING, a state in which the delivery can still
        // change hands.
        for (const QJsonObject &o : data->orders) {
            if (o.value(QStringLiteral("is_remote")).toBool() && o.value(QStringLiteral("status")).toString() == u"PREPARING") {
                orderId = o.value(QStringLiteral("id")).toString();
                break;
            }
        }
        QVERIFY(!orderId.isEmpty());
        auto repository = f->container->read(deliveryRepositoryProvider);
        // The coroutine takes the repository and ids as parameters, not captures: parameters are
        // copied into its frame, while captures would die with the temporary lambda at the first
        // suspension. The returned true only gives Pending a value to hold.
        Pending<bool> pending([](std::shared_ptr<DeliveryRepository> r, QString order, QString staff) -> QCoro::Task<bool> {
            co_await r->assignDelivery(SampleStore::storeId(), order, staff);
            co_return true;
        }(repository, orderId, staffId));
        QVERIFY(pending.waitDone());
        const auto sent = f->server.requestsTo(QStringLiteral("POST"),
                                               QStringLiteral("/stores/%1/deliveries/%2/assign").arg(SampleStore::storeId(), orderId));
        // Checked before the outcomes part: the refused rows must send their request too, so the
        // refusal comes from the answer and not from a check made beforehand.
        QCOMPARE(sent.size(), 1);
        // For unassigning, the body must hold "staff_id" with an empty string; leaving the field
        // out would fail this comparison.
        QCOMPARE(sent.first().jsonObject(), (QJsonObject{{QStringLiteral("staff_id"), staffId}}));
        if (error.isEmpty()) {
            QVERIFY2(!pending.error(), qPrintable(pending.describeError()));
            return;
        }
        QVERIFY(pending.error());
        QCOMPARE(deliveryAssignErrorText(pending.error(), AppLocalizationsVi()), error);
    }

    void reassigningADeliveredOrderIsRefused()
    {
        signInOwner();
        standin::SampleOrdersData *data = standin::sampleOrdersOf(*store);
        QString orderId;
        for (const QJsonObject &o : data->orders) {
            if (!o.value(QStringLiteral("is_remote")).toBool()) {
                orderId = o.value(QStringLiteral("id")).toString();
                break;
            }
        }
        Pending<bool> pending([](std::shared_ptr<DeliveryRepository> r, QString order) -> QCoro::Task<bool> {
            co_await r->assignDelivery(SampleStore::storeId(), order, QStringLiteral("acc-staff-4"));
            co_return true;
        }(f->container->read(deliveryRepositoryProvider), orderId));
        QVERIFY(pending.waitDone());
        QCOMPARE(deliveryAssignErrorText(pending.error(), AppLocalizationsEn()),
                 QStringLiteral("This order can no longer be reassigned (delivered or cancelled)."));
        QCOMPARE(pending.failure().status, 409);
    }

    // The account gets the "menu" permission only. It has to exist in the store before tokens can
    // be issued for it, and the tokens must be in the fixture before the read, so that the request
    // is made as this manager. The answer is 403.
    void managerWithoutOrdersIsRefused()
    {
        SampleStore::Account manager;
        manager.id = QStringLiteral("acc-manager-9");
        manager.email = QStringLiteral("m9@demo.local");
        manager.role = QStringLiteral("MANAGER");
        manager.storeId = SampleStore::storeId();
        manager.permissions = {QStringLiteral("menu")};
        store->addAccount(manager, QStringLiteral("pw"));
        const SampleStore::TokenPair tokens = store->issueTokens(manager.email);
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        // The helper builds an owner, so the role is replaced before signing in.
        SignedInUser user = owner(manager.id, SampleStore::storeId());
        user.role = QStringLiteral("MANAGER");
        f->signIn(user);
        Pending<QList<OrderSummary>> pending(futureOf(*f->container, ordersListProvider(QStringLiteral("||"))));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 403);
    }

private:
    // The store's day at a fixed seven hours ahead of UTC (7 * 3600 = 25200 seconds), whatever
    // zone the PC is on. At 17:10 UTC on the 16th it gives the 17th.
    static QString toStoreTimeDate()
    {
        return QDateTime::currentDateTimeUtc().toOffsetFromUtc(7 * 3600).date().toString(Qt::ISODate);
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so its moc output has to be included
// after it.
QUOVEN_TEST(OrdersRequestsTest)
#include "OrdersRequestsTest.moc"
