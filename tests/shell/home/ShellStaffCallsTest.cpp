/*
 * Runs a signed-in HomeShell against the sample store and follows staff calls from the server to
 * the cards and toasts. Both tests sign in first, build the shell, route it to a location and wait
 * for the live socket before adding a call, because the shell is expected to pick up the new call
 * while running. One test moves between "/orders" and "/tables" to check when cards exist; the
 * other switches the language while a card is already showing. Results arrive through the event
 * loop, so checks on them poll with qWaitFor().
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "orders/ui/StaffCallCards.h"
#include "shell/home/HomeShell.h"
#include "shell/home/ShellAttentionArea.h"
#include "shell/home/StoreLiveRefresh.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeToaster.h"
#include "support/standin/SampleLiveArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/theme/Motion.h"

#include <QLabel>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The signed-in shell with the sample store: its live socket, and the
// staff-call cards that sit above the table pages only.
class ShellStaffCallsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<NetFixture> net;
    // Uses net->server, so it must be destroyed before net; the declaration order gives the same
    // result if cleanup() is not reached.
    std::unique_ptr<SampleStore> store;

    // Permissions are set before the user, so the signed-in state does not appear with them still
    // missing.
    void signIn()
    {
        net->container->notifier(permissionSetProvider).set({QStringLiteral("orders"), QStringLiteral("tables")});
        signInSampleOwner(*net, *store);
    }
    // Routes the shell to a fresh blank page. The tests vary just the location, which is what
    // decides whether the call cards show.
    static void showAt(HomeShell &shell, const QString &location)
    {
        auto *page = new QWidget;
        shell.showPage(page, location);
    }

private Q_SLOTS:
    void init()
    {
        // Cards and banners can then be checked without waiting for transitions.
        overrideAnimationsDisabled(true);
        net = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(net->server, QStringLiteral("matkhau-mau-1"));
        store->installAll();
    }
    void cleanup()
    {
        store.reset();
        net.reset();
        overrideAnimationsDisabled(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void callsShowAboveTheTablePagesOnly()
    {
        signIn();
        HomeShell shell(*net->container, nullptr);
        shell.resize(1280, 720);
        shell.show();
        showAt(shell, QStringLiteral("/orders"));
        // An open socket shows that the signed-in shell has started its live work. Together with
        // the settling below, it keeps the zero count from passing merely because it was read too
        // early.
        QVERIFY(QTest::qWaitFor([&] { return net->server.webSocketsTo(QStringLiteral("/ws/{store}")).size() == 1; }));
        QVERIFY(settleRequests(net->server));
        // Off the table pages the list is not even asked for.
        QCOMPARE(net->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff-calls")).size(), 0);
        QVERIFY(!shell.attentionArea()->staffCallSlot()->isVisible());

        showAt(shell, QStringLiteral("/tables"));
        // The sample store has one table waiting; a new call adds a card.
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 1; }));
        QVERIFY(shell.attentionArea()->staffCallSlot()->isVisible());
        // The socket has to be connected before the call is added, or there would be no live
        // connection to announce it on.
        QVERIFY(QTest::qWaitFor([&] { return !net->server.webSocketsTo(QStringLiteral("/ws/{store}")).isEmpty(); }));
        const QString waiting = shell.staffCallCards()->cards().first()->call().tableId;
        // Picks a table that is not waiting yet: if the first card is for table-7 the new call
        // comes from table-8, otherwise from table-7. The count can then grow from one card to
        // two.
        const QString calling = waiting == u"table-7" ? QStringLiteral("table-8") : QStringLiteral("table-7");
        standin::addSampleStaffCall(*store, calling);
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 2; }));
        QVERIFY(shell.findChild<QWidget *>(QStringLiteral("goi-nv-") + calling));

        showAt(shell, QStringLiteral("/orders"));
        // No wait here: leaving the table pages must clear the cards before showPage() returns.
        QVERIFY(shell.staffCallCards()->cards().isEmpty());
        QVERIFY(!shell.attentionArea()->staffCallSlot()->isVisible());
    }

    // A call's card and toast speak the language chosen now: a card made
    // before a switch is written again in the new language, and the next
    // call's toast comes in it.
    void callsSpeakTheChosenLanguage_data()
    {
        // The shell starts in the language `first` and is switched to `then`. The remaining
        // columns hold the texts expected after the switch, so they are in the language of `then`.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("titleStart");
        QTest::addColumn<QString>("handled");
        QTest::addColumn<QStringList>("reasons");
        // The space at the end of "Table " makes the check require a separate word, with the
        // table's own name left open. The plain literals are read as UTF-8 into QString, which the
        // Vietnamese row depends on.
        QTest::newRow("vi to en") << "vi" << "en" << "Table " << "Handled"
                                  << QStringList{"Guest wants to order", "Guest wants to pay", "Guest needs help"};
        QTest::newRow("en to vi") << "en" << "vi" << "Bàn " << "Đã xử lý"
                                  << QStringList{"Khách muốn gọi món", "Khách muốn thanh toán", "Khách cần hỗ trợ"};
    }
    void callsSpeakTheChosenLanguage()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, titleStart);
        QFETCH(QString, handled);
        QFETCH(QStringList, reasons);
        // The starting language is in place before sign-in and before the shell exists, so the
        // first card is made in it.
        settle(setAppLocale(net->container->notifier(appLocaleProvider), AppLocale(first)));
        signIn();
        HomeShell shell(*net->container, nullptr);
        shell.resize(1280, 720);
        shell.show();
        showAt(shell, QStringLiteral("/tables"));
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return !net->server.webSocketsTo(QStringLiteral("/ws/{store}")).isEmpty(); }));

        // Switched while the first card is on screen, which is the case under test: an existing
        // card has to be rewritten.
        settle(setAppLocale(net->container->notifier(appLocaleProvider), AppLocale(then)));
        QCoreApplication::processEvents();
        // Accepts a message that begins with one of the three reasons, since the test does not fix
        // which reason a call carries, and text may follow it.
        const auto reasonOf = [&](const QString &message) {
            return std::any_of(reasons.begin(), reasons.end(), [&](const QString &r) { return message.startsWith(r); });
        };
        // The banner pointer is tested before its visibility, so a card whose banner is not there
        // yet counts as not ready instead of being dereferenced.
        QVERIFY(QTest::qWaitFor([&] {
            const QList<StaffCallCard *> cards = shell.staffCallCards()->cards();
            return cards.size() == 1 && cards.first()->banner() && cards.first()->banner()->isVisible();
        }));
        // Fetched after the wait, not kept from before the switch, so a card replaced during the
        // switch does no harm.
        StaffCallCard *card = shell.staffCallCards()->cards().first();
        QVERIFY2(card->banner()->titleLabel()->text().startsWith(titleStart), qPrintable(card->banner()->titleLabel()->text()));
        QVERIFY2(reasonOf(card->banner()->messageLabel()->text()), qPrintable(card->banner()->messageLabel()->text()));
        auto *button = qobject_cast<SecondaryButton *>(card->handledButton());
        QVERIFY(button);
        QCOMPARE(button->text(), handled);

        // A new call after the switch: its toast and its card.
        const QString waiting = card->call().tableId;
        const QString calling = waiting == u"table-7" ? QStringLiteral("table-8") : QStringLiteral("table-7");
        // Counted just before the call, so toasts from sign-in or from the first card do not
        // matter. With two earlier toasts, for example, the wait ends at three and last() is the
        // new one.
        const qsizetype toastsBefore = net->platform->toaster->toasts.size();
        standin::addSampleStaffCall(*store, calling);
        QVERIFY(QTest::qWaitFor([&] { return net->platform->toaster->toasts.size() == toastsBefore + 1; }));
        const Toast toast = net->platform->toaster->toasts.last();
        QVERIFY2(toast.title.startsWith(titleStart), qPrintable(toast.title));
        QVERIFY2(reasonOf(toast.body), qPrintable(toast.body));
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 2; }));
        // Covers the card rewritten by the switch as well as the one created after it.
        for (StaffCallCard *each : shell.staffCallCards()->cards())
            QVERIFY2(each->banner()->titleLabel()->text().startsWith(titleStart), qPrintable(each->banner()->titleLabel()->text()));
    }
};

QUOVEN_TEST(ShellStaffCallsTest)
#include "ShellStaffCallsTest.moc"
