#include "RootTestKit.h"

#include "auth/ui/DeleteAccountScreen.h"
#include "shell/root/StoreFrozenGate.h"
#include "shell/root/StoreFrozenScreen.h"
#include "store/ui/DeleteStoreScreen.h"
#include "support/TestRegistry.h"
#include "support/standin/WebSocketSession.h"
#include "support/WidgetTestKit.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/PasswordField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::WebSocketSession;

namespace {

// The path carries the store id, so these tests hold as long as the signed-in user belongs to
// store s-1. A user of another store would ask a path that has no reply registered here.
const QString deletionPath = QStringLiteral("/stores/s-1/deletion");

// Holds just the two keys that the tests here share. Tests that need more, such as a purge date or
// re-authentication methods, insert further keys into the returned object. Zero days left is still
// pending.
QJsonObject pendingState(int daysLeft)
{
    return QJsonObject{{QStringLiteral("pending"), true}, {QStringLiteral("days_left"), daysLeft}};
}

// Enters text one character at a time through key events. The line edit inserts the text carried
// by the event, so the key code can stay unknown, and letters such as "ử" that have no key code of
// their own go in like the others.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // Delivery is synchronous, so the event on the stack outlives its handling, and the field
        // holds the whole text when the loop ends.
        QApplication::sendEvent(edit, &press);
    }
}

}  // namespace

class StoreFrozenGateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;

    StoreFrozenGate *gate() const { return f->root->storeFrozenGate(); }
    // Null until the frozen navigator exists, so tests wait for it before using it. The search
    // covers the navigator's whole subtree, which also finds the screen while another page lies on
    // top of it. Don't keep the pointer across a restore, as the screen may be gone by then.
    StoreFrozenScreen *screen() const
    {
        return gate()->frozenNavigator() ? gate()->frozenNavigator()->findChild<StoreFrozenScreen *>() : nullptr;
    }

private slots:
    void init()
    {
        f = std::make_unique<RootFixture>();
        f->start();
    }
    void cleanup()
    {
        // schedulingFreezesTheApp ends with its success dialog still open. Leftover dialog routes
        // are deleted here first, while the root they were opened over still exists.
        deleteDialogRoutes();
        f.reset();
    }

    void ownerOfAStorePendingDeletionSeesOnlyTheFrozenPage_data()
    {
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<QString>("daysText");
        QTest::newRow("twelve days") << 12 << QStringLiteral("Còn 12 ngày để đổi ý");
        // Zero is the edge case: the sentence speaks of less than one day instead of counting 0
        // days.
        QTest::newRow("less than a day") << 0 << QStringLiteral("Còn chưa đầy 1 ngày để đổi ý");
    }
    void ownerOfAStorePendingDeletionSeesOnlyTheFrozenPage()
    {
        QFETCH(int, daysLeft);
        QFETCH(QString, daysText);
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(daysLeft)));
        f->net->signIn(owner());
        // The frozen state is polled because the reply comes later than the sign-in call returns.
        // The navigator is used after this line alone, as it may be null before.
        QTRY_VERIFY(gate()->isFrozen());
        QCOMPARE(gate()->frozenNavigator()->objectName(), QStringLiteral("store-frozen-navigator"));
        QVERIFY(gate()->frozenNavigator()->isVisible());
        // The app is hidden and not merely covered: a hidden widget takes neither mouse clicks nor
        // keyboard focus.
        QVERIFY(!gate()->child()->isVisible());
        QTRY_COMPARE(screen()->daysLabel()->text(), daysText);
    }

    void managerOfTheSameStoreSeesTheApp()
    {
        // Registered although no request is expected. Should the gate ask on a manager's behalf,
        // the pending answer would freeze it, and the request list would show the call.
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(12)));
        // The permissions must be in place before sign-in, because the landing page follows from
        // them: with "menu" the manager lands on /menu.
        f->container().notifier(permissionSetProvider).set({QStringLiteral("menu")});
        f->net->signIn(manager());
        // Waiting for the landing page first keeps the negative checks below from passing merely
        // because the sign-in had not got far enough.
        QTRY_COMPARE(f->location(), QStringLiteral("/menu"));
        QVERIFY(!gate()->isFrozen());
        QVERIFY(gate()->child()->isVisible());
        QVERIFY(f->net->server.requestsTo(QStringLiteral("GET"), deletionPath).isEmpty());
    }

    void restoringLetsTheAppBackIn()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::empty());
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        // Changed before the click, so that a reload following the DELETE already finds the
        // deletion withdrawn. With the old reply in place such a reload would report it pending
        // again.
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        QTest::mouseClick(screen()->restoreButton(), Qt::LeftButton, {}, screen()->restoreButton()->rect().center());
        QTRY_VERIFY(!gate()->isFrozen());
        // One click must send one DELETE, not two.
        QCOMPARE(f->net->server.requestsTo(QStringLiteral("DELETE"), deletionPath).size(), 1);
        QVERIFY(gate()->child()->isVisible());
    }

    void failedRestoreKeepsTheFrozenPage()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        // The server refuses the restore while the GET still reports the deletion pending, so
        // nothing here gives the gate a reason to open.
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::error(409, QStringLiteral("CONFLICT")));
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        QTest::mouseClick(screen()->restoreButton(), Qt::LeftButton, {}, screen()->restoreButton()->rect().center());
        // The visible sentence shows that the refusal has been handled. An enabled button after it
        // means that the busy state has ended and the user can try again.
        QTRY_VERIFY(screen()->failureLabel()->isVisible());
        QVERIFY(gate()->isFrozen());
        QVERIFY(screen()->restoreButton()->isEnabled());
    }

    // Under the frozen screen the pages are gone, and the store's socket
    // with them; restoring builds them again and the socket opens.
    void freezingClosesTheStoreSocketAndRestoreOpensIt()
    {
        // Counts open sessions, not list entries, since a session that has closed can still be
        // listed. A socket opened, closed and opened again gives 1, 0 and 1.
        const auto openStoreSockets = [this] {
            int open = 0;
            for (WebSocketSession *session : f->net->server.webSocketsTo(QStringLiteral("/ws/{store}")))
                open += session->isOpen() ? 1 : 0;
            return open;
        };
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        // The tokens are stored before sign-in, so they are in place when the signed-in pages open
        // the store's socket. The expiry is counted on the fixture's own clock.
        f->net->storeTokens(tokenExpiringIn(f->net->clock, 3600, {{QStringLiteral("sub"), QStringLiteral("u-1")}}),
                            QStringLiteral("refresh-1"));
        f->net->signIn(owner());
        // The socket opens some time after the sign-in, so this wait is allowed 10 seconds instead
        // of the usual 5 of QTRY_COMPARE.
        QTRY_COMPARE_WITH_TIMEOUT(openStoreSockets(), 1, 10000);
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(10)));
        // Registering another reply changes nothing in the app by itself. Invalidating the
        // provider makes it fetch the state again and meet the new answer.
        f->container().invalidate(storeDeletionStateProvider);
        QTRY_VERIFY(gate()->isFrozen());
        QTRY_COMPARE(openStoreSockets(), 0);
        QVERIFY(!f->root->router().currentPage());
        // A move meanwhile (a toast's click) builds nothing under the screen.
        f->root->router().go(QStringLiteral("/orders"));
        QVERIFY(!f->root->router().currentPage());
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        f->container().invalidate(storeDeletionStateProvider);
        QTRY_VERIFY(!gate()->isFrozen());
        QTRY_COMPARE_WITH_TIMEOUT(openStoreSockets(), 1, 10000);
        // The router kept the move made during the freeze as its location although no page was
        // built for it. The returning app therefore builds /orders and not the page it showed
        // before.
        QCOMPARE(f->location(), QStringLiteral("/orders"));
        QVERIFY(f->root->router().currentPage());
    }

    // Wherever the router is, a reload that finds the deletion pending
    // freezes the app, and one that no longer does lets it back.
    void frozenOnAnyRoute_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("orders") << QStringLiteral("/orders");
        QTest::newRow("support") << QStringLiteral("/support");
        // This is the app's own route for deleting an account. It is frozen like the others,
        // unlike the page that the frozen screen opens inside its own navigator.
        QTest::newRow("account deletion") << QStringLiteral("/account/delete");
    }
    void frozenOnAnyRoute()
    {
        QFETCH(QString, location);
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        f->net->signIn(owner());
        // The move waits until the sign-in has got as far as asking for the deletion state, so the
        // location under test is set in a session that has begun.
        QTRY_VERIFY(!f->net->server.requestsTo(QStringLiteral("GET"), deletionPath).isEmpty());
        f->root->router().go(location);
        QTRY_COMPARE(f->location(), location);
        QVERIFY(!gate()->isFrozen());
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(10)));
        f->container().invalidate(storeDeletionStateProvider);
        QTRY_VERIFY(gate()->isFrozen());
        QVERIFY(!gate()->child()->isVisible());
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        f->container().invalidate(storeDeletionStateProvider);
        QTRY_VERIFY(!gate()->isFrozen());
        // Neither the freeze nor the return moves the router, so the user is back at the location
        // held before.
        QCOMPARE(f->location(), location);
    }

    void notFrozenBeforeTheFirstValue()
    {
        // An unknown state counts as not frozen: the app stays usable until the first answer
        // arrives, and that answer alone then freezes it.
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(5)));
        // The first value is held back while the gate is looked at.
        f->net->server.holdAnswers(deletionPath);
        f->net->signIn(owner());
        QTRY_VERIFY(!f->net->server.requestsTo(QStringLiteral("GET"), deletionPath).isEmpty());
        // One held answer means that the server has received the request and is keeping its reply
        // back. From here to the release the app cannot know the state, so the check in between is
        // no matter of timing.
        QTRY_COMPARE_WITH_TIMEOUT(f->net->server.answersHeld(), 1, 20000);
        QVERIFY(!gate()->isFrozen());
        f->net->server.releaseHeldAnswers();
        QTRY_VERIFY(gate()->isFrozen());
    }

    // The purge and request lines appear only with what they need.
    void frozenScreensOptionalLines_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QString>("purge");
        QTest::addColumn<QString>("request");
        // Both times are made in local time and sent as UTC, so the expected texts hold in each
        // time zone if the screen converts back. Seven hours ahead of UTC, 09:05 goes out as 02:05
        // and has to be shown as 09:05.
        const QString purgeAt = QDateTime(QDate(2027, 2, 14), QTime(12, 0)).toUTC().toString(Qt::ISODate);
        const QString askedAt = QDateTime(QDate(2026, 12, 16), QTime(9, 5)).toUTC().toString(Qt::ISODate);
        QJsonObject full = pendingState(59);
        full.insert(QStringLiteral("purge_after"), purgeAt);
        full.insert(QStringLiteral("requested_at"), askedAt);
        full.insert(QStringLiteral("requested_by_name"), QStringLiteral("Chủ Quán"));
        QTest::newRow("everything") << full
                                    << QStringLiteral("Quán và toàn bộ dữ liệu của quán sẽ bị xoá vĩnh viễn vào 14/02/2027.")
                                    << QStringLiteral("Yêu cầu xoá bởi Chủ Quán, lúc 09:05 16/12/2026.");
        // The time of the request stays in this state, so the row shows that a time without a name
        // is not enough for the request line.
        QJsonObject nameless = full;
        nameless.insert(QStringLiteral("requested_by_name"), QString());
        nameless.remove(QStringLiteral("purge_after"));
        QTest::newRow("no purge date, no name") << nameless << QString() << QString();
    }
    void frozenScreensOptionalLines()
    {
        QFETCH(QJsonObject, state);
        QFETCH(QString, purge);
        QFETCH(QString, request);
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(state));
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        // Once the days text is there, the state has reached the screen, and the optional labels
        // can be read without a further wait.
        QTRY_COMPARE(screen()->daysLabel()->text(), QStringLiteral("Còn 59 ngày để đổi ý"));
        // A hidden label is read as empty text, which lets one column state both outcomes: the
        // sentence to show, or no line.
        QCOMPARE(screen()->purgeLabel()->isVisible() ? screen()->purgeLabel()->text() : QString(), purge);
        QCOMPARE(screen()->requestLabel()->isVisible() ? screen()->requestLabel()->text() : QString(), request);
        QVERIFY(screen()->findChild<QWidget *>(QStringLiteral("store-frozen-kept-and-lost")));
    }

    // A second attempt clears the first one's sentence while it runs.
    void retryAfterAFailedRestore()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::error(500, QStringLiteral("INTERNAL")));
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        click(screen()->restoreButton());
        QTRY_VERIFY(screen()->failureLabel()->isVisible());
        // The delayed reply keeps the second attempt running while the busy state is looked at.
        f->net->server.on(QStringLiteral("DELETE"), deletionPath, Reply::empty().withDelay(200));
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(QJsonObject{{QStringLiteral("pending"), false}}));
        click(screen()->restoreButton());
        // Checked without waiting: the click itself must hide the old sentence, change the
        // button's text and disable the other two buttons, before an answer comes.
        QVERIFY(!screen()->failureLabel()->isVisible());
        QCOMPARE(screen()->restoreButton()->text(), QStringLiteral("Đang khôi phục…"));
        QVERIFY(!screen()->signOutButton()->isEnabled());
        QVERIFY(!screen()->deleteAccountButton()->isEnabled());
        QTRY_VERIFY(!gate()->isFrozen());
    }

    // The account deletion page opens inside the frozen store; its Back
    // returns to the frozen screen, not to a page of the app.
    void accountDeletionAndItsBack()
    {
        f->net->server.on(QStringLiteral("GET"), deletionPath, Reply::json(pendingState(3)));
        f->net->signIn(owner());
        QTRY_VERIFY(screen());
        const QString before = f->location();
        click(screen()->deleteAccountButton());
        // There is no wait, because the click builds the page at once. It goes into the frozen
        // navigator and not through the router, which is why the location is the same at the end.
        auto *page = gate()->frozenNavigator()->findChild<DeleteAccountScreen *>();
        QVERIFY(page);
        QCOMPARE(gate()->frozenNavigator()->currentWidget(), page);
        click(page->backButton());
        // The cast gives both sides of the comparison one type, which the macro's template needs.
        QTRY_COMPARE(gate()->frozenNavigator()->currentWidget(), static_cast<QWidget *>(screen()));
        // The closed page may be deleted a little after it leaves the view, so its end is waited
        // for.
        QTRY_VERIFY(!gate()->frozenNavigator()->findChild<DeleteAccountScreen *>());
        QCOMPARE(f->location(), before);
        QVERIFY(gate()->isFrozen());
    }

    // From the deletion screen: the success dialog shows over the window and
    // the whole app gives way to the frozen screen.
    void schedulingFreezesTheApp()
    {
        const QString settingsPath = QStringLiteral("/stores/s-1/settings");
        f->net->server.on(QStringLiteral("GET"), settingsPath,
                          Reply::json(QJsonObject{{QStringLiteral("store_name"), QStringLiteral("Quán Thử")}}));
        // Shared by the two handlers, which the server keeps beyond this statement. The POST sets
        // the flag, and GETs answered after it report the deletion pending.
        auto pending = std::make_shared<bool>(false);
        f->net->server.on(QStringLiteral("GET"), deletionPath, [pending](const standin::RecordedRequest &) {
            QJsonObject state = *pending ? pendingState(60) : QJsonObject{{QStringLiteral("pending"), false}};
            // Password is listed as a way to re-authenticate, which is the way this test takes
            // below.
            state.insert(QStringLiteral("reauth_methods"), QJsonArray{QStringLiteral("password")});
            return Reply::json(state);
        });
        f->net->server.on(QStringLiteral("POST"), deletionPath, [pending](const standin::RecordedRequest &) {
            *pending = true;
            return Reply::json(pendingState(60));
        });
        f->net->signIn(owner());
        f->root->router().go(QStringLiteral("/store-settings/delete"));
        DeleteStoreScreen *deletion = nullptr;
        // The page is looked up again on each poll, and the && keeps a null pointer from being
        // used. The button is part of the condition because the page can exist before it has one.
        QTRY_VERIFY((deletion = f->root->findChild<DeleteStoreScreen *>()) && deletion->deleteButton());
        // The store is called "Quán Thử" in the settings, so the lower-case entry shows that the
        // name is compared without regard to case.
        typeInto(deletion->nameField()->lineEdit(), QStringLiteral("quán thử"));
        typeInto(deletion->passwordField()->lineEdit(), QStringLiteral("mk"));
        // A disabled button would swallow the click, and the test would then fail further down
        // with a less telling message.
        QVERIFY(deletion->deleteButton()->isEnabled());
        click(deletion->deleteButton());
        QTRY_VERIFY(openDialogShows(QStringLiteral(
            "Đã lên lịch xoá quán. Bạn còn 60 ngày để đổi ý.\n\nMọi thiết bị đang đăng nhập sẽ bị đăng xuất trong ít "
            "phút. Chủ quán đăng nhập lại được để huỷ.")));
        QTRY_VERIFY(gate()->isFrozen());
        // The dialog stays up over the frozen screen until it is closed.
        QVERIFY(!openDialogRoutes().isEmpty());
        QVERIFY(screen() && screen()->isVisible());
    }
};

// A Q_OBJECT class declared in a .cpp file needs its generated meta-object code included there,
// after the class; without it the test would not link.
QUOVEN_TEST(StoreFrozenGateTest)
#include "StoreFrozenGateTest.moc"
