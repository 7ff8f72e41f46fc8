/*
 * Checks the dialog that stands before the app until a signed-in user has agreed to the terms:
 * when it shows, what it sends and how it goes away. Most tests reach it through
 * signInNeedingTerms and then poll until it is visible. The dialog is asked from the root at each
 * use, because the gate lets go of it and can show one again later, as around a visit to support.
 * Server replies and the fake URL launcher decide how an action ends, so they are set up before
 * the click that depends on them.
 */
#include "RootTestKit.h"

#include "auth/LegalPages.h"
#include "auth/ui/ConsentCheckboxes.h"
#include "shell/root/TermsGateDialog.h"
#include "ui/DialogRoute.h"
#include "shell/root/TermsGateWatcher.h"
#include "support/PageAddressCheck.h"
#include "support/TestRegistry.h"
#include "ui/AppCheckbox.h"
#include "ui/Buttons.h"
#include "ui/TextLinkButton.h"
#include "support/fakes/FakeUrlLauncher.h"

#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

class TermsGateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;

    // Null while the gate has no dialog, so tests use !dialog() for a gate that has closed, and
    // dialogShown() where the dialog must be there and visible too.
    TermsGateDialog *dialog() const { return f->root->termsGate()->dialog(); }
    bool dialogShown() const { return dialog() && dialog()->isVisible(); }
    // Sends real mouse events to the widget's centre, so a disabled control does not react, as it
    // would if its slot were called directly.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Leaves a signed-in session with tokens "a" and "r" in the store and the terms flag raised.
    // The dialog follows from the flag a little later, so callers wait for dialogShown().
    void signInNeedingTerms()
    {
        f->net->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->net->signIn();
        f->container().notifier(termsRequiredProvider).set(true);
    }

private slots:
    void init()
    {
        f = std::make_unique<RootFixture>();
        f->start();
    }
    void cleanup() { f.reset(); }

    // Escape does not close the gate; ticking both boxes and agreeing sends
    // both ticks and takes the reply as the session, after which the gate
    // stays closed.
    void agreeingSendsBothTicksAndOpensTheApp()
    {
        f->net->server.on(QStringLiteral("POST"), QStringLiteral("/me/terms/accept"),
                          Reply::json(loginReplyJson(QStringLiteral("OWNER"))));
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(dialogShown());

        click(dialog()->termsBox());
        click(dialog()->privacyBox());
        click(dialog()->acceptButton());
        // From here on dialog() is null, so the remaining checks ask the server, the container and
        // the token store instead.
        QTRY_VERIFY(!dialog());

        const auto sent = f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/me/terms/accept"));
        QCOMPARE(sent.size(), 1);
        // The extra parentheses keep the preprocessor from taking the commas between the braces as
        // further macro arguments.
        QCOMPARE(sent.first().jsonObject(), (QJsonObject{{QStringLiteral("accepted_terms"), true},
                                                         {QStringLiteral("accepted_privacy"), true}}));
        QVERIFY(!f->container().read(termsRequiredProvider));
        // The store held "a" before the click, so "access-2" shows that the reply to the agreement
        // was saved as the new session.
        QCOMPARE(f->net->secure().stored(TokenStore::accessTokenKey).value_or(QString()), QStringLiteral("access-2"));
        // Another turn of the event loop gives queued work its chance to bring the gate back
        // before the last check.
        QCoreApplication::processEvents();
        QVERIFY(!dialog());
    }

    void oneTickShowsTheConsentErrorAndSendsNothing()
    {
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        click(dialog()->privacyBox());
        click(dialog()->acceptButton());
        // No wait is needed: the dialog itself decides on the missing tick at the click, without
        // asking the server.
        QVERIFY(dialog()->consentError()->isVisible());
        QVERIFY(dialog()->termsBox()->hasError());
        // Ticking the missing box takes the error away at once, without another press of the
        // accept button.
        click(dialog()->termsBox());
        QVERIFY(!dialog()->consentError()->isVisible());
        QVERIFY(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/me/terms/accept")).isEmpty());
    }

    void failedAgreementKeepsTheDialogWithItsSentence()
    {
        f->net->server.on(QStringLiteral("POST"), QStringLiteral("/me/terms/accept"),
                          Reply::error(500, QStringLiteral("INTERNAL")));
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        click(dialog()->termsBox());
        click(dialog()->privacyBox());
        click(dialog()->acceptButton());
        QTRY_VERIFY(dialog()->saveError()->isVisible());
        QVERIFY(dialogShown());
        // The dialog has to be usable again after the failure. It is no longer busy and its ticks
        // are kept, so a second attempt takes one click.
        QVERIFY(!dialog()->isBusy());
        QVERIFY(dialog()->termsBox()->value());
    }

    void signingOutFromTheGateEndsTheSession()
    {
        f->net->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::json(QJsonObject{}));
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        click(dialog()->signOutButton());
        // The end of the session and the move to the sign-in page are waited for one after the
        // other, since both follow the click through the event loop.
        QTRY_COMPARE(f->container().read(authStatusProvider), AuthStatus::unauthenticated);
        QTRY_COMPARE(f->location(), QStringLiteral("/login"));
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout")).size(), 1);
        // The lookup returns an optional, so this checks that the entry is gone, not that its text
        // is empty.
        QVERIFY(!f->net->secure().stored(TokenStore::accessTokenKey));
        QVERIFY(!dialogShown());
    }

    // The page names open their page in the browser without ticking the box;
    // a page that does not open leaves its address under the boxes until a
    // page opens.
    void consentLinksOpenTheirPages()
    {
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        FakeUrlLauncher &launcher = *f->net->platform->urlLauncher;
        ConsentCheckboxes *boxes = dialog()->consentBoxes();

        // The failing link comes first, so that there is an address under the boxes for the next
        // page to clear.
        launcher.browserAnswers = false;
        click(boxes->privacyLink());
        QCOMPARE(launcher.requested, QList<QUrl>{QUrl(privacyPolicyUrl())});
        QVERIFY(!dialog()->privacyBox()->value());
        // The helper returns a description of what is wrong, or empty text when all is well, which
        // lets QVERIFY2 print it as the reason for a failure.
        const QString fault = pageAddressFault(boxes->failedPage(), QStringLiteral("Không mở được trang. Bạn vào thẳng:"),
                                               privacyPolicyUrl(), *f->net->platform->clipboard);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(boxes->failedAddress(), std::optional<QString>(privacyPolicyUrl()));

        launcher.browserAnswers = true;
        click(boxes->termsLink());
        QCOMPARE(launcher.opened.last(), QUrl(termsOfServiceUrl()));
        QVERIFY(!dialog()->termsBox()->value());
        QVERIFY(!boxes->failedPage()->isVisible());
        QCOMPARE(boxes->failedAddress(), std::nullopt);
    }

    // Someone who does not agree finds how to delete the account, and how to
    // reach support.
    void deleteLinkAndSupportLine()
    {
        f->net->server.on(QStringLiteral("GET"), QStringLiteral("/support/contact"),
                          Reply::json(QJsonObject{{QStringLiteral("email"), QStringLiteral("hotro@quoven.vn")},
                                                  {QStringLiteral("phone"), QStringLiteral("1900 1234")},
                                                  {QStringLiteral("zalo"), QStringLiteral("")}}));
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        QTRY_VERIFY(dialog()->supportLine()->isVisible());
        // The line is built from the server's reply: the mail address, then the phone number, with
        // a middle dot between them.
        QCOMPARE(dialog()->supportLine()->text(), QStringLiteral("hotro@quoven.vn · 1900 1234"));

        FakeUrlLauncher &launcher = *f->net->platform->urlLauncher;
        click(dialog()->deleteAccountLink());
        QCOMPARE(launcher.opened, QList<QUrl>{QUrl(accountDeletionHelpUrl())});
        QVERIFY(dialogShown());
        QVERIFY(!dialog()->linkFailure()->isVisible());

        // No browser took the address: the address is shown to type instead.
        launcher.browserAnswers = false;
        click(dialog()->deleteAccountLink());
        const QString fault = pageAddressFault(dialog()->linkFailure(), QStringLiteral("Không mở được trang. Bạn vào thẳng:"),
                                               accountDeletionHelpUrl(), *f->net->platform->clipboard);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The gate is a card on the kit's dialog layer, like every other dialog,
    // and a visit to support keeps the ticks set before it.
    void gateIsAKitDialogThatKeepsItsTicksOverASupportVisit()
    {
        signInNeedingTerms();
        QTRY_VERIFY(dialogShown());
        QVERIFY(DialogRoute::enclosing(dialog()));
        QVERIFY(!qobject_cast<QDialog *>(dialog()));
        click(dialog()->termsBox());
        click(dialog()->supportButton());
        QTRY_COMPARE(f->location(), QStringLiteral("/support"));
        // The gate gives up its dialog for the visit, so the tick checked afterwards has to
        // outlast a time without one.
        QTRY_VERIFY(!dialog());

        f->root->router().go(QStringLiteral("/dashboard"));
        QTRY_VERIFY(dialogShown());
        QVERIFY(dialog()->termsBox()->value());
        // The box left alone is still unticked: the ticks come back as they were, not both set.
        QVERIFY(!dialog()->privacyBox()->value());
    }

    // The gate waits while the password must change, while a support page is
    // open and while nobody is signed in.
    void gateWaitsForItsTurn()
    {
        f->container().notifier(termsRequiredProvider).set(true);
        QCoreApplication::processEvents();
        QVERIFY(!dialog());

        f->net->signIn();
        f->container().notifier(mustChangePasswordProvider).set(true);
        // The landing page is part of the condition because a missing dialog is true from the
        // start and would prove nothing by itself.
        QTRY_VERIFY(f->root->termsGate() && !dialog() && f->location() == QStringLiteral("/dashboard"));
        // The move to support comes before the password flag falls. One reason to wait takes over
        // from the other, with no gap in which the gate could open.
        f->root->router().go(QStringLiteral("/support"));
        f->container().notifier(mustChangePasswordProvider).set(false);
        // Work handled in the first turn may queue more, which the second turn then runs.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!dialog());

        f->root->router().go(QStringLiteral("/menu"));
        // The terms flag has been raised since the first line, so leaving support is enough for
        // the gate to open.
        QTRY_VERIFY(dialogShown());
    }
};

QUOVEN_TEST(TermsGateTest)
#include "TermsGateTest.moc"
