#include "core/net/NetLog.h"
#include "core/refresh/AppResetList.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "store/PaymentGatewayRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/TrafficCapture.h"
#include "support/standin/SamplePaymentGatewayArea.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The payment gateway requests against the stand-in: the state, the keys'
// save with its re-authentication, the test, the switch and the webhook, and
// what reaches the caller when the server refuses.
class PaymentGatewayRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Declared after f, so that implicit destruction, which runs last member first, also drops the
    // store before the server it was built on.
    std::unique_ptr<SampleStore> store;

    // The path as the server records it. The id goes in unescaped, so this equals the repository's
    // path only for ids that need no percent-encoding, as those of the sample stores.
    QString base(const QString &storeId = SampleStore::storeId()) const
    {
        return QStringLiteral("/stores/%1/payment-gateway").arg(storeId);
    }
    // Fetched on each call instead of being kept, so it belongs to the container of the running
    // test.
    std::shared_ptr<PaymentGatewayRepository> repository()
    {
        return f->container->read(paymentGatewayRepositoryProvider);
    }
    void signInAs(const QString &email) { signInSampleAccount(*f, *store, email); }
    // Fixes the api key, the checksum key and the password method, leaving a test to vary the
    // client id and the password. The last argument is the Google id token, which stays empty for
    // a password proof.
    QCoro::Task<PaymentGatewayState> save(QString clientId, QString password)
    {
        return repository()->savePaymentGatewayKeys(SampleStore::storeId(), clientId, QStringLiteral("api-2"),
                                                     QStringLiteral("sum-3"), QStringLiteral("password"), password,
                                                     QString());
    }

private Q_SLOTS:
    // QTest runs this before each test function and again for each data row, so no row sees keys,
    // switches or recorded requests left by another.
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The timestamp checks compare with the system clock, so the fixture's clock is brought to
        // the same moment.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        // Comes before a test's own f->server.on() calls, which then take the place of the store's
        // reply on that route.
        store->installAll();
    }
    void cleanup()
    {
        // The store goes first because it was built on f->server.
        store.reset();
        f.reset();
        // Lets events still queued after the teardown run here, not in the next test's event loop.
        QCoreApplication::processEvents();
    }

    // A slash in an id has to become %2F. Left as it is, "s/1" would give
    // /stores/s/1/payment-gateway, with the id split over two path segments.
    void pathIsBuiltFromTheStoreId()
    {
        QCOMPARE(paymentGatewayPath(QStringLiteral("s/1")), QStringLiteral("/stores/s%2F1/payment-gateway"));
    }

    void demoStoreIsConfiguredAndTakingPayments()
    {
        signInSampleOwner(*f, *store);
        const PaymentGatewayState state = settle(futureOf(*f->container, paymentGatewayStateProvider));
        QVERIFY(state.configured);
        QVERIFY(state.enabled);
        QVERIFY(state.secureStorageReady);
        QCOMPARE(state.clientIdLast4, QStringLiteral("48d2"));
        QCOMPARE(state.updatedByName, QStringLiteral("Chủ Quán Mẫu"));
        // daysTo() counts midnights passed, not spans of 24 hours: from Monday 23:00 to Thursday
        // 01:00 is already 3. The first half of the condition keeps an absent date from being
        // dereferenced.
        QVERIFY(state.updatedAt && state.updatedAt->daysTo(QDateTime::currentDateTime()) >= 3);
        QCOMPARE(state.webhookUrl, f->server.baseUrl() + QStringLiteral("/payos/webhook/") + SampleStore::storeId());
        // A failed QVERIFY returns from the test, so the dereference below is reached only with a
        // value.
        QVERIFY(state.webhookLastAt);
        const qint64 age = state.webhookLastAt->secsTo(QDateTime::currentDateTimeUtc());
        // The last webhook is expected about an hour back, 3600 s. The window leaves 10 s below
        // that and just under 100 s above, so a slow run still passes.
        QVERIFY2(age >= 3590 && age < 3700, qPrintable(QString::number(age)));
        // Reading the provider costs one GET, with no second fetch behind it.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), base()).size(), 1);
    }

    // No store id is passed to the provider: signing in as another owner is enough to have another
    // store read.
    void newStoreHasNoKeys()
    {
        signInAs(SampleStore::newStoreOwnerEmail());
        const PaymentGatewayState state = settle(futureOf(*f->container, paymentGatewayStateProvider));
        QVERIFY(!state.configured);
        QVERIFY(!state.enabled);
        QCOMPARE(state.clientIdLast4, QString());
        QCOMPARE(paymentGatewayViewOf(state), PaymentGatewayView::chuaCauHinhXong);
    }

    // An empty store id leaves no path to ask for, so the provider answers with a
    // default-constructed state. The request list is checked unfiltered, so a call to some other
    // route would fail this too.
    void noStoreGivesTheDefaultsWithoutARequest()
    {
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        QCOMPARE(settle(futureOf(*f->container, paymentGatewayStateProvider)), PaymentGatewayState{});
        QVERIFY(f->server.requests().isEmpty());
    }

    // Looked up by address, so it has to be this very provider object that is listed.
    void stateIsInTheAppWideResetList()
    {
        QVERIFY(appResetList().contains(&paymentGatewayStateProvider));
    }

    // The rule behind the rows: a missing body counts as an empty object and gives the defaults,
    // while a body that is present but has the wrong shape is a failure.
    void replyShapes_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty body") << Reply::raw(QByteArray(), "application/json") << false;
        QTest::newRow("no content") << Reply::empty() << false;
        QTest::newRow("a list") << Reply::json(QJsonArray{}) << true;
        // Carries wrong types for both readers at once, since replyShapes() gives the same reply
        // to the state request and to the test request.
        QTest::newRow("a mistyped key")
            << Reply::json(QJsonObject{{QStringLiteral("bat"), QStringLiteral("on")}, {QStringLiteral("ok"), 1}}) << true;
        QTest::newRow("not JSON") << Reply::raw("ok", "text/plain") << true;
    }
    void replyShapes()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, fails);
        signInSampleOwner(*f, *store);
        // Set after init() has installed the store, so this reply wins over the store's own state.
        f->server.on(QStringLiteral("GET"), base(), reply);
        Pending<PaymentGatewayState> pending(futureOf(*f->container, paymentGatewayStateProvider));
        QVERIFY(pending.waitDone());
        QCOMPARE(bool(pending.error()), fails);
        // value() is read only when the call succeeded. An empty reply has to equal the default
        // state in full, not just avoid an error.
        if (!fails)
            QCOMPARE(pending.value(), PaymentGatewayState{});
        // The same reply now goes to the test route. Here only success or failure is compared, not
        // the content of the result.
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/test"), reply);
        Pending<PaymentGatewayTestResult> test(repository()->testPaymentGateway(SampleStore::storeId()));
        QVERIFY(test.waitDone());
        QCOMPARE(bool(test.error()), fails);
    }

    void saveSendsTheKeysWithThePassword()
    {
        signInSampleOwner(*f, *store);
        const PaymentGatewayState state = settle(save(QStringLiteral("new-client-9a7c"), QStringLiteral("pw")));
        const QList<RecordedRequest> puts = f->server.requestsTo(QStringLiteral("PUT"), base());
        QCOMPARE(puts.size(), 1);
        // The whole object is compared, so an extra field, such as an empty id_token sent along
        // with the password, would fail.
        QCOMPARE(puts.first().jsonObject(), (QJsonObject{{QStringLiteral("client_id"), QStringLiteral("new-client-9a7c")},
                                                         {QStringLiteral("api_key"), QStringLiteral("api-2")},
                                                         {QStringLiteral("checksum_key"), QStringLiteral("sum-3")},
                                                         {QStringLiteral("reauth_method"), QStringLiteral("password")},
                                                         {QStringLiteral("password"), QStringLiteral("pw")}}));
        // The state carries just the end of the client id: "new-client-9a7c" gives "9a7c".
        QCOMPARE(state.clientIdLast4, QStringLiteral("9a7c"));
        QCOMPARE(state.updatedByName, QStringLiteral("Chủ Quán Mẫu"));
        QVERIFY(state.configured);
    }

    void googleProofGoesAsIdToken()
    {
        signInSampleOwner(*f, *store);
        f->server.on(QStringLiteral("PUT"), base(), Reply::json(QJsonObject{}));
        settle(repository()->savePaymentGatewayKeys(SampleStore::storeId(), QStringLiteral("c"), QStringLiteral("a"),
                                                    QStringLiteral("s"), QStringLiteral("google"), QString(),
                                                    QStringLiteral("google-id-token")));
        const QJsonObject body = f->server.requestsTo(QStringLiteral("PUT"), base()).first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("reauth_method")).toString(), QStringLiteral("google"));
        QCOMPARE(body.value(QStringLiteral("id_token")).toString(), QStringLiteral("google-id-token"));
        // The key itself has to be absent. An empty password next to the Google proof would fail
        // here.
        QVERIFY(!body.contains(QStringLiteral("password")));
    }

    // A 401 can also mean that the session is over, which would call for a token refresh. Here it
    // refuses the password alone, so it has to reach the caller with its error code intact.
    void wrongPasswordIsABusinessAnswer()
    {
        signInSampleOwner(*f, *store);
        Pending<PaymentGatewayState> pending(save(QStringLiteral("new-client"), QStringLiteral("not-it")));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 401);
        QCOMPARE(pending.failure().json.toObject().value(QStringLiteral("error")).toObject().value(QStringLiteral("code")),
                 QJsonValue(QStringLiteral("REAUTH_WRONG_PASSWORD")));
        // No token refresh, no replay, still signed in; nothing was stored.
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")).isEmpty());
        // A replay after the 401 would make this 2.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), base()).size(), 1);
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());
        // Had the refused save been stored, this would read "ient", the end of "new-client".
        QCOMPARE(settle(futureOf(*f->container, paymentGatewayStateProvider)).clientIdLast4, QStringLiteral("48d2"));
    }

    // The api key is two blanks, not an empty text, so a plain emptiness check wouldn't catch it.
    // The password is right, which ties the 400 to the key and not to the proof.
    void blankKeyIsRefused()
    {
        signInSampleOwner(*f, *store);
        Pending<PaymentGatewayState> pending(repository()->savePaymentGatewayKeys(
            SampleStore::storeId(), QStringLiteral("c"), QStringLiteral("  "), QStringLiteral("s"),
            QStringLiteral("password"), QStringLiteral("pw"), QString()));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 400);
    }

    void managerIsRefusedEveryChange_data()
    {
        // Method and suffix serve twice: they pick the repository call to make, and they name the
        // route on which the refused request is counted.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("save") << "PUT" << "";
        QTest::newRow("test") << "POST" << "/test";
        QTest::newRow("switch") << "PATCH" << "/enabled";
        QTest::newRow("webhook") << "POST" << "/webhook";
    }
    void managerIsRefusedEveryChange()
    {
        QFETCH(QString, method);
        QFETCH(QString, suffix);
        signInAs(SampleStore::managerEmail());
        // The manager reads the state.
        QVERIFY(settle(futureOf(*f->container, paymentGatewayStateProvider)).configured);
        // The four calls have different result types, so a coroutine turns them into one
        // Task<bool>. What it needs comes in as parameters by value, which are copied into the
        // coroutine frame. Captures would live in the temporary lambda object, which is gone once
        // this statement ends, while the coroutine may still be suspended.
        QCoro::Task<bool> task = [](std::shared_ptr<PaymentGatewayRepository> repository, QString method,
                                    QString suffix) -> QCoro::Task<bool> {
            const QString id = SampleStore::storeId();
            // Two rows use POST, so after the save the suffix tells the calls apart.
            if (method == u"PUT")
                co_await repository->savePaymentGatewayKeys(id, QStringLiteral("c"), QStringLiteral("a"),
                                                            QStringLiteral("s"), QStringLiteral("password"),
                                                            QStringLiteral("pw"), QString());
            else if (suffix == u"/test")
                co_await repository->testPaymentGateway(id);
            else if (suffix == u"/enabled")
                co_await repository->setPaymentGatewayEnabled(id, false);
            else
                co_await repository->registerPaymentWebhook(id);
            // Reached only when the call didn't throw, so a change that went through would show up
            // as a value and not as a failure.
            co_return true;
        }(repository(), method, suffix);
        Pending<bool> pending(std::move(task));
        QVERIFY(pending.waitDone());
        QCOMPARE(pending.failure().status, 403);
        // One recorded request shows that the refusal came from the server and that the call
        // wasn't repeated.
        QCOMPARE(f->server.requestsTo(method, base() + suffix).size(), 1);
    }

    void testAnswersByTheStoredClientId_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("linkCancelled");
        QTest::newRow("working keys") << "c6a1-0042" << true << "" << true;
        QTest::newRow("refused keys") << "reject-0042" << false << "REJECTED" << false;
        QTest::newRow("unreachable") << "offline-0042" << false << "TIMEOUT" << false;
        QTest::newRow("link left open") << "keeplink-0042" << true << "" << false;
    }
    void testAnswersByTheStoredClientId()
    {
        QFETCH(QString, clientId);
        QFETCH(bool, ok);
        QFETCH(QString, reason);
        QFETCH(bool, linkCancelled);
        signInSampleOwner(*f, *store);
        // The keys are saved first because the test request names none: it runs on what the server
        // has stored.
        settle(save(clientId, QStringLiteral("pw")));
        const PaymentGatewayTestResult result = settle(repository()->testPaymentGateway(SampleStore::storeId()));
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.reason, reason);
        QCOMPARE(result.testLinkCancelled, linkCancelled);
        if (ok) {
            QVERIFY(!result.accountName.isEmpty());
            QVERIFY(!result.accountNumber.isEmpty());
        }
        // An empty body: no key travels with the test request.
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), base() + QStringLiteral("/test")).first().body.isEmpty());
    }

    void switchSendsTheValueAndAnswersTheState()
    {
        signInSampleOwner(*f, *store);
        const PaymentGatewayState off = settle(repository()->setPaymentGatewayEnabled(SampleStore::storeId(), false));
        QVERIFY(!off.enabled);
        // The wanted value goes out as a JSON boolean under "bat", not as a request to flip the
        // switch.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), base() + QStringLiteral("/enabled")).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("bat"), false}}));
    }

    void webhookAnswers_data()
    {
        // Status 0 isn't an HTTP status here. It marks the row in which the registration has to
        // succeed.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("registered") << "" << 0 << "";
        QTest::newRow("gateway off") << "off" << 409 << "PAYMENT_GATEWAY_DISABLED";
        QTest::newRow("no keys") << "new store" << 409 << "PAYMENT_GATEWAY_NOT_CONFIGURED";
        QTest::newRow("no public address") << "no base" << 503 << "WEBHOOK_BASE_NOT_CONFIGURED";
    }
    void webhookAnswers()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, code);
        QString storeId = SampleStore::storeId();
        // The store without keys has an owner of its own, so both the account and the id have to
        // change.
        if (setup == u"new store") {
            signInAs(SampleStore::newStoreOwnerEmail());
            storeId = SampleStore::newStoreId();
        } else {
            signInSampleOwner(*f, *store);
        }
        // Runs after the sign-in, since switching off is itself a request that a manager, for one,
        // is refused.
        if (setup == u"off")
            settle(repository()->setPaymentGatewayEnabled(storeId, false));
        if (setup == u"no base")
            standin::setSamplePaymentWebhookBaseMissing(*store, true);
        Pending<bool> pending(repository()->registerPaymentWebhook(storeId));
        QVERIFY(pending.waitDone());
        // A success has no failure to read, so this row ends here.
        if (status == 0) {
            QCOMPARE(pending.value(), true);
            return;
        }
        QCOMPARE(pending.failure().status, status);
        QCOMPARE(pending.failure().json.toObject().value(QStringLiteral("error")).toObject().value(QStringLiteral("code")),
                 QJsonValue(code));
    }

    // A good HTTP status isn't enough: only a JSON true under "ok" counts as registered. False,
    // nothing and the text "true" answer false without a failure, whereas the test request in
    // replyShapes() fails on a mistyped body.
    void webhookWithoutOkTrueAnswersFalse_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("ok false") << QJsonObject{{QStringLiteral("ok"), false}};
        QTest::newRow("no ok") << QJsonObject{};
        QTest::newRow("ok as text") << QJsonObject{{QStringLiteral("ok"), QStringLiteral("true")}};
    }
    void webhookWithoutOkTrueAnswersFalse()
    {
        QFETCH(QJsonObject, body);
        signInSampleOwner(*f, *store);
        f->server.on(QStringLiteral("POST"), base() + QStringLiteral("/webhook"), Reply::json(body));
        QCOMPARE(settle(repository()->registerPaymentWebhook(SampleStore::storeId())), false);
    }

    void rareServerStates()
    {
        // Both conditions are set before the provider is first read, so that the one state fetched
        // shows them together.
        standin::setSamplePaymentKeyStorageOff(*store, true);
        standin::setSamplePaymentWebhookBaseMissing(*store, true);
        signInSampleOwner(*f, *store);
        const PaymentGatewayState state = settle(futureOf(*f->container, paymentGatewayStateProvider));
        QVERIFY(!state.secureStorageReady);
        // With no public base address there is nothing to build the URL from, so it stays empty.
        QCOMPARE(state.webhookUrl, QString());
        QCOMPARE(paymentGatewayViewOf(state), PaymentGatewayView::mayChuChuaSanSang);
        // The password is right, so the 503 is about the key storage and not the proof.
        Pending<PaymentGatewayState> refused(save(QStringLiteral("c"), QStringLiteral("pw")));
        QVERIFY(refused.waitDone());
        QCOMPARE(refused.failure().status, 503);
    }

    // The save written to the development log: none of the three keys and
    // not the password, with the rest of the request readable.
    void saveIsLoggedMasked()
    {
        signInSampleOwner(*f, *store);
        // Starts after the sign-in, to keep that traffic out of the captured lines.
        TrafficCapture traffic;
        // The values are distinctive, so finding one in the log can only mean that it leaked from
        // this request.
        Pending<PaymentGatewayState> saved(repository()->savePaymentGatewayKeys(
            SampleStore::storeId(), QStringLiteral("client-secret-77"), QStringLiteral("api-secret-88"),
            QStringLiteral("checksum-secret-99"), QStringLiteral("password"), QStringLiteral("pw-secret-00"), QString()));
        QVERIFY(saved.waitDone());
        traffic.stop();
        // The stand-in refused the password: the attempt is logged all the same.
        QCOMPARE(saved.failure().status, 401);

        const QString log = TrafficCapture::lines().join(u'\n');
        // Makes sure that the request was captured. The absence checks below would also pass on an
        // empty log.
        QVERIFY2(log.contains(QStringLiteral("PUT")), qPrintable(log));
        for (const char *secret : {"client-secret-77", "api-secret-88", "checksum-secret-99", "pw-secret-00"})
            QVERIFY2(!log.contains(QLatin1String(secret)), secret);
        // The key stays and just its value becomes "***", so a reader can still see which fields
        // were sent.
        for (const char *field : {"client_id", "api_key", "checksum_key", "password"})
            QVERIFY2(log.contains(QStringLiteral("\"%1\":\"***\"").arg(QLatin1String(field))), field);
        // Masking goes by key, not by text: "password" as the value of reauth_method stays
        // readable.
        QVERIFY(log.contains(QStringLiteral("\"reauth_method\":\"password\"")));
        QVERIFY(log.contains(QStringLiteral("REAUTH_WRONG_PASSWORD")));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
QUOVEN_TEST(PaymentGatewayRequestsTest)
#include "PaymentGatewayRequestsTest.moc"
