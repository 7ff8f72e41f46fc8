#include "auth/DashboardFlags.h"
#include "core/net/NetTestKit.h"
#include "reports/ReportProviders.h"
#include "reports/ui/DashboardScreen.h"
#include "reports/ui/KpiTile.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/PressScaleButton.h"
#include "ui/StatusChip.h"

#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

// The dashboard against the stand-in: its faces while loading and after a
// failure, its layouts by width, the HR rows and the seen flag.
class DashboardScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<DashboardScreen> screen;
    QStringList visited;

    void open(int width)
    {
        DashboardScreen::Settings settings;
        settings.navigate = [this](const QString &location) { visited << location; };
        screen = std::make_unique<DashboardScreen>(*f->container, std::move(settings));
        QVERIFY(showWindow(*screen, QSize(width, 900)));
    }
    template<class W = QWidget>
    W *find(const QString &name) const
    {
        return screen->findChild<W *>(name);
    }
    bool loaded() const { return find(QStringLiteral("dashboardKpi0")) != nullptr; }
    bool shows(const QString &text) const
    {
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(screen.get()))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        visited.clear();
    }
    void cleanup()
    {
        screen.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void failedSummaryShowsNoFigures()
    {
        signInSampleOwner(*f, *store);
        const QString path = QStringLiteral("/stores/%1/reports/dashboard").arg(SampleStore::storeId());
        f->server.failNext(5, Reply::error(500, QStringLiteral("INTERNAL")), path);
        open(1200);
        // Loading: skeletons, and no claim of "no orders" or "no one on shift".
        QVERIFY(find(QStringLiteral("dashboardSkeleton")));
        QVERIFY(!shows(QStringLiteral("Chưa có đơn nào")));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("dashboardSummaryError")) != nullptr;
        }));
        QVERIFY(!shows(QStringLiteral("Chưa có đơn nào")));
        QVERIFY(!loaded());
        f->server.clearFaults();
        click(find<ContentButton>(QStringLiteral("dashboardSummaryErrorRetry")));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        QVERIFY(!find(QStringLiteral("dashboardSummaryError")));
    }

    void layoutsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("recentOrders");
        QTest::addColumn<bool>("tableHeader");
        QTest::newRow("narrow 899") << 899 << false << false;
        QTest::newRow("wide 900, compact rows") << 900 << true << false;
        QTest::newRow("wide 1000, table rows") << 1000 << true << true;
    }
    void layoutsByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, recentOrders);
        QFETCH(bool, tableHeader);
        signInSampleOwner(*f, *store);
        open(width);
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        QTest::qWait(20);
        QCOMPARE(find(QStringLiteral("dashboardRecentOrders")) != nullptr, recentOrders);
        QCOMPARE(find(QStringLiteral("recentOrdersHeader")) != nullptr, tableHeader);
        // Resized across the bound, the page lays out again.
        screen->resize(width >= 900 ? 700 : 1200, 900);
        QVERIFY(QTest::qWaitFor([&] { return (find(QStringLiteral("dashboardRecentOrders")) != nullptr) != recentOrders; }));
    }

    void hrRowsByCountsAndRights_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("owner") << true << QStringList{}
                               << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring", "hrRowPayroll"};
        QTest::newRow("manager with hr.read") << false << QStringList{"reports", "hr.read"}
                                              << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring"};
    }
    void hrRowsByCountsAndRights()
    {
        QFETCH(bool, owner);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, rows);
        if (owner) {
            signInSampleOwner(*f, *store);
        } else {
            store->account(SampleStore::managerEmail())->permissions << permissions;
            const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
            f->storeTokens(tokens.accessToken, tokens.refreshToken);
            SignedInUser manager = quoven::test::owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
            manager.role = QStringLiteral("MANAGER");
            f->signIn(manager);
            f->container->notifier(permissionSetProvider).set(permissions);
        }
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("dashboardHrCard")) != nullptr; }));
        QTest::qWait(100);
        QStringList shown;
        for (const char *name : {"hrRowLeave", "hrRowClockIns", "hrRowExpiring", "hrRowPayroll"}) {
            if (find(QLatin1String(name)))
                shown << QLatin1String(name);
        }
        QCOMPARE(shown, rows);
        // Without a review dialog hook, clock-ins lead to the attendance page.
        click(find<PressScaleButton>(QStringLiteral("hrRowClockIns")));
        QVERIFY(QTest::qWaitFor([this] { return !visited.isEmpty(); }));
        QCOMPARE(visited.last(), QStringLiteral("/hr/attendance"));
    }

    void seenFlagOverVisits()
    {
        signInSampleOwner(*f, *store);
        // A visit left before its summary shows leaves the flag unset.
        open(1200);
        screen.reset();
        QTest::qWait(20);
        QCOMPARE(f->container->read(dashboardSeenProvider), false);
        open(1200);
        QVERIFY(!screen->shownAtOpen());
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(dashboardSeenProvider); }));
        screen.reset();
        open(1200);
        QVERIFY(screen->shownAtOpen());
    }

    void rangeChoiceSwitchesTheSeries()
    {
        signInSampleOwner(*f, *store);
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }));
        click(find<PressScaleButton>(QStringLiteral("dashboardMonthPill")));
        QVERIFY(QTest::qWaitFor([this] { return shows(QStringLiteral("Doanh thu 30 ngày")); }));
        QCOMPARE(f->container->read(dashboardRangeToggleProvider), false);
    }
};

QUOVEN_TEST(DashboardScreenTest)
#include "DashboardScreenTest.moc"
