/*
 * Drives a real HomeShell over a container and an in-process sample server to check what appears
 * in the strip above the routed page. A test shows the shell, runs startSystemStatus() to its end,
 * then reads the banners from the attention area. Two of the tests imitate a restart by destroying
 * the shell and the container while the fake platform, and so the stored preferences, live on.
 * State that survives must therefore have come through the preferences or from the server again.
 * The last test swaps the server's answer to put an ordering pause in place of the notices.
 */
#include "core/net/NetTestKit.h"
#include "shell/home/HomeShell.h"
#include "shell/home/ShellAttentionArea.h"
#include "support/RunTask.h"
#include "support/SystemStatusHolder.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePreferencesStore.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/theme/Motion.h"

#include <QLabel>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// Has to equal the id of the notice served by the sample store. Object names and the stored hidden
// entry are built from it, for instance "thong-bao-he-thong-bao-tri-12".
const QString maintenanceId = QStringLiteral("bao-tri-12");

// The caller owns the shell and must drop it before the container it was built from. The page gets
// an object name so that a test can find it again with findChild() and compare positions.
std::unique_ptr<HomeShell> showShell(ProviderContainer &container)
{
    auto shell = std::make_unique<HomeShell>(container, nullptr);
    shell->resize(1280, 720);
    shell->show();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("routedPage"));
    shell->showPage(page, QStringLiteral("/reports"));
    return shell;
}

}  // namespace

class ShellNoticesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<NetFixture> net;
    // Built on net->server, so it is declared after net and has to go before it.
    std::unique_ptr<standin::SampleStore> store;

private Q_SLOTS:
    void init()
    {
        // With animations off, a banner's appearance or removal need not wait for a transition to
        // finish.
        overrideAnimationsDisabled(true);
        net = std::make_unique<NetFixture>();
        store = std::make_unique<standin::SampleStore>(net->server, QStringLiteral("matkhau-mau-1"));
        store->installAll();
    }
    void cleanup()
    {
        store.reset();
        net.reset();
        overrideAnimationsDisabled(std::nullopt);
        // Objects released with deleteLater() stay alive until this event is delivered. Asking for
        // the type by name delivers it without returning to an event loop, so nothing leaks into
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void maintenanceNoticeShowsAboveThePageAndStaysHiddenAfterARestart()
    {
        std::unique_ptr<HomeShell> shell = showShell(*net->container);
        runTask(net->container->notifier(systemStatusProvider).startSystemStatus());
        ShellAttentionArea *area = shell->attentionArea();
        QTRY_VERIFY(area->noticeBanner());
        auto *banner = qobject_cast<AppNoticeBanner *>(area->noticeBanner());
        QVERIFY(banner);
        // The notice id is part of the banner's object name, so this also proves which notice is
        // shown.
        QCOMPARE(banner->objectName(), QStringLiteral("thong-bao-he-thong-") + maintenanceId);
        QCOMPARE(banner->tone(), AppNoticeTone::warning);
        QCOMPARE(banner->titleLabel()->text(), QStringLiteral("Đang diễn ra · Bảo trì định kỳ"));
        QVERIFY(banner->messageLabel()->text().contains(QStringLiteral("(dự kiến)")));
        QVERIFY(area->isVisible());
        QVERIFY(!area->pauseBanner());
        QVERIFY(!area->staffCallSlot()->isVisible());
        // Above the page.
        const QWidget *page = shell->findChild<QWidget *>(QStringLiteral("routedPage"));
        QVERIFY(page);
        // Both points are mapped into shell coordinates: the bottom edge of the area must not lie
        // below the top edge of the page. Equal values pass, as the two may touch.
        QVERIFY(area->mapTo(shell.get(), QPoint(0, area->height())).y() <= page->mapTo(shell.get(), QPoint(0, 0)).y());

        auto *hide = banner->findChild<QWidget *>(QStringLiteral("thong-bao-he-thong-an"));
        QVERIFY(hide);
        QTest::mouseClick(hide, Qt::LeftButton);
        // The removal is waited for, but once the banner is gone the empty area must be hidden at
        // that same moment.
        QTRY_VERIFY(!area->noticeBanner());
        QVERIFY(!area->isVisible());
        // The whole list is compared, so exactly one entry, "bao-tri-12:1:true", may have been
        // stored by the click.
        QCOMPARE(net->preferences().value(systemStatusHiddenKey).toStringList(),
                 QStringList{maintenanceId + QStringLiteral(":1:true")});

        // A restart: a new container over the same preferences, the same
        // notice from the server, and it stays hidden.
        shell.reset();
        // The shell went first because it was built on this container. net->platform stays, which
        // is what carries the preferences over.
        net->container.reset();
        PlatformServices *services = &net->platform->services;
        // The lambda holds a plain pointer into net->platform, so the platform has to outlive this
        // container.
        net->container = std::make_unique<ProviderContainer>(
            QList<ProviderOverride>{overrideProvider(platformServicesProvider, [services](Ref &) { return services; })});
        shell = showShell(*net->container);
        runTask(net->container->notifier(systemStatusProvider).startSystemStatus());
        // Shows that the notice did arrive again. Without this, the missing banner below could
        // just mean an empty answer.
        const SystemStatus status = net->container->read(systemStatusProvider);
        QCOMPARE(status.notices.size(), 1);
        QCOMPARE(status.notices.first().id, maintenanceId);
        QVERIFY(!shell->attentionArea()->noticeBanner());
        QVERIFY(!shell->attentionArea()->isVisible());
    }

    void cachedNoticesShowBeforeTheServerAnswers()
    {
        {
            // The inner scope destroys the first shell before its container is replaced below.
            std::unique_ptr<HomeShell> shell = showShell(*net->container);
            runTask(net->container->notifier(systemStatusProvider).startSystemStatus());
            QTRY_VERIFY(shell->attentionArea()->noticeBanner());
        }
        QVERIFY(net->preferences().contains(systemStatusCacheKey));
        net->container.reset();
        PlatformServices *services = &net->platform->services;
        net->container = std::make_unique<ProviderContainer>(
            QList<ProviderOverride>{overrideProvider(platformServicesProvider, [services](Ref &) { return services; })});
        std::unique_ptr<HomeShell> shell = showShell(*net->container);
        // What the first start does before it asks the server.
        net->container->notifier(systemStatusProvider).loadSystemStatusCache();
        // Checked without waiting: the banner has to be there as soon as the cache is loaded,
        // since this test starts no status request on the new container.
        QVERIFY(shell->attentionArea()->noticeBanner());
        QCOMPARE(shell->attentionArea()->noticeBanner()->objectName(), QStringLiteral("thong-bao-he-thong-") + maintenanceId);
    }

    void orderingPauseShowsItsBannerFirst()
    {
        // Set after init() has installed the sample answers and before the status is asked for.
        // The empty notices array keeps a notice banner from appearing, and the spaces around the
        // reason are there to be trimmed.
        net->server.on(QStringLiteral("GET"), QStringLiteral("/system/status"),
                       standin::Reply::json(QJsonObject{
                           {QStringLiteral("notices"), QJsonArray{}},
                           {QStringLiteral("ordering_pause"),
                            QJsonObject{{QStringLiteral("paused"), true}, {QStringLiteral("reason"), QStringLiteral("  Sự cố cổng thanh toán ")}}}}));
        std::unique_ptr<HomeShell> shell = showShell(*net->container);
        runTask(net->container->notifier(systemStatusProvider).startSystemStatus());
        auto *banner = qobject_cast<AppNoticeBanner *>(shell->attentionArea()->pauseBanner());
        QVERIFY(banner);
        QCOMPARE(banner->objectName(), QStringLiteral("tam-ngung-nhan-don"));
        // The reason comes out without its outer spaces and is followed directly by a line break:
        // "  Sự cố cổng thanh toán " starts the message as "Sự cố cổng thanh toán\n".
        QVERIFY(banner->messageLabel()->text().startsWith(QStringLiteral("Sự cố cổng thanh toán\n")));
        QVERIFY(!shell->attentionArea()->noticeBanner());
    }
};

QUOVEN_TEST(ShellNoticesTest)
#include "ShellNoticesTest.moc"
