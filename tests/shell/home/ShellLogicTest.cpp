/*
 * Tests the decisions behind the shell, without building its widgets: header widths, rail targets
 * and selection, titles, account rows, attention items, store onboarding, tour pages and compact
 * tabs. Many of them are plain functions fed from data tables of role, permissions or location.
 * The attention and onboarding tests instead override data sources in a ShellFixture, sign a user
 * in and then read the derived providers from its container. pendingEverywhere() is the shared set
 * of sources for two attention tests, so its numbers and their expected counts have to change
 * together.
 */
#include "ShellTestSupport.h"

#include "shell/home/AccountMenu.h"
#include "shell/home/Attention.h"
#include "shell/home/CompactNavBar.h"
#include "core/router/RouteGuards.h"
#include "shell/home/RailItems.h"
#include "shell/home/ShellHeaderBar.h"
#include "shell/home/ShellPaths.h"
#include "shell/home/ShellSources.h"
#include "shell/home/StoreOnboarding.h"
#include "shell/home/WelcomeTour.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// The result refers into the list that railItems() gives and is valid only as long as that list
// lives. A path that is not on the rail aborts the whole run, so a mistyped row cannot pass
// unnoticed.
const RailItem &railItem(const QString &path)
{
    for (const RailItem &item : railItems()) {
        if (item.path == path)
            return item;
    }
    qFatal("no rail item");
}

PayrollPeriod period(const char *id, const char *status)
{
    PayrollPeriod p;
    p.id = QString::fromLatin1(id);
    p.status = QString::fromLatin1(status);
    return p;
}

// Supplies one answer for each attention source, mixing entries that count with entries that must
// not. Tickets, deletion requests and expiring documents answer with nothing, so they must add no
// item to the list.
QList<ProviderOverride> pendingEverywhere()
{
    UnpaidOrdersSummary unpaid;
    unpaid.orders = {UnpaidOrder{QStringLiteral("o-1"), std::nullopt, 0, {}}};
    InventoryItem out;
    out.level = QStringLiteral("OUT");
    InventoryItem underMin;  // no level code: at or below its minimum
    // Equal to the minimum on purpose: 2 of 2 already counts as low, so with the item marked OUT
    // the low stock count is 2, and 9 against a minimum of 2 stays out.
    underMin.currentQuantity = 2;
    underMin.minQuantity = 2;
    InventoryItem fine;
    fine.currentQuantity = 9;
    fine.minQuantity = 2;
    LeaveRequest leaveA;
    leaveA.id = QStringLiteral("a");
    LeaveRequest leaveB;
    leaveB.id = QStringLiteral("b");
    // Shares its id with one of the flagged clock-ins below; the two kinds are still counted
    // apart, as 1 claim and 2 flagged.
    ClockOutClaim claim;
    claim.id = QStringLiteral("a");
    FlaggedClockIn flaggedA;
    flaggedA.id = QStringLiteral("a");
    FlaggedClockIn flaggedB;
    flaggedB.id = QStringLiteral("b");
    // These sources are overridden for one key only, so it has to be the same month window that
    // the attention list asks for, which is the current one.
    const QString month = monthWindowKey(QDate::currentDate());
    // Chat and notices are added up: 2 and 1 unread give a single support item with a count of 3.
    const auto supportSummaryWithUnread = [](int chat, int notice) {
        SupportSummary summary;
        summary.unreadChat = chat;
        summary.unreadNotice = notice;
        return summary;
    };
    // Of the three payroll periods only the two in DRAFT count; the LOCKED one must be left out.
    return {
        sourceWith(unpaidOrdersSummaryProvider, unpaid),
        sourceWith(inventoryItemsProvider, QList<InventoryItem>{out, underMin, fine}),
        keyedSourceWith(leaveRequestsProvider, QStringLiteral("PENDING"), QList<LeaveRequest>{leaveA, leaveB}),
        keyedSourceWith(staffTicketsProvider, QStringLiteral("PENDING"), QList<StaffTicket>{}),
        keyedSourceWith(deletionRequestsProvider, QStringLiteral("PENDING"), QList<AccountDeletionRequest>{}),
        keyedSourceWith(clockOutClaimsProvider, month, QList<ClockOutClaim>{claim}),
        keyedSourceWith(flaggedClockInsProvider, month, QList<FlaggedClockIn>{flaggedA, flaggedB}),
        sourceWith(payrollPeriodsProvider, QList<PayrollPeriod>{period("p1", "DRAFT"), period("p2", "LOCKED"),
                                                                period("p3", "DRAFT")}),
        sourceWith(supportSummaryProvider, supportSummaryWithUnread(2, 1)),
        sourceWith(expiringDocsCountProvider, 0),
    };
}

}  // namespace

class ShellLogicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // inner 700, the other parts 200, a title of 150, a search box of 262
    // and a store chip of 200 unless told otherwise.
    void headerRoom_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("search");
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("searchWidth");
        QTest::addColumn<bool>("chipKept");
        QTest::addColumn<int>("titleWidth");
        // The title takes what is left over: 900 - 200 other parts - 200 chip - 262 box = 238,
        // more than the 150 it asks for.
        QTest::newRow("room for all") << 900 << true << 200 << 262 << true << 238;
        // With the title held at 150, the box gets 800 - 200 - 200 - 150 = 250 and the chip can
        // stay.
        QTest::newRow("the box narrows first") << 800 << true << 200 << 250 << true << 150;
        // Keeping the chip would leave the box 700 - 200 - 200 - 150 = 150. Dropping it gives the
        // box its full 262 again and the title 700 - 200 - 262 = 238.
        QTest::newRow("then the chip goes") << 700 << true << 200 << 262 << false << 238;
        // The chip is already gone, so the box shrinks once more: 560 - 200 - 150 = 210.
        QTest::newRow("then the box narrows") << 560 << true << 200 << 210 << false << 150;
        // The box would get 440 - 200 - 150 = 90, but it stops at 120, and the title is cut to the
        // remaining 120.
        QTest::newRow("to its least, then the title is cut") << 440 << true << 200 << 120 << false << 120;
        // With the chip the title would have 500 - 200 - 200 = 100, less than its 150, so the chip
        // goes and the title gets 300.
        QTest::newRow("no box: only the chip yields") << 500 << false << 200 << 0 << false << 300;
        // A chip width of 0 stands for no chip at all: the result reports none kept, and the
        // widths match the row where the chip was dropped.
        QTest::newRow("no chip") << 560 << true << 0 << 210 << false << 150;
    }
    void headerRoom()
    {
        QFETCH(int, inner);
        QFETCH(bool, search);
        QFETCH(int, chip);
        QFETCH(int, searchWidth);
        QFETCH(bool, chipKept);
        QFETCH(int, titleWidth);
        const HeaderRoom room = headerRoomFor(inner, 150, 200, search, 262, chip);
        QCOMPARE(room.searchWidth, searchWidth);
        QCOMPARE(room.chip, chipKept);
        QCOMPARE(room.titleWidth, titleWidth);
    }

    // One rail item can lead to different pages: when its own page is closed to the user it falls
    // back to another one they may open, and it disappears only when none is left. An owner needs
    // no permissions for this.
    void railTarget_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("target");  // empty: the item is not shown
        const QStringList none;
        QTest::newRow("owner people") << "/hr/employees" << "OWNER" << none << "/hr/employees";
        QTest::newRow("manager without hr.read goes to accounts") << "/hr/employees" << "MANAGER" << none << "/staff";
        // The orders permission does not open the reports page itself, but it does open staff
        // activity, which belongs to the same rail item.
        QTest::newRow("manager reports via activity")
            << "/reports" << "MANAGER" << QStringList{QStringLiteral("orders")} << "/staff-activity";
        QTest::newRow("manager without settings loses settings") << "/store-settings" << "MANAGER" << none << "";
        QTest::newRow("manager with settings")
            << "/store-settings" << "MANAGER" << QStringList{QStringLiteral("settings")} << "/store-settings";
        QTest::newRow("owner settings") << "/store-settings" << "OWNER" << none << "/store-settings";
        QTest::newRow("menu needs its permission") << "/menu" << "MANAGER" << none << "";
    }

    void railTarget()
    {
        QFETCH(QString, item);
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, target);
        // An item without a target becomes an empty string, which is how the table writes "not
        // shown".
        QCOMPARE(railItemTarget(railItem(item), role, permissions).value_or(QString()), target);
    }

    void railSelection_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("selected");  // the one rail item selected, or empty
        QTest::newRow("orders") << "/orders" << "/orders";
        QTest::newRow("below orders") << "/orders/new" << "/orders";
        // A location belongs to an item when it is the same path or continues it after a slash;
        // sharing the first letters is not enough.
        QTest::newRow("prefix is not a parent") << "/ordersx" << "";
        QTest::newRow("below dashboard") << "/dashboard/today" << "/dashboard";
        QTest::newRow("leave is people") << "/hr/leave" << "/hr/employees";
        QTest::newRow("tickets are people") << "/tickets" << "/hr/employees";
        // The /hr/ prefix alone does not decide: leave lights up people, while reviews light up
        // reports.
        QTest::newRow("reviews are reports, not people") << "/hr/reviews" << "/reports";
        QTest::newRow("staff activity is reports") << "/staff-activity" << "/reports";
        QTest::newRow("support is settings") << "/support" << "/store-settings";
        QTest::newRow("below support") << "/support/chat" << "/store-settings";
        QTest::newRow("marketing") << "/marketing/events" << "/marketing/events";
    }

    void railSelection()
    {
        QFETCH(QString, location);
        QFETCH(QString, selected);
        // All matching items are collected rather than the first, so a location that lights up two
        // items at once fails as well.
        QStringList hits;
        for (const RailItem &item : railItems()) {
            if (isRailItemSelected(item, location))
                hits << item.path;
        }
        QCOMPARE(hits, selected.isEmpty() ? QStringList() : QStringList{selected});
    }

    void title_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::newRow("dashboard exactly") << "/dashboard" << "Tổng quan";
        // The special title holds for the exact dashboard path only; anything below it takes the
        // label of its catalogue entry.
        QTest::newRow("below dashboard takes the entry label") << "/dashboard/x" << "Bảng điều khiển";
        QTest::newRow("catalogue entry") << "/hr/leave" << "Nghỉ phép";
        // A location outside the catalogue falls back to the name of the app instead of an empty
        // title.
        QTest::newRow("no entry") << "/nowhere" << "Quoven Chủ quán";
    }

    void title()
    {
        QFETCH(QString, location);
        QFETCH(QString, title);
        QCOMPARE(shellTitleFor(location, AppLocalizationsVi(), {}), title);
    }

    void accountRows_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("biometric");
        QTest::addColumn<QStringList>("keys");
        // The rows every role gets, in menu order. The comparison is on whole lists, so a changed
        // order fails just like a missing row.
        const QStringList common{QStringLiteral("locale"),  QStringLiteral("password"), QStringLiteral("fullscreen"),
                                 QStringLiteral("desktop"), QStringLiteral("tour"),     QStringLiteral("privacy"),
                                 QStringLiteral("terms"),   QStringLiteral("logout"),   QStringLiteral("logout-all"),
                                 QStringLiteral("delete-account")};
        QTest::newRow("owner") << "OWNER" << false
                               << (QStringList{QStringLiteral("profile"), QStringLiteral("store")} + common);
        QTest::newRow("manager") << "MANAGER" << false << common;
        QStringList withBiometric = common;
        // Index 2 puts the biometric row right after locale and password, before fullscreen.
        withBiometric.insert(2, QStringLiteral("sinh-trac"));
        QTest::newRow("manager on a device with biometrics") << "MANAGER" << true << withBiometric;
    }

    void accountRows()
    {
        QFETCH(QString, role);
        QFETCH(bool, biometric);
        QFETCH(QStringList, keys);
        QStringList shown;
        for (const AccountMenuRow &row : accountMenuRows(role, QStringLiteral("vi"), biometric, false, AppLocalizationsVi()))
            shown << row.key;
        QCOMPARE(shown, keys);
    }

    void accountRowTexts()
    {
        // A manager without biometrics has locale, password and fullscreen as the first three
        // rows, so index 0 and 2 below are the language and full screen rows. The fourth argument
        // says that full screen is on, hence the "Exit" text.
        const auto rows = accountMenuRows(QStringLiteral("MANAGER"), QStringLiteral("en"), false, true, AppLocalizationsEn());
        QCOMPARE(rows[0].text, QStringLiteral("Language · English"));
        QCOMPARE(rows[2].text, QStringLiteral("Exit full screen (F11 / Esc)"));
        const auto logout = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.key == u"logout"; });
        QVERIFY(logout->danger && logout->dividerBefore);
        QCOMPARE(accountMenuRoleLine(QStringLiteral("OWNER"), QStringLiteral("Phở 24"), AppLocalizationsVi()),
                 QStringLiteral("Chủ quán · Phở 24"));
        // Without a store name the line is the role alone, with no separator left hanging.
        QCOMPARE(accountMenuRoleLine(QStringLiteral("MANAGER"), QString(), AppLocalizationsEn()), QStringLiteral("Manager"));
    }

    void attentionForOwner()
    {
        ShellFixture f(pendingEverywhere());
        f.signIn(QStringLiteral("OWNER"), {});
        const QList<AttentionItem> items = f.container->read(attentionItemsProvider);
        QList<std::pair<AttentionKind, int>> got;
        for (const AttentionItem &i : items)
            got.append({i.kind, i.count});
        // The order is part of the check, as the lists are compared position by position. Kinds
        // with nothing pending have no entry here, not an entry with 0.
        const QList<std::pair<AttentionKind, int>> expected{
            {AttentionKind::unpaidOrders, 1},      {AttentionKind::lowStock, 2},
            {AttentionKind::pendingLeave, 2},      {AttentionKind::flaggedAttendance, 2},
            {AttentionKind::pendingClockOutClaim, 1}, {AttentionKind::draftPayroll, 2},
            {AttentionKind::supportUnread, 3}};
        QCOMPARE(got, expected);
        QCOMPARE(f.container->read(attentionSourceStateProvider), NguonChuong::du);
        // The dots name exactly the routes of the list.
        QStringList routes;
        // Two kinds may lead to the same page, so each route is kept once, in the order in which
        // it first appears in the list.
        for (const AttentionItem &i : items) {
            if (!routes.contains(i.route))
                routes << i.route;
        }
        QCOMPARE(f.container->read(attentionRoutesProvider), routes);
    }

    void attentionSkipsRoutesTheUserMayNotOpen()
    {
        // The same full set of sources as for the owner, so whatever is missing from the list is
        // missing because of the permissions and not for lack of data.
        ShellFixture f(pendingEverywhere());
        f.signIn(QStringLiteral("MANAGER"), {QStringLiteral("orders.history")});
        const QList<AttentionItem> items = f.container->read(attentionItemsProvider);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().kind, AttentionKind::unpaidOrders);
        QCOMPARE(f.container->read(attentionRoutesProvider), QStringList{QStringLiteral("/orders")});
        // Sources of closed routes are never loaded on the list's behalf.
        QVERIFY(!f.container->exists(leaveRequestsProvider(QStringLiteral("PENDING"))));
        // These checks only mean something after the reads above: it is computing the list that
        // would have brought the sources into being.
        QVERIFY(!f.container->exists(supportSummaryProvider));
    }

    void attentionStateFollowsSources()
    {
        // One failing source is enough to turn the overall state to loi, even though the orders
        // source answers and the list itself is just empty.
        ShellFixture f({failingSource(supportSummaryProvider),
                        sourceWith(unpaidOrdersSummaryProvider, UnpaidOrdersSummary{})});
        f.signIn(QStringLiteral("OWNER"), {});
        QCOMPARE(f.container->read(attentionSourceStateProvider), NguonChuong::loi);
        QVERIFY(f.container->read(attentionItemsProvider).isEmpty());

        // The orders, inventory, HR and support areas supply their sources;
        // here they answer empty.
        const QString month = monthWindowKey(QDate::currentDate());
        // An empty answer is still an answer: with every source here replying with nothing, the
        // state is du, as it is when items are pending, and no route gets a dot.
        ShellFixture quiet({sourceWith(unpaidOrdersSummaryProvider, UnpaidOrdersSummary{}),
                            sourceWith(inventoryItemsProvider, QList<InventoryItem>{}),
                            sourceWith(supportSummaryProvider, SupportSummary{}),
                            keyedSourceWith(leaveRequestsProvider, QStringLiteral("PENDING"), QList<LeaveRequest>{}),
                            keyedSourceWith(staffTicketsProvider, QStringLiteral("PENDING"), QList<StaffTicket>{}),
                            keyedSourceWith(deletionRequestsProvider, QStringLiteral("PENDING"),
                                            QList<AccountDeletionRequest>{}),
                            keyedSourceWith(flaggedClockInsProvider, month, QList<FlaggedClockIn>{}),
                            keyedSourceWith(clockOutClaimsProvider, month, QList<ClockOutClaim>{}),
                            sourceWith(expiringDocsCountProvider, 0),
                            sourceWith(payrollPeriodsProvider, QList<PayrollPeriod>{})});
        quiet.signIn(QStringLiteral("OWNER"), {});
        // Sources nobody supplied yet contribute nothing and no error.
        QCOMPARE(quiet.container->read(attentionSourceStateProvider), NguonChuong::du);
        QVERIFY(quiet.container->read(attentionRoutesProvider).isEmpty());
    }

    // The key is the first and last day of the month joined by a bar, whatever day inside the
    // month is given. The rows cover a 29-day February and a December whose last day must not
    // spill into the next year.
    void monthWindow_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("key");
        QTest::newRow("january") << QDate(2026, 1, 17) << "2026-01-01|2026-01-31";
        QTest::newRow("leap february") << QDate(2028, 2, 3) << "2028-02-01|2028-02-29";
        QTest::newRow("december") << QDate(2026, 12, 31) << "2026-12-01|2026-12-31";
    }

    void monthWindow()
    {
        QFETCH(QDate, day);
        QFETCH(QString, key);
        QCOMPARE(monthWindowKey(day), key);
    }

    void onboardingPlan_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("wifi");
        QTest::addColumn<bool>("located");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("missing");
        QTest::newRow("owner missing the network only") << "OWNER" << "Quan-5G" << true << false << true << 1;
        // A name made only of spaces counts as blank. With the location missing too that makes 2
        // steps, while the gate is already in place and adds none.
        QTest::newRow("owner with blank wifi and no location") << "OWNER" << "  " << false << true << true << 2;
        QTest::newRow("owner complete") << "OWNER" << "Quan" << true << true << false << 0;
        // Everything is missing here, yet a manager gets no steps and no prompt, since the setup
        // is the owner's.
        QTest::newRow("manager never") << "MANAGER" << "" << false << false << false << 0;
    }

    void onboardingPlan()
    {
        QFETCH(QString, role);
        QFETCH(QString, wifi);
        QFETCH(bool, located);
        QFETCH(bool, gate);
        QFETCH(bool, due);
        QFETCH(int, missing);
        StoreProfile profile;
        profile.wifiName = wifi;
        // Without this the coordinates keep their defaults, which the plan has to read as "no
        // location yet".
        if (located) {
            profile.storeLat = 10.77;
            profile.storeLng = 106.7;
        }
        ShellFixture f({sourceWith(storeProfileProvider, profile),
                        sourceWith(attendanceNetworksProvider, networksWithGate(gate))});
        f.signIn(role, {});
        const StoreOnboardingPlan plan = f.container->read(storeOnboardingProvider);
        QCOMPARE(isStoreOnboardingDue(plan), due);
        QCOMPARE(int(plan.missingSteps.size()), missing);
    }

    void onboardingWaitsForStoreData()
    {
        // Until the store data is there the plan is not ready, and a plan that is not ready must
        // not count as due; otherwise an owner with a complete store could be asked to set it up
        // while it loads.
        ShellFixture f;  // store profile and networks not supplied
        f.signIn(QStringLiteral("OWNER"), {});
        const StoreOnboardingPlan plan = f.container->read(storeOnboardingProvider);
        QVERIFY(!plan.ready);
        QVERIFY(!isStoreOnboardingDue(plan));
    }

    void tourPages_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("owner") << "OWNER" << QStringList()
                               << QStringList{"welcome", "reports", "menu", "operations", "tickets",
                                              "marketing", "hr", "payroll", "settings", "done"};
        // The welcome and done pages frame the tour for everyone, so a manager whose permissions
        // match no topic still gets those two.
        QTest::newRow("orders alone does not qualify")
            << "MANAGER" << QStringList{"orders"} << QStringList{"welcome", "done"};
        // hr.write brings the payroll page but not the hr page, so the two depend on different
        // permissions.
        QTest::newRow("tables gives operations")
            << "MANAGER" << QStringList{"tables", "hr.write"} << QStringList{"welcome", "operations", "payroll", "done"};
    }

    void tourPages()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, pages);
        QCOMPARE(tourPagesFor(role, permissions), pages);
    }

    void compactTabs()
    {
        // Filters the catalogue the way a signed-in user would see it, keeping its order, because
        // the tabs are taken from the front of that list.
        const auto entriesFor = [](const QString &role, const QStringList &perms) {
            QList<NavEntry> out;
            for (const NavEntry &e : navEntries()) {
                if (isNavEntryAllowed(e, role, perms))
                    out << e;
            }
            return out;
        };
        const auto paths = [](const QList<NavEntry> &entries) {
            QStringList p;
            for (const NavEntry &e : entries)
                p << e.path;
            return p;
        };
        // An owner has more entries than fit, so the first three become tabs and "More" takes the
        // fourth place. Leave is not among the three, which makes "More" the active tab, at index
        // 3.
        const CompactNavTabs owner = compactNavTabs(entriesFor(QStringLiteral("OWNER"), {}), QStringLiteral("/hr/leave"));
        QCOMPARE(paths(owner.mainTabs), (QStringList{"/dashboard", "/orders", "/menu"}));
        QVERIFY(owner.overflowMode && owner.moreActive);
        QCOMPARE(owner.activeIndex, 3);

        // Four entries: four tabs and no "More" (a manager by role also opens "/staff").
        const CompactNavTabs four = compactNavTabs(entriesFor(QStringLiteral("MANAGER"), {"menu", "tables", "orders"}),
                                                   QStringLiteral("/tables/t-3"));
        QVERIFY(!four.overflowMode);
        QCOMPARE(paths(four.mainTabs), (QStringList{"/menu", "/tables", "/staff", "/staff-activity"}));
        QCOMPARE(four.tabCount(), 4);
        QCOMPARE(four.activeIndex, 1);
    }
};

QUOVEN_TEST(ShellLogicTest)

#include "ShellLogicTest.moc"
