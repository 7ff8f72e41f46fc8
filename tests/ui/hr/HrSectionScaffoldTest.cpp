/*
 * Checks the bar at the top of the HR pages: section pills, links to related pages and an optional
 * action supplied by the page. The tests put a role and a permission list into a
 * ProviderContainer, show a bar built on it, and read or click its parts. The bar follows later
 * changes in the container, so checks on updates wait with the QTRY macros. Navigation isn't
 * performed: the bar calls a function given by the test, which records the route. The layout tests
 * compare positions in the bar's own coordinates at several widths.
 */
#include "core/session/SessionHolder.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "core/router/NavCatalogue.h"
#include "core/texts/AppTexts.h"
#include "ui/AreaLink.h"
#include "ui/ChoicePill.h"
#include "ui/HrSectionScaffold.h"
#include "ui/theme/Motion.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace quoven;

namespace {

// The id and store are fixed sample values; the role is what differs between the tests.
SignedInUser hrUserWithRole(const QString &role)
{
    SignedInUser user;
    user.id = QStringLiteral("acc-1");
    user.storeId = QStringLiteral("store-1");
    user.role = role;
    return user;
}

// Returns the labels in the order of bar.pills(), so comparing the lists checks the order as well
// as which pills are there.
QStringList hrPillLabels(const HrSectionScaffold &bar)
{
    QStringList labels;
    for (const ChoicePill *pill : bar.pills())
        labels.append(pill->label());
    return labels;
}

}  // namespace

// The HR section bar: the pills a role and permission set see, a tap that
// the page handles in place or that replaces the location, and where the
// page's action sits by the bar's width.
class HrSectionScaffoldTest : public QObject
{
    Q_OBJECT

    ScopedAnimationsDisabled noMotion;
    // Holds the signed-in user and the permission set that the bars read. QTest runs init and
    // cleanup around each data row, so no state passes from one row to the next. The bars are
    // local to the test functions and are gone before cleanup destroys the container they refer
    // to.
    std::unique_ptr<ProviderContainer> container;

    // An empty role leaves nobody signed in, but the permissions are set all the same, so a test
    // can have permissions without a user.
    void signIn(const QString &role, const QStringList &permissions)
    {
        if (!role.isEmpty())
            container->notifier(signedInUserProvider).setSignedInUser(hrUserWithRole(role));
        container->notifier(permissionSetProvider).set(permissions);
    }

private Q_SLOTS:
    void init() { container = std::make_unique<ProviderContainer>(); }
    void cleanup() { container.reset(); }

    void pillsByRoleAndPermissions_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("labels");
        // The labels stand in the order of the bar. mid(0, 5) drops the last one, Lương, which
        // follows other rules than the first five.
        const QStringList all{"Hồ sơ", "Phòng ban & Vị trí", "Ca làm", "Chấm công", "Nghỉ phép", "Lương"};
        // An owner sees all six sections without holding a single permission.
        QTest::newRow("owner without permissions") << "OWNER" << QStringList{} << all;
        QTest::newRow("manager reading HR") << "MANAGER" << QStringList{"hr.read", "hr.operate"} << all.mid(0, 5);
        // hr.write opens Lương but none of the five sections that hr.read opens.
        QTest::newRow("manager writing only") << "MANAGER" << QStringList{"hr.write"} << QStringList{"Lương"};
        QTest::newRow("manager with neither") << "MANAGER" << QStringList{"orders"} << QStringList{};
        QTest::newRow("nobody signed in") << "" << QStringList{"hr.read"} << all.mid(0, 5);
    }
    void pillsByRoleAndPermissions()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, labels);
        signIn(role, permissions);
        HrSectionScaffold bar(*container, HrSection::leave, [](const QString &) {});
        QVERIFY(test::showWindow(bar, QSize(1000, 120)));
        QCOMPARE(hrPillLabels(bar), labels);
    }

    void followsThePermissionSet()
    {
        signIn(QStringLiteral("MANAGER"), {});
        HrSectionScaffold bar(*container, HrSection::profile, [](const QString &) {});
        QVERIFY(test::showWindow(bar, QSize(1000, 120)));
        // A manager without permissions starts with an empty bar, so the pills counted below must
        // come from the change.
        QVERIFY(bar.pills().isEmpty());
        container->notifier(permissionSetProvider).set({QStringLiteral("hr.read")});
        QTRY_COMPARE(bar.pills().size(), 5);
        // The permission set still holds just hr.read; the new role alone adds the sixth pill.
        container->notifier(signedInUserProvider).setSignedInUser(hrUserWithRole(QStringLiteral("OWNER")));
        QTRY_COMPARE(bar.pills().size(), 6);
    }

    void payrollPageTapsGoByRoute()
    {
        signIn(QStringLiteral("OWNER"), {});
        QStringList replaced;
        HrSectionScaffold bar(*container, HrSection::payroll,
                              [&replaced](const QString &route) { replaced.append(route); });
        QVERIFY(test::showWindow(bar, QSize(1000, 120)));
        const QList<ChoicePill *> pills = bar.pills();
        // Index 5 is Lương, the section this bar was built for. Clicking the pill that is already
        // selected must not navigate.
        QVERIFY(pills.at(5)->isSelected());
        test::click(pills.at(5));
        // A tap goes by route at once or on the next turn of the loop.
        QCoreApplication::sendPostedEvents();
        // A QTRY check would pass at once on an empty list, so the posted events are delivered
        // first and the list is then checked a single time.
        QVERIFY(replaced.isEmpty());
        test::click(pills.at(2));
        // The list must hold exactly this route, which also shows that the earlier click on the
        // selected pill added nothing late.
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/hr/schedule")});
    }

    void peoplePageSwitchesItsTabsInPlace()
    {
        signIn(QStringLiteral("OWNER"), {});
        QStringList replaced;
        QList<HrSection> asked;
        // The fourth argument is the page's action, absent here. The fifth is asked first on a
        // tap: true means the page has switched by itself, false makes the bar replace the
        // location.
        HrSectionScaffold bar(
            *container, HrSection::profile, [&replaced](const QString &route) { replaced.append(route); }, nullptr,
            [&asked](HrSection section) {
                asked.append(section);
                return section == HrSection::profile || section == HrSection::org;
            });
        QVERIFY(test::showWindow(bar, QSize(1000, 120)));
        test::click(bar.pills().at(1));
        QTRY_COMPARE(asked, QList<HrSection>{HrSection::org});
        // The page answered true for org, so no route may have been requested.
        QVERIFY(replaced.isEmpty());
        test::click(bar.pills().at(4));
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/hr/leave")});
        // The page was asked about leave too and answered false, and that is why the route was
        // replaced.
        QCOMPARE(asked.last(), HrSection::leave);
    }

    void actionBesideThePillsOnlyWhenBothFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QMargins>("margins");
        // The side margins are 32, 24 and 16 for the three widths. The top margin is 24 in the
        // wide row and 16 in the other two.
        QTest::newRow("wide: beside") << 1300 << true << QMargins(32, 24, 32, 0);
        // From 600 the action would fit, but the pills would run under it.
        QTest::newRow("crowded: above") << 700 << false << QMargins(24, 16, 24, 0);
        QTest::newRow("narrow: above") << 599 << false << QMargins(16, 16, 16, 0);
    }
    void actionBesideThePillsOnlyWhenBothFit()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        QFETCH(QMargins, margins);
        signIn(QStringLiteral("OWNER"), {});
        // Created without a parent. The bar takes it into its own widget tree, which mapTo(&bar)
        // below relies on, and so deletes it too.
        auto *add = new QLabel(QStringLiteral("+ Thêm nhân viên"));
        HrSectionScaffold bar(*container, HrSection::profile, [](const QString &) {}, add);
        QVERIFY(test::showWindow(bar, QSize(width, 200)));
        // The place of the action is settled by the bar's real width, so the check waits for the
        // layout and comes before the margins and positions are read.
        QTRY_COMPARE(bar.trailingBeside(), beside);
        QCOMPARE(bar.layout()->contentsMargins(), margins);
        const ChoicePill *first = bar.pills().first();
        const ChoicePill *last = bar.pills().last();
        if (beside) {
            // Both left edges are mapped to the bar, because the pills and the action have
            // different parents and their own x values can't be compared.
            QTRY_VERIFY(add->mapTo(&bar, QPoint()).x() > first->mapTo(&bar, QPoint()).x());
            // Every pill shows in full left of the action.
            QVERIFY(last->mapTo(&bar, QPoint(last->width(), 0)).x() <= add->mapTo(&bar, QPoint()).x());
        } else {
            // The action's bottom edge must not pass the top of the pills.
            QTRY_VERIFY(add->mapTo(&bar, QPoint()).y() + add->height() <= first->mapTo(&bar, QPoint()).y());
            // Right-aligned above the strip.
            QVERIFY(add->mapTo(&bar, QPoint()).x() + add->width() >= bar.width() - margins.right() - 1);
        }

        // And back when the window grows.
        bar.resize(1300, 200);
        // 1300 is the width of the first row, where both fit. For the two narrower rows this shows
        // that the move above the pills is undone.
        QTRY_VERIFY(bar.trailingBeside());
    }

    void areaLinksByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("labels");
        const QString tickets = QStringLiteral("Yêu cầu nội bộ");
        const QString tasks = QStringLiteral("Giao việc");
        const QString accounts = QStringLiteral("Tài khoản & quyền");
        const QString deletion = QStringLiteral("Yêu cầu xoá tài khoản");
        const QStringList sampleManager{"orders", "orders.history", "tables", "reports", "hr.read",
                                        "hr.operate", "tickets", "tasks.manage"};
        // An owner gets all four links without permissions, and the deletion link appears in no
        // other row.
        QTest::newRow("owner") << "OWNER" << QStringList{} << QStringList{tickets, tasks, accounts, deletion};
        // Three permissions in this list matter here: tickets opens the first link, tasks.manage
        // the second and hr.read the accounts link, as the smaller rows below show one by one.
        QTest::newRow("sample manager") << "MANAGER" << sampleManager << QStringList{tickets, tasks, accounts};
        QTest::newRow("manager reading HR only") << "MANAGER" << QStringList{"hr.read"} << QStringList{accounts};
        QTest::newRow("manager with tasks") << "MANAGER" << QStringList{"hr.read", "tasks.manage"}
                                            << QStringList{tasks, accounts};
        // With nobody signed in, the tickets permission is still enough for its link.
        QTest::newRow("nobody signed in") << "" << QStringList{"tickets"} << QStringList{tickets};
    }
    void areaLinksByRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, labels);
        signIn(role, permissions);
        HrSectionScaffold bar(*container, HrSection::leave, [](const QString &) {});
        QVERIFY(test::showWindow(bar, QSize(1000, 200)));
        QStringList shown;
        for (const AreaLink *link : bar.links())
            shown.append(link->label());
        QCOMPARE(shown, labels);
    }

    // Together with the pills, the links lead to every page of the people
    // area: the section routes and the links cover the catalogue's people
    // pages, reviews (a report section) and the activity log aside.
    void linksAndSectionsCoverTheArea()
    {
        QStringList covered;
        // A section's route may carry more than a path, so it is reduced to the path before it is
        // compared with the catalogue.
        for (const SectionBarEntry &entry : hrSectionEntries())
            covered.append(QUrl(entry.route).path());
        for (const NavEntry &entry : hrAreaLinkEntries())
            covered.append(entry.path);
        QStringList expected;
        for (const NavEntry &entry : navEntries()) {
            // The people area is picked out of the whole catalogue by its paths: all under /hr/
            // and three pages that live outside it. A new page under /hr/ therefore fails this
            // test until a section or link leads to it.
            const bool people = entry.path.startsWith(QStringLiteral("/hr/")) || entry.path == u"/staff" ||
                                entry.path == u"/tickets" || entry.path == u"/tasks";
            if (people && entry.path != u"/hr/reviews")
                expected.append(entry.path);
        }
        // Sections may share a path, so repeated ones are removed. Both lists are then sorted,
        // because the bar and the catalogue need not agree on the order.
        covered.removeDuplicates();
        std::sort(covered.begin(), covered.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(covered, expected);
    }

    void linkTapsReplaceTheLocationAndTheCurrentPageIsInert()
    {
        // Replaces the container made by init with one that starts in English. It has to come
        // before signIn and the bar, since the user and permissions live in the container.
        container = std::make_unique<ProviderContainer>(
            QList<ProviderOverride>{overrideInitialLocale(AppLocale(u"en"))});
        signIn(QStringLiteral("OWNER"), {});
        QStringList replaced;
        // Built from a path instead of a section: the page belongs to a link, so no pill may be
        // selected and the link to /tasks is the current one.
        HrSectionScaffold bar(*container, QStringLiteral("/tasks"),
                              [&replaced](const QString &route) { replaced.append(route); });
        QVERIFY(test::showWindow(bar, QSize(1000, 200)));
        for (const ChoicePill *pill : bar.pills())
            QVERIFY(!pill->isSelected());
        const QList<AreaLink *> links = bar.links();
        QCOMPARE(links.size(), 4);
        QCOMPARE(links.at(0)->label(), QStringLiteral("Internal requests"));
        QCOMPARE(links.at(0)->icon(), QStringLiteral("assignment"));
        QVERIFY(links.at(1)->isCurrent());
        test::click(links.at(1));
        test::click(links.at(3));
        // The current link was clicked first. The list holds just the second link's route, so the
        // first click did nothing.
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/hr/account-deletion")});
        // From a page that belongs to a link, even the first pill navigates, as none is selected.
        test::click(bar.pills().at(0));
        QTRY_COMPARE(replaced.last(), QStringLiteral("/hr/employees"));
    }

    void linksFollowThePermissionSet()
    {
        signIn(QStringLiteral("MANAGER"), {QStringLiteral("hr.read")});
        HrSectionScaffold bar(*container, HrSection::profile, [](const QString &) {});
        QVERIFY(test::showWindow(bar, QSize(1000, 200)));
        // hr.read alone gives the accounts link.
        QCOMPARE(bar.links().size(), 1);
        container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("tickets")});
        QTRY_COMPARE(bar.links().size(), 2);
        // The new link comes in at the front, so the links keep their fixed order and aren't
        // appended as permissions arrive.
        QCOMPARE(bar.links().first()->label(), QStringLiteral("Yêu cầu nội bộ"));
    }

    // Narrow, the links wrap: each one shows whole inside the bar, none over
    // another or over the pills.
    void linksWrapWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1600") << 1350;
        QTest::newRow("950") << 700;
        QTest::newRow("560") << 400;
    }
    void linksWrapWhenNarrow()
    {
        QFETCH(int, width);
        signIn(QStringLiteral("OWNER"), {});
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // Created on the heap because the layout hands the bar to the window, which deletes it. It
        // carries an action as well, so the links have to share the narrow space with it.
        auto *bar = new HrSectionScaffold(*container, HrSection::leave, [](const QString &) {},
                                          new QLabel(QStringLiteral("+ Thêm loại nghỉ")));
        column->addWidget(bar);
        // Takes up spare height below the bar, which would otherwise be free to stretch over the
        // window.
        column->addStretch(1);
        QVERIFY(test::showWindow(window, QSize(width, 400)));
        QList<QRect> boxes;
        // The strip of pills, in the bar's coordinates: the position comes from the widget two
        // levels above the first pill, the width from the bar and the height from a pill. A change
        // in how the pills are nested would move this box.
        const QRect strip(bar->pills().first()->parentWidget()->parentWidget()->mapTo(bar, QPoint()),
                          QSize(bar->width(), bar->pills().first()->height()));
        // Waits until the four links exist and the last one is visible, so the boxes below aren't
        // read too early.
        QTRY_VERIFY(bar->links().size() == 4 && bar->links().last()->isVisible());
        for (const AreaLink *link : bar->links()) {
            const QRect box(link->mapTo(bar, QPoint()), link->size());
            QVERIFY2(bar->rect().contains(box), qPrintable(link->label()));
            // A link narrower than its size hint would have its text cut.
            QVERIFY(link->width() >= link->sizeHint().width());
            QVERIFY(!box.intersects(strip));
            // Each link is compared with the ones before it, so after the loop every pair has been
            // checked once.
            for (const QRect &other : boxes)
                QVERIFY2(!box.intersects(other), qPrintable(link->label()));
            boxes.append(box);
        }
    }
};

QUOVEN_TEST(HrSectionScaffoldTest)
#include "HrSectionScaffoldTest.moc"
