#include "auth/ReferralCodeStore.h"
#include "auth/ui/ConsentCheckboxes.h"
#include "auth/ui/FinishSignUpScreen.h"
#include "auth/ui/SignUpScreen.h"
#include "auth/ui/VerifyEmailScreen.h"
#include "shell/root/RootTestKit.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleSignUpArea.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleStoreArea.h"
#include "ui/AppCheckbox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/PasswordField.h"
#include "ui/router/PageTransition.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QToolButton>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// One call of the page's navigation callback, kept so that a test can check both where the page
// wanted to go and what it passed along.
struct SignUpNavigation
{
    QString location;
    QVariant extra;
};

// Walks the open dialog routes and returns the first screen of type T found inside one, or nullptr
// when there is none. Tests first poll it with QTRY_VERIFY, since a dialog opens only after a
// server answer, and then call it again for the pointer. The route owns the screen, so the pointer
// is good only while the dialog lives.
template<class T>
T *openSignUpDialog()
{
    for (DialogRoute *route : openDialogRoutes()) {
        if (auto *found = route->findChild<T *>())
            return found;
    }
    return nullptr;
}

// Clicks the middle of the painted box instead of the middle of the widget, as the widget may be
// wider than its box. A failed QVERIFY returns from this helper only, so the calling test carries
// on to its next line.
void tick(AppCheckbox *box)
{
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->boxRect().center().toPoint());
}

}  // namespace

// The sign-up page against the stand-in's sample store, driven by real
// keyboard and mouse events, on the virtual clock.
class SignUpScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    // Built on the server inside the fixture, so it must go before the fixture does. Declaring it
    // after the fixture gives that order on destruction as well, and cleanup() follows the same
    // order by hand.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<SignUpScreen> page;
    // Filled by the callback given to the page. The callback captures this test object, which
    // outlives every page, and init() empties the list so that counts start at zero in each test.
    QList<SignUpNavigation> navigations;

    ProviderContainer &container() { return f->container(); }
    // Creates and shows the page, with an optional referral code as a link would pass it. The
    // default width of 1100 lies above the 900 limit and gives two columns; a test that wants
    // another arrangement passes its own size. Anything the page should find at the start, such as
    // a stored code, has to be in place before this call.
    void openPage(std::optional<QString> ref = std::nullopt, QSize size = QSize(1100, 860))
    {
        page = std::make_unique<SignUpScreen>(
            container(), [this](const QString &location, const QVariant &extra) { navigations.append({location, extra}); },
            ref);
        // Moves the pointer away from the window, so that hover effects do not depend on where the
        // mouse happened to rest.
        QCursor::setPos(QPoint(-1000, -1000));
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        runPostedWork();  // the arrangement the first resize chose is built by a queued call
    }
    // Types into the fields through their line edits, so input filters and capitalising run as
    // they do for a user. The values are untidy on purpose: lower-case names, letters after the
    // phone number and blanks around the address. Typing adds to what a field already holds, so a
    // test that has used a field must clear it first.
    void fillForm(const QString &email)
    {
        QTest::keyClicks(page->storeField()->lineEdit(), QStringLiteral("quan gio"));
        QTest::keyClicks(page->ownerField()->lineEdit(), QStringLiteral("le na"));
        QTest::keyClicks(page->phoneField()->lineEdit(), QStringLiteral("0901 234 567abc"));
        QTest::keyClicks(page->emailField()->lineEdit(), QStringLiteral(" ") + email + u' ');
        QTest::keyClicks(page->passwordField()->lineEdit(), QStringLiteral("mat khau 1"));
        QTest::keyClicks(page->confirmField()->lineEdit(), QStringLiteral("mat khau 1"));
    }
    void tickBoth()
    {
        tick(page->consentBoxes()->termsBox());
        tick(page->consentBoxes()->privacyBox());
    }
    void clickSubmit() { click(page->submitButton()); }
    // Counts the look-ups the server has received, whatever the code was, since the path is
    // matched by its template.
    int referralLookUps()
    {
        return int(f->net->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/referral/{code}")).size());
    }

private Q_SLOTS:
    // The order matters: the store needs the fixture's server, and the routes must be installed
    // before a page sends anything. The status is set to unauthenticated explicitly, so a later
    // change to authenticated can only come from the test's own sign-up.
    void init()
    {
        f = std::make_unique<RootFixture>();
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("demo-owner-1"));
        store->installAll();
        container().notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        navigations.clear();
    }
    void cleanup()
    {
        // Dialogs left open by a failed or unfinished test go first, while the page, store and
        // container they work with still exist.
        for (DialogRoute *route : openDialogRoutes())
            delete route;
        page.reset();
        store.reset();
        f.reset();
        // Runs events still waiting in the queue now, so that they do not reach the next test.
        QCoreApplication::processEvents();
    }

    // The whole road: the form, the e-mail code, and a signed-in owner of a
    // new store that has nothing set up yet; the referral code from the link
    // goes with the registration and is forgotten afterwards.
    void fullSignUpEndsSignedInAsTheNewOwner()
    {
        // The link's code arrives with blanks, in lower case and with a hyphen, and is still
        // expected to appear and be stored as the plain sample code.
        openPage(QStringLiteral(" quoven-24 "));
        QCOMPARE(page->arrangement(), SignUpScreen::Arrangement::twoColumn);
        QCOMPARE(page->referralField()->text(), standin::sampleReferralCode());
        QCOMPARE(f->net->preferences().values.value(ReferralCodeStore::codeKey).toString(), standin::sampleReferralCode());
        // The name comes with the server's answer, so it is awaited. No clock step is needed,
        // because a code from a link skips the typing pause.
        QTRY_COMPARE(page->referrerName().value_or(QString()), standin::sampleReferrerName());

        QVERIFY(!page->submitButton()->isPressEnabled());
        fillForm(QStringLiteral("na@gio.vn"));
        QCOMPARE(page->storeField()->text(), QStringLiteral("Quan Gio"));  // each word capitalised
        QCOMPARE(page->phoneField()->text(), QStringLiteral("0901 234 567"));  // only phone characters
        // A complete form is not enough; both consent boxes have to be ticked before the button
        // accepts a press.
        QVERIFY(!page->submitButton()->isPressEnabled());
        tickBoth();
        QVERIFY(page->submitButton()->isPressEnabled());
        clickSubmit();

        QTRY_VERIFY(openSignUpDialog<VerifyEmailScreen>());
        VerifyEmailScreen *verify = openSignUpDialog<VerifyEmailScreen>();
        // The blanks that fillForm() typed around the address are gone by the time it reaches the
        // dialog.
        QCOMPARE(verify->email(), QStringLiteral("na@gio.vn"));
        QVERIFY(!page->isBusy());  // busy only once the code is accepted
        QTest::keyClicks(verify->codeField()->lineEdit(), standin::lastEmailVerificationCode(*store, QStringLiteral("na@gio.vn")));
        click(verify->verifyButton());

        // Waits for the status first and for the page to be free second. Only then is the user
        // read, because the optional dereferenced below is empty while nobody is signed in.
        QTRY_COMPARE(container().read(authStatusProvider), AuthStatus::authenticated);
        QTRY_VERIFY(!page->isBusy());
        const SignedInUser user = *container().read(signedInUserProvider).user;
        QCOMPARE(user.email, QStringLiteral("na@gio.vn"));
        QCOMPARE(user.role, QStringLiteral("OWNER"));
        QCOMPARE(user.fullName, QStringLiteral("Le Na"));
        // The new owner must get a store of their own and not land in the one the sample store was
        // seeded with.
        QVERIFY(user.storeId != SampleStore::storeId());
        QCOMPARE(store->storeNameOf(user.storeId), QStringLiteral("Quan Gio"));
        // A new store: named, with nothing set up (no Wi-Fi, no location).
        const QJsonObject settings = standin::sampleStoreSettings(*store, user.storeId);
        QCOMPARE(settings.value(QStringLiteral("store_name")).toString(), QStringLiteral("Quan Gio"));
        QVERIFY(settings.value(QStringLiteral("wifi_name")).toString().isEmpty());
        QVERIFY(!settings.contains(QStringLiteral("store_lat")));
        QCOMPARE(navigations.size(), 1);
        QCOMPARE(navigations.first().location, QStringLiteral("/dashboard"));

        const auto sent = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register"));
        // Exactly one registration, although the sign-up went through a second step in the dialog.
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("na@gio.vn"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("mat khau 1"));
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0901 234 567"));
        QCOMPARE(body.value(QStringLiteral("referral_code")).toString(), standin::sampleReferralCode());
        // The code and its time stamp are stored under separate keys, and both have to go once the
        // registration has used the code.
        QVERIFY(!f->net->preferences().values.contains(ReferralCodeStore::codeKey));
        QVERIFY(!f->net->preferences().values.contains(ReferralCodeStore::storedAtKey));
    }

    // Checks fail together without a request; an edit keeps its message
    // until the next submit; a taken address marks the e-mail input only.
    void fieldChecksAndTakenEmail()
    {
        // With verification off, submitting leads straight to the registration request, so this
        // test needs no code dialog.
        standin::setSampleEmailVerificationEnabled(*store, false);
        openPage();
        tickBoth();
        // Calls the submit directly, because the button refuses presses on an untouched form, as
        // the full sign-up test shows. This is how the field checks are reached with everything
        // empty.
        page->submitSignUp();
        QCOMPARE(page->storeNameError().value_or(QString()), QStringLiteral("Vui lòng nhập thông tin này"));
        QCOMPARE(page->emailError().value_or(QString()), QStringLiteral("Vui lòng nhập email"));
        QVERIFY(!page->consentError());
        // The field now holds valid text, yet its message is expected to stay, because the checks
        // run again only on a submit.
        QTest::keyClicks(page->storeField()->lineEdit(), QStringLiteral("Quan"));
        QCOMPARE(page->storeNameError().value_or(QString()), QStringLiteral("Vui lòng nhập thông tin này"));
        QVERIFY(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register")).isEmpty());

        // Takes out the "Quan" typed above; otherwise fillForm() would append to it. The address
        // used next belongs to the seeded owner and is therefore already taken.
        page->storeField()->lineEdit()->clear();
        fillForm(SampleStore::ownerEmail());
        // Three characters are no code: not sent, no error.
        QTest::keyClicks(page->referralField()->lineEdit(), QStringLiteral("abc"));
        clickSubmit();
        QTRY_VERIFY(!page->isBusy());
        // The message for a taken address comes from the server, so it shows up only after the
        // request has returned.
        QTRY_VERIFY(page->emailError().has_value());
        QCOMPARE(*page->emailError(), QStringLiteral("Email này đã được sử dụng"));
        QVERIFY(!page->bannerText());
        // The earlier store name message disappears here because the second submit found the field
        // filled.
        QVERIFY(!page->storeNameError());
        QVERIFY(!page->referralError());
        const auto sent = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent.first().jsonObject().contains(QStringLiteral("referral_code")));
        QVERIFY(container().read(authStatusProvider) != AuthStatus::authenticated);
        QVERIFY(page->consentBoxes()->termsBox()->value());  // the ticks stay
    }

    // A refused referral code marks its input and fills the banner.
    void referralRefusedAtRegistration()
    {
        // Turns verification off so that the refusal comes directly from the registration request.
        standin::setSampleEmailVerificationEnabled(*store, false);
        openPage();
        fillForm(QStringLiteral("moi@gio.vn"));
        tickBoth();
        // The test does not advance the clock after typing, so it does not wait out the pause of
        // the look-up; the refusal is awaited only after the form is submitted.
        QTest::keyClicks(page->referralField()->lineEdit(), QStringLiteral("zzzz9999"));
        QCOMPARE(page->referralField()->text(), QStringLiteral("ZZZZ9999"));
        // Return in the referral field submits the whole form, just as the button would.
        QTest::keyClick(page->referralField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(page->bannerText().has_value());
        const QString refused = QStringLiteral("Mã giới thiệu không đúng hoặc đã ngừng hoạt động");
        QCOMPARE(*page->bannerText(), refused);
        // The same sentence is expected in the banner and at the field, and the focus stays on the
        // field so that the user can correct the code at once.
        QCOMPARE(page->referralError().value_or(QString()), refused);
        QVERIFY(page->referralField()->lineEdit()->hasFocus());
        QVERIFY(!page->isBusy());
    }

    // Typing waits for a 500 ms pause before the code is looked up and kept;
    // an unfinished code shows nothing; the close button forgets it.
    void referralLookUpWaitsForAPause()
    {
        openPage();
        // Three characters do not count as a code yet, so no timer starts and no error is shown.
        QTest::keyClicks(page->referralField()->lineEdit(), QStringLiteral("quo"));
        QVERIFY(!page->isReferralLookUpPending());
        QVERIFY(!page->referralError());
        // Continues the same text: "quo" plus "v-en24" becomes "QUOV-EN24". The field upper-cases
        // while typing and keeps the hyphen on show, but the code saved further down is the plain
        // sample code.
        QTest::keyClicks(page->referralField()->lineEdit(), QStringLiteral("v-en24"));
        QCOMPARE(page->referralField()->text(), QStringLiteral("QUOV-EN24"));
        QVERIFY(page->isReferralLookUpPending());
        // Checks both sides of the limit: at 499 ms nothing has been sent or stored, and one more
        // millisecond makes 500 and starts the look-up.
        f->net->clock.advance(std::chrono::milliseconds(499));
        QCOMPARE(referralLookUps(), 0);
        QVERIFY(!f->net->preferences().values.contains(ReferralCodeStore::codeKey));
        f->net->clock.advance(std::chrono::milliseconds(1));
        QVERIFY(page->isReferralLookUpRunning());
        // The code is stored when the look-up starts and does not wait for the answer, as the
        // look-up is still running here. The stamp equals the clock's present time because the
        // clock has not moved since.
        QCOMPARE(f->net->preferences().values.value(ReferralCodeStore::codeKey).toString(), standin::sampleReferralCode());
        QCOMPARE(f->net->preferences().values.value(ReferralCodeStore::storedAtKey).toLongLong(), f->net->clock.nowMs());
        QTRY_COMPARE(page->referrerName().value_or(QString()), standin::sampleReferrerName());
        QCOMPARE(referralLookUps(), 1);
        QVERIFY(!page->isReferralLookUpRunning());

        auto *close = page->findChild<QToolButton *>(QStringLiteral("referral-clear"));
        QVERIFY(close && close->isVisible());
        // Clearing has to empty the field, the referrer's name and the stored code together; a
        // code left in the preferences would be offered again on the next visit.
        click(close);
        QCOMPARE(page->referralField()->text(), QString());
        QVERIFY(!page->referrerName());
        QVERIFY(!f->net->preferences().values.contains(ReferralCodeStore::codeKey));

        // An unknown code is shown as such once looked up.
        QTest::keyClicks(page->referralField()->lineEdit(), QStringLiteral("NOPE1"));
        // Uses the page's own delay constant, so this step stays right if the pause changes; the
        // 499 and 1 above would have to be adapted by hand.
        f->net->clock.advance(SignUpScreen::referralLookUpDelay);
        QTRY_COMPARE(page->referralError().value_or(QString()),
                     QStringLiteral("Mã giới thiệu không đúng hoặc đã ngừng hoạt động"));
        // Typing again clears it at once.
        QTest::keyClick(page->referralField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!page->referralError());
    }

    // Without "ref" the page offers the code kept on this PC; a code from
    // the link replaces it and starts its 30 days again.
    void storedCodeAndLinkCode()
    {
        // Writes through the same store class the page uses, before the page opens, so the page
        // finds the code as if from an earlier visit.
        ReferralCodeStore referral([this]() -> PreferencesStore & { return f->net->preferences(); });
        referral.saveReferralCode(QStringLiteral("OLD12345"));
        const qint64 savedAt = f->net->clock.nowMs();
        openPage();
        QCOMPARE(page->referralField()->text(), QStringLiteral("OLD12345"));
        QVERIFY(!page->isReferralLookUpPending());  // put in, not typed: no pause to wait for
        // The server does not know this code. The error arrives without a clock step, which shows
        // that a stored code is looked up at once.
        QTRY_VERIFY(page->referralError().has_value());
        // Closes the first page before time moves on. Without this, openPage() would construct the
        // second page while the first one still existed, as the old object is released only after
        // the new one is made.
        page.reset();

        // The virtual clock moves only when told to, so without this step the new stamp could
        // equal the old one and the comparison at the end would fail.
        f->net->clock.advance(std::chrono::hours(24));
        openPage(QStringLiteral("quoven24"));
        QCOMPARE(page->referralField()->text(), standin::sampleReferralCode());
        QCOMPARE(f->net->preferences().values.value(ReferralCodeStore::codeKey).toString(), standin::sampleReferralCode());
        QVERIFY(f->net->preferences().values.value(ReferralCodeStore::storedAtKey).toLongLong() > savedAt);
    }

    // The way back always slides towards the sign-in page.
    void backToSignIn()
    {
        openPage(std::nullopt, QSize(700, 800));
        QCOMPARE(page->arrangement(), SignUpScreen::Arrangement::card);
        click(page->findChild<QWidget *>(QStringLiteral("register-go-login")));
        QCOMPARE(navigations.size(), 1);
        QCOMPARE(navigations.first().location, QStringLiteral("/login"));
        // The flag gives the direction of the page transition; false means that the target lies
        // before this page, so the slide runs backwards.
        QVERIFY(!navigations.first().extra.value<NavDirectionExtra>().targetIsAfter);
        // Pins the limits: 900 is already two columns, 899 still a card, and 599 compact. The 700
        // used above falls in the card range.
        QCOMPARE(SignUpScreen::arrangementFor(900), SignUpScreen::Arrangement::twoColumn);
        QCOMPARE(SignUpScreen::arrangementFor(899), SignUpScreen::Arrangement::card);
        QCOMPARE(SignUpScreen::arrangementFor(599), SignUpScreen::Arrangement::compact);
    }

    // Google sign-up of a newcomer: the finish dialog takes over what the
    // page holds and makes the store with the server's ticket.
    void googleSignUpFinishes()
    {
        openPage();
        // Only the store name is filled in. The other fields may stay empty, as the identity and
        // the finish dialog supply the rest.
        QTest::keyClicks(page->storeField()->lineEdit(), QStringLiteral("Quan May"));
        tickBoth();
        page->startOAuthSignUp(QStringLiteral("google"),
                               standin::issueSampleGoogleIdToken(*store, standin::sampleNewGoogleEmail()));
        // The page is busy as soon as the call returns, before any answer, and it stays so until
        // the finish dialog has ended.
        QVERIFY(page->isBusy());
        QTRY_VERIFY(openSignUpDialog<FinishSignUpScreen>());
        FinishSignUpScreen *finish = openSignUpDialog<FinishSignUpScreen>();
        QCOMPARE(finish->storeField()->text(), QStringLiteral("Quan May"));
        QCOMPARE(finish->ownerField()->text(), QStringLiteral("Khách Mới"));  // the name the identity gave
        // This identity brings an address, so the dialog has no field for one, and the request
        // further down carries a null e-mail.
        QVERIFY(!finish->realEmailField());
        QCOMPARE(finish->submitHint().value_or(QString()),
                 QStringLiteral("Điền đủ các ô bắt buộc và đánh dấu hai ô đồng ý để tiếp tục."));
        QVERIFY(!finish->submitButton()->isPressEnabled());
        // The phone number is the last required entry: the store and owner names are already
        // filled, and the ticks made on the page count here too. The referral code is optional.
        QTest::keyClicks(finish->phoneField()->lineEdit(), QStringLiteral("0902"));
        QTest::keyClicks(finish->referralField()->lineEdit(), QStringLiteral(" quoven24 "));
        QVERIFY(finish->submitButton()->isPressEnabled());
        click(finish->submitButton());

        QTRY_COMPARE(container().read(authStatusProvider), AuthStatus::authenticated);
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(container().read(signedInUserProvider).user->email, standin::sampleNewGoogleEmail());
        QCOMPARE(navigations.last().location, QStringLiteral("/dashboard"));
        const auto sent = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register/oauth"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().jsonObject();
        // Unlike the page's own field, which upper-cases while typing, this dialog sends the code
        // in the case it was typed.
        QCOMPARE(body.value(QStringLiteral("referral_code")).toString(), QStringLiteral("quoven24"));  // trimmed, as typed
        QVERIFY(body.value(QStringLiteral("email")).isNull());
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0902"));
    }

    // Escape closes the finish dialog while its request runs; the account is
    // made all the same, and the referral code it used leaves the PC.
    void referralClearedAfterASignUpFinishedBehindAClosedDialog()
    {
        openPage(QStringLiteral("quoven24"));
        QVERIFY(f->net->preferences().values.contains(ReferralCodeStore::codeKey));
        QTest::keyClicks(page->storeField()->lineEdit(), QStringLiteral("Quan May"));
        tickBoth();
        page->startOAuthSignUp(QStringLiteral("google"),
                               standin::issueSampleGoogleIdToken(*store, standin::sampleNewGoogleEmail()));
        QTRY_VERIFY(openSignUpDialog<FinishSignUpScreen>());
        // A QPointer, because closing the dialog destroys the screen while the test still holds
        // it; the pointer then turns null, which is what the wait below looks for.
        QPointer<FinishSignUpScreen> finish = openSignUpDialog<FinishSignUpScreen>();
        QTest::keyClicks(finish->phoneField()->lineEdit(), QStringLiteral("0902"));
        click(finish->submitButton());
        // Makes sure the request is under way before Escape is pressed; otherwise the test would
        // only cover an ordinary cancel.
        QVERIFY(finish->isBusy());
        QTest::keyClick(DialogRoute::enclosing(finish), Qt::Key_Escape);
        QTRY_VERIFY(!finish);
        QTRY_COMPARE(container().read(authStatusProvider), AuthStatus::authenticated);
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register/oauth")).size(), 1);
        // Waited for separately, since the stored code may be removed slightly later than the
        // status changes.
        QTRY_VERIFY(!f->net->preferences().values.contains(ReferralCodeStore::codeKey));
        QVERIFY(!f->net->preferences().values.contains(ReferralCodeStore::storedAtKey));
    }

    // A finish the server refuses as an existing account closes the dialog;
    // the page shows why, with the way to sign in under it.
    void googleFinishForExistingAccount()
    {
        openPage();
        tickBoth();
        page->startOAuthSignUp(QStringLiteral("google"),
                               standin::issueSampleGoogleIdToken(*store, standin::sampleNewGoogleEmail()));
        QTRY_VERIFY(openSignUpDialog<FinishSignUpScreen>());
        FinishSignUpScreen *finish = openSignUpDialog<FinishSignUpScreen>();
        QTest::keyClicks(finish->storeField()->lineEdit(), QStringLiteral("Quan"));
        QTest::keyClicks(finish->phoneField()->lineEdit(), QStringLiteral("09"));
        // Makes one request to the finish path fail. The earlier identity request uses a different
        // path, so the failure cannot be spent on it.
        f->net->server.failNext(1, Reply::error(409, QStringLiteral("OAUTH_ACCOUNT_EXISTS")),
                                QStringLiteral("/auth/register/oauth"));
        click(finish->submitButton());
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!openSignUpDialog<FinishSignUpScreen>());
        QCOMPARE(page->bannerText().value_or(QString()), QStringLiteral("Email này đã có tài khoản Quoven — hãy đăng nhập."));
        auto *signIn = page->findChild<QWidget *>(QStringLiteral("error-go-login"));
        QVERIFY(signIn && signIn->isVisible());
        QVERIFY(container().read(authStatusProvider) != AuthStatus::authenticated);

        // Cancel leaves no banner behind and the page free again.
        page->startOAuthSignUp(QStringLiteral("google"),
                               standin::issueSampleGoogleIdToken(*store, standin::sampleNewGoogleEmail()));
        QTRY_VERIFY(openSignUpDialog<FinishSignUpScreen>());
        QVERIFY(!page->bannerText());
        click(openSignUpDialog<FinishSignUpScreen>()->cancelButton());
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!page->bannerText());
    }

    // A Google identity that already has an account just signs in.
    void googleIdentityWithAnAccountSignsIn()
    {
        openPage();
        // The consent boxes are not ticked here: someone who already has an account signs in
        // without them and never sees the finish dialog.
        page->startOAuthSignUp(QStringLiteral("google"), standin::issueSampleGoogleIdToken(*store, SampleStore::ownerEmail()));
        QTRY_COMPARE(container().read(authStatusProvider), AuthStatus::authenticated);
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!openSignUpDialog<FinishSignUpScreen>());
        QCOMPARE(navigations.size(), 1);
        QVERIFY(navigations.first().location != u"/register");
    }
};

// The test class is declared in this .cpp file, so the moc output included below has to be
// compiled with it; without that include the Q_OBJECT class would not link.
QUOVEN_TEST(SignUpScreenTest)
#include "SignUpScreenTest.moc"
