#include "core/net/NetTestKit.h"
#include "orders/ui/StaffCallCards.h"
#include "shell/home/HomeShell.h"
#include "shell/home/ShellAttentionArea.h"
#include "shell/home/StoreLiveRefresh.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleLiveArea.h"
#include "support/standin/SampleStore.h"
#include "ui/theme/Motion.h"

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
    std::unique_ptr<SampleStore> store;

    void signIn()
    {
        net->container->notifier(permissionSetProvider).set({QStringLiteral("orders"), QStringLiteral("tables")});
        signInSampleOwner(*net, *store);
    }
    static void showAt(HomeShell &shell, const QString &location)
    {
        auto *page = new QWidget;
        shell.showPage(page, location);
    }

private Q_SLOTS:
    void init()
    {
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
        QVERIFY(QTest::qWaitFor([&] { return net->server.webSocketsTo(QStringLiteral("/ws/{store}")).size() == 1; }));
        QTest::qWait(50);
        // Off the table pages the list is not even asked for.
        QCOMPARE(net->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff-calls")).size(), 0);
        QVERIFY(!shell.attentionArea()->staffCallSlot()->isVisible());

        showAt(shell, QStringLiteral("/tables"));
        // The sample store has one table waiting; a new call adds a card.
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 1; }));
        QVERIFY(shell.attentionArea()->staffCallSlot()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return !net->server.webSocketsTo(QStringLiteral("/ws/{store}")).isEmpty(); }));
        const QString waiting = shell.staffCallCards()->cards().first()->call().tableId;
        const QString calling = waiting == u"table-7" ? QStringLiteral("table-8") : QStringLiteral("table-7");
        standin::addSampleStaffCall(*store, calling);
        QVERIFY(QTest::qWaitFor([&] { return shell.staffCallCards()->cards().size() == 2; }));
        QVERIFY(shell.findChild<QWidget *>(QStringLiteral("goi-nv-") + calling));

        showAt(shell, QStringLiteral("/orders"));
        QVERIFY(shell.staffCallCards()->cards().isEmpty());
        QVERIFY(!shell.attentionArea()->staffCallSlot()->isVisible());
    }
};

QUOVEN_TEST(ShellStaffCallsTest)
#include "ShellStaffCallsTest.moc"
