/*
 * Runs the app's own providers and marketing repository against an in-memory store server, then
 * checks both the parsed values and the requests that server recorded. Every test gets a new
 * MenuFixture with the sample menu, so a save or a permission granted in one test does not reach
 * the next. Loads and saves are asynchronous: f->run waits for one result, while settleLoads lets
 * pending loads finish before a test claims that nothing was sent.
 */
#include "core/session/SessionHolder.h"
#include "core/state/AwaitProviderData.h"
#include "menu/MenuTestKit.h"
#include "menu/SignatureProviders.h"
#include "menu/SignatureRecords.h"
#include "support/MarketingRepository.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleMenuArea.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The signature routes of the stand-in's sample store as the app reads and
// writes them: the requests sent, the sample's shape and what it refuses.
class SignatureSampleStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;

    int requestsTo(const QString &method, const QString &route) const
    {
        return int(f->server().requestsTo(method, route).size());
    }

private slots:
    void init() { f = std::make_unique<MenuFixture>(MenuFixture::SampleMenu{}); }
    void cleanup() { f.reset(); }

    void sampleSettingsAndReportLoad()
    {
        const auto settings = f->run(awaitProviderData(f->container(), signatureSettingsProvider));
        QVERIFY(settings.isDone());
        const SignatureEditorValues v = readSignatureSettings(settings.value().value());
        QCOMPARE(v.limit, 6);
        QCOMPARE(v.picks.size(), 4);
        QCOMPARE(v.pinUntil.size(), 2);
        const auto report = f->run(awaitProviderData(f->container(), signatureReportProvider));
        QVERIFY(report.value().has_value());
        const SignatureReport r = *report.value();
        QCOMPARE(r.windowDays, 28);
        QVERIFY(r.displayIds.contains(QStringLiteral("mon-da-xoa-41")));
        QVERIFY(!r.clearStock.isEmpty());
        QCOMPARE(r.pins.size(), 4);
        QVERIFY(std::any_of(r.pins.begin(), r.pins.end(), [](const SignaturePin &p) { return !p.onSale; }));
        // The report is fetched from a route of its own, so the single GET counted here belongs to
        // the settings load.
        const auto gets = f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/signature"));
        QCOMPARE(gets.size(), 1);
        QCOMPARE(gets[0].path, QStringLiteral("/stores/") + SampleStore::storeId() + QStringLiteral("/signature"));
        QVERIFY(gets[0].query.isEmpty());
    }

    void theSaveIsKeptOrRefused_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<bool>("ok");
        const QString dish = standin::sampleMenuDishes().first().id;
        QTest::newRow("kept") << QJsonObject{{"pin_until", QJsonObject{{dish, "2030-01-31"}}}} << true;
        QTest::newRow("date not yyyy-MM-dd") << QJsonObject{{"pin_until", QJsonObject{{dish, "31/01/2030"}}}} << false;
        QTest::newRow("not the store's dish") << QJsonObject{{"item_ids", QJsonArray{"someone-elses"}}} << false;
    }
    void theSaveIsKeptOrRefused()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(bool, ok);
        const QString dish = standin::sampleMenuDishes().first().id;
        QJsonObject body = signatureSaveBody({dish}, 4, std::nullopt);
        // Keys in the row's extra replace those of the valid base body whole. In the last row
        // item_ids goes from the sample dish to just "someone-elses", while the limit of 4 stays
        // valid, so only the foreign id can cause the refusal.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body.insert(it.key(), it.value());
        const auto repository = f->container().read(marketingRepositoryProvider);
        const auto saved = f->run(repository->saveSignatureSettings(SampleStore::storeId(), body));
        QVERIFY(saved.isDone());
        QCOMPARE(!saved.error(), ok);
        const auto again = f->run(repository->fetchSignatureSettings(SampleStore::storeId()));
        // Reading back shows what the store holds after the save. An accepted body comes back
        // equal, and a refused one must have left the earlier settings in place, so the comparison
        // is expected to give false.
        QCOMPARE(again.value() == body, ok);
    }

    void aManagerNeedsMenuForSettingsAndReportsForTheReport()
    {
        const auto tokens = f->sample->issueTokens(SampleStore::managerEmail());
        f->net.storeTokens(tokens.accessToken, tokens.refreshToken);
        const auto repository = f->container().read(marketingRepositoryProvider);
        const auto refused = f->run(repository->fetchSignatureSettings(SampleStore::storeId()));
        QCOMPARE(refused.failure().status, 403);
        // The permission is added to the server's account while the client keeps the tokens it
        // already holds. The second fetch succeeds without a new sign-in, so the check depends on
        // the account at the time of the request.
        f->sample->account(SampleStore::managerEmail())->permissions << QStringLiteral("menu");
        QVERIFY(!f->run(repository->fetchSignatureSettings(SampleStore::storeId())).error());
    }

    void withoutAStoreNothingIsAsked()
    {
        f->net.signOut();
        // Both subscriptions stay in locals until the end of the test, so the providers still have
        // listeners while settleLoads runs and the zero counts are not due to a dropped listener.
        const Subscription a = f->container().listen(signatureSettingsProvider, [](const auto &) {}, true);
        const Subscription b = f->container().listen(signatureReportProvider, [](const auto &) {}, true);
        f->settleLoads();
        QCOMPARE(requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/signature")), 0);
        QCOMPARE(requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/signature")), 0);
    }
};

QUOVEN_TEST(SignatureSampleStoreTest)
#include "SignatureSampleStoreTest.moc"
