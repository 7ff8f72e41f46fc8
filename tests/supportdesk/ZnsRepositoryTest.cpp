/*
 * Checks the message repository's calls from both ends: the requests that reach the fixture's
 * server, and the values parsed from the sample store's answers. For each test init builds a new
 * server, lays the sample store over it and signs the owner in. A test then settles a repository
 * call into its value, or keeps it in a Pending where a failure's status is wanted. The server's
 * record of requests is shared within a test, so it is cleared just before the call whose request
 * is examined. Changes on the store's side go through the standin helpers and show up at the next
 * fetch.
 */
#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/ZnsProviders.h"
#include "support/ZnsRepository.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"
#include "support/standin/SampleZnsArea.h"

#include <QJsonArray>
#include <QSet>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The Zalo message requests against the stand-in's sample store: the
// requests the repository sends and the sample data the demo shows.
class ZnsRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built over f's server, so it is declared after f: members are destroyed in reverse order,
    // and the store goes before the server it uses.
    std::unique_ptr<SampleStore> store;

    // Read from the container at each call, because init replaces the fixture and a kept pointer
    // would belong to the one before.
    std::shared_ptr<ZnsRepository> repository() { return f->container->read(znsRepositoryProvider); }
    QString storeId() const { return SampleStore::storeId(); }
    // The store's present: mid-month, so that this month already holds
    // messages and has used some of its free ones (on its first days it has
    // neither, as a real month would).
    static QDateTime storeNow() { return QDateTime(QDate(2026, 7, 15), QTime(5, 0), QTimeZone::utc()); }

private Q_SLOTS:
    // Qt runs this before each test and each data row. The fixture's clock follows real time while
    // the store's is fixed at storeNow. The source of that time is set before installAll, so
    // whatever the install dates by the store's clock already falls in July 2026. Signing in comes
    // last, as it needs the installed store.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->setNowSource(&ZnsRepositoryTest::storeNow);
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    // Takes things down in the reverse order of init, then lets events still queued from the
    // teardown run before the next test builds its own server.
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void settingsFollowTheStorePickupMode()
    {
        const ZnsSettings table = settle(repository()->fetchZnsSettings(storeId()));
        QVERIFY(table.orderReceivedEnabled);
        QVERIFY(table.platformReady);
        QVERIFY(!table.onSitePlatformReady);
        QVERIFY(!table.pickupAtCounter);  // the demo store serves at the table
        QVERIFY(table.unitFee > 0);

        // Takes the whole settings object, changes one key and writes it all back, so that the
        // other settings keep their values.
        QJsonObject settings = standin::sampleStoreSettings(*store, storeId());
        settings.insert(QStringLiteral("pickup_mode"), QStringLiteral("COUNTER"));
        standin::setSampleStoreSettings(*store, storeId(), settings);
        QVERIFY(settle(repository()->fetchZnsSettings(storeId())).pickupAtCounter);
    }

    void aSwitchChangeSendsItsOneKey_data()
    {
        QTest::addColumn<bool>("onSite");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("remote off") << false << false << "order_received_enabled";
        QTest::newRow("on-site on") << true << true << "on_site_ready_enabled";
    }
    void aSwitchChangeSendsItsOneKey()
    {
        QFETCH(bool, onSite);
        QFETCH(bool, value);
        QFETCH(QString, key);
        // Drops the requests made by the sign-in, so that the count below covers this change
        // alone.
        f->server.clearRequests();
        const ZnsSettings answer =
            settle(repository()->putZnsSettings(storeId(), onSite ? ZnsSwitch::onSite : ZnsSwitch::remote, value));
        const QList<standin::RecordedRequest> puts = f->server.requestsTo(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/zns"));
        QCOMPARE(puts.size(), 1);
        // Compares the whole body: a second key, such as the other switch's present value, would
        // fail here.
        QCOMPARE(puts.first().jsonObject(), QJsonObject({{key, value}}));
        QCOMPARE(onSite ? answer.onSiteReadyEnabled : answer.orderReceivedEnabled, value);
        QVERIFY(!answer.updatedByName.isEmpty());
        QVERIFY(answer.updatedAt.has_value());
    }

    void theStandInTakesExactlyOneKnownKey_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("one known") << QJsonObject{{QStringLiteral("on_site_ready_enabled"), true}} << 200;
        QTest::newRow("two keys") << QJsonObject{{QStringLiteral("on_site_ready_enabled"), true},
                                                 {QStringLiteral("order_received_enabled"), true}}
                                  << 400;
        QTest::newRow("unknown key") << QJsonObject{{QStringLiteral("unit_fee"), 1}} << 400;
        QTest::newRow("not a flag") << QJsonObject{{QStringLiteral("order_received_enabled"), QStringLiteral("yes")}} << 400;
        QTest::newRow("empty") << QJsonObject{} << 400;
    }
    // Goes through the client instead of the repository, whose putZnsSettings takes one switch and
    // one bool and so cannot form these bodies.
    void theStandInTakesExactlyOneKnownKey()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        Pending<ApiReply> put(f->client()->put(QStringLiteral("/stores/") + storeId() + QStringLiteral("/zns"), RequestBody(body)));
        QVERIFY(put.waitDone());
        // A 200 arrives as a value and a 400 as a failure, so the status is read from whichever
        // side the call ended on.
        QCOMPARE(put.error() ? put.failure().status : put.value().status, status);
    }

    // init has signed the owner in; storing a manager's tokens over the owner's makes the next
    // call go out as the manager. The change itself is one the owner may make, so the 403 comes
    // from the role.
    void aManagerCannotChangeTheSwitches()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        Pending<ZnsSettings> put(repository()->putZnsSettings(storeId(), ZnsSwitch::remote, false));
        QVERIFY(put.waitDone());
        QCOMPARE(put.failure().status, 403);
    }

    // Walks six months back from July 2026 to February 2026. Each month must agree with its own
    // messages, while the sets and flags gather over all six, since no single month has to show
    // every status and reason.
    void usageMonthsAgreeWithTheirMessages()
    {
        QSet<QString> statuses;
        QSet<QString> reasons;
        bool withoutOrder = false;
        bool withErrorCode = false;
        QDate month(2026, 7, 15);
        for (int back = 0; back < 6; ++back) {
            f->server.clearRequests();
            const ZnsUsageMonth usage = settle(repository()->fetchZnsUsage(storeId(), znsMonthKey(month)));
            const QList<standin::RecordedRequest> gets =
                f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/usage"));
            QCOMPARE(gets.size(), 1);
            QCOMPARE(gets.first().queryValue(QStringLiteral("month")), znsMonthKey(month));
            QVERIFY(!usage.recent.isEmpty());
            QVERIFY(usage.recent.size() <= 50);
            // The totals are counted again from the list. They can agree only while all of a
            // month's messages fit in the list, which holds at most 50.
            qint64 sent = 0, skipped = 0, failed = 0, pending = 0, fee = 0;
            for (const ZnsMessageRecord &m : usage.recent) {
                statuses << m.status;
                if (!m.reason.isEmpty())
                    reasons << m.reason;
                withoutOrder |= !m.orderNumber;
                withErrorCode |= m.errorCode.has_value();
                // Each comparison adds 1 or 0, so a message with a status other than these four
                // would be in no count; the set of statuses checked after the loop rules that out.
                sent += m.status == u"SENT";
                skipped += m.status == u"SKIPPED";
                failed += m.status == u"FAILED";
                pending += m.status == u"PENDING";
                fee += m.fee;
            }
            QCOMPARE(usage.sent, sent);
            QCOMPARE(usage.skipped, skipped);
            QCOMPARE(usage.failed, failed);
            QCOMPARE(usage.pending, pending);
            QCOMPARE(usage.feeTotal, fee);
            month = znsPreviousMonth(month);
        }
        QCOMPARE(statuses, (QSet<QString>{"SENT", "SKIPPED", "FAILED", "PENDING"}));
        for (const char *code : {"GIO_CAM", "QUA_HAN", "DON_DA_HUY", "DON_KHONG_CON", "SDT_KHONG_HOP_LE", "NGUOI_NHAN",
                                 "HAN_MUC", "DU_LIEU", "HET_LAN_THU", "HET_TIEN"})
            QVERIFY2(reasons.contains(QString::fromLatin1(code)), code);
        QCOMPARE(reasons.size(), 11);  // the ten known codes and one the app does not know
        QVERIFY(withoutOrder);
        QVERIFY(withErrorCode);

        // The loop's last step left month in January 2026, one before the sample data begins. A
        // month without messages is a success that equals a default ZnsUsageMonth, not an error.
        const ZnsUsageMonth earlier = settle(repository()->fetchZnsUsage(storeId(), znsMonthKey(month)));
        QCOMPARE(earlier, ZnsUsageMonth{});

        // The month lacks its leading zero ("2025-03" would be well formed), and is refused
        // instead of being answered as an empty month.
        Pending<ZnsUsageMonth> malformed(repository()->fetchZnsUsage(storeId(), QStringLiteral("2025-3")));
        QVERIFY(malformed.waitDone());
        QCOMPARE(malformed.failure().status, 400);
    }

    void walletAndTopUps()
    {
        const ZnsWallet wallet = settle(repository()->fetchZnsWallet(storeId()));
        QCOMPARE(wallet.topupAmounts.size(), 4);
        QCOMPARE(wallet.recent.size(), 15);
        QVERIFY(wallet.topupAvailable);
        QVERIFY(wallet.low);
        QVERIFY(wallet.freeLeft > 0 && wallet.freeLeft < wallet.freeQuota);
        QSet<QString> types;
        for (const ZnsWalletEntry &e : wallet.recent)
            types << e.type;
        // Three types are named and the size must be 4, so the sample holds exactly one further
        // type.
        QVERIFY(types.contains(QStringLiteral("NAP")) && types.contains(QStringLiteral("TRU"))
                && types.contains(QStringLiteral("HOAN")) && types.size() == 4);

        Pending<ZnsTopUp> refused(repository()->createZnsTopUp(storeId(), 12345));
        QVERIFY(refused.waitDone());
        QCOMPARE(refused.failure().status, 400);

        // Clears away the refused POST above; otherwise first() below would return that one and
        // not the accepted top-up.
        f->server.clearRequests();
        const qint64 amount = wallet.topupAmounts.at(1);
        const ZnsTopUp created = settle(repository()->createZnsTopUp(storeId(), amount));
        // JSON numbers are compared as doubles here, which hold whole amounts exactly up to 2^53.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/{id}/zns/wallet/topups")).first().jsonObject(),
                 QJsonObject({{QStringLiteral("amount"), double(amount)}}));
        QCOMPARE(created.amount, amount);
        QVERIFY(!created.id.isEmpty() && !created.qrCode.isEmpty() && !created.accountNumber.isEmpty()
                && !created.transferContent.isEmpty());
        QVERIFY(isHttpsUrl(created.checkoutUrl));
        QVERIFY(created.expiresAt);
        // The store's clock stands still, so the expiry can be compared exactly: 900 seconds after
        // 05:00 is 05:15 UTC.
        QCOMPARE(*created.expiresAt, storeNow().addSecs(900));
        QVERIFY(!created.isPaid() && !created.isClosed());
        QCOMPARE(settle(repository()->fetchZnsTopUp(storeId(), created.id)), created);

        // The payment happens on the store's side only. The app learns of it by fetching the
        // top-up again, and the wallet then shows the amount in its balance and as its newest
        // entry, which comes first.
        QVERIFY(standin::settleLatestZnsTopUp(*store, QStringLiteral("PAID")));
        QVERIFY(settle(repository()->fetchZnsTopUp(storeId(), created.id)).isPaid());
        const ZnsWallet credited = settle(repository()->fetchZnsWallet(storeId()));
        QCOMPARE(credited.balance, wallet.balance + amount);
        QCOMPARE(credited.recent.first().type, QStringLiteral("NAP"));
        QCOMPARE(credited.recent.first().amount, amount);
        QVERIFY(!standin::settleLatestZnsTopUp(*store, QStringLiteral("PAID")));  // credited once

        standin::setZnsTopUpOpen(*store, false);
        QVERIFY(!settle(repository()->fetchZnsWallet(storeId())).topupAvailable);
    }

    void withoutAStoreTheListsSendNothing()
    {
        // Signing out leaves no store to ask for. The providers then stay loading instead of
        // failing, and must not send a request with an empty store id.
        f->signOut();
        f->server.clearRequests();
        QVERIFY(f->container->read(znsSettingsProvider).isLoading);
        QVERIFY(f->container->read(znsWalletProvider).isLoading);
        QVERIFY(f->container->read(znsUsageProvider(QStringLiteral("2025-01"))).isLoading);
        // Gives a request wrongly started by the reads time to reach the server, without which the
        // empty list would prove little. The trip itself leaves no record, or the next check could
        // not hold.
        QVERIFY(roundTrip(*f));
        QVERIFY(f->server.requests().isEmpty());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for Q_OBJECT to link.
QUOVEN_TEST(ZnsRepositoryTest)
#include "ZnsRepositoryTest.moc"
