#include "core/net/NetTestKit.h"
#include "orders/OfflineOrderUpload.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleOfflineOrdersArea.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SampleStore.h"

#include <QTest>

using namespace quoven;

namespace {

// Two drinks at 29000, each with a 6000 option, come to (29000 + 6000) * 2 = 70000. The replay
// test seeds its lost order with that same figure, so change both together.
OfflineOrder sampleAreaOrder(const QString &key, const QDateTime &soldAt)
{
    OfflineOrder order;
    order.key = key;
    order.storeId = standin::SampleStore::storeId();
    order.tempCode = QStringLiteral("N0905-K7");
    order.soldAt = soldAt;
    OfflineOrderLine line{QStringLiteral("item-1"), QStringLiteral("Cà phê sữa đá"), 29000, 2, {}, {}};
    line.options = {OfflineOrderOption{QStringLiteral("opt-size-l"), QStringLiteral("Lớn"), 6000}};
    order.lines = {line};
    return order;
}

// Flattens the variant to text. A rejection keeps its code after the colon, and a deferral says
// whether it was marked offline.
QString sampleAreaOutcome(const UploadOutcome &outcome)
{
    if (std::holds_alternative<UploadAccepted>(outcome))
        return QStringLiteral("accepted");
    if (const auto *r = std::get_if<UploadRejected>(&outcome))
        return QStringLiteral("rejected:") + r->code;
    // Deferred is the one alternative left here; std::get would throw if another were ever added
    // to the variant without a branch above.
    return std::get<UploadDeferred>(outcome).offline ? QStringLiteral("deferred-offline") : QStringLiteral("deferred");
}

}  // namespace

// The sample store's counter-order route, as the queue's upload meets it.
class OfflineOrdersAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void aResendIsAnsweredFromTheOrderAlreadyMade()
    {
        quoven::test::NetFixture f;
        standin::SampleStore store(f.server, QStringLiteral("pw"));
        store.installAll();
        const auto tokens = store.issueTokens(standin::SampleStore::ownerEmail());
        f.storeTokens(tokens.accessToken, tokens.refreshToken);
        f.signIn(quoven::test::owner(QStringLiteral("acc-owner-1"), standin::SampleStore::storeId()));
        // Ten minutes back, so the sale lies in the past when it is uploaded.
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-600);
        const OfflineOrder order = sampleAreaOrder(QStringLiteral("key-1"), now);
        const auto client = f.client();
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, order))), QStringLiteral("accepted"));
        // The very same order and key again: a resend must look like a success to the device, not
        // like a conflict.
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, order))), QStringLiteral("accepted"));
        const auto posts = f.server.requestsTo("POST", offlineOrdersPath(order.storeId));
        // Two requests reached the server, so the second acceptance is the store's own answer and
        // not one given on the device.
        QCOMPARE(posts.size(), 2);
        // The same key under another order is refused; every other fault of
        // the order has its code.
        OfflineOrder changed = order;
        // Quantity goes from 2 to 3 while key-1 stays, so the store meets a known key with
        // different contents.
        changed.lines[0].quantity = 3;
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, changed))),
                 QStringLiteral("rejected:ORDER_KEY_CONFLICT"));
        // A fresh key keeps the conflict check out of the way. The line is left with no options,
        // no price and no quantity, and the refusal carries the HTTP status as its code.
        OfflineOrder wrongTotal = sampleAreaOrder(QStringLiteral("key-2"), now);
        wrongTotal.lines[0].options.clear();
        wrongTotal.lines[0].basePrice = 0;
        wrongTotal.lines[0].quantity = 0;
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, wrongTotal))), QStringLiteral("rejected:HTTP_422"));
        // Four days before an already backdated time is just over 96 hours ago.
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, sampleAreaOrder("key-3", now.addDays(-4))))),
                 QStringLiteral("rejected:OFFLINE_SOLD_AT_TOO_OLD"));
        OfflineOrder otherStore = sampleAreaOrder(QStringLiteral("key-4"), now);
        otherStore.storeId = QStringLiteral("store-of-someone-else");
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, otherStore))), QStringLiteral("rejected:FORBIDDEN"));
        QVERIFY(standin::setOfflineOrdersAnswer(store, QStringLiteral("busy")));
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, sampleAreaOrder("key-5", now)))),
                 QStringLiteral("deferred"));
        QVERIFY(standin::setOfflineOrdersAnswer(store, QStringLiteral("down")));
        // Using key-5 again is fine, since the busy store never accepted it.
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(client, sampleAreaOrder("key-5", now)))),
                 QStringLiteral("deferred-offline"));
    }

    // The counter order was made but its answer lost; the device kept the
    // sale in cash and uploads it under the same key. The order it stands for
    // is then paid in cash, no longer among the unpaid ones.
    void aReplayedCashSalePaysTheOrderItStandsFor()
    {
        quoven::test::NetFixture f;
        standin::SampleStore store(f.server, QStringLiteral("pw"));
        store.installAll();
        const auto tokens = store.issueTokens(standin::SampleStore::ownerEmail());
        f.storeTokens(tokens.accessToken, tokens.refreshToken);
        f.signIn(quoven::test::owner(QStringLiteral("acc-owner-1"), standin::SampleStore::storeId()));
        // The pointer reaches the store's own order data, which lets the test seed an order and
        // read it back without a request.
        standin::SampleOrdersData *data = standin::sampleOrdersOf(store);
        QVERIFY(data);
        // Seeds the order the lost answer belonged to, still unpaid and stored under the key the
        // device will send. Its id is kept to recognise it afterwards.
        const QString id = standin::addSampleOrder(*data,
                                                   QJsonObject{{QStringLiteral("status"), QStringLiteral("PENDING")},
                                                               {QStringLiteral("payment_status"), QStringLiteral("PENDING")},
                                                               {QStringLiteral("total_amount"), 70000.0}},
                                                   standin::SampleStore::storeId(), QStringLiteral("key-lost"))
                               .value(QStringLiteral("id"))
                               .toString();
        const OfflineOrder order = sampleAreaOrder(QStringLiteral("key-lost"), QDateTime::currentDateTimeUtc().addSecs(-60));
        QCOMPARE(sampleAreaOutcome(quoven::test::settle(uploadOfflineOrder(f.client(), order))), QStringLiteral("accepted"));
        // Looked up again by key after the upload, so the checks below see the state the upload
        // left.
        const QJsonObject *made = standin::sampleOrderForKey(*data, standin::SampleStore::storeId(), QStringLiteral("key-lost"));
        QVERIFY(made);
        // An unchanged id shows that the upload settled the seeded order and did not put a new one
        // under the key.
        QCOMPARE(made->value(QStringLiteral("id")).toString(), id);
        QCOMPARE(made->value(QStringLiteral("payment_status")).toString(), QStringLiteral("PAID"));
        QCOMPARE(made->value(QStringLiteral("payment_method")).toString(), QStringLiteral("CASH"));
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file.
QUOVEN_TEST(OfflineOrdersAreaTest)
#include "OfflineOrdersAreaTest.moc"
