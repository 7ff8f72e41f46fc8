#include "core/net/NetTestKit.h"
#include "store/StoreProfileProvider.h"
#include "store/StoreRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// The store settings requests against the stand-in: the profile's load, the
// partial save, and what reaches the caller when the server refuses.
class StoreSettingsRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    void signInOwner()
    {
        signInSampleOwner(*f, *store);
    }
    QString settingsPath() const { return QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId()); }
    std::shared_ptr<StoreRepository> repository() { return f->container->read(storeRepositoryProvider); }
    // Saves and answers true, or fails as the save failed.
    static QCoro::Task<bool> saved(std::shared_ptr<StoreRepository> repository, QJsonObject body)
    {
        // A failed save throws out of this await, so the line below is reached on success alone
        // and the caller finds the failure in its Pending.
        co_await saveStoreSettings(repository, SampleStore::storeId(), body);
        co_return true;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The sample store was built on the fixture's server, so it goes before the fixture that
        // owns that server.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The id is escaped as one path segment: the blank in "s 1" becomes %20.
    void pathOfTheSettings() { QCOMPARE(storeSettingsPath(QStringLiteral("s 1")), QStringLiteral("/stores/s%201/settings")); }

    void profileOfTheSignedInStore()
    {
        signInOwner();
        const StoreProfile p = settle(futureOf(*f->container, storeProfileProvider));
        QCOMPARE(p.storeName, SampleStore::storeName());
        QVERIFY(!p.wifiName.isEmpty());
        QVERIFY(p.hasLocation());
        QCOMPARE(p.pickupMode, QStringLiteral("TABLE"));
        QCOMPARE(p.shippingMaxDistanceKm, 7.5);
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), settingsPath());
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().header("Authorization").startsWith("Bearer "));
    }

    void noStoreNoRequestUntilOneIsChosen()
    {
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        Pending<StoreProfile> pending(futureOf(*f->container, storeProfileProvider));
        // The round trip gives a request sent too early the time to arrive; without it the empty
        // request list could just mean "not yet".
        QVERIFY(roundTrip(*f));
        QVERIFY(!pending.isDone());
        QVERIFY(f->server.requests().isEmpty());
        // The future taken before this sign-in is the one that completes below, so a waiting
        // reader needn't ask again once a store is known.
        signInOwner();
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.value().storeName, SampleStore::storeName());
    }

    void unreadableDocumentIsAnError_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("name as a number") << QJsonValue(QJsonObject{{QStringLiteral("store_name"), 5}});
        QTest::newRow("fee as text") << QJsonValue(QJsonObject{{QStringLiteral("service_fee_percent"), QStringLiteral("5")}});
        QTest::newRow("a list") << QJsonValue(QJsonArray{});
    }
    void unreadableDocumentIsAnError()
    {
        QFETCH(QJsonValue, body);
        signInOwner();
        // The bad answer must be in place before the provider is first read, since that read
        // starts the load.
        f->server.on(QStringLiteral("GET"), settingsPath(), Reply::json(body));
        Pending<StoreProfile> pending(futureOf(*f->container, storeProfileProvider));
        QVERIFY(pending.waitDone());
        QVERIFY(pending.error());
        // Besides the error in the future, the provider itself must hold no value, so no half-read
        // profile is left for other readers.
        QVERIFY(!f->container->read(storeProfileProvider).value);
    }

    void partialSaveChangesOnlyItsKeys()
    {
        signInOwner();
        const StoreProfile before = settle(repository()->fetchProfile(SampleStore::storeId()));
        const QJsonObject body{{QStringLiteral("wifi_name"), QStringLiteral("Quan-Moi")},
                               {QStringLiteral("wifi_password"), QStringLiteral("12345678")}};
        Pending<bool> save(saved(repository(), body));
        QVERIFY(save.waitDone());
        QVERIFY2(save.value(), qPrintable(save.describeError()));
        const QList<standin::RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PATCH"), settingsPath());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject(), body);
        // The expected profile is a copy of the earlier one with two fields changed. Comparing
        // whole profiles therefore also catches a save that touches any other compared field.
        StoreProfile expected = before;
        expected.wifiName = QStringLiteral("Quan-Moi");
        expected.wifiPassword = QStringLiteral("12345678");
        QCOMPARE(settle(repository()->fetchProfile(SampleStore::storeId())), expected);
    }

    void clearedCoordinateLeavesTheStoreUnlocated()
    {
        signInOwner();
        // An explicit null clears the latitude, while the longitude, absent from the body, keeps
        // its value.
        QVERIFY(settle(saved(repository(), QJsonObject{{QStringLiteral("store_lat"), QJsonValue::Null}})));
        const StoreProfile after = settle(repository()->fetchProfile(SampleStore::storeId()));
        QVERIFY(!after.storeLat);
        QVERIFY(after.storeLng);
    }

    void refusedSaveReachesTheCaller_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("asManager");
        QTest::addColumn<int>("status");
        // The tax is a number sent as text, "8" instead of 8, and the server answers 400 rather
        // than converting it.
        QTest::newRow("wrong kind") << QJsonObject{{QStringLiteral("tax_percent"), QStringLiteral("8")}} << false << 400;
        QTest::newRow("unknown key") << QJsonObject{{QStringLiteral("owner_id"), QStringLiteral("x")}} << false << 400;
        QTest::newRow("manager") << QJsonObject{{QStringLiteral("phone"), QStringLiteral("1")}} << true << 403;
    }
    void refusedSaveReachesTheCaller()
    {
        QFETCH(QJsonObject, body);
        QFETCH(bool, asManager);
        QFETCH(int, status);
        if (asManager) {
            SampleStore::Account manager;
            manager.id = QStringLiteral("acc-manager-9");
            manager.email = QStringLiteral("manager9@demo.local");
            manager.role = QStringLiteral("MANAGER");
            // The manager belongs to the same store, so the 403 comes from the role and not from a
            // foreign store id.
            manager.storeId = SampleStore::storeId();
            store->addAccount(manager, QStringLiteral("pw"));
            const SampleStore::TokenPair tokens = store->issueTokens(manager.email);
            f->storeTokens(tokens.accessToken, tokens.refreshToken);
            SignedInUser user = owner(manager.id, manager.storeId);
            user.role = manager.role;
            f->signIn(user);
        } else {
            signInOwner();
        }
        // Taken before the save and compared at the end: a refused PATCH must leave the stored
        // settings exactly as they were.
        const QJsonObject stored = standin::sampleStoreSettings(*store, SampleStore::storeId());
        Pending<bool> save(saved(repository(), body));
        QVERIFY(save.waitDone());
        QVERIFY(save.error());
        QCOMPARE(save.failure().status, status);
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), settingsPath()).size(), 1);  // never retried
        QCOMPARE(standin::sampleStoreSettings(*store, SampleStore::storeId()), stored);
    }
};

QUOVEN_TEST(StoreSettingsRequestsTest)
#include "StoreSettingsRequestsTest.moc"
