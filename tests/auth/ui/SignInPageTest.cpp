#include "auth/AuthController.h"
#include "auth/RememberedAccountStore.h"
#include "auth/SignOutReason.h"
#include "auth/ui/SignInFailureDialog.h"
#include "auth/ui/ServerUnreachableNotice.h"
#include "auth/ui/SignInPage.h"
#include "core/net/NetTestKit.h"
#include "core/router/RouteGuards.h"
#include "core/texts/AppTexts.h"
#include "support/RunTask.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/fakes/RecordingWindowManager.h"
#include "support/standin/SampleStore.h"
#include "ui/AppCheckbox.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/FieldBox.h"
#include "ui/PasswordField.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

const QString ownerPassword = QStringLiteral(" demo-owner-1 ");  // blanks are part of it
const QString staffEmail = QStringLiteral("nhanvien@demo.local");
const QString staffPassword = QStringLiteral("nv-pass-1");

// One call of the page's navigate callback. The tests look at the location and at how many calls
// there were.
struct Navigation
{
    QString location;
    QVariant extra;
};

}  // namespace

// The sign-in page against the stand-in's sample store, driven by real
// keyboard and mouse events.
class SignInPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<SignInPage> page;
    QList<Navigation> navigations;

    // Builds the page and waits until it is on screen. The size is set before show, so the first
    // arrangement already fits it; the default width of 1100 gives two panes.
    void openPage(QSize size = QSize(1100, 860))
    {
        page = std::make_unique<SignInPage>(*f->container, [this](const QString &location, const QVariant &extra) {
            navigations.append({location, extra});
        });
        // Keeps the real pointer off the page, where hovering could change how widgets look or
        // behave.
        QCursor::setPos(QPoint(-1000, -1000));
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        runPostedWork();  // the arrangement the first resize chose is built by a queued call
    }
    QLineEdit *emailEdit() { return page->emailField()->lineEdit(); }
    QLineEdit *passwordEdit() { return page->passwordField()->lineEdit(); }
    // Types at the caret and clears nothing, so a field that already holds text has to be emptied
    // by the caller first.
    void type(const QString &email, const QString &password)
    {
        QTest::keyClicks(emailEdit(), email);
        QTest::keyClicks(passwordEdit(), password);
    }
    void clickSubmit()
    {
        PrimaryButton *submit = page->submitButton();
        // A mouse event goes through the button's own press handling, so a button that refuses
        // presses sends nothing here either.
        QTest::mouseClick(submit, Qt::LeftButton, {}, submit->rect().center());
    }
    bool noTokensStored()
    {
        // Both keys must be absent; an empty token left in the store would count as stored.
        return !f->secure().stored(TokenStore::accessTokenKey) && !f->secure().stored(TokenStore::refreshTokenKey);
    }
    template<class W>
    W *find(const QString &key)
    {
        return page->findChild<W *>(key);
    }
    // Visibility is judged relative to the page, and a widget that doesn't exist counts as not
    // shown. A test can thus ask for a notice that was never built.
    bool shown(const QString &key)
    {
        QWidget *w = find<QWidget>(key);
        return w && w->isVisibleTo(page.get());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, ownerPassword);
        store->installAll();
        // A second account whose password the server accepts but whose role is STAFF, needed by
        // staffAccountIsRefused.
        store->addAccount({QStringLiteral("u-staff"), staffEmail, QStringLiteral("Nhân viên A"), QStringLiteral("STAFF"),
                           SampleStore::storeId(), false, false, {}},
                          staffPassword);
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        // The list belongs to the test object, which outlives each test, so entries from the last
        // one would spoil the counts.
        navigations.clear();
    }
    void cleanup()
    {
        // The page was built on the fixture's container and the store on its server, so both go
        // before the fixture.
        page.reset();
        store.reset();
        f.reset();
        // Runs events that the teardown left queued, so that they don't reach into the next test.
        QCoreApplication::processEvents();
    }

    // Typed and clicked like a person would: the e-mail goes out trimmed,
    // the password exactly as typed; the tokens land in the secure store,
    // the account is remembered and the page moves to the first page.
    void passwordSignInSucceeds()
    {
        openPage();
        QCOMPARE(page->arrangement(), SignInPage::Arrangement::twoPane);
        QCOMPARE(find<QLabel>(QStringLiteral("login-title"))->text(), QStringLiteral("Chào mừng trở lại"));
        QVERIFY(shown(QStringLiteral("login-submit-hint")));
        QVERIFY(!page->submitButton()->isPressEnabled());

        // Adds two blanks before and one after the e-mail. The request checked below must carry
        // neither, while the password keeps its own blanks.
        type(QStringLiteral("  ") + SampleStore::ownerEmail() + QStringLiteral(" "), ownerPassword);
        QVERIFY(!shown(QStringLiteral("login-submit-hint")));
        clickSubmit();
        // Checked before the event loop runs again: the page has to be busy as soon as the click
        // is handled, which is also what stops a second submit.
        QVERIFY(page->isBusy());
        QTRY_COMPARE(f->container->read(authStatusProvider), AuthStatus::authenticated);
        // Waited for separately, because the status changes before the page has to be done with
        // its own last steps.
        QTRY_VERIFY(!page->isBusy());

        const auto logins = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login"));
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins.first().jsonObject().value(QStringLiteral("email")).toString(), SampleStore::ownerEmail());
        QCOMPARE(logins.first().jsonObject().value(QStringLiteral("password")).toString(), ownerPassword);
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey).value_or(QString()).isEmpty());
        QVERIFY(!f->secure().stored(TokenStore::refreshTokenKey).value_or(QString()).isEmpty());
        const SignedInUser user = *f->container->read(signedInUserProvider).user;
        QCOMPARE(navigations.size(), 1);
        // The expected place is worked out from the role and permissions the server gave, not
        // written as a fixed path.
        QCOMPARE(navigations.first().location, homeRouteFor(user.role, f->container->read(permissionSetProvider)));
        // The test never touches the checkbox, so this also shows that remembering is on by
        // default.
        const auto remembered = f->container->read(rememberedAccountStoreProvider)->readRememberedAccount();
        QVERIFY(remembered);
        QCOMPARE(remembered->email, user.email);
        QCOMPARE(remembered->ten, user.fullName);
    }

    // A click on the boxed field's label row puts the caret in the field.
    void aClickOnTheLabelRowFocusesTheField()
    {
        openPage();
        FieldBox *box = page->passwordField()->box();
        QVERIFY(box);
        const QPoint labelRow(24, 12);
        // Makes sure the point lies outside the line edit itself, where a click would prove
        // nothing about the box.
        QVERIFY(box->childAt(labelRow) != passwordEdit());
        QTest::mouseClick(box, Qt::LeftButton, {}, labelRow);
        // Asks the page for its focus child, which holds even when the test window is not the
        // active one.
        QCOMPARE(page->focusWidget(), passwordEdit());
    }

    // Unticking "Remember account" forgets whoever was remembered.
    // With the server down the page says so instead of just losing what the
    // server offers; it asks again on its own and the Google button comes
    // back once the server answers.
    void unreachableServerIsSaidAndAskedAgain()
    {
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/google/desktop"),
                     Reply::json(QJsonObject{{QStringLiteral("client_id"), QStringLiteral("desk-client")}}));
        // Stopped before the page is built, so its very first request already fails.
        f->server.stopListening();
        openPage();
        QTRY_VERIFY(shown(QStringLiteral("login-server-unreachable-banner")));
        QVERIFY(!shown(QStringLiteral("login-google")));

        QVERIFY(f->server.resumeListening());
        // Nobody clicks retry here. Moving the virtual clock by one probe interval sets off the
        // page's next try, so the server must be listening again before this step.
        f->clock.advance(std::chrono::seconds(ServerUnreachableNotice::probeSeconds));
        QTRY_VERIFY(!shown(QStringLiteral("login-server-unreachable-banner")));
        QTRY_VERIFY(shown(QStringLiteral("login-google")));
    }

    void uncheckedRememberForgetsTheAccount()
    {
        f->preferences().values.insert(RememberedAccountStore::preferenceKey,
                                       QStringLiteral("{\"email\":\"cu@quan.vn\",\"ten\":\"Cũ\"}"));
        openPage();
        // The page has filled in the remembered e-mail, and typing would only add to it.
        emailEdit()->clear();
        type(SampleStore::ownerEmail(), ownerPassword);
        auto *remember = find<AppCheckbox>(QStringLiteral("login-ghi-nho"));
        QVERIFY(remember->value());
        // The click goes to the drawn box and not to the middle of the whole widget, which may lie
        // in the label.
        QTest::mouseClick(remember, Qt::LeftButton, {}, remember->boxRect().center().toPoint());
        QVERIFY(!remember->value());
        clickSubmit();
        QTRY_COMPARE(f->container->read(authStatusProvider), AuthStatus::authenticated);
        // Read without waiting: once the status says authenticated, the old account must already
        // be gone.
        QVERIFY(!f->preferences().values.contains(RememberedAccountStore::preferenceKey));
    }

    // Each failure gives its own sentence under the password (Enter in the
    // password field sends); nothing is stored.
    void failureSentences_data()
    {
        // An empty fault means that a wrong password is typed and the server refuses it by itself.
        // "unreachable" stops the server, and the other values are error codes for a queued
        // answer.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected");
        // Only a wrong password shakes the form; the other failures are not about what was typed.
        QTest::addColumn<int>("shakes");
        QTest::newRow("wrong password") << QString() << QStringLiteral("Email hoặc mật khẩu không đúng") << 1;
        QTest::newRow("rate limited") << QStringLiteral("RATE_LIMITED")
                                      << QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi thử lại.") << 0;
        QTest::newRow("locked") << QStringLiteral("ACCOUNT_LOCKED")
                                << QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp.")
                                << 0;
        QTest::newRow("unreachable") << QStringLiteral("unreachable") << QStringLiteral("Lỗi kết nối. Kiểm tra mạng của bạn.") << 0;
        QTest::newRow("server error") << QStringLiteral("INTERNAL") << QStringLiteral("Đăng nhập thất bại. Vui lòng thử lại.") << 0;
    }
    void failureSentences()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        QFETCH(int, shakes);
        // Leaves a reason as a forced sign-out would, so the notice is on screen first and can be
        // seen to go away with the attempt.
        f->container->notifier(lastSignOutReasonProvider).set(QStringLiteral("SESSION_REVOKED"));
        openPage();
        QVERIFY(shown(QStringLiteral("login-forced-logout-reason")));
        // Each answer is queued for one request to the login path, so the page's other requests
        // are not affected.
        if (fault == u"RATE_LIMITED")
            f->server.failNext(1, Reply::error(429, fault), QStringLiteral("/auth/login"));
        else if (fault == u"ACCOUNT_LOCKED")
            f->server.failNext(1, Reply::error(403, fault), QStringLiteral("/auth/login"));
        else if (fault == u"INTERNAL")
            f->server.failNext(1, Reply::error(500, fault), QStringLiteral("/auth/login"));
        else if (fault == u"unreachable")
            f->server.stopListening();

        type(SampleStore::ownerEmail(), fault.isEmpty() ? QStringLiteral("sai-mat-khau") : ownerPassword);
        QTest::keyClick(passwordEdit(), Qt::Key_Return);
        QVERIFY(page->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 20000);

        // The page holds the sentence for every row, including "unreachable", although its
        // login-error line is not shown there.
        QCOMPARE(page->errorText().value_or(QString()), expected);
        if (fault == u"unreachable") {
            // One notice, not two: the unreachable one says it all.
            QTRY_VERIFY(shown(QStringLiteral("login-server-unreachable-banner")));
            QVERIFY(!shown(QStringLiteral("login-error")));
        } else {
            QCOMPARE(find<AppNoticeBanner>(QStringLiteral("login-error"))->messageLabel()->text(), expected);
        }
        QCOMPARE(page->shakeCount(), shakes);
        if (fault == u"ACCOUNT_LOCKED")  // the contacts arrive on their own request
            QTRY_VERIFY(shown(QStringLiteral("support-contact-line")));
        QVERIFY(!f->container->read(lastSignOutReasonProvider));  // the attempt cleared the reason
        QVERIFY(!shown(QStringLiteral("login-forced-logout-reason")));
        QVERIFY(noTokensStored());
        QCOMPARE(f->container->read(authStatusProvider), AuthStatus::unauthenticated);
        QVERIFY(navigations.isEmpty());
    }

    // A language switch says the failure shown again in the new language and
    // keeps what was typed.
    void failureLineFollowsALanguageSwitch_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        // One failure without the support contact line and one with it, so the switch is checked
        // for both.
        QTest::newRow("wrong password") << QString() << QStringLiteral("Email hoặc mật khẩu không đúng")
                                        << QStringLiteral("Incorrect email or password");
        QTest::newRow("locked") << QStringLiteral("ACCOUNT_LOCKED")
                                << QStringLiteral("Tài khoản của bạn đang bị Quoven tạm khoá. Liên hệ hỗ trợ Quoven để được giúp.")
                                << QStringLiteral("Your account has been temporarily locked by Quoven. Contact Quoven support for help.");
    }
    void failureLineFollowsALanguageSwitch()
    {
        QFETCH(QString, fault);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        openPage();
        if (!fault.isEmpty())
            f->server.failNext(1, Reply::error(403, fault), QStringLiteral("/auth/login"));
        const QString password = fault.isEmpty() ? QStringLiteral("sai-mat-khau") : ownerPassword;
        type(SampleStore::ownerEmail(), password);
        QTest::keyClick(passwordEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 20000);
        QCOMPARE(find<AppNoticeBanner>(QStringLiteral("login-error"))->messageLabel()->text(), vi);

        runTask(setAppLocale(*f->container, AppLocale(u"en")));
        // The title serves as the sign that the page has taken the new language. Once it has
        // changed, the lines below are read without waiting.
        QTRY_COMPARE(find<QLabel>(QStringLiteral("login-title"))->text(), QStringLiteral("Welcome back"));
        // The sentence itself must change too, so the page has to keep which failure it was and
        // not just the words it showed.
        QCOMPARE(page->errorText().value_or(QString()), en);
        QCOMPARE(find<AppNoticeBanner>(QStringLiteral("login-error"))->messageLabel()->text(), en);
        QCOMPARE(emailEdit()->text(), SampleStore::ownerEmail());
        QCOMPARE(passwordEdit()->text(), password);
        // The contact line belongs to the locked account only; after a wrong password it must stay
        // away in the new language too.
        QTRY_COMPARE(shown(QStringLiteral("support-contact-line")), !fault.isEmpty());

        runTask(setAppLocale(*f->container, AppLocale(u"vi")));
        QTRY_COMPARE(find<AppNoticeBanner>(QStringLiteral("login-error"))->messageLabel()->text(), vi);
    }

    // Too many wrong passwords: a notice with the wait instead of an error
    // line, and the reset button under it.
    void throttledShowsTheWait()
    {
        openPage();
        // Has status 429 like the rate-limited case, but another code. The code decides that the
        // page shows a wait and not an error sentence.
        f->server.failNext(1,
                           Reply::json(QJsonObject{{QStringLiteral("error"),
                                                    QJsonObject{{QStringLiteral("code"), QStringLiteral("LOGIN_THROTTLED")},
                                                                {QStringLiteral("retry_after"), 125}}}},
                                       429),
                           QStringLiteral("/auth/login"));
        type(SampleStore::ownerEmail(), ownerPassword);
        clickSubmit();
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!page->errorText());
        QCOMPARE(page->throttleSeconds(), std::optional<int>(125));
        auto *notice = find<AppNoticeBanner>(QStringLiteral("login-throttled"));
        QVERIFY(notice);
        // 125 seconds are split into minutes and seconds: 125 = 2 * 60 + 5.
        QVERIFY(notice->messageLabel()->text().contains(QStringLiteral("2 phút 5 giây")));
        QVERIFY(find<QWidget>(QStringLiteral("login-throttled-reset")));
    }

    // A staff account may not use this app: the no-access dialog, the
    // session the server opened is ended, nothing is kept or remembered.
    void staffAccountIsRefused()
    {
        openPage();
        type(staffEmail, staffPassword);
        clickSubmit();
        SignInFailureDialog *dialog = nullptr;
        // The dialog opens only after the server has answered, so the pointer is filled inside the
        // polled condition and is valid once the wait ends.
        QTRY_VERIFY((dialog = page->findChild<SignInFailureDialog *>()) != nullptr);
        QVERIFY(dialog->messageLabel()->text().contains(QStringLiteral("vui lòng dùng app Nhân viên")));
        QVERIFY(page->isBusy());  // until the person has read it
        // The password was right, so the server did open a session. The logout must have been sent
        // by the time the dialog is up.
        QVERIFY(!f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout")).isEmpty());
        QVERIFY(noTokensStored());
        QCOMPARE(f->container->read(authStatusProvider), AuthStatus::unauthenticated);

        // Closing the dialog ends the attempt and frees the page, without moving anywhere.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(navigations.isEmpty());
        QVERIFY(!f->preferences().values.contains(RememberedAccountStore::preferenceKey));
    }

    // While a sign-in runs, more clicks and Enter presses send nothing.
    void secondSubmitIsIgnored()
    {
        openPage();
        // The delay keeps the first attempt running while the further ones are made.
        f->server.failNext(1, Reply::error(401, QStringLiteral("INVALID_CREDENTIALS")).withDelay(300),
                           QStringLiteral("/auth/login"));
        type(SampleStore::ownerEmail(), QStringLiteral("sai"));
        clickSubmit();
        QVERIFY(page->isBusy());
        clickSubmit();
        QTest::keyClick(passwordEdit(), Qt::Key_Return);
        // Calls the action directly, past the button and the field, so the check for a running
        // attempt has to be in the action itself and not only in the widgets.
        page->passwordSignInAction();
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login")).size(), 1);
    }

    // Enter with an empty or blank-only e-mail does nothing.
    void enterWithBlankEmailDoesNothing()
    {
        openPage();
        // The password is filled in, so the blank e-mail alone is what holds the form back.
        type(QStringLiteral("   "), QStringLiteral("pw"));
        QVERIFY(!page->canSubmit());
        QTest::keyClick(passwordEdit(), Qt::Key_Return);
        QVERIFY(!page->isBusy());
        QVERIFY(!page->errorText());
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login")).isEmpty());
    }

    // The remembered e-mail goes only into a blank field; the greeting
    // shows either way, and "Use another account" clears both.
    void rememberedEmailFillsOnlyABlankField_data()
    {
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("expected");
        // Two blanks count as an empty field and are replaced as a whole, not put in front of the
        // remembered e-mail.
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("chu@quan.vn");
        QTest::newRow("typed") << QStringLiteral("khac@quan.vn") << QStringLiteral("khac@quan.vn");
    }
    void rememberedEmailFillsOnlyABlankField()
    {
        QFETCH(QString, typedBefore);
        QFETCH(QString, expected);
        // The name is stored with blanks around it, and the greeting below shows it without them.
        f->preferences().values.insert(RememberedAccountStore::preferenceKey,
                                       QStringLiteral("{\"email\":\"chu@quan.vn\",\"ten\":\" Chị Lan \"}"));
        // Built here and not through openPage, because the text has to be in the field before the
        // page is first shown.
        page = std::make_unique<SignInPage>(*f->container);
        page->emailField()->setText(typedBefore);
        page->resize(1100, 860);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));

        QCOMPARE(page->emailField()->text(), expected);
        QTRY_VERIFY(shown(QStringLiteral("login-xin-chao")));
        QCOMPARE(find<QLabel>(QStringLiteral("login-xin-chao-ten"))->text(), QStringLiteral("Xin chào, Chị Lan"));

        // Gives the password field something to lose, so the check that it is emptied means
        // something.
        QTest::keyClicks(passwordEdit(), QStringLiteral("pw"));
        auto *another = find<LinkButton>(QStringLiteral("login-dung-tai-khoan-khac"));
        QTest::mouseClick(another, Qt::LeftButton, {}, another->rect().center());
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!shown(QStringLiteral("login-xin-chao")));
        QCOMPARE(page->emailField()->text(), QString());
        QCOMPARE(page->passwordField()->text(), QString());
        // The button also forgets the account in the preferences, so the greeting would not return
        // on the next start.
        QVERIFY(!f->preferences().values.contains(RememberedAccountStore::preferenceKey));
    }

    // Built before it joins the main window, the page is laid out for that
    // window at once: nothing is built twice on the way to the first frame.
    void pageBuiltForTheMainWindowKeepsItsFirstLayout()
    {
        QMainWindow window;
        window.resize(1280, 720);
        // Set before the page is built. The page has no parent yet, so this is how it can learn
        // that it will be 1280 wide and choose two panes.
        f->platform->windowManager->window = &window;
        auto *built = new SignInPage(*f->container, [](const QString &, const QVariant &) {});
        QCOMPARE(built->arrangement(), SignInPage::Arrangement::twoPane);
        // A QPointer turns null when its widget is destroyed, so throwing the first layout away
        // would show up below.
        QPointer<QWidget> firstFrame = built->findChild<QWidget *>(QStringLiteral("login-two-pane"));
        QVERIFY(firstFrame);
        window.setCentralWidget(built);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets a queued change of layout run now, before the checks, if one was asked for on the
        // way.
        QCoreApplication::processEvents();
        QVERIFY(firstFrame);
        // The pane found now must be the very same object and not a second one built beside it.
        QCOMPARE(built->findChild<QWidget *>(QStringLiteral("login-two-pane")), firstFrame.data());
        // The window is a local and ends with this function, while the window manager lives on
        // until cleanup.
        f->platform->windowManager->window = nullptr;
    }

    void arrangementFollowsWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("arrangement");
        // The rows sit on the limits: 900 is already two panes, 600 is still a card, and one pixel
        // less makes it compact.
        QTest::newRow("900") << 900 << int(SignInPage::Arrangement::twoPane);
        QTest::newRow("600") << 600 << int(SignInPage::Arrangement::card);
        QTest::newRow("599") << 599 << int(SignInPage::Arrangement::compact);
    }
    void arrangementFollowsWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, arrangement);
        openPage(QSize(width, 700));
        QTRY_COMPARE(int(page->arrangement()), arrangement);
        // Typed text survives a change of arrangement.
        QTest::keyClicks(emailEdit(), QStringLiteral("a@b.vn"));
        // Moves each row over a limit: 900 shrinks to 500, while 600 and 599 grow to 1000. The
        // arrangement has to change in all three.
        page->resize(width >= 900 ? 500 : 1000, 700);
        // Polled, because the new arrangement may be built by a queued call after the resize.
        QTRY_VERIFY(int(page->arrangement()) != arrangement);
        QCOMPARE(page->emailField()->text(), QStringLiteral("a@b.vn"));
    }
};

QUOVEN_TEST(SignInPageTest)
#include "SignInPageTest.moc"
