#include "core/time/WaitTime.h"
#include "auth/ui/VerifyEmailScreen.h"
#include "shell/root/RootTestKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleSignUpArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QApplication>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

const QString verifyAddress = QStringLiteral("na@gio.vn");

// Clicks the middle of a button or link. A null widget fails the QVERIFY, but that returns from
// this helper only, so the test itself goes on.
void clickVerifyControl(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

// The e-mail code dialog and the check around it, against the stand-in, on
// the virtual clock.
class VerifyEmailScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> host;

    ProviderContainer &container() { return f->container(); }
    // Creates the window on the first call and returns the same one afterwards, already on screen
    // so that dialogs over it can take clicks and keys. A window that is not exposed gives only a
    // warning, because QVERIFY contains a plain return and would not compile in a function that
    // returns a reference.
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
    QString resendText(VerifyEmailScreen *screen)
    {
        // The link paints its own text; its accessible name carries it.
        return screen->resendLink() ? screen->resendLink()->accessibleName() : QString();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<RootFixture>();
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("demo-owner-1"));
        store->installAll();
    }
    void cleanup()
    {
        // Open dialogs are deleted before the host window and the container they were opened with,
        // and the store goes before the fixture whose server it uses.
        for (DialogRoute *route : openDialogRoutes())
            delete route;
        host.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // With a 90 s wait the link counts down on the clock and only then sends
    // another code, which starts the server's wait over.
    void countdownThenResend()
    {
        // Opens the dialog without the check around it, so no code is requested on opening; the
        // request count of 1 further down belongs to the resend alone.
        DialogRoute *route = openVerifyEmailScreen(&hostWidget(), container(), verifyAddress, 90);
        QPointer<VerifyEmailScreen> screen = route->findChild<VerifyEmailScreen *>();
        QVERIFY(screen);
        QCOMPARE(screen->resendSeconds(), 90);
        QVERIFY(!screen->resendLink()->isEnabled());
        QVERIFY(!screen->resendLink()->isPressEnabled());
        const AppLocalizationsVi vi;
        QCOMPARE(screen->resendLink()->accessibleName(), QStringLiteral("Gửi lại mã sau ") + formatWaitTime(90, vi));

        // 90 less 89 leaves 1, and the link must still refuse a press. The next second brings it
        // to 0, which stops the countdown and opens the link.
        f->net->clock.advance(std::chrono::seconds(89));
        QCOMPARE(screen->resendSeconds(), 1);
        QVERIFY(!screen->resendLink()->isPressEnabled());
        f->net->clock.advance(std::chrono::seconds(1));
        QCOMPARE(screen->resendSeconds(), 0);
        QVERIFY(!screen->isCountdownRunning());
        QVERIFY(screen->resendLink()->isPressEnabled());
        QCOMPARE(screen->resendLink()->accessibleName(), QStringLiteral("Gửi lại mã"));

        clickVerifyControl(screen->resendLink());
        QVERIFY(screen->isBusy());
        QTRY_VERIFY(!screen->isBusy());
        // The new wait is the server's 60 seconds; the 90 given at the start served for the first
        // countdown only.
        QCOMPARE(screen->resendSeconds(), 60);
        QVERIFY(screen->isCountdownRunning());
        const auto sent = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/send-email-verification"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject().value(QStringLiteral("email")).toString(), verifyAddress);

        // Asked again too soon: the server's 429 restarts the wait with its own time.
        f->net->clock.advance(std::chrono::seconds(60));
        // The 60 seconds just passed bring the count to 0 again; before that the link would not
        // accept this press.
        clickVerifyControl(screen->resendLink());
        QTRY_VERIFY(!screen->isBusy());
        // Any running wait of up to 60 seconds will do, and no error may show, since being too
        // early is treated as a wait and not as a failure.
        QVERIFY(screen->resendSeconds() > 0 && screen->resendSeconds() <= 60);
        QVERIFY(!screen->errorText());
    }

    // An empty code sends nothing; a wrong one shows the server's sentence;
    // the right one closes the dialog with true.
    void codeSubmission()
    {
        // The check finishes only when the dialog closes, so it is kept pending here and not
        // settled at once. The blanks before the address must be gone when the dialog shows it.
        Pending<bool> check(verifyEmailBeforeSignUp(&hostWidget(), container(), QStringLiteral("  ") + verifyAddress));
        QTRY_COMPARE(openDialogRoutes().size(), 1);
        QPointer<VerifyEmailScreen> screen = openDialogRoutes().first()->findChild<VerifyEmailScreen *>();
        QVERIFY(screen);
        QCOMPARE(screen->email(), verifyAddress);
        QCOMPARE(screen->resendSeconds(), 60);  // the stand-in's wait

        clickVerifyControl(screen->verifyButton());
        QCOMPARE(screen->errorText().value_or(QString()), QStringLiteral("Nhập mã xác minh"));
        // The message for an empty code comes from the dialog itself, without asking the server.
        QVERIFY(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/verify-email")).isEmpty());

        // The letters are dropped, leaving 123456789, and the limit of six cuts that to 123456.
        QTest::keyClicks(screen->codeField()->lineEdit(), QStringLiteral("12ab3456789"));
        QCOMPARE(screen->codeField()->text(), QStringLiteral("123456"));  // digits only, six at most
        QTest::keyClick(screen->codeField()->lineEdit(), Qt::Key_Return);
        QVERIFY(screen->isBusy());
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(screen->errorText().value_or(QString()), QStringLiteral("Mã xác minh không đúng hoặc đã hết hạn"));
        // A wrong code leaves the dialog open and the check unanswered, so the user can try again.
        QVERIFY(!check.isDone());

        // The stand-in's own code, as its console would print it.
        const QString code = standin::lastEmailVerificationCode(*store, verifyAddress);
        QCOMPARE(code.size(), 6);
        // The field takes six digits at most, so a new code typed behind the old one would be
        // lost.
        screen->codeField()->lineEdit()->clear();
        QTest::keyClicks(screen->codeField()->lineEdit(), code);
        clickVerifyControl(screen->verifyButton());
        QVERIFY(check.waitDone());
        QCOMPARE(check.value(), true);
        const auto verified = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/verify-email"));
        // Compares the raw bytes, so the order of the keys and the absence of spaces matter too.
        // The last request is taken because the wrong code had already sent one.
        QCOMPARE(verified.last().body, (QStringLiteral("{\"email\":\"na@gio.vn\",\"code\":\"") + code + QStringLiteral("\"}")).toUtf8());
    }

    // The check's other answers: no request for a reserved address, on
    // without a dialog when the server has it off, false on Cancel, and a
    // failed send shown in a result dialog.
    void checkOutcomes()
    {
        // The ending is in upper case to show that reserved addresses are recognised whatever
        // their case.
        QCOMPARE(settle(verifyEmailBeforeSignUp(&hostWidget(), container(), QStringLiteral("a@b.INVALID"))), true);
        QVERIFY(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/send-email-verification")).isEmpty());

        standin::setSampleEmailVerificationEnabled(*store, false);
        QCOMPARE(settle(verifyEmailBeforeSignUp(&hostWidget(), container(), verifyAddress)), true);
        QVERIFY(openDialogRoutes().isEmpty());
        // Switched on again because the cases below need the server to ask for a code.
        standin::setSampleEmailVerificationEnabled(*store, true);

        Pending<bool> cancelled(verifyEmailBeforeSignUp(&hostWidget(), container(), verifyAddress));
        QTRY_COMPARE(openDialogRoutes().size(), 1);
        auto *screen = openDialogRoutes().first()->findChild<VerifyEmailScreen *>();
        QCOMPARE(screen->resendSeconds(), 60);
        clickVerifyControl(screen->cancelButton());
        QVERIFY(cancelled.waitDone());
        QCOMPARE(cancelled.value(), false);

        // Fails only the next send request; the sentence given here is the one the result dialog
        // must show.
        f->net->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Email sai")),
                                QStringLiteral("/auth/send-email-verification"));
        Pending<bool> failed(verifyEmailBeforeSignUp(&hostWidget(), container(), QStringLiteral("x@y.vn")));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Email sai")));
        QVERIFY(!failed.isDone());
        // The check stays open while the result dialog is showing. Dismissing the route closes it
        // in the regular way, which lets the check finish with false.
        for (DialogRoute *route : openDialogRoutes())
            route->dismiss();
        QVERIFY(failed.waitDone());
        QCOMPARE(failed.value(), false);
    }
};

QUOVEN_TEST(VerifyEmailScreenTest)
#include "VerifyEmailScreenTest.moc"
