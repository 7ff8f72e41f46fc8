#include "auth/DashboardFlags.h"
#include "auth/SignOutListeners.h"
#include "core/net/NetTestKit.h"
#include "menu/InventoryProviders.h"
#include "reports/ReportProviders.h"
#include "reports/ui/DashboardScreen.h"
#include "reports/ui/HrAttentionRow.h"
#include "reports/ui/KpiTile.h"
#include "staff/ui/OwnerProfileReminder.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/VirtualAnimations.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/PressScaleButton.h"
#include "ui/EntranceReveal.h"
#include "ui/Format.h"
#include "ui/MotionController.h"
#include "ui/NewRowsTracker.h"
#include "ui/StatusChip.h"
#include "ui/ValueMotion.h"
#include "ui/theme/Motion.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// The dashboard reads the whole sample store before its cards fill in:
// seconds on an instrumented build on a loaded machine, so its waits end on
// what they check with room to spare instead of the default five seconds.
constexpr int dashboardScreenWaitMs = 30000;

}  // namespace

// The dashboard against the stand-in: its faces while loading and after a
// failure, its layouts by width, the HR rows and the seen flag.
class DashboardScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to go before the fixture does.
    std::unique_ptr<SampleStore> store;
    // Works on the fixture's container and is declared last, so it is also destroyed first when
    // the members go in reverse order.
    std::unique_ptr<DashboardScreen> screen;
    // Locations the screen asked to navigate to, oldest first.
    QStringList visited;
    QStringList reviews;  // "{from}|{to}" of each clock-in review asked for

    // Order numbers the screen asked to open, oldest first; a repeated click would show as a
    // repeated number.
    QList<qint64> openedOrders;

    // Shows a new screen, 900 high, on the current container. The account, queued replies and
    // animation override must be in place before the call. The assignment destroys an earlier
    // screen only after the new one is constructed, so a test that needs the old one gone first
    // resets it itself.
    void open(int width, bool withReview = false)
    {
        DashboardScreen::Settings settings;
        settings.navigate = [this](const QString &location) { visited << location; };
        settings.openOrder = [this](QWidget *, qint64 number) { openedOrders << number; };
        // Without the flag the review callback stays empty, so most tests run the screen with no
        // review to open.
        if (withReview) {
            settings.openClockInReview = [this](QWidget *, const QDate &from, const QDate &to) {
                reviews << from.toString(Qt::ISODate) + u'|' + to.toString(Qt::ISODate);
            };
        }
        screen = std::make_unique<DashboardScreen>(*f->container, std::move(settings));
        QVERIFY(showWindow(*screen, QSize(width, 900)));
    }
    // The first descendant with this name and type. Null means either that there is none or that
    // it is of another class. A page that is laid out again can delete what was found, so a
    // pointer should not be kept across a reload unless a QPointer watches it.
    template<class W = QWidget>
    W *find(const QString &name) const
    {
        return screen->findChild<W *>(name);
    }
    // The first figure tile stands for the whole summary: it is absent while loading and stays
    // absent when the first load fails.
    bool loaded() const { return find(QStringLiteral("dashboardKpi0")) != nullptr; }
    // Looks for a label whose whole text equals the given one; a part of a longer sentence does
    // not count. Visibility is asked relative to the screen, so a label inside a hidden parent is
    // passed over.
    bool shows(const QString &text) const
    {
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(screen.get()))
                return true;
        }
        return false;
    }

    static QString summaryPath() { return QStringLiteral("/stores/%1/reports/dashboard").arg(SampleStore::storeId()); }
    // A summary reply listing the given orders in the given order, so a test decides which rows
    // appear and which is on top. Everything but the number is the same in each order.
    static QJsonObject summaryWithOrders(const QList<int> &numbers)
    {
        QJsonArray orders;
        for (int n : numbers) {
            orders.append(QJsonObject{{QStringLiteral("number"), n},
                                      {QStringLiteral("total"), 45000},
                                      {QStringLiteral("summary"), QStringLiteral("Cà phê sữa x1")},
                                      {QStringLiteral("table_number"), QStringLiteral("3")},
                                      {QStringLiteral("status"), QStringLiteral("PENDING")}});
        }
        // The figures agree with each other: 450000 over 10 orders gives the average of 45000.
        // Both days share them, so there is no change from yesterday to today.
        const QJsonObject day{{QStringLiteral("revenue"), 450000}, {QStringLiteral("orders"), 10},
                              {QStringLiteral("guests"), 14}, {QStringLiteral("avg"), 45000}};
        return QJsonObject{{QStringLiteral("today"), day}, {QStringLiteral("yesterday"), day},
                           {QStringLiteral("recent_orders"), orders}};
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The fixture's clock starts at the real time. The clock-in check below works out the
        // month from the system date, so the two have to agree.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        visited.clear();
        reviews.clear();
        openedOrders.clear();
    }
    void cleanup()
    {
        // The override is set outside the fixture, so it is lifted here, where it also happens
        // after a test that failed halfway. Left on, it would carry over into the next test.
        overrideAnimationsDisabled(std::nullopt);
        // Taken down in the reverse order of building: the screen uses the container, and the
        // store uses the server, both of which belong to the fixture.
        screen.reset();
        store.reset();
        f.reset();
        // Runs the events the teardown left in the queue, so that they do not arrive in the middle
        // of the next test.
        QCoreApplication::processEvents();
    }

    // With no summary ever received, the page must show an error with Retry in place of figures,
    // and must not pass the missing data off as an empty day.
    void failedSummaryShowsNoFigures()
    {
        signInSampleOwner(*f, *store);
        const QString path = QStringLiteral("/stores/%1/reports/dashboard").arg(SampleStore::storeId());
        // Several failures are queued, so a request the app repeats by itself fails as well and
        // the error face gets to appear.
        f->server.failNext(5, Reply::error(500, QStringLiteral("INTERNAL")), path);
        open(1200);
        // Loading: skeletons, and no claim of "no orders" or "no one on shift".
        QVERIFY(find(QStringLiteral("dashboardSkeleton")));
        QVERIFY(!shows(QStringLiteral("Chưa có đơn nào")));
        QVERIFY(QTest::qWaitFor([this] {
            // Moves the fixture's clock a second on every poll, so delays timed on it pass
            // quickly; the limit of the wait itself still runs in real time.
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("dashboardSummaryError")) != nullptr;
        }, dashboardScreenWaitMs));
        QVERIFY(!shows(QStringLiteral("Chưa có đơn nào")));
        QVERIFY(!loaded());
        // The cards the summary feeds wait in no skeleton that never ends.
        QVERIFY(!find(QStringLiteral("dashboardOnShift")));
        QVERIFY(!find(QStringLiteral("dashboardRecentOrders")));
        // Cleared before the click: a failure still in the queue could otherwise answer the retry.
        f->server.clearFaults();
        click(find<ContentButton>(QStringLiteral("dashboardSummaryErrorRetry")));
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }, dashboardScreenWaitMs));
        QVERIFY(!find(QStringLiteral("dashboardSummaryError")));
    }

    // The manager is refused the stock list (403): the low-stock card says
    // so without Retry, since asking again gets the same answer; a server
    // failure keeps its Retry.
    void lowStockRefusalHasNoRetry_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("sentence");  // empty: any sentence, with Retry
        QTest::newRow("manager, vi") << true << false << QStringLiteral("Bạn không có quyền xem kho.");
        QTest::newRow("manager, en") << true << true << QStringLiteral("You don't have permission to view the stock.");
        QTest::newRow("owner, server down") << false << false << QString();
    }
    // The language, the account and the kind of failure vary by row. An empty sentence marks the
    // server failure, where only the presence of Retry is checked.
    void lowStockRefusalHasNoRetry()
    {
        QFETCH(bool, manager);
        QFETCH(bool, english);
        QFETCH(QString, sentence);
        // The language is given to the fixture when it is built, so the one from init() cannot be
        // switched over. It is replaced, with the store dropped first because it stands on the old
        // server.
        if (english) {
            store.reset();
            f.reset();  // one fixture at a time: the old one's end resets the shared client settings
            f = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideInitialLocale(AppLocale(u"en"))});
            // The new fixture needs the same preparation that init() gave the old one.
            f->clock.setNow(QDateTime::currentDateTimeUtc());
            store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
            store->installAll();
        }
        if (manager) {
            // No failure is queued for the manager: the store itself refuses this account the
            // list. The owner may read it, so that row needs a failure put in by hand.
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
        } else {
            signInSampleOwner(*f, *store);
            f->server.failNext(5, Reply::error(500, QStringLiteral("INTERNAL")),
                               QStringLiteral("/stores/%1/inventory/items").arg(SampleStore::storeId()));
        }
        open(1200);
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("dashboardInventoryError")) != nullptr;
        }, dashboardScreenWaitMs));
        // The Retry is looked for inside this error face, so the answer is about this card alone.
        QWidget *face = find(QStringLiteral("dashboardInventoryError"));
        const bool hasRetry = face->findChild<QWidget *>(QStringLiteral("dashboardInventoryErrorRetry")) != nullptr;
        if (sentence.isEmpty()) {
            QVERIFY(hasRetry);
            return;
        }
        QVERIFY(!hasRetry);
        QVERIFY(shows(sentence));
    }

    // A refresh that fails keeps the figures and says they were not renewed.
    void aFailedRefreshSaysSo()
    {
        signInSampleOwner(*f, *store);
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }, dashboardScreenWaitMs));
        QVERIFY(!find(QStringLiteral("dashboardSummaryStale")));
        // Queued only after the first load is in, so the screen already holds figures when the
        // reload fails. That is what separates the stale notice from the error face, which must
        // stay away here.
        f->server.failNext(5, Reply::error(500, QStringLiteral("INTERNAL")), summaryPath());
        f->container->invalidate(dashboardSummaryProvider);
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return find(QStringLiteral("dashboardSummaryStale")) != nullptr;
        }, dashboardScreenWaitMs));
        QVERIFY(loaded());
        QVERIFY(!find(QStringLiteral("dashboardSummaryError")));
        f->server.clearFaults();
        click(find<ContentButton>(QStringLiteral("dashboardSummaryStaleRetry")));
        // The notice goes once the retry has brought a new summary; the figures stay on the page
        // afterwards.
        QVERIFY(QTest::qWaitFor([this] { return !find(QStringLiteral("dashboardSummaryStale")); }, dashboardScreenWaitMs));
        QVERIFY(loaded());
    }

    // 899 and 900 are the two sides of the bound for the recent orders card. The table header
    // needs more room: it is absent at 900 and present at 1000.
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
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }, dashboardScreenWaitMs));
        // Waits until the requests are done, so that a missing card means it was left out and not
        // that it is still to come.
        QVERIFY(settleRequests(*f));
        QCOMPARE(find(QStringLiteral("dashboardRecentOrders")) != nullptr, recentOrders);
        QCOMPARE(find(QStringLiteral("recentOrdersHeader")) != nullptr, tableHeader);
        // Resized across the bound, the page lays out again.
        screen->resize(width >= 900 ? 700 : 1200, 900);
        // The wait ends when the card's presence flips. A start at 899 grows to 1200 and gains the
        // card; starts at 900 and 1000 shrink to 700 and lose it.
        QVERIFY(QTest::qWaitFor([&] { return (find(QStringLiteral("dashboardRecentOrders")) != nullptr) != recentOrders; }, dashboardScreenWaitMs));
    }

    // Two rights act separately here: "hr.write" adds the payroll row, and "hr.operate" lets the
    // clock-ins row open the review. The manager with "hr.write" therefore has all four rows but
    // is still sent to the attendance page. The owner gets everything with no permission listed.
    void hrRowsByCountsAndRights_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("reviewHere");
        QTest::newRow("owner") << true << QStringList{}
                               << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring", "hrRowPayroll"} << true;
        QTest::newRow("manager with hr.read") << false << QStringList{"reports", "hr.read"}
                                              << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring"} << false;
        QTest::newRow("manager with hr.operate")
            << false << QStringList{"reports", "hr.read", "hr.operate"}
            << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring"} << true;
        QTest::newRow("manager with hr.write")
            << false << QStringList{"reports", "hr.read", "hr.write"}
            << QStringList{"hrRowLeave", "hrRowClockIns", "hrRowExpiring", "hrRowPayroll"} << false;
    }
    void hrRowsByCountsAndRights()
    {
        QFETCH(bool, owner);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, rows);
        QFETCH(bool, reviewHere);
        if (owner) {
            signInSampleOwner(*f, *store);
        } else {
            // The manager's rights are set twice: on the store's account, for the server's side,
            // and further down in the container, for the screen's side. The two have to match, or
            // a row could be offered whose list the server refuses.
            store->account(SampleStore::managerEmail())->permissions = permissions;
            const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
            f->storeTokens(tokens.accessToken, tokens.refreshToken);
            // The full name is needed because the test's own bool called owner hides the helper.
            // The helper makes an owner, so the role is changed before signing in.
            SignedInUser manager = quoven::test::owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
            manager.role = QStringLiteral("MANAGER");
            f->signIn(manager);
            f->container->notifier(permissionSetProvider).set(permissions);
        }
        // The review callback is given in every row of the table, so only the account's rights
        // decide where the click leads.
        open(1200, true);
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("dashboardHrCard")) != nullptr; }, dashboardScreenWaitMs));
        // The lists behind the rows load one by one: wait for the expected
        // rows, not a fixed time (a wrong set shows in the comparison).
        const auto shownRows = [this] {
            // Names are gathered in a fixed order, so the comparison is about which rows exist and
            // says nothing of their order on the page.
            QStringList shown;
            for (const char *name : {"hrRowLeave", "hrRowClockIns", "hrRowExpiring", "hrRowPayroll"}) {
                if (find(QLatin1String(name)))
                    shown << QLatin1String(name);
            }
            return shown;
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownRows(), rows, dashboardScreenWaitMs);
        // Every list is in: no row comes or goes later.
        QVERIFY(settleRequests(*f));
        QCOMPARE(shownRows(), rows);
        // Each row carries its icon in its tone's colour.
        auto *leave = find<HrAttentionRow>(QStringLiteral("hrRowLeave"));
        QCOMPARE(leave->iconName(), QStringLiteral("calendar_month"));
        QCOMPARE(leave->tone(), ChipTone::primary);
        QCOMPARE(find<HrAttentionRow>(QStringLiteral("hrRowClockIns"))->tone(), ChipTone::warning);
        // Clock-ins open this month's review with "hr.operate", else the
        // attendance page.
        click(find<PressScaleButton>(QStringLiteral("hrRowClockIns")));
        if (reviewHere) {
            QVERIFY(QTest::qWaitFor([this] { return !reviews.isEmpty(); }, dashboardScreenWaitMs));
            const QDate today = QDate::currentDate();
            const QDate first(today.year(), today.month(), 1);
            // The last day is found by going one month on from the first and one day back, which
            // suits months of any length: 2026-02-01 becomes 2026-03-01 and then 2026-02-28.
            QCOMPARE(reviews.last(), first.toString(Qt::ISODate) + u'|' + first.addMonths(1).addDays(-1).toString(Qt::ISODate));
            QVERIFY(visited.isEmpty());
        } else {
            QVERIFY(QTest::qWaitFor([this] { return !visited.isEmpty(); }, dashboardScreenWaitMs));
            QCOMPARE(visited.last(), QStringLiteral("/hr/attendance"));
            QVERIFY(reviews.isEmpty());
        }
        click(leave);
        // Searches the whole list, because in the rows without a review the attendance page is
        // already in it.
        QVERIFY(QTest::qWaitFor([this] { return visited.contains(QStringLiteral("/hr/leave")); }, dashboardScreenWaitMs));
    }

    // Moves the pointer onto the row and then to a corner of the screen, checking that the tint
    // comes and also goes.
    void hrRowTintsUnderThePointer()
    {
        signInSampleOwner(*f, *store);
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("hrRowLeave")) != nullptr; }, dashboardScreenWaitMs));
        QVERIFY(settleRequests(*f));
        // Looked up each time: a list that lands meanwhile rebuilds the rows.
        const auto row = [this] { return find<HrAttentionRow>(QStringLiteral("hrRowLeave")); };
        QVERIFY(row() && !row()->isTinted());
        QTest::mouseMove(row(), row()->rect().center());
        QTRY_VERIFY(row() && row()->isTinted());
        QTest::mouseMove(screen.get(), QPoint(2, 2));
        QTRY_VERIFY(row() && !row()->isTinted());
    }

    void motionPlaysOncePerSignIn_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion wanted") << false;
        QTest::newRow("reduced motion") << true;
    }
    // Visits the dashboard three times on one container: the first visit plays its motion, the
    // second opens at the end state, and the third, after a sign-out, plays again. With reduced
    // motion all three open at the end state.
    void motionPlaysOncePerSignIn()
    {
        QFETCH(bool, reduced);
        overrideAnimationsDisabled(reduced);
        // Animation time follows the fixture's clock, so a test can stop partway and look. It is
        // set up before the screen opens, ahead of the first animation.
        VirtualAnimations frames(f->clock);
        signInSampleOwner(*f, *store);
        struct Faces
        {
            CountUpNumber *number = nullptr;
            ChartReveal *chart = nullptr;
        };
        // Opens the screen and returns its two animated parts. QVERIFY returns without a value and
        // so cannot be used in here; a visit that times out gives null pointers instead, which the
        // caller checks.
        const auto visit = [this]() -> Faces {
            open(1200);
            if (!QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("dashboardChartReveal")); }, dashboardScreenWaitMs))
                return {};
            return {find<KpiTile>(QStringLiteral("dashboardKpi0"))->countUp(),
                    find<ChartReveal>(QStringLiteral("dashboardChartReveal"))};
        };
        // Searches the revenue card only, because a skeleton of the same name elsewhere on the
        // page must not count as the chart's.
        const auto chartSkeleton = [this] {
            QWidget *card = find(QStringLiteral("dashboardRevenueCard"));
            return card ? card->findChild<QWidget *>(QStringLiteral("dashboardSkeleton")) : nullptr;
        };

        Faces first = visit();
        QVERIFY(first.number && first.chart);
        // A target of zero would leave no value strictly between start and end for the halfway
        // check.
        QVERIFY(first.number->target() > 0);
        if (reduced) {
            QVERIFY(!first.number->controller()->isRunning());
            QCOMPARE(first.number->shownValue(), first.number->target());
            QVERIFY(!first.chart->controller()->isRunning());
            // An empty fraction means the chart is not being clipped, so all of it is drawn.
            QVERIFY(!first.chart->clipper()->fraction());
            QVERIFY(!chartSkeleton());
        } else {
            // Halfway: the figure is counting and the chart is drawing in over
            // its skeleton.
            QVERIFY(first.number->controller()->isRunning());
            frames.advance(std::chrono::milliseconds(200));
            QVERIFY(first.number->shownValue() > 0);
            QVERIFY(first.number->shownValue() < first.number->target());
            QVERIFY(first.chart->controller()->isRunning());
            QVERIFY(first.chart->clipper()->fraction().has_value());
            QVERIFY(chartSkeleton());
            auto *entrance = find<EntranceReveal>(QStringLiteral("dashboardKpiReveal"));
            QVERIFY(entrance);
            // The entrance may start later than the count, so its start is waited for before time
            // is moved to the end.
            QVERIFY(QTest::qWaitFor([&] { return entrance->controller()->isRunning(); }, dashboardScreenWaitMs));
            // The end: the figure as written, the chart whole, no skeleton.
            frames.advance(std::chrono::milliseconds(1000));
            // 1200 ms have now been played, 200 and then 1000, which takes the count, the chart
            // and the tile's entrance past their ends.
            QVERIFY(!first.number->controller()->isRunning());
            QCOMPARE(first.number->text(), formatMoney(first.number->target()));
            QVERIFY(!first.chart->controller()->isRunning());
            QVERIFY(!first.chart->clipper()->fraction());
            QVERIFY(entrance->controller()->isCompleted());
            QVERIFY(QTest::qWaitFor([&] { return chartSkeleton() == nullptr; }, dashboardScreenWaitMs));
        }
        // The next visit reads this flag as it opens, so the first screen must have set it before
        // it is closed.
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(dashboardSeenProvider); }, dashboardScreenWaitMs));

        // A later visit in the session shows everything at its end at once.
        screen.reset();
        Faces again = visit();
        QVERIFY(again.number && again.chart);
        QVERIFY(screen->shownAtOpen());
        QVERIFY(!again.number->controller()->isRunning());
        QCOMPARE(again.number->shownValue(), again.number->target());
        QVERIFY(!again.chart->controller()->isRunning());
        QVERIFY(!chartSkeleton());

        // Signed out and in again, the first dashboard plays again.
        screen.reset();
        // Runs the sign-out listeners without replacing the container or the account, so the next
        // visit can open straight away. They must clear the seen flag for the motion to play
        // again.
        notifySignOutListeners(*f->container);
        Faces next = visit();
        QVERIFY(next.number && next.chart);
        QVERIFY(!screen->shownAtOpen());
        QCOMPARE(next.number->controller()->isRunning(), !reduced);
        QCOMPARE(next.chart->controller()->isRunning(), !reduced);
    }

    void aReloadOfAnotherListKeepsTheMotionGoing()
    {
        overrideAnimationsDisabled(false);
        VirtualAnimations frames(f->clock);
        signInSampleOwner(*f, *store);
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("dashboardChartReveal")); }, dashboardScreenWaitMs));
        // A QPointer turns null if the number is deleted, so it can tell a widget that was kept
        // from one that was built again.
        QPointer<CountUpNumber> number = find<KpiTile>(QStringLiteral("dashboardKpi0"))->countUp();
        frames.advance(std::chrono::milliseconds(100));
        QVERIFY(number->controller()->isRunning());
        // The low-stock list reloads: the page is laid out again, the figure
        // keeps counting where it was.
        f->container->invalidate(inventoryItemsProvider);
        // The first request comes from opening the page and the second from the reload. Waiting
        // for the second keeps the settling below from ending before the reload has begun.
        QVERIFY(QTest::qWaitFor([this] { return f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/%1/inventory/items").arg(SampleStore::storeId())).size() >= 2; }, dashboardScreenWaitMs));
        QVERIFY(settleRequests(*f));
        QVERIFY(number);
        // The tile must still hold the very same object; a new one with equal figures would have
        // started its count again.
        QCOMPARE(find<KpiTile>(QStringLiteral("dashboardKpi0"))->countUp(), number.data());
        QVERIFY(number->controller()->isRunning());
    }

    void theOwnerProfileBannerRunsAcrossThePage()
    {
        signInSampleOwner(*f, *store);
        DashboardScreen::Settings settings;
        // The screen calls this to make the banner and passes the parent, which owns the widget.
        // The settings are filled in here because open() has no banner to offer.
        settings.ownerProfileBanner = [](ProviderContainer &container, QWidget *parent) -> QWidget * {
            return new OwnerProfileReminder(container, [](QWidget *) {}, parent);
        };
        screen = std::make_unique<DashboardScreen>(*f->container, std::move(settings));
        QVERIFY(showWindow(*screen, QSize(1400, 900)));
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("ownerProfileReminder")); }, dashboardScreenWaitMs));
        // A reload can rebuild the banner: look it up on every try.
        QTRY_VERIFY([this] {
            auto *banner = find<AppNoticeBanner>(QStringLiteral("ownerProfileReminder"));
            // A message squeezed into a narrow column would fail this: in a banner 1300 wide the
            // label has to be wider than 650.
            return banner && banner->messageLabel()->width() > banner->width() / 2;
        }());
    }

    void aReloadKeepsThePlaceOnThePage()
    {
        signInSampleOwner(*f, *store);
        open(1200);
        // A low window makes the page taller than its view, which gives the scroll bar somewhere
        // to go.
        screen->resize(1200, 500);
        QVERIFY(QTest::qWaitFor([this] { return loaded() && find(QStringLiteral("dashboardHrCard")); }, dashboardScreenWaitMs));
        QVERIFY(settleRequests(*f));
        QScrollBar *bar = find<QScrollArea>(QStringLiteral("dashboard-scroll"))->verticalScrollBar();
        // A scroll bar cuts a value off at its maximum, so setting 200 takes effect only once the
        // range reaches that far.
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 200, dashboardScreenWaitMs);
        bar->setValue(200);
        // Turns null when the old page is deleted, which is the sign that the layout really was
        // done again.
        QPointer<QWidget> page = find(QStringLiteral("dashboardPage"));
        // Every place and every extent the bar passes through while the page
        // is laid out again, from before the reload: a jump to the top that
        // is put right a moment later is still a jump.
        QList<int> places;
        QList<int> maxima;
        // The context object of both connections. It is declared after the two lists and so
        // destroyed before them, which cuts the connections while the lists still exist.
        QObject watching;
        connect(bar, &QScrollBar::valueChanged, &watching, [&places](int value) { places << value; });
        connect(bar, &QScrollBar::rangeChanged, &watching, [&maxima](int, int maximum) { maxima << maximum; });
        // A write elsewhere reloads the lists: the page is laid out again.
        f->container->invalidate(inventoryItemsProvider);
        QVERIFY(QTest::qWaitFor([&] { return page.isNull(); }, dashboardScreenWaitMs));
        QVERIFY(settleRequests(*f));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardPage")), dashboardScreenWaitMs);
        runPostedWork();
        // The same lists make a page as tall as before: the place never
        // moves, and the page is never too short to hold it.
        for (const int place : std::as_const(places))
            QCOMPARE(place, 200);
        for (const int maximum : std::as_const(maxima))
            QVERIFY2(maximum >= 200, qPrintable(QString::number(maximum)));
        // No signal at all leaves both lists empty and the loops with nothing to check, so the
        // final place is compared as well.
        QCOMPARE(bar->value(), 200);
    }

    void aNewRecentOrderSettlesIn()
    {
        overrideAnimationsDisabled(false);
        signInSampleOwner(*f, *store);
        // failNext also serves a good reply: one summary request gets this body, and later ones
        // are answered by the store again.
        f->server.failNext(1, Reply::json(summaryWithOrders({12, 11})), summaryPath());
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("recentOrdersTracker")) != nullptr; }, dashboardScreenWaitMs));
        QVERIFY(settleRequests(*f));
        QVERIFY(!find<SettleInRow>(QStringLiteral("recentOrder-12"))->hasPlayed());  // the first rows are in place
        // A new order: the summary reloads with it on top.
        f->server.failNext(1, Reply::json(summaryWithOrders({13, 12, 11})), summaryPath());
        f->container->invalidate(dashboardSummaryProvider);
        QVERIFY(QTest::qWaitFor([this] { return find<SettleInRow>(QStringLiteral("recentOrder-13")) != nullptr; }, dashboardScreenWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                auto *row = find<SettleInRow>(QStringLiteral("recentOrder-13"));
                return row && row->hasPlayed();
            }(),
            dashboardScreenWaitMs);
        // Orders 12 and 11 were on the page before the reload and must stay still, although their
        // rows are laid out again beside 13.
        QVERIFY(!find<SettleInRow>(QStringLiteral("recentOrder-12"))->hasPlayed());
        QVERIFY(!find<SettleInRow>(QStringLiteral("recentOrder-11"))->hasPlayed());
    }

    // A recent order's row opens that order.
    void aRecentOrderOpensOnClick()
    {
        signInSampleOwner(*f, *store);
        f->server.failNext(1, Reply::json(summaryWithOrders({12, 11})), summaryPath());
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return find(QStringLiteral("recentOrder-11")) != nullptr; }, dashboardScreenWaitMs));
        // The part that takes the click lies inside the order's row under a name that has no
        // number in it, so it is searched for within order 11.
        QWidget *row = find(QStringLiteral("recentOrder-11"))->findChild<QWidget *>(QStringLiteral("recentOrderRow"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // Comparing the whole list also proves that one click opened one order.
        QCOMPARE(openedOrders, QList<qint64>{11});
    }

    // Covers three visits: one closed too early to count, one that sets the flag, and one that
    // finds it set.
    void seenFlagOverVisits()
    {
        signInSampleOwner(*f, *store);
        // A visit left before its summary shows leaves the flag unset.
        open(1200);
        screen.reset();
        QVERIFY(settleRequests(*f));
        // The replies have come in by now, but with no screen to show them the visit still does
        // not count as seen.
        QCOMPARE(f->container->read(dashboardSeenProvider), false);
        open(1200);
        // Whether the dashboard was seen before is settled at opening; the flag this visit sets
        // later matters only to the next one.
        QVERIFY(!screen->shownAtOpen());
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(dashboardSeenProvider); }, dashboardScreenWaitMs));
        screen.reset();
        open(1200);
        QVERIFY(screen->shownAtOpen());
    }

    // A dashboard left open over midnight at a month's end: the next
    // rebuild asks for the new day's window and the new month's clock-ins.
    void theWindowAndMonthFollowTheClock()
    {
        // One minute before midnight at UTC+7, on the last day of a 30-day month. It is set before
        // the screen opens, so the first requests are for November.
        f->clock.setNow(QDateTime(QDate(2026, 11, 30), QTime(23, 59), QTimeZone(7 * 3600)));
        signInSampleOwner(*f, *store);
        open(1200, true);
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }, dashboardScreenWaitMs));
        const QString series = QStringLiteral("/stores/%1/reports/sales-series").arg(SampleStore::storeId());
        const QString flagged = QStringLiteral("/stores/%1/hr/attendance/flagged").arg(SampleStore::storeId());
        // Searches every request recorded so far. The dates looked for after midnight differ from
        // those before it, so an earlier request cannot satisfy a later check.
        const auto askedFor = [this](const QString &path, const QString &to) {
            for (const auto &request : f->server.requestsTo(QStringLiteral("GET"), path))
                if (request.queryValue(QStringLiteral("to")) == to)
                    return true;
            return false;
        };
        QVERIFY(QTest::qWaitFor([&] { return askedFor(series, QStringLiteral("2026-11-30")); }, dashboardScreenWaitMs));
        // The series ends today and the clock-ins end with the month. On 30 November both give the
        // same date.
        QVERIFY(askedFor(flagged, QStringLiteral("2026-11-30")));
        // Moves to 00:01 on 1 December. From here the two part: the series ends on 2026-12-01, the
        // clock-ins on 2026-12-31.
        f->clock.advance(std::chrono::minutes(2));
        // What a live order does: the summary reloads and the page rebuilds.
        f->container->invalidate(dashboardSummaryProvider);
        QVERIFY(QTest::qWaitFor([&] { return askedFor(series, QStringLiteral("2026-12-01")); }, dashboardScreenWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return askedFor(flagged, QStringLiteral("2026-12-31")); }, dashboardScreenWaitMs));
    }

    // Choosing the month changes both the heading on the page and the choice kept in the
    // container, where false stands for the 30 days.
    void rangeChoiceSwitchesTheSeries()
    {
        signInSampleOwner(*f, *store);
        open(1200);
        QVERIFY(QTest::qWaitFor([this] { return loaded(); }, dashboardScreenWaitMs));
        click(find<PressScaleButton>(QStringLiteral("dashboardMonthPill")));
        QVERIFY(QTest::qWaitFor([this] { return shows(QStringLiteral("Doanh thu 30 ngày")); }, dashboardScreenWaitMs));
        QCOMPARE(f->container->read(dashboardRangeToggleProvider), false);
    }
};

// The include that follows is needed because a Q_OBJECT class declared in a .cpp file gets its
// meta-object code from a .moc file of the same name.
QUOVEN_TEST(DashboardScreenTest)
#include "DashboardScreenTest.moc"
