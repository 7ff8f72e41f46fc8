/*
 * Walks the delete-account screen inside the whole app root against the test server. Some tests
 * answer GET /me/account with one fixed reply and look only at what the screen makes of it; the
 * others install the SampleStore, sign a real account in and send the deletion. All of them follow
 * one order: the app is started in init, the reply or store is set up, tokens are stored, the user
 * signs in, and openScreen navigates once the app has left its splash and login pages.
 */
#include "RootTestKit.h"

#include "auth/RememberedAccountStore.h"
#include "auth/ui/DeleteAccountScreen.h"
#include "auth/ui/GoogleReauthButton.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/PasswordField.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Given to the SampleStore constructor, so it is the password that the store's own owner proves
// the deletion with.
const QString deletionOwnerPassword = QStringLiteral("chu-quan-mk-1");
const QString deletionManagerEmail = QStringLiteral("quanly@quan.vn");
// Registered together with the manager's account in signInAsManager. Any other text typed for that
// account is a wrong password.
const QString deletionManagerPassword = QStringLiteral("quan-ly-mk-2");

}  // namespace

class AccountDeletionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    // Stays null in the tests that answer the pre-check with a fixed reply.
    std::unique_ptr<SampleStore> store;

    // Searched anew on each call, because navigation creates and removes the screen; null while it
    // is not open.
    DeleteAccountScreen *screen() const { return f->root->findChild<DeleteAccountScreen *>(); }
    // A missing banner and a hidden one both read as empty text, so one QTRY_COMPARE on the text
    // waits for the banner to exist, be visible and say the right thing. The screen itself must be
    // open.
    QString bannerText(const char *key) const
    {
        auto *banner = screen()->findChild<AppNoticeBanner *>(QString::fromLatin1(key));
        return banner && banner->isVisible() ? banner->messageLabel()->text() : QString();
    }
    // The manager of the sample store: not its sole owner, so the server
    // lets the login go.
    void signInAsManager()
    {
        // The order matters: the store must exist before the account is added, the account before
        // tokens are issued for its email, and the tokens must be stored before the sign-in.
        store = std::make_unique<SampleStore>(f->net->server, deletionOwnerPassword);
        store->installAll();
        SampleStore::Account manager;
        manager.id = QStringLiteral("acc-mgr-1");
        manager.email = deletionManagerEmail;
        manager.fullName = QStringLiteral("Quản Lý");
        manager.role = QStringLiteral("MANAGER");
        manager.storeId = SampleStore::storeId();
        manager.permissions = {QStringLiteral("orders")};
        store->addAccount(manager, deletionManagerPassword);
        const SampleStore::TokenPair tokens = store->issueTokens(deletionManagerEmail);
        f->net->storeTokens(tokens.accessToken, tokens.refreshToken);
        // Written out in full because the local variable manager hides the function of the same
        // name.
        SignedInUser user = quoven::test::manager();
        user.email = deletionManagerEmail;
        // The permissions are in place before the sign-in, so the app never shows this user with
        // an empty set in between.
        f->container().notifier(permissionSetProvider).set(manager.permissions);
        f->net->signIn(user);
    }
    // An empty location means the router has not arrived anywhere yet, which counts as not in the
    // app, just like the splash and login pages.
    bool inTheApp() const
    {
        const QString at = f->location();
        return !at.isEmpty() && at != u"/splash" && at != u"/login";
    }
    // A timeout here ends only this helper; the calling test goes on and would then use a null
    // screen.
    void openScreen()
    {
        f->root->router().go(QStringLiteral("/account/delete"));
        QTRY_VERIFY(screen() && screen()->isVisible());
    }
    // Takes the full path a person would: type the password, press delete, accept the question. It
    // returns right after the accept, with the request possibly still under way, so callers must
    // wait for the outcome.
    void deleteWith(const QString &password)
    {
        // The button does not exist until the pre-check has answered with a usable method.
        QTRY_VERIFY(screen()->submitButton());
        // Typed key by key, so the screen sees the same edits as from a person and enables the
        // button itself.
        QTest::keyClicks(screen()->passwordField()->lineEdit(), password);
        QVERIFY(screen()->submitButton()->isEnabled());
        click(screen()->submitButton());
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmAccept")));
        // A click lands only once the question's window is up.
        QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmAccept"))->window()));
        click(inOpenDialogs(QStringLiteral("confirmAccept")));
    }

private slots:
    void init()
    {
        // The app runs before anyone is signed in, so each test sees the sign-in itself move the
        // location.
        f = std::make_unique<RootFixture>();
        f->start();
    }
    void cleanup()
    {
        f.reset();
        store.reset();
    }

    // What the pre-check reply shows: a reply without a count is a failure
    // (never "no workplaces"); a method list the app cannot work with leaves
    // no way to submit.
    void precheckDecidesTheScreen_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("workplaceWarning");
        QTest::addColumn<bool>("canSubmit");
        QTest::newRow("empty reply") << QByteArray() << false << QString() << false;
        // The method list alone would be good enough to submit with; it is the missing count that
        // makes this reply a failure.
        QTest::newRow("no count") << QByteArray(R"({"reauth_methods":["password"]})") << false << QString() << false;
        // The count goes into the sentence as it came: 5 in the reply becomes "5 chỗ làm" in the
        // warning.
        QTest::newRow("five workplaces")
            << QByteArray(R"({"workplace_count":5,"reauth_methods":["password","google"]})") << true
            << QStringLiteral("Việc này chấm dứt cả 5 chỗ làm của bạn, không riêng quán bạn đang mở.") << true;
        // Zero is a proper count, so the reply loads and has a sentence of its own. Neither method
        // is one the screen offers, so nothing can be submitted.
        QTest::newRow("neither password nor google")
            << QByteArray(R"({"workplace_count":0,"reauth_methods":["apple","email_otp"]})") << true
            << QStringLiteral("Tài khoản này chưa gắn với quán nào, nên việc này không chấm dứt chỗ làm nào.") << false;
    }
    void precheckDecidesTheScreen()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, loaded);
        QFETCH(QString, workplaceWarning);
        QFETCH(bool, canSubmit);
        // Must be set before the screen opens, since opening it sends the pre-check. The body goes
        // out as raw bytes, which allows the empty reply.
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/me/account"),
                          Reply::raw(body, QByteArrayLiteral("application/json")));
        f->net->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->net->signIn();
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        openScreen();
        // After a failure the screen must show neither a count nor a way to submit. The remaining
        // checks need a loaded reply, so the test ends here.
        if (!loaded) {
            QTRY_COMPARE(screen()->precheckPhase(), AsyncPhase::failed);
            QVERIFY(!screen()->findChild<QWidget *>(QStringLiteral("identity-delete-workplace-count")));
            QVERIFY(!screen()->submitButton());
            return;
        }
        QTRY_COMPARE(screen()->precheckPhase(), AsyncPhase::data);
        QTRY_COMPARE(bannerText("identity-delete-workplace-count"), workplaceWarning);
        // Button and field are compared by whether they exist: without a usable method the screen
        // does not build them at all, rather than showing them disabled.
        QCOMPARE(bool(screen()->submitButton()), canSubmit);
        QCOMPARE(bool(screen()->passwordField()), canSubmit);
        // The opposite of canSubmit: with a password method the banner text is empty and both
        // sides are false, and without a usable method both are true.
        QTRY_COMPARE(!bannerText("identity-delete-no-method").isEmpty(), !canSubmit);
    }

    // Each card of what the deletion does carries its icon, "What goes"
    // among them, drawn at its size.
    void everyFactCardShowsItsIcon()
    {
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/me/account"),
                          Reply::json(QJsonObject{{QStringLiteral("workplace_count"), 1},
                                                  {QStringLiteral("reauth_methods"), QJsonArray{QStringLiteral("password")}}}));
        f->net->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->net->signIn();
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        openScreen();
        QTRY_COMPARE(screen()->precheckPhase(), AsyncPhase::data);
        QList<QFrame *> cards = screen()->findChildren<QFrame *>(QStringLiteral("deletionFact"));
        // The note about the store has an object name of its own, so the first search misses it.
        cards << screen()->findChildren<QFrame *>(QStringLiteral("identity-delete-store-note"));
        QStringList titles;
        for (QFrame *card : std::as_const(cards)) {
            QTRY_VERIFY(card->isVisible());
            const QList<QLabel *> labels = card->findChildren<QLabel *>();
            QVERIFY(!labels.isEmpty());
            // A label counts as the icon only with a pixmap, visible and at least 22 wide, so an
            // icon squeezed by the layout fails like a missing one.
            const auto withIcon = std::find_if(labels.begin(), labels.end(), [](const QLabel *label) {
                return !label->pixmap().isNull() && label->isVisible() && label->width() >= 22;
            });
            // The title is the second label in child order, so a label added ahead of it in a card
            // would shift what is read here.
            titles << labels.value(1)->text();
            QVERIFY2(withIcon != labels.end(), qPrintable(labels.value(1)->text() + QStringLiteral(" has no icon")));
        }
        // The loop would pass with no cards at all; these two titles prove that the expected ones
        // were in it.
        QVERIFY2(titles.contains(QStringLiteral("Cái gì mất")), qPrintable(titles.join(u',')));
        QVERIFY2(titles.contains(QStringLiteral("Quán KHÔNG bị xoá theo tài khoản")), qPrintable(titles.join(u',')));
    }

    // The Google notice (this build cannot verify with Google) is a red line:
    // beside the password it waits until Google is picked; as the only method
    // it shows at once.
    void googleNoticeOnlyOnceGoogleIsChosen_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shownAtOnce");
        // With a password on offer, Google is one choice of two and its notice must wait. The next
        // row leaves Google alone, so there is nothing to choose first.
        QTest::newRow("password and google")
            << QByteArray(R"({"workplace_count":1,"reauth_methods":["password","google"]})") << false;
        QTest::newRow("google only") << QByteArray(R"({"workplace_count":1,"reauth_methods":["google"]})") << true;
    }
    void googleNoticeOnlyOnceGoogleIsChosen()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, shownAtOnce);
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/me/account"),
                          Reply::raw(body, QByteArrayLiteral("application/json")));
        f->net->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->net->signIn();
        QTRY_COMPARE(f->location(), QStringLiteral("/dashboard"));
        openScreen();
        QTRY_COMPARE(screen()->precheckPhase(), AsyncPhase::data);
        GoogleReauthButton *google = nullptr;
        // The assignment sits inside the retried condition, so the pointer is set on the try that
        // finds the button. The extra parentheses mark it as intended.
        QTRY_VERIFY((google = screen()->findChild<GoogleReauthButton *>(QStringLiteral("identity-delete-google"))));
        QCOMPARE(google->isNoticeShown(), shownAtOnce);
        if (shownAtOnce)
            return;
        // The choice shows once the page has laid out its methods, a turn
        // later on a loaded machine.
        SecondaryButton *choice = nullptr;
        // The search and the visibility check are retried together; && stops before the null
        // pointer while the button is missing.
        QTRY_VERIFY((choice = google->findChild<SecondaryButton *>(QStringLiteral("identity-delete-google-choice")))
                    && choice->isVisible());
        click(choice);
        // The press lands when the button's own release ends, later on a
        // slower build: wait for what it does.
        QTRY_VERIFY(google->isNoticeShown());
        // Once Google is chosen, the button that offered it goes away.
        QTRY_VERIFY(!choice->isVisible());
    }

    // A wrong password is a refused proof, not an ended session: the person
    // stays signed in on the screen with the typed password still there.
    void wrongPasswordKeepsTheSession()
    {
        signInAsManager();
        QTRY_VERIFY(inTheApp());
        openScreen();
        deleteWith(QStringLiteral("sai-mat-khau"));
        // The error is the sign that the refused request has come back; the checks after it would
        // otherwise run while it is still under way.
        QTRY_COMPARE(bannerText("identity-delete-error"), QStringLiteral("Mật khẩu chưa đúng. Kiểm tra lại rồi thử lại."));
        // The screen must be free again, so the person can correct the password and retry.
        QVERIFY(!screen()->isBusy());
        QCOMPARE(f->container().read(authStatusProvider), AuthStatus::authenticated);
        QCOMPARE(f->location(), QStringLiteral("/account/delete"));
        QCOMPARE(screen()->passwordField()->text(), QStringLiteral("sai-mat-khau"));
        QVERIFY(store->account(deletionManagerEmail));
        const auto sent = f->net->server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/me/account"));
        // Exactly one request: the refusal must not set off a second try with the same password.
        QCOMPARE(sent.size(), 1);
        // The whole body is compared, so an extra field would fail as well. The method's name and
        // the typed password are all that is sent.
        QCOMPARE(sent.first().jsonObject(), (QJsonObject{{QStringLiteral("reauth_method"), QStringLiteral("password")},
                                                         {QStringLiteral("reauth_secret"), QStringLiteral("sai-mat-khau")}}));
    }

    // The sole owner of an active store is refused and sent to the store's
    // own deletion; the account stays.
    void soleOwnerIsSentToTheStoreDeletion()
    {
        store = std::make_unique<SampleStore>(f->net->server, deletionOwnerPassword);
        store->installAll();
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::ownerEmail());
        f->net->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser user = owner();
        user.email = SampleStore::ownerEmail();
        f->net->signIn(user);
        QTRY_VERIFY(inTheApp());
        openScreen();
        // The sample owner has two workplaces, and the pre-check already says so before anything
        // is refused.
        QTRY_COMPARE(bannerText("identity-delete-workplace-count"),
                     QStringLiteral("Việc này chấm dứt cả 2 chỗ làm của bạn, không riêng quán bạn đang mở."));
        QVERIFY(screen()->findChild<QWidget *>(QStringLiteral("identity-delete-store-note")));
        deleteWith(deletionOwnerPassword);
        // Only the opening is compared, so the rest of the message may change without touching
        // this test.
        QTRY_VERIFY(bannerText("identity-delete-error").startsWith(
            QStringLiteral("Bạn đang là chủ quán duy nhất của một quán còn hoạt động")));
        QVERIFY(store->account(SampleStore::ownerEmail()));
        // Looked up after the refusal, which is when the way to the store's deletion is offered.
        auto *toStore = screen()->findChild<QWidget *>(QStringLiteral("identity-delete-go-store-delete"));
        QVERIFY(toStore);
        click(toStore);
        QTRY_COMPARE(f->location(), QStringLiteral("/store-settings/delete"));
    }

    // A deleted login ends on the sign-in page with its notice, no tokens
    // and nobody remembered.
    void successEndsOnTheSignInPageWithTheNotice()
    {
        // Puts a remembered account in place first. Without it, the check below that none is left
        // would pass even if the deletion removed nothing.
        f->net->preferences().values.insert(RememberedAccountStore::preferenceKey,
                                            QStringLiteral("{\"email\":\"quanly@quan.vn\",\"ten\":\"Quản Lý\"}"));
        signInAsManager();
        QTRY_VERIFY(inTheApp());
        openScreen();
        // A single workplace has its own wording and not the counted sentence with a 1 in it.
        QTRY_COMPARE(bannerText("identity-delete-workplace-count"),
                     QStringLiteral("Việc này chấm dứt 1 chỗ làm của bạn — chỗ duy nhất bạn đang có."));
        deleteWith(deletionManagerPassword);
        // Reaching the sign-in page shows that the request has succeeded and the session is
        // closed, so what follows can be read without waiting, apart from the notice.
        QTRY_COMPARE(f->location(), QStringLiteral("/login"));
        QTRY_VERIFY(f->root->findChild<AppNoticeBanner *>(QStringLiteral("login-account-deleted")));
        QCOMPARE(f->container().read(authStatusProvider), AuthStatus::unauthenticated);
        // The session has to be gone from the device as well as from memory, so the token store is
        // checked beside the auth status.
        QVERIFY(!f->net->secure().stored(TokenStore::accessTokenKey));
        QVERIFY(!f->net->preferences().values.contains(RememberedAccountStore::preferenceKey));
        QVERIFY(!store->account(deletionManagerEmail));
        // The login is gone on the server: no sign-out request follows.
        QVERIFY(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout")).isEmpty());
    }
};

QUOVEN_TEST(AccountDeletionTest)
#include "AccountDeletionTest.moc"
