/*
 * Exercises password change, password reset and re-authentication, from pure rule and text
 * functions up to full requests against a fake server. Each test, and each data row, gets a new
 * fixture with a sample store installed on its server; a test may then register its own reply for
 * a route. Request tests look at three things: the JSON that was sent, the tokens left in secure
 * storage and the signed-in user. Table tests map an absent result to an empty string, so an empty
 * expected text means "no problem" or "no message".
 */
#include "auth/AuthController.h"
#include "auth/AuthRepository.h"
#include "auth/PasswordErrorMessages.h"
#include "auth/PasswordRules.h"
#include "auth/ReauthProof.h"
#include "auth/ResendCountdown.h"
#include "core/errors/ErrorMessages.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleStore.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Given to each SampleStore in init as its starting password.
const QString changeTestPassword = QStringLiteral("mat-khau-cu-1");

// Builds a server refusal by hand, with the body {"error":{"code":...}} from which the text
// functions take their code.
HttpFailure apiFailure(int status, const QString &code)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.json = QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}}}};
    return failure;
}

}  // namespace

// The password change and reset requests against the sample store, the
// client's password rules, and the re-authentication proofs and texts.
class PasswordChangeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Declared after f, and so destroyed before it, because the store is built on f->server.
    std::unique_ptr<SampleStore> store;

    std::shared_ptr<AuthRepository> repository() { return f->container->read(authRepositoryProvider); }
    // Signs in on both sides: the sample store issues the tokens, so it will recognise them on
    // later requests, and the client holds the same pair. The user's address is set to the store's
    // owner so that both sides speak of one account.
    void signInAsOwner()
    {
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner();
        user.email = SampleStore::ownerEmail();
        f->signIn(user);
    }

private Q_SLOTS:
    // Qt Test calls this before each data row too, so tokens, proofs and recorded requests do not
    // carry over between rows.
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, changeTestPassword);
        store->installAll();
    }
    // The store goes before the fixture whose server it uses; then events still queued are handled
    // before the next test begins.
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The two limits use different units: the minimum counts letters, the maximum counts UTF-8
    // bytes. The rows sit on either side of each limit.
    void passwordLengthRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("longEnough");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("7 letters") << QStringLiteral("abcdefg") << false << false;
        QTest::newRow("8 letters") << QStringLiteral("abcdefgh") << true << false;
        QTest::newRow("8 with two tone marks") << QStringLiteral("mậtkhẩuu") << true << false;
        // Seven letters but 11 bytes, since each of the two marked letters takes three bytes. A
        // minimum measured in bytes would wrongly accept it.
        QTest::newRow("7 with tone marks") << QStringLiteral("mậtkhẩu") << false << false;
        // Three spaces and five letters make eight; trimming first would leave five and refuse it.
        QTest::newRow("spaces count") << QStringLiteral("   abcde") << true << false;
        // U+1EA1 takes three bytes, so 24 of them are exactly 72 bytes and still allowed, while 25
        // make 75 and exceed the limit.
        QTest::newRow("24 three-byte letters") << QString(24, QChar(0x1EA1)) << true << false;
        QTest::newRow("25 three-byte letters") << QString(25, QChar(0x1EA1)) << true << true;
        QTest::newRow("72 ascii") << QString(72, u'a') << true << false;
        QTest::newRow("73 ascii") << QString(73, u'a') << true << true;
    }
    void passwordLengthRules()
    {
        QFETCH(QString, password);
        QFETCH(bool, longEnough);
        QFETCH(bool, tooLong);
        QCOMPARE(meetsMinPasswordLength(password), longEnough);
        QCOMPARE(exceedsPasswordByteLimit(password), tooLong);
    }

    // The rows also fix the order of the checks, since one input can break several rules and a
    // single message comes back.
    void newPasswordChecks_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("Password is required");
        // "abc" is too short and also differs from the empty confirmation; the length message has
        // to win.
        QTest::newRow("short beats mismatch") << QStringLiteral("abc") << QString()
                                              << QStringLiteral("Password must be at least 8 characters");
        QTest::newRow("too many bytes") << QString(25, QChar(0x1EA1)) << QString(25, QChar(0x1EA1))
                                        << QStringLiteral("Password is too long (max 72 bytes — accented letters take 2–3 bytes).");
        // Differs only in the case of the last letter, so the comparison must be case-sensitive.
        QTest::newRow("mismatch") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgH")
                                  << QStringLiteral("Passwords don't match");
        QTest::newRow("fine") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgh") << QString();
    }
    void newPasswordChecks()
    {
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, problem);
        QCOMPARE(newPasswordProblem(next, confirm, AppLocalizationsEn()).value_or(QString()), problem);
    }

    // The server's answer may carry a new pair; without one the stored
    // tokens stay as they were.
    void changeReplies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("pair") << QByteArray(R"({"access_token":"a-2","refresh_token":"r-2"})") << "a-2" << "r-2";
        QTest::newRow("no token") << QByteArray(R"({"ok":true})") << "a-1" << "r-1";
        // An empty access token counts as no token; storing it would overwrite a working "a-1".
        QTest::newRow("empty token") << QByteArray(R"({"access_token":""})") << "a-1" << "r-1";
        QTest::newRow("not an object") << QByteArray(R"([])") << "a-1" << "r-1";
    }
    void changeReplies()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        // The starting pair is what the rows without a usable token expect to find again
        // afterwards.
        f->storeTokens(QStringLiteral("a-1"), QStringLiteral("r-1"));
        f->signIn();
        // Registered after init installed the store's routes, so this canned reply answers instead
        // of the sample store.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/change-password"),
                     Reply::raw(json, QByteArrayLiteral("application/json")));
        // The controller is passed as a parameter, not captured. Parameters are copied into the
        // coroutine frame, whereas captures live in the temporary lambda object, which is gone
        // once this statement ends, while the coroutine may still be suspended.
        Pending<bool> change([](std::shared_ptr<AuthController> c) -> QCoro::Task<bool> {
            co_await c->changePassword(QStringLiteral("old-pass-1"), QStringLiteral("new-pass-1"));
            co_return true;
        }(f->container->read(authControllerProvider)));
        QVERIFY(change.waitDone());
        QVERIFY2(change.value(), qPrintable(change.describeError()));
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey).value_or(QString()), access);
        QCOMPARE(f->secure().stored(TokenStore::refreshTokenKey).value_or(QString()), refresh);
        // The whole object is compared, so an extra field in the request would fail the test as
        // well as a missing one.
        const QJsonObject body = f->server.requests().last().jsonObject();
        QCOMPARE(body, (QJsonObject{{"old_password", "old-pass-1"}, {"new_password", "new-pass-1"}}));
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());
    }

    // A held identity proof stands in for an empty current password; the
    // server's refusal of a stale proof clears it.
    void heldProofIsSentAndClearedOnRefusal()
    {
        f->storeTokens(QStringLiteral("a-1"), QStringLiteral("r-1"));
        f->signIn();
        // The proof is written as secret first, then method. Both are strings, so a swapped pair
        // would still compile.
        f->container->notifier(changePasswordProofProvider).setProof({QStringLiteral("id-tok"), reauth::google});
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/change-password"),
                     Reply::error(400, QStringLiteral("REAUTH_TOKEN_STALE")));
        Pending<bool> change([](std::shared_ptr<AuthController> c) -> QCoro::Task<bool> {
            // The empty current password is what lets the held proof be used.
            co_await c->changePassword(QString(), QStringLiteral("new-pass-1"));
            co_return true;
        }(f->container->read(authControllerProvider)));
        QVERIFY(change.waitDone());
        QCOMPARE(change.failure().status, 400);
        // There is no old_password key at all, not even an empty one; the proof's method and
        // secret take its place.
        QCOMPARE(f->server.requests().last().jsonObject(),
                 (QJsonObject{{"new_password", "new-pass-1"}, {"reauth_method", "google"}, {"reauth_secret", "id-tok"}}));
        QVERIFY(f->container->read(changePasswordProofProvider).isEmpty());
    }

    // A proof is chosen only when no password was typed, a secret is held and the method is google
    // or apple.
    void pickChangePasswordProof_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("chosen");  // empty: none
        // Plain literals become QString values here, which is why the columns are declared as
        // QString.
        QTest::newRow("typed password wins") << "pw" << "tok" << "google" << "";
        QTest::newRow("nothing held") << "" << "" << "" << "";
        QTest::newRow("google") << "" << "tok" << "google" << "google";
        QTest::newRow("apple") << "" << "tok" << "apple" << "apple";
        QTest::newRow("google without secret") << "" << "" << "google" << "";
        // "password" is a valid method elsewhere, but a held secret under that name is not
        // accepted as an identity proof.
        QTest::newRow("other method") << "" << "tok" << "password" << "";
    }
    void pickChangePasswordProof()
    {
        QFETCH(QString, current);
        QFETCH(QString, secret);
        QFETCH(QString, method);
        QFETCH(QString, chosen);
        // The quoven:: prefix is needed: inside the class the plain name finds this test method,
        // which hides the free function.
        const std::optional<ChosenReauthProof> proof = quoven::pickChangePasswordProof(current, {secret, method});
        QCOMPARE(proof ? proof->method : QString(), chosen);
        if (proof)
            QCOMPARE(proof->secret, secret);
    }

    // Each method looks at its own input only: the typed password, a held proof of the same
    // method, or the code.
    void methodReadiness_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("heldMethod");
        QTest::addColumn<QString>("heldSecret");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ready");
        // A single space is enough, so the password is not trimmed before the check.
        QTest::newRow("password typed") << "password" << " " << "" << "" << "" << true;
        QTest::newRow("password empty") << "password" << "" << "" << "" << "" << false;
        QTest::newRow("google held") << "google" << "" << "google" << "t" << "" << true;
        QTest::newRow("google without secret") << "google" << "" << "google" << "" << "" << false;
        // A secret is held, but for google; a proof obtained from one provider must not make the
        // other one ready.
        QTest::newRow("apple with a google proof") << "apple" << "" << "google" << "t" << "" << false;
        // With its spaces this is seven characters, without them five. The length is therefore
        // judged after trimming, and the next row's eight characters come down to a valid six.
        QTest::newRow("five digits in spaces") << "email_otp" << "" << "" << "" << " 12345 " << false;
        QTest::newRow("six digits in spaces") << "email_otp" << "" << "" << "" << " 123456 " << true;
        // Password and code are both filled in, so the refusal can only come from the method name.
        QTest::newRow("unknown method") << "sms" << "pw" << "" << "" << "123456" << false;
    }
    void methodReadiness()
    {
        QFETCH(QString, method);
        QFETCH(QString, password);
        QFETCH(QString, heldMethod);
        QFETCH(QString, heldSecret);
        QFETCH(QString, code);
        QFETCH(bool, ready);
        // The columns list the held method before the secret, but the proof takes the secret
        // first, hence the reversed order.
        QCOMPARE(isReauthMethodReady(method, password, {heldSecret, heldMethod}, code), ready);
    }

    // Puts a proof in both providers, one for the password change and one for store deletion, so
    // that forgetting either at sign-out shows. Proofs left behind could otherwise be used by the
    // next account to sign in.
    void signOutEmptiesTheProofs()
    {
        f->signIn();
        f->container->notifier(changePasswordProofProvider).setProof({QStringLiteral("a"), reauth::google});
        f->container->notifier(storeDeletionProofProvider).setProof({QStringLiteral("b"), reauth::apple});
        settle(f->container->read(authControllerProvider)->clearLocalSession());
        QVERIFY(f->container->read(changePasswordProofProvider).isEmpty());
        QVERIFY(f->container->read(storeDeletionProofProvider).isEmpty());
    }

    // Runs each code through both languages, so a text missing or exchanged in one of them fails
    // its own comparison.
    void reauthErrorTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("vi");
        QTest::newRow("wrong password") << "REAUTH_WRONG_PASSWORD" << "That password is not correct." << "Mật khẩu không đúng.";
        QTest::newRow("token invalid") << "REAUTH_TOKEN_INVALID" << "That account could not be verified. Try verifying again."
                                       << "Không xác minh được tài khoản đó. Thử xác minh lại.";
        QTest::newRow("stale") << "REAUTH_TOKEN_STALE" << "That verification is more than 5 minutes old. Verify again."
                               << "Lần xác minh đó đã quá 5 phút. Bấm xác minh lại.";
        QTest::newRow("mismatch") << "REAUTH_IDENTITY_MISMATCH"
                                  << "The account you verified is not the signed-in account. Choose the right account, or enter your current password."
                                  << "Tài khoản vừa xác minh không phải tài khoản đang đăng nhập. Hãy chọn đúng tài khoản, hoặc nhập mật khẩu hiện tại.";
        QTest::newRow("disabled") << "REAUTH_ACCOUNT_DISABLED" << "This account has been disabled." << "Tài khoản này đã bị vô hiệu hoá.";
        QTest::newRow("apple no email") << "REAUTH_APPLE_NO_EMAIL"
                                        << "Apple returned no email, so it cannot be matched. Please use another method."
                                        << "Apple không trả về email nên không đối chiếu được. Hãy dùng cách xác minh khác.";
        QTest::newRow("apple hidden") << "REAUTH_APPLE_HIDDEN_EMAIL" << "Apple is hiding this account's email. Please use another method."
                                      << "Apple đang giấu email của tài khoản này. Hãy dùng cách xác minh khác.";
        QTest::newRow("provider off") << "REAUTH_PROVIDER_DISABLED"
                                      << "The server has not enabled this verification method. Pick another one above."
                                      << "Máy chủ chưa bật cách xác minh này. Hãy chọn cách khác ở trên.";
        // This table leaves the code without a message in both languages;
        // passwordChangeErrorMessage does have a text for it, as the first row of
        // passwordChangeTexts shows.
        QTest::newRow("not a reauth code") << "WRONG_PASSWORD" << "" << "";
    }
    void reauthErrorTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, en);
        QFETCH(QString, vi);
        QCOMPARE(reauthErrorMessage(code, AppLocalizationsEn()).value_or(QString()), en);
        QCOMPARE(reauthErrorMessage(code, AppLocalizationsVi()).value_or(QString()), vi);
    }

    // Covers codes with a text of their own, one that gets the re-authentication text, and the
    // general text for what is left.
    void passwordChangeTexts_data()
    {
        QTest::addColumn<int>("status");  // 0: no reply
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong password") << 400 << "WRONG_PASSWORD" << "That password is not correct.";
        QTest::newRow("locked") << 403 << "ACCOUNT_LOCKED"
                                << "Your account has been temporarily locked by Quoven. Contact Quoven support for help.";
        // The text equals the one in reauthErrorTexts, and status 401 does not turn it into a
        // message about an ended session.
        QTest::newRow("reauth table") << 401 << "REAUTH_TOKEN_STALE" << "That verification is more than 5 minutes old. Verify again.";
        QTest::newRow("platform role") << 400 << "PASSWORD_TOO_WEAK"
                                       << "This account has a Quoven platform role (support / affiliate), so the new password must be at least 12 characters. Enter a longer password and try again.";
        QTest::newRow("unchanged") << 400 << "PASSWORD_UNCHANGED" << "The new password must be different from the current one.";
        QTest::newRow("unknown code") << 400 << "SOMETHING_NEW" << "Something went wrong";
        QTest::newRow("no connection") << 0 << "" << "Something went wrong";
    }
    void passwordChangeTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, text);
        // Status 0 stands for a request that got no reply: the failure then has no status or body,
        // just the connectionError kind set below.
        HttpFailure failure = status ? apiFailure(status, code) : HttpFailure{};
        if (!status)
            failure.kind = HttpFailureKind::connectionError;
        // The function takes an exception pointer, as a catch block would have; make_exception_ptr
        // supplies one without throwing.
        QCOMPARE(passwordChangeErrorMessage(std::make_exception_ptr(failure), AppLocalizationsEn()), text);
    }

    // The same connection failure reads "Something went wrong" from passwordChangeErrorMessage.
    // The form function names the network instead, so the two must not be merged without keeping
    // that difference.
    void resetCodeFailureWithoutFallbackSaysNetwork()
    {
        HttpFailure failure;
        failure.kind = HttpFailureKind::connectionError;
        QCOMPARE(passwordFormErrorMessage(std::make_exception_ptr(failure), AppLocalizationsEn()),
                 QStringLiteral("Network error. Check your connection."));
    }

    // Against the sample store: the code goes by "mail", the reset takes it
    // trimmed with the trimmed address, and the new password signs in.
    void resetByMailedCode()
    {
        // Two spaces in front and one behind; the recorded request must hold the bare address.
        settle(repository()->requestPasswordResetCode(QStringLiteral("  ") + SampleStore::ownerEmail() + u' '));
        QCOMPARE(f->server.requests().last().jsonObject().value(QStringLiteral("email")).toString(), SampleStore::ownerEmail());
        const QString code = standin::lastPasswordResetCode(*store, SampleStore::ownerEmail());
        QCOMPARE(code.size(), 6);
        // Address and code go in as parameters, so the coroutine has its own copies for as long as
        // it runs.
        Pending<bool> reset([](std::shared_ptr<AuthRepository> r, QString c) -> QCoro::Task<bool> {
            co_await r->resetPassword(QStringLiteral(" ") + SampleStore::ownerEmail(), QStringLiteral(" ") + c + u' ',
                                      QStringLiteral("mat-khau-moi-2"));
            co_return true;
        }(repository(), code));
        QVERIFY(reset.waitDone());
        QVERIFY2(reset.value(), qPrintable(reset.describeError()));
        // The code is compared with the six characters read from the store, without the spaces
        // added around it above.
        QCOMPARE(f->server.requests().last().jsonObject(),
                 (QJsonObject{{"email", SampleStore::ownerEmail()}, {"code", code}, {"new_password", "mat-khau-moi-2"}}));
        // Asks the store itself, so a success reply that left the old password in place would not
        // pass.
        QVERIFY(store->passwordMatches(SampleStore::ownerEmail(), QStringLiteral("mat-khau-moi-2")));
    }

    void reauthCodeRequest()
    {
        signInAsOwner();
        // The result is the waiting time before another code may be requested; the sample store's
        // reply gives 60.
        QCOMPARE(settle(repository()->requestReauthCode()), 60);
        QCOMPARE(standin::lastReauthCode(*store, SampleStore::ownerEmail()).size(), 6);
        const standin::RecordedRequest sent = f->server.requests().last();
        QCOMPARE(sent.path, QStringLiteral("/auth/reauth-otp"));
        // The request names no account in its body; signInAsOwner must have run so that the store
        // can tell whose code to issue.
        QVERIFY(sent.body.isEmpty());
        // No retry_after: the send action opens again at once.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/reauth-otp"), Reply::json(QJsonObject{}));
        // The reply registered just above answers this second request, and an empty object must
        // give 0, not an error or the earlier 60.
        QCOMPARE(settle(repository()->requestReauthCode()), 0);
    }

    // A refused code request is a refused proof, not an ended session.
    void refusedReauthCodeKeepsTheSession()
    {
        signInAsOwner();
        // A 401 would be easy to take for an expired session, which is why this status is used
        // with a re-authentication code.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/reauth-otp"),
                     Reply::error(401, QStringLiteral("REAUTH_WRONG_PASSWORD")));
        Pending<int> request(repository()->requestReauthCode());
        QVERIFY(request.waitDone());
        QCOMPARE(request.failure().status, 401);
        // Both halves of the session are checked, the user in memory and the stored access token,
        // since either could be dropped alone.
        QVERIFY(f->container->read(signedInUserProvider).user.has_value());
        QVERIFY(f->secure().stored(TokenStore::accessTokenKey).has_value());
    }

    // Time moves only through the fixture's clock, so the test covers more than a minute without
    // waiting. The countdown must follow that clock although it is not passed in.
    void resendCountdown()
    {
        ResendCountdown countdown;
        QVERIFY(countdown.canSend(false));
        countdown.start(3);
        QVERIFY(!countdown.canSend(false));
        f->clock.advance(std::chrono::seconds(2));
        // Started at 3 and moved on by 2 seconds, so 1 remains.
        QCOMPARE(countdown.seconds(), 1);
        // The new 60 replaces the remaining 1; adding them would give 61.
        countdown.start(60);  // a new send starts over
        QCOMPARE(countdown.seconds(), 60);
        f->clock.advance(std::chrono::seconds(60));
        QCOMPARE(countdown.seconds(), 0);
        // At zero the countdown has to stop by itself, not just show 0.
        QVERIFY(!countdown.isTicking());
        QVERIFY(countdown.canSend(false));
        // Passing true blocks sending even with no time left, so the caller's flag and the
        // countdown are separate conditions.
        QVERIFY(!countdown.canSend(true));
    }
};

// The generated moc source below needs the complete class, which is declared in this .cpp, so it
// is included after the definition.
QUOVEN_TEST(PasswordChangeTest)
#include "PasswordChangeTest.moc"
