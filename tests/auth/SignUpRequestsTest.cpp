#include "auth/AuthController.h"
#include "auth/AuthRepository.h"
#include "auth/RoleNotAllowedFailure.h"
#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleSignUpArea.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// The sign-up requests against the stand-in: what they send and how their
// answers are read.
class SignUpRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, hence declared after the fixture: members are destroyed in
    // reverse order, so the store goes first here as well.
    std::unique_ptr<SampleStore> store;
    std::shared_ptr<AuthRepository> repository() { return f->container->read(authRepositoryProvider); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so replies replaced by one
    // test do not carry over into the next.
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("demo-owner-1"));
        store->installAll();
        // Starts from a settled signed-out state, so a later `authenticated` can only come from
        // the registration.
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
    }
    void cleanup()
    {
        // The store goes before the fixture whose server it was given.
        store.reset();
        f.reset();
    }

    // The keys go in the documented order; an empty referral code is left out.
    void registrationBodyOrder()
    {
        // The quote in the password checks the escaping, and the two ticks differ so that swapping
        // them would show. The comparison is by bytes: a body written through QJsonObject would
        // fail, since that sorts its keys and would put `accepted_privacy` first.
        OwnerRegistration registration{QStringLiteral("Quán Gió"), QStringLiteral("Lê Na"), QStringLiteral("na@gio.vn"),
                                       QStringLiteral("p\"w 1"),   QStringLiteral("0901"),  QString(), true, false};
        QCOMPARE(registration.bodyText(),
                 QByteArray("{\"store_name\":\"Quán Gió\",\"owner_name\":\"Lê Na\",\"email\":\"na@gio.vn\",\"password\":\"p\\\"w 1\","
                            "\"phone\":\"0901\",\"accepted_terms\":true,\"accepted_privacy\":false}"));
        // The missing email is sent as `null`, unlike an empty referral code, whose key is
        // dropped.
        TicketRegistration ticket{QStringLiteral("t-1"), QStringLiteral("Quán"), QStringLiteral("Na"), QStringLiteral("09"),
                                  QStringLiteral("abcd"), std::nullopt, true, true};
        QCOMPARE(ticket.bodyText(), QByteArray("{\"ticket\":\"t-1\",\"store_name\":\"Quán\",\"owner_name\":\"Na\",\"phone\":\"09\","
                                               "\"referral_code\":\"abcd\",\"email\":null,\"accepted_terms\":true,\"accepted_privacy\":true}"));
    }

    // A registration creates the store and signs its owner in; the reply of
    // a role that may not use the app stores nothing.
    void registerOwnerSignsTheNewOwnerIn()
    {
        // Has to come before the registration, whose data carries no verification code.
        standin::setSampleEmailVerificationEnabled(*store, false);
        const auto controller = f->container->read(authControllerProvider);
        settle(controller->registerOwner(OwnerRegistration{QStringLiteral("Quán Gió"), QStringLiteral("Lê Na"),
                                                           QStringLiteral("na@gio.vn"), QStringLiteral("mat-khau-1"),
                                                           QStringLiteral("0901"), standin::sampleReferralCode(), true, true}));
        QCOMPARE(f->container->read(authStatusProvider), AuthStatus::authenticated);
        // Dereferenced without a check of its own: the comparison above leaves the test if nobody
        // is signed in.
        const SignedInUser user = *f->container->read(signedInUserProvider).user;
        QCOMPARE(user.email, QStringLiteral("na@gio.vn"));
        QCOMPARE(user.role, QStringLiteral("OWNER"));
        QVERIFY(store->hasStore(user.storeId));
        QCOMPARE(store->storeNameOf(user.storeId), QStringLiteral("Quán Gió"));
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey).value_or(QString()).isEmpty());
        const auto sent = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register"));
        // Exactly one request, so the body examined next is the one that created the store.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject().value(QStringLiteral("referral_code")).toString(), standin::sampleReferralCode());

        // Removes the first owner's token and state; otherwise the checks at the end would find
        // those and not the outcome of the refused reply.
        settle(controller->clearLocalSession());
        // The reply is a success with a token, so the role `STAFF` is what must cause the refusal.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/register"), [](const standin::RecordedRequest &) {
            return Reply::json(QJsonObject{
                {QStringLiteral("access_token"), QStringLiteral("a")},
                {QStringLiteral("staff"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u")},
                                                      {QStringLiteral("role"), QStringLiteral("STAFF")}}}});
        });
        // The controller is passed as a parameter and not captured: parameters are copied into the
        // coroutine frame, while captures would be gone with the temporary lambda as soon as the
        // coroutine suspends.
        Pending<bool> refused([](std::shared_ptr<AuthController> c) -> QCoro::Task<bool> {
            co_await c->registerOwner(OwnerRegistration{});
            co_return true;
        }(controller));
        QVERIFY(refused.waitDone());
        // Only the expected type sets the flag; another exception is swallowed and then fails the
        // check below.
        bool roleRefused = false;
        try {
            std::rethrow_exception(refused.error());
        } catch (const RoleNotAllowedFailure &) {
            roleRefused = true;
        } catch (...) {
        }
        QVERIFY(roleRefused);
        // The token came with the reply, yet none may be stored once the role is refused.
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey));
        QVERIFY(f->container->read(authStatusProvider) != AuthStatus::authenticated);
    }

    // The answer to a code request: switched off without a boolean, a 429
    // as a code already on its way with the server's wait.
    void emailVerificationAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("retryAfter");
        QTest::newRow("on") << 200 << QByteArray("{\"enabled\":true,\"retry_after\":60}") << true << 60;
        // A wait of 2.5 becomes 3; cutting it to 2 would allow a new request too early.
        QTest::newRow("fractional wait") << 200 << QByteArray("{\"enabled\":true,\"retry_after\":2.5}") << true << 3;
        // Without the flag the feature counts as off, but the wait is still read.
        QTest::newRow("no flag") << 200 << QByteArray("{\"retry_after\":60}") << false << 60;
        // The text `"true"` is no boolean and so counts as off. A missing wait becomes 0.
        QTest::newRow("text flag") << 200 << QByteArray("{\"enabled\":\"true\"}") << false << 0;
        // The body has no flag, so `enabled` follows from the status. The wait stands beside the
        // error object, not inside it.
        QTest::newRow("too soon") << 429 << QByteArray("{\"error\":{\"code\":\"RATE_LIMITED\"},\"retry_after\":42}") << true << 42;
    }
    void emailVerificationAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, enabled);
        QFETCH(int, retryAfter);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/send-email-verification"),
                     Reply::raw(body, QByteArrayLiteral("application/json"), status));
        const EmailVerificationAnswer answer = settle(repository()->sendEmailVerification(QStringLiteral("na@gio.vn")));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(answer, (EmailVerificationAnswer{enabled, retryAfter}));
    }

    // A failed send other than 429 reaches the caller.
    void emailVerificationFailurePassesOn()
    {
        f->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")),
                           QStringLiteral("/auth/send-email-verification"));
        // Held as a `Pending` so that the test can wait for the end and then inspect the failure.
        Pending<EmailVerificationAnswer> sent(repository()->sendEmailVerification(QStringLiteral("na@gio.vn")));
        QVERIFY(sent.waitDone());
        QCOMPARE(sent.failure().status, 400);
    }

    // The stand-in's one referral code names its owner; anything else, an
    // empty name included, is none; an empty code sends nothing.
    void referrerNames()
    {
        QCOMPARE(settle(repository()->referrerDisplayName(standin::sampleReferralCode())),
                 std::optional<QString>(standin::sampleReferrerName()));
        QCOMPARE(settle(repository()->referrerDisplayName(QStringLiteral("NOPE1234"))), std::nullopt);
        // The lookups above are already on record, so the test compares counts before and after
        // and does not expect zero.
        const qsizetype before = f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/referral/{code}")).size();
        QCOMPARE(settle(repository()->referrerDisplayName(QString())), std::nullopt);
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/referral/{code}")).size(), before);
        // The code is the valid one from above, so only the empty name can be why no referrer is
        // returned.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/referral/{code}"),
                     Reply::json(QJsonObject{{QStringLiteral("display_name"), QString()}}));
        QCOMPARE(settle(repository()->referrerDisplayName(standin::sampleReferralCode())), std::nullopt);
    }
};

QUOVEN_TEST(SignUpRequestsTest)
#include "SignUpRequestsTest.moc"
