/*
 * Exercises the password change, the forced-change gate, the password reset and the sign-in page's
 * links with key presses and mouse clicks, against a SampleStore that answers on the fixture's
 * server. init builds the fixture and the store for each test, and signInOwner adds a session with
 * tokens issued by that store. Dialogs are opened on hostWidget, by the sign-in page or by the
 * gate, whose checks need the app clock to be moved on through waitForGate or letTheGateCheck.
 * Results are read from the dialog and its outcome, from the container's providers and from the
 * store's own record of the password.
 */
#include "auth/GoogleDesktopFlow.h"
#include "auth/StandInBrowser.h"
#include "auth/ui/ChangePasswordDialog.h"
#include "auth/ui/ForgotPasswordDialog.h"
#include "auth/ui/GoogleSignInButton.h"
#include "auth/ui/SignInPage.h"
#include "shell/root/ForcedPasswordGate.h"
#include "shell/root/RootTestKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/PasswordField.h"

#include <QApplication>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// The store is created with this password, so a test that needs a correct current password types
// it.
const QString dialogsOwnerPassword = QStringLiteral("mat-khau-tam-1");

// QVERIFY returns from this helper only: on a null widget the failure is recorded, and the calling
// test goes on to its next line.
void clickOn(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Adds to what the field already holds, since nothing is cleared first. forgotStepsAndCountdown
// builds a password in two parts this way.
void typeInto(PasswordField *field, const QString &text)
{
    QTest::keyClicks(field->lineEdit(), text);
}

}  // namespace

// The password dialogs, the forced gate and the sign-in page's Google
// button, driven by real events against the sample store.
class PasswordDialogsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;
    std::shared_ptr<QUrl> endpoint;
    // Made on first use by hostWidget, for the tests that open a dialog or place a button
    // themselves.
    std::unique_ptr<QWidget> host;

    ProviderContainer &container() { return f->container(); }
    // Puts mustChange on the store's account and, if true, into the container's provider as well.
    // The user's e-mail and store id are overwritten to match the sample account the tokens were
    // issued for.
    void signInOwner(bool mustChange)
    {
        store->account(SampleStore::ownerEmail())->mustChangePassword = mustChange;
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->net->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner();
        user.email = SampleStore::ownerEmail();
        user.storeId = SampleStore::storeId();
        f->net->signIn(user);
        // Set only after the user is signed in. With nobody signed in the gate would clear the
        // flag, as gateWithNobodySignedInIsCleared shows.
        if (mustChange)
            container().notifier(mustChangePasswordProvider).set(true);
    }
    // Built once per test and then reused. A window that is not exposed gives only a warning,
    // since this function has to return a widget whatever happens.
    QWidget &hostWidget()
    {
        if (!host) {
            host = std::make_unique<QWidget>();
            host->resize(900, 700);
            host->show();
            if (!QTest::qWaitForWindowExposed(host.get()))
                qWarning("host window not exposed");
        }
        return *host;
    }
    // The gate checks after the next frame, on the app clock.
    bool waitForGate(const std::function<bool()> &done)
    {
        // Each poll moves the app clock on by 1 ms before asking, so scheduled checks come due
        // while the event loop runs. The 20000 is a limit in real milliseconds, apart from the app
        // clock.
        return QTest::qWaitFor([this, &done] {
            f->net->clock.advance(std::chrono::milliseconds(1));
            return done();
        }, 20000);
    }
    // Lets every check the gate has scheduled run: the checks it queues on
    // the clock fire, and the work they post runs, until none is left.
    void letTheGateCheck()
    {
        // Posted work goes first in a round, as it may schedule a check that the 1 ms step then
        // fires. Work posted by that check runs in the next round or, after the last one, in the
        // call below the loop. The clock moves 4 ms in all.
        for (int round = 0; round < 4; ++round) {
            runPostedWork();
            f->net->clock.advance(std::chrono::milliseconds(1));
        }
        runPostedWork();
    }
    // Looks through all open routes, because the forced dialog can be open at the same time as the
    // reset form. Null means not shown yet, so the call can serve as a wait condition.
    ForgotPasswordDialog *shownForgotForm()
    {
        for (DialogRoute *route : openDialogRoutes()) {
            if (auto *form = route->findChild<ForgotPasswordDialog *>())
                return form;
        }
        return nullptr;
    }
    // Null while the gate shows no dialog, which is what the waits for the gate poll on.
    ChangePasswordDialog *gateForm()
    {
        DialogRoute *route = f->root->passwordGate()->dialog();
        return route ? route->findChild<ChangePasswordDialog *>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<RootFixture>();
        endpoint = std::make_shared<QUrl>();
        // The store puts its replies on the fixture's server, so the fixture has to exist first,
        // and cleanup takes them down the other way round.
        store = std::make_unique<SampleStore>(f->net->server, dialogsOwnerPassword);
        store->installAll();
    }
    void cleanup()
    {
        // A check that fails leaves its dialog open. Such routes are deleted while the host and
        // the container they were opened with still exist.
        for (DialogRoute *route : openDialogRoutes())
            delete route;
        host.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void changeChecks_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");
        QTest::newRow("no current password") << "" << "mat-khau-moi-2" << "mat-khau-moi-2" << "Vui lòng nhập mật khẩu";
        // Two things are wrong in this row, which fixes the order of the checks: "ngan" has 4
        // characters, under the minimum of 8, and that is reported before the empty confirmation.
        QTest::newRow("short, confirm empty") << dialogsOwnerPassword << "ngan" << "" << "Mật khẩu phải có ít nhất 8 ký tự";
        QTest::newRow("mismatch") << dialogsOwnerPassword << "mat-khau-moi-2" << "mat-khau-moi-3" << "Mật khẩu xác nhận không khớp";
        // The only row that passes the dialog's own checks, so its error comes from the server.
        QTest::newRow("wrong current") << "sai-mat-khau" << "mat-khau-moi-2" << "mat-khau-moi-2" << "Mật khẩu không đúng.";
    }
    void changeChecks()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        signInOwner(false);
        DialogRoute *route = openChangePasswordDialog(&hostWidget(), container(), false);
        auto *form = route->findChild<ChangePasswordDialog *>();
        QVERIFY(form);
        typeInto(form->currentField(), current);
        typeInto(form->newField(), next);
        typeInto(form->confirmField(), confirm);
        // Taken before the click, so that the comparison below measures this one press.
        const int sentBefore = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/change-password")).size();
        clickOn(form->submitButton());
        QTRY_COMPARE(form->errorText().value_or(QString()), error);
        QVERIFY(!form->isBusy());
        QVERIFY(!route->isClosing());
        // The row is recognised by its wrong password: it sends one request, while the others are
        // stopped before any is sent.
        const bool asksServer = current == u"sai-mat-khau";
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/change-password")).size(),
                 sentBefore + (asksServer ? 1 : 0));
    }

    void changeFromTheMenuKeepsTheSession()
    {
        signInOwner(false);
        DialogRoute *route = openChangePasswordDialog(&hostWidget(), container(), false);
        // The route deletes itself once closed; its outcome stays.
        const std::shared_ptr<DialogOutcome> outcome = route->outcome();
        auto *form = route->findChild<ChangePasswordDialog *>();
        typeInto(form->currentField(), dialogsOwnerPassword);
        typeInto(form->newField(), QStringLiteral("mat-khau-moi-2"));
        typeInto(form->confirmField(), QStringLiteral("mat-khau-moi-2"));
        // Read before submitting, as the change replaces the stored token and the old value is
        // needed for the comparison.
        const QString oldAccess = f->net->secure().stored(TokenStore::accessTokenKey).value_or(QString());
        QTest::keyClick(form->confirmField()->lineEdit(), Qt::Key_Return);  // Enter submits
        QTRY_VERIFY(outcome->isSettled());
        QCOMPARE(outcome->value(), QVariant(true));
        QVERIFY(store->passwordMatches(SampleStore::ownerEmail(), QStringLiteral("mat-khau-moi-2")));
        // The server sent a new pair: it replaced the stored one.
        QTRY_VERIFY(f->net->secure().stored(TokenStore::accessTokenKey).value_or(QString()) != oldAccess);
        // Changing the password must not sign the owner out, even though both tokens were
        // exchanged.
        QVERIFY(container().read(signedInUserProvider).user.has_value());
    }

    void forcedChangeClearsTheGate()
    {
        // The root is started before the flag is set, so the gate has to notice the flag while it
        // is already running.
        f->start();
        signInOwner(true);
        QVERIFY(waitForGate([this] { return gateForm() != nullptr; }));
        ChangePasswordDialog *form = gateForm();
        QVERIFY(form->isForced());
        QVERIFY(!form->cancelButton());
        QTest::keyClick(form->newField()->lineEdit(), Qt::Key_Escape);
        letTheGateCheck();
        // The same pointer shows that Escape left this very form open, and not that it closed and
        // a later check opened a new one.
        QVERIFY(gateForm() == form);

        typeInto(form->currentField(), dialogsOwnerPassword);
        typeInto(form->newField(), QStringLiteral("mat-khau-rieng-9"));
        typeInto(form->confirmField(), QStringLiteral("mat-khau-rieng-9"));
        clickOn(form->submitButton());
        // The flag has to fall on both sides, in the provider here and on the store's account
        // below. If it stayed set here, the gate would have a reason to open again.
        QTRY_VERIFY(!container().read(mustChangePasswordProvider));
        QTRY_VERIFY(!f->root->passwordGate()->isDialogOpen());
        QVERIFY(store->passwordMatches(SampleStore::ownerEmail(), QStringLiteral("mat-khau-rieng-9")));
        QVERIFY(!store->account(SampleStore::ownerEmail())->mustChangePassword);
        QVERIFY(container().read(signedInUserProvider).user.has_value());
        letTheGateCheck();  // later checks find nothing to do
        QVERIFY(!f->root->passwordGate()->isDialogOpen());
    }

    // Nobody is stuck behind the gate: signing out ends it for good.
    void signOutFromTheForcedDialog()
    {
        f->start();
        signInOwner(true);
        QVERIFY(waitForGate([this] { return gateForm() != nullptr; }));
        clickOn(gateForm()->signOutLink());
        QTRY_VERIFY(!container().read(signedInUserProvider).user.has_value());
        QTRY_VERIFY(!f->root->passwordGate()->isDialogOpen());
        // Closing the dialog is not enough: the flag has to be cleared too, so that the later
        // checks do not bring the gate back.
        QVERIFY(!container().read(mustChangePasswordProvider));
        QVERIFY(!f->net->secure().stored(TokenStore::accessTokenKey).has_value());
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout")).size(), 1);
        letTheGateCheck();  // later checks find nothing to do
        QVERIFY(!f->root->passwordGate()->isDialogOpen());
    }

    // A reset from the forced dialog signs the person out, to sign in again
    // with the new password.
    void forgotFromTheForcedDialogSignsOut()
    {
        f->start();
        signInOwner(true);
        QVERIFY(waitForGate([this] { return gateForm() != nullptr; }));
        clickOn(gateForm()->forgotLink());
        QTRY_VERIFY(shownForgotForm());
        ForgotPasswordDialog *forgot = shownForgotForm();
        // The address is carried over from the signed-in owner, so the code can be requested
        // without typing anything.
        QCOMPARE(forgot->emailField()->text(), SampleStore::ownerEmail());
        clickOn(forgot->primaryButton());
        // Step 1 asks for the code. It is awaited because the code has to exist in the store
        // before the next line can read it.
        QTRY_COMPARE(forgot->step(), 1);
        QTest::keyClicks(forgot->codeField()->lineEdit(), standin::lastPasswordResetCode(*store, SampleStore::ownerEmail()));
        typeInto(forgot->newField(), QStringLiteral("mat-khau-moi-7"));
        typeInto(forgot->confirmField(), QStringLiteral("mat-khau-moi-7"));
        clickOn(forgot->primaryButton());
        QTRY_VERIFY(!container().read(signedInUserProvider).user.has_value());
        QVERIFY(store->passwordMatches(SampleStore::ownerEmail(), QStringLiteral("mat-khau-moi-7")));
        QTRY_VERIFY(!f->root->passwordGate()->isDialogOpen());
        letTheGateCheck();
        QVERIFY(!f->root->passwordGate()->isDialogOpen());
    }

    void gateWithNobodySignedInIsCleared()
    {
        f->start();
        container().notifier(mustChangePasswordProvider).set(true);
        // Waiting for the flag to fall also proves that the gate has run its check; otherwise the
        // missing dialog below would show nothing.
        QVERIFY(waitForGate([this] { return !container().read(mustChangePasswordProvider); }));
        QVERIFY(!f->root->passwordGate()->isDialogOpen());
    }

    void forgotStepsAndCountdown()
    {
        // An address of two spaces counts as empty, so the first press ends in the missing-address
        // error.
        DialogRoute *route = openForgotPasswordDialog(&hostWidget(), container(), QStringLiteral("  "));
        const std::shared_ptr<DialogOutcome> outcome = route->outcome();
        // Closing the route destroys the form with it. A QPointer then turns null instead of
        // dangling.
        QPointer<ForgotPasswordDialog> form = route->findChild<ForgotPasswordDialog *>();
        QVERIFY(form);
        clickOn(form->primaryButton());
        QCOMPARE(form->errorText().value_or(QString()), QStringLiteral("Vui lòng nhập email"));

        form->emailField()->lineEdit()->clear();
        // The leading space has to be trimmed, since the reset code is looked up below under the
        // plain address.
        QTest::keyClicks(form->emailField()->lineEdit(), QStringLiteral(" ") + SampleStore::ownerEmail());
        QTest::keyClick(form->emailField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(form->step(), 1);
        QVERIFY(form->infoText().has_value());
        QCOMPARE(form->resendSeconds(), 60);
        // There is no link to send again while the seconds run; it appears once they reach 0.
        QVERIFY(!form->resendLink());
        // The address is locked in the code step, so it cannot drift from the one the code was
        // requested for.
        QVERIFY(form->emailField()->lineEdit()->isReadOnly());
        // The countdown follows the app clock, which the test moves itself, so exact values can be
        // compared: 60 - 25 = 35, then 35 - 35 = 0, where it stops.
        f->net->clock.advance(std::chrono::seconds(25));
        QCOMPARE(form->resendSeconds(), 35);
        f->net->clock.advance(std::chrono::seconds(35));
        QCOMPARE(form->resendSeconds(), 0);
        QVERIFY(!form->isCountdownRunning());

        // Sending again starts over at 60 and stays on the code step.
        const QString firstCode = standin::lastPasswordResetCode(*store, SampleStore::ownerEmail());
        QTRY_VERIFY(form->resendLink());
        clickOn(form->resendLink());
        QTRY_COMPARE(form->resendSeconds(), 60);
        QCOMPARE(form->step(), 1);
        // One request came from Enter and one from the link. The press with the blank address sent
        // none.
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password")).size(), 2);
        // Read after the second request, so that the latest code is the one typed.
        const QString code = standin::lastPasswordResetCode(*store, SampleStore::ownerEmail());
        QVERIFY(!code.isEmpty());
        Q_UNUSED(firstCode)

        QTest::keyClicks(form->codeField()->lineEdit(), QStringLiteral("12ab"));
        QCOMPARE(form->codeField()->text(), QStringLiteral("12"));  // digits only
        // Without this the code would be appended to the "12" left in the field.
        form->codeField()->lineEdit()->clear();
        QTest::keyClicks(form->codeField()->lineEdit(), code);
        typeInto(form->newField(), QStringLiteral("ngan"));
        clickOn(form->primaryButton());
        QCOMPARE(form->errorText().value_or(QString()), QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự"));
        // Typed after the "ngan" still in the field: "ngan" + "-mat-khau" gives "ngan-mat-khau",
        // 13 characters, which the confirmation repeats.
        typeInto(form->newField(), QStringLiteral("-mat-khau"));
        typeInto(form->confirmField(), QStringLiteral("ngan-mat-khau"));
        QTest::keyClick(form->confirmField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(outcome->isSettled());
        QCOMPARE(outcome->value(), QVariant(true));
        QVERIFY(store->passwordMatches(SampleStore::ownerEmail(), QStringLiteral("ngan-mat-khau")));
    }

    void closingTheForgotDialogStopsTheCountdown()
    {
        DialogRoute *route = openForgotPasswordDialog(&hostWidget(), container(), SampleStore::ownerEmail());
        const std::shared_ptr<DialogOutcome> outcome = route->outcome();
        QPointer<ForgotPasswordDialog> form = route->findChild<ForgotPasswordDialog *>();
        clickOn(form->primaryButton());
        // The countdown must really be running before the dialog is closed, or the test would say
        // nothing about stopping it.
        QTRY_VERIFY(form->isCountdownRunning());
        QTest::keyClick(form->emailField()->lineEdit(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->isSettled());
        // An empty value marks a dismissed dialog; a finished reset gives true.
        QCOMPARE(outcome->value(), QVariant());
        // The form has to be gone before the clock moves, because the point is that no tick
        // reaches a destroyed form.
        QTRY_VERIFY(!form);
        f->net->clock.advance(std::chrono::seconds(5));  // nothing left to tick
    }

    void forgotLinkOfTheSignInPage()
    {
        container().notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        SignInPage page(container());
        page.resize(1100, 860);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The spaces on both sides must not reach the reset form, which opens with the plain
        // address and at step 0, as no code has been requested yet.
        QTest::keyClicks(page.emailField()->lineEdit(), QStringLiteral("  ") + SampleStore::ownerEmail() + u' ');
        clickOn(page.findChild<QWidget *>(QStringLiteral("login-quen-mat-khau")));
        QTRY_COMPARE(openDialogRoutes().size(), 1);
        auto *form = openDialogRoutes().first()->findChild<ForgotPasswordDialog *>();
        QVERIFY(form);
        QCOMPARE(form->emailField()->text(), SampleStore::ownerEmail());
        QCOMPARE(form->step(), 0);
    }

    void googleButtonHiddenWhenNotOffered()
    {
        // Registered before the button is made, because the button asks for its availability by
        // itself, without a click.
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/auth/google/desktop"),
                          Reply::error(503, QStringLiteral("GOOGLE_NOT_CONFIGURED")));
        QList<bool> reports;
        GoogleSignInButton::Settings settings;
        settings.onAvailabilityChanged = [&reports](bool available) { reports.append(available); };
        GoogleSignInButton button(container(), settings, &hostWidget());
        // Each 503 back, the GET's own retry waits on the clock (well under
        // the 10 s a connection may take): moved on once per attempt.
        qsizetype retried = 0;
        QVERIFY(QTest::qWaitFor([&] {
            const qsizetype sent = f->net->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/google/desktop")).size();
            const std::optional<qint64> due = f->net->clock.nextDueInMs();
            // Steps the clock once per request: after the first one, sent = 1 and retried = 0, so
            // retried becomes 1 and the clock rests until a second request arrives. Anything due
            // later than 5000 ms is left alone, as a step of 5 s would not reach it.
            if (reports.isEmpty() && sent > retried && due && *due <= 5000) {
                retried = sent;
                f->net->clock.advance(std::chrono::seconds(5));
            }
            return !reports.isEmpty();
        }, 20000));
        QTRY_COMPARE(reports, QList<bool>{false});
        // Compared again once the requests have settled, so that a late second report would be
        // caught.
        QVERIFY(settleRequests(f->net->server));
        QCOMPARE(reports, QList<bool>{false});
        QVERIFY(!button.isVisible());
        QVERIFY(!button.isAvailable());
        // The hidden button must not react even to a click sent straight to it: no waiting dialog
        // opens.
        clickOn(&button);
        QVERIFY(openDialogRoutes().isEmpty());
    }

    // The page's Google button, pressed: the waiting dialog, the browser on
    // the stand-in's page, the click, and the owner signed in.
    void googleSignInFromThePage()
    {
        auto browser = std::make_unique<StandInBrowser>();
        // Kept before ownership moves to the platform services, so that the test can still steer
        // the browser and read what it opened. Valid only while the services hold the launcher.
        StandInBrowser *seen = browser.get();
        f->net->platform->services.setUrlLauncher(std::move(browser));
        // Overrides are passed to the constructor, so the container is replaced as a whole, and
        // the platform services have to be supplied again. This comes before the page is made,
        // since the page is given the container.
        f->net->container = std::make_unique<ProviderContainer>(QList<ProviderOverride>{
            overrideProvider(platformServicesProvider, [this](Ref &) { return &f->net->platform->services; }),
            overrideProvider(googleAuthorizationEndpointProvider,
                             [this](Ref &) { return f->net->server.url(QStringLiteral("/o/oauth2/v2/auth")); })});
        container().notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        QList<QString> went;
        SignInPage page(container(), [&went](const QString &location, const QVariant &) { went.append(location); });
        page.resize(1100, 860);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The button is awaited because it shows only after the server has said that Google
        // sign-in is offered.
        QTRY_VERIFY(page.googleButton() && page.googleButton()->isVisible());
        QVERIFY(page.isGoogleAvailable());
        // In the first round the browser never completes the sign-in, so the waiting dialog stays
        // open long enough to be cancelled.
        seen->action = StandInBrowser::Action::stayOnPage;
        clickOn(page.googleButton());
        QTRY_VERIFY(page.googleButton()->waitingDialog());
        DialogRoute *waiting = page.googleButton()->waitingDialog();
        QVERIFY(waiting->findChild<QWidget *>(QStringLiteral("google-desktop-hop")));
        // Closed by the person: nothing is said, the button is free again.
        clickOn(waiting->findChild<QWidget *>(QStringLiteral("google-desktop-huy")));
        QTRY_VERIFY(!page.googleButton()->isBusy());
        QVERIFY(!page.errorText());

        // The second round uses the same button on the same page, which shows that a cancelled
        // attempt does not block the next one.
        seen->action = StandInBrowser::Action::chooseAccount;
        clickOn(page.googleButton());
        QTRY_VERIFY(container().read(signedInUserProvider).user.has_value());
        QCOMPARE(container().read(signedInUserProvider).user->email, SampleStore::ownerEmail());
        QTRY_VERIFY(!went.isEmpty());
        QTRY_VERIFY(!page.googleButton()->waitingDialog());
        // One opening for the cancelled round and one for the completed round: each press opened
        // the browser exactly once.
        QCOMPARE(seen->opened.size(), 2);
    }
};

QUOVEN_TEST(PasswordDialogsTest)
#include "PasswordDialogsTest.moc"
