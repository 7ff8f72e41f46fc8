/*
 * Data-driven Qt tests for the sign-up rules that need no network: form checks, completeness, and
 * the mapping from a failure to the text a user sees. Rows name an input or describe a failure as
 * text; the test slot turns that text into a form or an exception, calls the function under test
 * with the English texts, and compares the result. The helpers in the unnamed namespace build
 * those inputs, so a row stays one line long. Expected sentences are written out in full, so
 * rewording an English text means changing the rows here too.
 */
#include "auth/SignUpChecks.h"
#include "auth/SignUpErrorMessages.h"
#include "auth/RoleNotAllowedFailure.h"
#include "core/net/HttpFailure.h"
#include "core/net/JsonBody.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace {

using Errors = std::optional<QString>;

// Shared by the inputs that have no sentence of their own for being empty. Phone and email do have
// one, so their rows spell it out.
const QString required = QStringLiteral("This field is required");

// The valid baseline: a test changes one input and can blame any error on that change. It must
// keep passing `isSignUpFormComplete`, which `allMessagesTogether` verifies before it starts
// removing things.
SignUpForm completeSignUpForm()
{
    return SignUpForm{QStringLiteral("Quán Gió"), QStringLiteral("Lê Na"), QStringLiteral("0901 234 567"),
                      QStringLiteral("na@gio.vn"), QStringLiteral("mat-khau-1"), QStringLiteral("mat-khau-1"),
                      true, true};
}

// A failure as the HTTP client hands it over: the status and the decoded body.
std::exception_ptr answered(int status, const QByteArray &body)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.body = body;
    // Decoded from the same bytes as `body`, so the two cannot disagree. The body may be empty, as
    // in the `409:` row, where the status is all there is to go by.
    failure.json = decodeJsonBody(body);
    return std::make_exception_ptr(failure);
}

// A request that got no reply: only the kind is set, while status, body and JSON keep their
// defaults.
std::exception_ptr unanswered(HttpFailureKind kind)
{
    HttpFailure failure;
    failure.kind = kind;
    return std::make_exception_ptr(failure);
}

// Turns the text in a `failure` column into an exception. Fixed words stand for failures without a
// reply or outside HTTP; other text is read as `status:body`. A new word needs its own branch
// before the split, because text without a colon would become status 0 with the word itself as the
// body.
std::exception_ptr failureFor(const QString &kind)
{
    if (kind == u"role")
        return std::make_exception_ptr(RoleNotAllowedFailure(QStringLiteral("STAFF")));
    if (kind == u"offline")
        return unanswered(HttpFailureKind::connectionError);
    if (kind == u"timeout")
        return unanswered(HttpFailureKind::connectionTimeout);
    if (kind == u"receive-timeout")
        return unanswered(HttpFailureKind::receiveTimeout);
    // Splits at the first colon only, since JSON has colons of its own: `400:{"code":"X"}` gives
    // status 400 and the body `{"code":"X"}`.
    const qsizetype colon = kind.indexOf(u':');
    return answered(kind.left(colon).toInt(), kind.mid(colon + 1).toUtf8());
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

// The sign-up forms' own checks and the sentences their failures map to.
class SignUpChecksTest : public QObject
{
    Q_OBJECT

    AppLocalizationsEn en;

private Q_SLOTS:
    // Each input's checks, in their order, with everything else valid.
    void fieldChecks_data()
    {
        // `field` picks the input to overwrite in the valid form, and an empty `expected` means
        // that the input must show no error.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString longName = QString(256, u'a');
        QTest::newRow("store blank") << "store" << "   " << required;
        // Each ă takes two bytes in UTF-8, so this value is 510 bytes long and still fits: the
        // limit of 255 counts characters. The next row goes one over it.
        QTest::newRow("store 255 fits") << "store" << QString(255, u'ă') << QString();
        QTest::newRow("store 256 too long") << "store" << longName
                                           << QStringLiteral("Too long: at most 255 characters (you have 256).");
        QTest::newRow("owner blank") << "owner" << "" << required;
        QTest::newRow("phone blank") << "phone" << " " << QStringLiteral("Please enter a phone number");
        // One over the limit of 32. The message reports the actual length as well, so the number
        // in brackets has to follow the value.
        QTest::newRow("phone 33") << "phone" << QString(33, u'9')
                                  << QStringLiteral("Too long: at most 32 characters (you have 33).");
        QTest::newRow("email blank") << "email" << "  " << QStringLiteral("Email is required");
        QTest::newRow("email without @") << "email" << "na.gio.vn" << QStringLiteral("Invalid email");
        // 251 letters plus the 4 characters of `@b.c` make 255, one over the limit. The address
        // has its @, so the length is what gets reported and not the invalid-email sentence.
        QTest::newRow("email 255") << "email" << (QString(251, u'a') + QStringLiteral("@b.c"))
                                   << QStringLiteral("Too long: at most 254 characters (you have 255).");
        QTest::newRow("password empty") << "password" << "" << required;
        // Seven letters, yet 11 bytes in UTF-8 when the accented ones are precomposed. The minimum
        // of 8 must therefore not be measured in bytes, although the maximum is.
        QTest::newRow("password 7 code points") << "password" << QStringLiteral("mậtkhẩu") << QStringLiteral("Password must be at least 8 characters");
        // Two blanks, three letters and three blanks make 8, which is accepted: a password is not
        // trimmed before it is measured, whereas a store name of blanks counts as empty.
        QTest::newRow("password 8 with blanks") << "password" << QStringLiteral("  abc   ") << QString();
        // 25 characters of 3 UTF-8 bytes each: 75 bytes.
        QTest::newRow("password 75 bytes") << "password" << QString(25, QChar(0x1EA1))
                                           << QStringLiteral("Password is too long (max 72 bytes — accented letters take 2–3 bytes).");
        QTest::newRow("confirm empty") << "confirm" << "" << required;
        // Differs from the password of the baseline form, which ends in 1.
        QTest::newRow("confirm differs") << "confirm" << "mat-khau-2" << QStringLiteral("Passwords do not match");
    }
    // Puts the value into one input of the valid form, then checks two things: that input shows
    // the expected sentence, and nothing else shows any. The three chains on `field` must name the
    // same inputs, and an unknown name falls through to the repeated password in all of them.
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        SignUpForm form = completeSignUpForm();
        QString *target = field == u"store"      ? &form.storeName
                          : field == u"owner"    ? &form.ownerName
                          : field == u"phone"    ? &form.phone
                          : field == u"email"    ? &form.email
                          : field == u"password" ? &form.password
                                                 : &form.confirmPassword;
        *target = value;
        // The repetition has to follow the password, or each password row would also raise the
        // mismatch error and fail the check on the other inputs.
        if (field == u"password")
            form.confirmPassword = value;
        const SignUpFieldErrors errors = checkSignUpForm(form, en);
        const Errors shown = field == u"store"      ? errors.storeName
                             : field == u"owner"    ? errors.ownerName
                             : field == u"phone"    ? errors.phone
                             : field == u"email"    ? errors.email
                             : field == u"password" ? errors.password
                                                    : errors.confirmPassword;
        // A missing error is folded into an empty string, which lets the rows use a plain QString
        // column for both outcomes.
        QCOMPARE(shown.value_or(QString()), expected);
        // No other input complains.
        SignUpFieldErrors others = errors;
        (field == u"store"      ? others.storeName
         : field == u"owner"    ? others.ownerName
         : field == u"phone"    ? others.phone
         : field == u"email"    ? others.email
         : field == u"password" ? others.password
                                : others.confirmPassword)
            .reset();
        // The empty password was copied into the repetition above, so both inputs rightly report
        // that they are required.
        if (field == u"password" && value.isEmpty())
            others.confirmPassword.reset();  // the empty repetition too
        // With the tested input reset, the whole struct must equal a default one. This also covers
        // the consent error, which no row names.
        QCOMPARE(others, SignUpFieldErrors{});
    }

    // Every message of one submit at once; the button waits for all inputs
    // and both ticks.
    void allMessagesTogether()
    {
        // A default form has empty texts and no ticks, so all checks fail together; stopping at
        // the first error would leave the later comparisons without a message.
        const SignUpFieldErrors errors = checkSignUpForm(SignUpForm{}, en);
        QCOMPARE(errors.storeName, Errors(required));
        QCOMPARE(errors.ownerName, Errors(required));
        QCOMPARE(errors.phone, Errors(QStringLiteral("Please enter a phone number")));
        QCOMPARE(errors.email, Errors(QStringLiteral("Email is required")));
        QCOMPARE(errors.password, Errors(required));
        QCOMPARE(errors.confirmPassword, Errors(required));
        QCOMPARE(errors.consent, Errors(QStringLiteral("Tick both boxes to continue.")));

        SignUpForm form = completeSignUpForm();
        // Confirms the baseline first. Otherwise the negative checks below could pass for a reason
        // other than the one input they change.
        QVERIFY(isSignUpFormComplete(form));
        form.acceptedPrivacy = false;
        QVERIFY(!isSignUpFormComplete(form));
        // One missing tick gives the same sentence as two missing ticks.
        QCOMPARE(checkSignUpForm(form, en).consent, Errors(QStringLiteral("Tick both boxes to continue.")));
        form = completeSignUpForm();
        // Blanks alone do not count as a phone number, so the form stays incomplete just as it
        // would with an empty one.
        form.phone = QStringLiteral("  ");
        QVERIFY(!isSignUpFormComplete(form));
    }

    void emailCheckNeeded_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("needed");
        // The blanks around the address must not stop it from being recognised.
        QTest::newRow("plain") << " na@gio.vn " << true;
        // `.invalid` is a top-level domain reserved for names that never resolve, so no mail could
        // arrive there. Domain names ignore case, hence the capitals.
        QTest::newRow("reserved any case") << "na@gio.INVALID" << false;
        // Text that is not an address needs no code; the form check reports it as an invalid email
        // instead.
        QTest::newRow("no @") << "na.gio.vn" << false;
    }
    void emailCheckNeeded()
    {
        QFETCH(QString, email);
        QFETCH(bool, needed);
        QCOMPARE(needsEmailVerification(email), needed);
    }

    // Where a failed registration lands: an input, the banner, or both.
    void registrationFailures_data()
    {
        // `failure` is written in the notation of `failureFor`. `input` names where `message`
        // belongs, and an empty `input` or `banner` means that nothing is shown there.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("banner");
        const QString failed = QStringLiteral("Registration failed. Please try again.");
        const QString invalidReferral = QStringLiteral("That referral code is invalid or no longer active");
        QTest::newRow("terms") << "400:{\"error\":{\"code\":\"TERMS_NOT_ACCEPTED\"}}" << "consent"
                               << "Tick both boxes to continue." << QString();
        QTest::newRow("phone") << "400:{\"error\":{\"code\":\"REGISTER_PHONE_REQUIRED\"}}" << "phone"
                               << "Please enter a phone number" << QString();
        // Referral problems are the rows that fill both places: the sentence stands at the input
        // and in the banner.
        QTest::newRow("referral invalid") << "400:{\"error\":{\"code\":\"REFERRAL_INVALID\"}}" << "referral"
                                          << invalidReferral << invalidReferral;
        // The body carries a message of its own, `x`, which must not reach the user: the sentence
        // comes from the app's texts, chosen by the code.
        QTest::newRow("referral self") << "400:{\"error\":{\"code\":\"REFERRAL_SELF\",\"message\":\"x\"}}" << "referral"
                                       << "You cannot use your own referral code"
                                       << "You cannot use your own referral code";
        // Only the nested shape names a referral problem.
        QTest::newRow("referral flat") << "400:{\"code\":\"REFERRAL_INVALID\"}" << QString() << QString() << failed;
        QTest::newRow("email taken") << "400:{\"error\":{\"code\":\"EMAIL_TAKEN\"}}" << "email"
                                     << "This email is already in use" << QString();
        // An empty body offers no code, so status 409 alone has to lead to the email input.
        QTest::newRow("409 without code") << "409:" << "email" << "This email is already in use" << QString();
        // A password rule broken on the server is told in the banner and marks no input, though
        // the form's own check places the same sentence at the password.
        QTest::newRow("password rule") << "400:{\"error\":{\"code\":\"PASSWORD_TOO_SHORT\"}}" << QString() << QString()
                                       << "Password must be at least 8 characters";
        QTest::newRow("offline") << "offline" << QString() << QString() << "Network error. Check your connection.";
        QTest::newRow("connect timeout") << "timeout" << QString() << QString() << "Network error. Check your connection.";
        // Unlike the connect timeout above, this one gets the general sentence and not the one
        // about the network.
        QTest::newRow("receive timeout") << "receive-timeout" << QString() << QString() << failed;
        QTest::newRow("server error") << "500:{\"error\":{\"code\":\"INTERNAL\"}}" << QString() << QString() << failed;
        // The exception is no `HttpFailure` here, so the mapping must also cope with other types
        // and fall back to the general sentence.
        QTest::newRow("role not allowed") << "role" << QString() << QString() << failed;
    }
    // Builds the complete expected view from the row and compares it as a whole, so a message that
    // turns up in a second place fails the row as well.
    void registrationFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(QString, banner);
        const RegistrationFailureView view = registrationFailureView(failureFor(failure), en);
        RegistrationFailureView expected;
        if (input == u"consent")
            expected.consent = message;
        else if (input == u"phone")
            expected.phone = message;
        else if (input == u"email")
            expected.email = message;
        else if (input == u"referral")
            expected.referral = message;
        // The focus request goes with the referral input alone; rows for the other inputs expect
        // it to stay off.
        expected.focusReferral = input == u"referral";
        // Without banner text the member is left at its default and not assigned an empty string,
        // because a view may treat the two as different.
        if (!banner.isEmpty())
            expected.banner = banner;
        QCOMPARE(view, expected);
    }

    // A Google (or Apple) start that failed: one sentence for the banner.
    void oauthStartFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("expected");
        // This row and the three after it each carry a code under a different status (503, 401,
        // 400, 403), and each has its own sentence.
        QTest::newRow("google off") << "503:{\"error\":{\"code\":\"GOOGLE_NOT_CONFIGURED\"}}"
                                    << "Google sign-in isn't enabled on this system. Sign in with your email and password, or contact Yelmar.";
        QTest::newRow("token") << "401:{\"error\":{\"code\":\"GOOGLE_TOKEN_INVALID\"}}"
                               << "Your Google sign-in session is invalid or has expired. Please try again.";
        QTest::newRow("provider") << "400:{\"error\":{\"code\":\"OAUTH_PROVIDER_UNSUPPORTED\"}}"
                                  << "This sign-up method is not supported. Sign up with your email and password.";
        QTest::newRow("locked") << "403:{\"error\":{\"code\":\"ACCOUNT_LOCKED\"}}"
                                << "Your account has been temporarily locked by Quoven. Contact Quoven support for help.";
        QTest::newRow("offline") << "offline" << "Network error. Check your connection.";
        // An unknown code and a failure that is no HTTP failure end in the same general sentence,
        // the one a failed registration shows.
        QTest::newRow("other") << "500:{\"error\":{\"code\":\"INTERNAL\"}}" << "Registration failed. Please try again.";
        QTest::newRow("not a request") << "role" << "Registration failed. Please try again.";
    }
    // Uses the same failure notation as the registration rows, but the result is a single string,
    // with no inputs to mark.
    void oauthStartFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, expected);
        QCOMPARE(oauthSignUpErrorMessage(failureFor(failure), en), expected);
    }

    // The finish dialog: three codes close it with a message for the page,
    // the rest mark one of its inputs.
    void finishFailures_data()
    {
        // `place` is `close`, the name of an input, or `general`. It decides which parts of the
        // view must be filled and which must stay empty.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("offerSignIn");
        QTest::newRow("ticket") << "OAUTH_TICKET_INVALID" << "close"
                                << "The sign-up session expired. Click the Google or Apple button again." << false;
        // The one row that offers signing in: the account exists already, so starting the sign-up
        // again would not help.
        QTest::newRow("exists") << "OAUTH_ACCOUNT_EXISTS" << "close"
                                << "This email already has a Quoven account — please sign in." << true;
        QTest::newRow("email fixed") << "OAUTH_EMAIL_NOT_ALLOWED" << "close"
                                     << "The email cannot be changed for this sign-up. Click the Google or Apple button again." << false;
        QTest::newRow("terms") << "TERMS_NOT_ACCEPTED" << "consent" << "Tick both boxes to continue." << false;
        QTest::newRow("name") << "FULL_NAME_REQUIRED" << "owner" << "This field is required" << false;
        QTest::newRow("phone") << "REGISTER_PHONE_REQUIRED" << "phone" << "Please enter a phone number" << false;
        QTest::newRow("not verified") << "EMAIL_NOT_VERIFIED" << "email"
                                      << "This email has not been verified. Enter the code we sent to it." << false;
        QTest::newRow("taken") << "EMAIL_TAKEN" << "email" << "This email is already in use" << false;
        QTest::newRow("unusable") << "EMAIL_NOT_USABLE" << "email"
                                  << "This address cannot receive email. Enter an email you actually use." << false;
        QTest::newRow("referral") << "REFERRAL_INVALID" << "referral"
                                  << "That referral code is invalid or no longer active" << false;
        QTest::newRow("referral self") << "REFERRAL_SELF" << "referral" << "You cannot use your own referral code" << false;
        // An unknown code leaves the dialog open with a general message. `expected` stays empty
        // because the test looks only at whether that message is there, not at its wording.
        QTest::newRow("other") << "SOMETHING_ELSE" << "general" << QString() << false;
    }
    void finishFailures()
    {
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        QFETCH(bool, offerSignIn);
        // The rows hold bare codes, which are wrapped here in the nested error shape under status
        // 400.
        const FinishSignUpFailureView view = finishSignUpFailureView(
            answered(400, QStringLiteral("{\"error\":{\"code\":\"%1\"}}").arg(code).toUtf8()), en);
        QCOMPARE(view.close, place == u"close");
        QCOMPARE(view.offerSignIn, offerSignIn);
        if (place == u"close")
            QCOMPARE(view.closeMessage, expected);
        // Gives the expected text for the place named by the row and no error for the others. All
        // five inputs are thus checked in each row: `phone` demands a text at the phone and
        // nothing at the other four, while `close` and `general` demand five empty inputs.
        const auto at = [&](const char *name) { return place == QLatin1String(name) ? Errors(expected) : Errors(); };
        QCOMPARE(view.consent, at("consent"));
        QCOMPARE(view.ownerName, at("owner"));
        QCOMPARE(view.phone, at("phone"));
        QCOMPARE(view.realEmail, at("email"));
        QCOMPARE(view.referral, at("referral"));
        QCOMPARE(bool(view.general), place == u"general");
    }

    // The finish dialog's own checks and its hint.
    void finishChecks()
    {
        // Starts with a private email for which nothing has been chosen: no real address is typed
        // and the box for keeping the hidden one is not ticked. The steps below change this one
        // form in turn, so their order matters.
        FinishSignUpForm form{QStringLiteral("Quán Gió"), QStringLiteral("Lê Na"), QStringLiteral("0901"), QString(),
                              true, false, true, true};
        const QString choose = QStringLiteral("Enter your real email, or tick the confirmation box above.");
        QCOMPARE(finishSignUpHint(form, en), Errors(choose));
        QCOMPARE(checkFinishSignUpForm(form, en).hiddenEmail, Errors(choose));
        // Typing something counts as a choice, so the hint and the error at the hidden email go
        // away even though the text is no address. Only the full check reports that, at the real
        // email.
        form.realEmail = QStringLiteral("na.gio.vn");
        QCOMPARE(finishSignUpHint(form, en), Errors());
        QCOMPARE(checkFinishSignUpForm(form, en).realEmail, Errors(QStringLiteral("Invalid email")));
        QCOMPARE(checkFinishSignUpForm(form, en).hiddenEmail, Errors());
        form.realEmail.clear();
        // The other way to choose: the address is empty again, and the tick alone satisfies the
        // check.
        form.keepHiddenEmail = true;
        QVERIFY(!checkFinishSignUpForm(form, en).any());
        form.acceptedTerms = false;
        // With the email choice settled, the hint moves on to the general sentence about missing
        // fields and ticks.
        QCOMPARE(finishSignUpHint(form, en),
                 Errors(QStringLiteral("Fill in all required fields and tick both consent boxes to continue.")));
        form.privateEmail = false;  // a Google identity: no real-email choice at all
        form.acceptedTerms = true;
        // Back to the combination that failed at the start, with neither an address nor the tick.
        // It passes now because `privateEmail` is off.
        form.keepHiddenEmail = false;
        QVERIFY(!checkFinishSignUpForm(form, en).any());
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included below the class.
// Qt Test finds the private slots through it and feeds a slot from the one with the same name plus
// `_data`.
QUOVEN_TEST(SignUpChecksTest)
#include "SignUpChecksTest.moc"
