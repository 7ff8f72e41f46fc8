/*
 * Drives the account menu's sign-out and legal-page entries against the fixture's server and
 * checks which dialogs appear and what happens to the session. A test prepares a QueueFixture,
 * signs in to store s-1, shows a plain window, then either calls handleAccountMenuAction with the
 * entry's key or clicks the entry in the opened menu. Dialogs open asynchronously, so results are
 * polled by object name across the open dialogs instead of being read once. The fixture is
 * declared before the window, so the window is destroyed first, while the container that the
 * action context points to still exists.
 */
#include "orders/OfflineQueueTestKit.h"

#include "auth/LegalPages.h"
#include "shell/home/AccountMenu.h"
#include "core/platform/DesktopUrlLauncher.h"
#include "core/platform/PlatformServices.h"
#include "support/OpenerOnPath.h"
#include "support/PageAddressCheck.h"
#include "support/fakes/FakeUrlLauncher.h"
#include "support/TestRegistry.h"
#include "support/SettleKit.h"
#include "support/WidgetTestKit.h"
#include "ui/Buttons.h"

#include <QJsonObject>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;

class AccountMenuSignOutTest : public QObject
{
    Q_OBJECT

    static QString dialogText(const char *name)
    {
        // With no such label open yet the result is an empty string, not a crash, so the QTRY
        // macros can poll this function from before the dialog exists until its text matches.
        auto *label = inOpenDialogs<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

private slots:
    // Both ways out ask first while this PC holds orders not yet sent, and
    // count them over every store; declining stops before anything else.
    void signOutAsksAboutQueuedOrdersOfEveryStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("sign out") << QStringLiteral("logout");
        QTest::newRow("sign out everywhere") << QStringLiteral("logout-all");
    }
    void signOutAsksAboutQueuedOrdersOfEveryStore()
    {
        QFETCH(QString, key);
        // Three orders for two stores, the last one marked TOTAL_MISMATCH. The session is opened
        // on s-1, which owns just one of them, so the 3 expected in the message shows that the
        // orders of s-2 and the marked one are counted as well.
        QueueFixture f({queuedOrder(QStringLiteral("k-01"), QStringLiteral("s-1")),
                        queuedOrder(QStringLiteral("k-02"), QStringLiteral("s-2")),
                        queuedOrder(QStringLiteral("k-03"), QStringLiteral("s-2"), QStringLiteral("TOTAL_MISMATCH"))});
        f.signInTo(QStringLiteral("s-1"));
        f.loadedQueue();
        QWidget window;
        QVERIFY(showWindow(window));
        // The null stands in the router's place in the context, as HomeShellTest fills it; both
        // sign-out actions have to ask their questions without one.
        handleAccountMenuAction(ShellActionContext{f.net.container.get(), nullptr, &window}, key);

        QTRY_COMPARE(openDialogCards().size(), 1);
        QCOMPARE(dialogText("confirmTitle"), QStringLiteral("Còn đơn chưa gửi về máy chủ"));
        QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmCancel"))->window()));
        QCOMPARE(dialogText("confirmMessage"),
                 QStringLiteral("Máy này còn 3 đơn bán ngoại tuyến chưa gửi. Đơn vẫn được giữ trên máy sau khi đăng xuất "
                                "và chỉ gửi khi đăng nhập lại ĐÚNG quán của đơn. Vẫn đăng xuất?"));
        click(inOpenDialogs(QStringLiteral("confirmCancel")));
        // Polled down to zero, then checked again after one more pass of the event loop: if
        // declining still led on to the sign-out's own question, that dialog would have a chance
        // to open here and be counted.
        QTRY_COMPARE(openDialogCards().size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(openDialogCards().size(), 0);
        QVERIFY(f.net.container->read(signedInUserProvider).user);

        // "Log out anyway" goes on to the sign-out's own question.
        handleAccountMenuAction(ShellActionContext{f.net.container.get(), nullptr, &window}, key);
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("confirmAccept")));
        // A click lands only once the question's window is up.
        QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmAccept"))->window()));
        click(inOpenDialogs(QStringLiteral("confirmAccept")));
        // Both questions use the object name confirmTitle, so polling goes on until the first
        // dialog's title has given way to the second's. The second question is left unanswered:
        // this test stops short of a real sign-out.
        QTRY_COMPARE(dialogText("confirmTitle"),
                     key == u"logout-all" ? QStringLiteral("Đăng xuất khỏi mọi thiết bị?") : QStringLiteral("Đăng xuất"));
        // Going past the warning must not cost the orders: the queue file still holds the three
        // records it started with.
        QCOMPARE(f.file->read().records.size(), 3);
    }

    // What could not be done is told in the failure result dialog: a legal
    // page no browser took (its address to select or copy under the
    // sentence), a refused sign-out of all devices (the person stays signed
    // in).
    void failuresShowTheResultDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // An empty address marks a row whose dialog shows a plain message; a filled one selects
        // the check of the address block.
        QTest::addColumn<QString>("address");
        QTest::newRow("privacy page") << QStringLiteral("privacy") << QStringLiteral("Không mở được trang. Bạn vào thẳng:")
                                      << privacyPolicyUrl();
        QTest::newRow("terms page") << QStringLiteral("terms") << QStringLiteral("Không mở được trang. Bạn vào thẳng:")
                                    << termsOfServiceUrl();
        QTest::newRow("sign out everywhere, too fast")
            << QStringLiteral("logout-all")
            << QStringLiteral("Bạn thao tác quá nhanh. Vui lòng chờ khoảng một phút rồi thử lại.") << QString();
    }
    void failuresShowTheResultDialog()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, address);
        QueueFixture f;
        f.signInTo(QStringLiteral("s-1"));
        // No browser takes a page here, and the server refuses the sign-out of all devices with
        // 429. Both are set up for each row, so the key alone decides which failure is met.
        f.net.platform->urlLauncher->browserAnswers = false;
        f.net.server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout-all"),
                        standin::Reply::error(429, QStringLiteral("RATE_LIMITED")));
        QWidget window;
        QVERIFY(showWindow(window));
        handleAccountMenuAction(ShellActionContext{f.net.container.get(), nullptr, &window}, key);
        // This fixture queues no orders, so the first dialog is the sign-out's own question and
        // not the warning about unsent orders. It has to be accepted before the request that gets
        // refused is sent.
        if (key == u"logout-all") {
            QTRY_COMPARE(dialogText("confirmTitle"), QStringLiteral("Đăng xuất khỏi mọi thiết bị?"));
            QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmAccept"))->window()));
            click(inOpenDialogs(QStringLiteral("confirmAccept")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("resultDialog")), 20000);
        if (address.isEmpty()) {
            QCOMPARE(dialogText("resultMessage"), message);
        } else {
            auto *piece = inOpenDialogs<PageAddressFallback>(QStringLiteral("pageAddressFallback"));
            QVERIFY(piece && QTest::qWaitForWindowExposed(piece->window()));
            QTRY_VERIFY(piece->isVisible());
            const QString fault = pageAddressFault(piece, message, address, *f.net.platform->clipboard);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("shellNotice")));
        QVERIFY(f.net.container->read(signedInUserProvider).user);
    }

    // Both ways out of the account menu ask with the kit's confirm dialog:
    // "Huỷ" sends nothing and leaves the person signed in; the confirm
    // button signs out (of this PC, or of every device).
    void signOutAsksWithTheConfirmDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirmLabel");
        QTest::newRow("sign out") << QStringLiteral("logout") << QStringLiteral("/auth/logout")
                                  << QStringLiteral("Đăng xuất") << QStringLiteral("Đăng xuất khỏi tài khoản?")
                                  << QStringLiteral("Đăng xuất");
        QTest::newRow("sign out everywhere")
            << QStringLiteral("logout-all") << QStringLiteral("/auth/logout-all")
            << QStringLiteral("Đăng xuất khỏi mọi thiết bị?")
            << QStringLiteral("Mọi máy đang đăng nhập tài khoản này — kể cả máy này — sẽ bị đăng xuất. Dùng khi bạn nghi "
                              "có người khác đang dùng tài khoản.")
            << QStringLiteral("Đăng xuất tất cả");
    }
    void signOutAsksWithTheConfirmDialog()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, confirmLabel);
        QueueFixture f;
        f.signInTo(QStringLiteral("s-1"));
        // A session with its tokens: signing out of this PC tells the server too.
        f.net.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        f.net.server.on(QStringLiteral("POST"), path, standin::Reply::json(QJsonObject()));
        QWidget window;
        QVERIFY(showWindow(window, QSize(1600, 1000)));
        const ShellActionContext context{f.net.container.get(), nullptr, &window};
        // Opens the menu anew for each choice and looks the entry up again on each poll, since it
        // may not be visible at once. It reports by bool because the QVERIFY macros return without
        // a value and cannot be used in a lambda that returns one.
        const auto chooseFromMenu = [&]() -> bool {
            openAccountMenu(context, f.net.container->read(signedInUserProvider).user);
            QWidget *entry = nullptr;
            if (!QTest::qWaitFor([&] {
                    entry = window.findChild<QWidget *>(QStringLiteral("accountMenu-") + key);
                    return entry && entry->isVisible();
                }, 20000))
                return false;
            click(entry);
            return true;
        };
        const auto question = [&title] {
            return dialogText("confirmTitle") == title && inOpenDialogs(QStringLiteral("confirmAccept"))
                && inOpenDialogs(QStringLiteral("confirmCancel"));
        };

        QVERIFY(chooseFromMenu());
        QTRY_VERIFY_WITH_TIMEOUT(question(), 20000);
        QCOMPARE(dialogText("confirmMessage"), message);
        auto *accept = inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept"));
        QVERIFY(accept);
        QCOMPARE(accept->text(), confirmLabel);
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("shellNotice")));
        QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmCancel"))->window()));
        click(inOpenDialogs(QStringLiteral("confirmCancel")));
        QTRY_COMPARE_WITH_TIMEOUT(openDialogCards().size(), 0, 20000);
        // Requests are settled before counting, because a zero read straight after the click could
        // just mean that the request had not arrived yet.
        QVERIFY(settleRequests(f.net.server));
        QCOMPARE(f.net.server.requestsTo(QStringLiteral("POST"), path).size(), 0);
        QVERIFY(f.net.container->read(signedInUserProvider).user);

        QVERIFY(chooseFromMenu());
        QTRY_VERIFY_WITH_TIMEOUT(question(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(inOpenDialogs(QStringLiteral("confirmAccept"))->window()));
        click(inOpenDialogs(QStringLiteral("confirmAccept")));
        // The cancelled round left the count at 0, so exactly 1 here comes from this acceptance.
        // The session may end a little later than the request arrives, hence the separate wait for
        // the user to become null.
        QTRY_COMPARE_WITH_TIMEOUT(f.net.server.requestsTo(QStringLiteral("POST"), path).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.net.container->read(signedInUserProvider).user, 20000);
    }

    // On a PC where the desktop's opener finds no browser (it fails), the
    // legal entries of the account menu spell the address out.
    void aLegalPageNoBrowserTookSpellsTheAddressOut_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        QTest::newRow("privacy") << QStringLiteral("privacy") << privacyPolicyUrl();
        QTest::newRow("terms") << QStringLiteral("terms") << termsOfServiceUrl();
    }
    void aLegalPageNoBrowserTookSpellsTheAddressOut()
    {
        QFETCH(QString, key);
        QFETCH(QString, address);
        QueueFixture f;
        f.signInTo(QStringLiteral("s-1"));
        // The system's launcher, with a failing xdg-open the only one on PATH.
        OpenerOnPath opener("exit 3");
        // Takes the place of the fixture's fake launcher, so it must be set before the entry is
        // clicked. The opener above stays in scope to the end of the test, which keeps its PATH in
        // force during the click and lets asked() be read afterwards.
        f.net.platform->services.setUrlLauncher(std::make_unique<DesktopUrlLauncher>());
        QWidget window;
        QVERIFY(showWindow(window, QSize(1600, 1000)));
        openAccountMenu(ShellActionContext{f.net.container.get(), nullptr, &window},
                        f.net.container->read(signedInUserProvider).user);
        QWidget *entry = nullptr;
        // The macro evaluates its condition again on each poll, so the assignment repeats the
        // search until the entry exists and is visible; entry then holds the one to click.
        QTRY_VERIFY_WITH_TIMEOUT((entry = window.findChild<QWidget *>(QStringLiteral("accountMenu-") + key))
                                     && entry->isVisible(),
                                 20000);
        click(entry);
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs(QStringLiteral("resultDialog")), 20000);
        auto *piece = inOpenDialogs<PageAddressFallback>(QStringLiteral("pageAddressFallback"));
        QVERIFY(piece && QTest::qWaitForWindowExposed(piece->window()));
        const QString fault =
            pageAddressFault(piece, QStringLiteral("Không mở được trang. Bạn vào thẳng:"), address, *f.net.platform->clipboard);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The opener really was run, with this exact address; without this check the dialog could
        // also come from a launcher that gave up before trying.
        QCOMPARE(opener.asked(), address);
    }
};

QUOVEN_TEST(AccountMenuSignOutTest)
#include "AccountMenuSignOutTest.moc"
