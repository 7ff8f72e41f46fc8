/*
 * Puts a section bar into a shown window, feeds it a user and permissions through a
 * ProviderContainer, and reads back its pills, visibility and margins. User and permissions are
 * set before the bar is built; where they change later, the checks wait, since the rebuild may
 * come on a later turn of the event loop. The container is declared before the window or bar, so
 * it is destroyed after them. The last test is separate and renders a row of score stars into an
 * image.
 */
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/ChoicePill.h"
#include "ui/ReportsSectionBar.h"
#include "ui/ScoreStars.h"
#include "ui/theme/Motion.h"
#include "core/session/SessionHolder.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;

namespace {

// The ids are the same for every user, so the role is all that differs between two results.
SignedInUser userWithRole(const QString &role)
{
    SignedInUser user;
    user.id = QStringLiteral("acc-1");
    user.storeId = QStringLiteral("store-1");
    user.role = role;
    return user;
}

// Keeps the bar's own order, so comparing the lists checks the order of the pills as well as their
// presence.
QStringList pillLabels(const ReportsSectionBar &bar)
{
    QStringList labels;
    for (const ChoicePill *pill : bar.pills())
        labels.append(pill->label());
    return labels;
}

}  // namespace

// The bar of report sections: which pills a role and permission set see,
// which one is marked, and that a press replaces the location.
class ReportsSectionBarTest : public QObject
{
    Q_OBJECT

    ScopedAnimationsDisabled noMotion;

private Q_SLOTS:
    void pillsByRoleAndPermissions_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("labels");
        // An empty permission list shows that the owner role alone is enough.
        QTest::newRow("owner without permissions sees all")
            << "OWNER" << QStringList{}
            << QStringList{"Báo cáo", "Phân tích", "Dự báo kho", "Đánh giá khách", "Nhật ký hoạt động"};
        QTest::newRow("manager with reports")
            << "MANAGER" << QStringList{"reports"} << QStringList{"Báo cáo", "Phân tích", "Dự báo kho"};
        // Adding hr.read brings the customer reviews, but the activity log stays out, unlike for
        // the owner.
        QTest::newRow("manager with reports and hr.read")
            << "MANAGER" << QStringList{"reports", "hr.read"}
            << QStringList{"Báo cáo", "Phân tích", "Dự báo kho", "Đánh giá khách"};
        QTest::newRow("manager with orders only: no bar") << "MANAGER" << QStringList{"orders"} << QStringList{};
        QTest::newRow("nobody signed in") << "" << QStringList{} << QStringList{};
    }
    void pillsByRoleAndPermissions()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, labels);
        ProviderContainer container;
        // An empty role leaves the user unset, which is the signed-out case and not a user with a
        // blank role.
        if (!role.isEmpty())
            container.notifier(signedInUserProvider).setSignedInUser(userWithRole(role));
        container.notifier(permissionSetProvider).set(permissions);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new ReportsSectionBar(container, ReportSection::overview, [](const QString &) {});
        // The layout gives the bar to the window as its parent, so the window deletes it at the
        // end of the test.
        layout->addWidget(bar);
        // Takes up the spare height, so that the bar is not stretched over the whole window.
        layout->addStretch(1);
        QVERIFY(test::showWindow(window, QSize(1000, 200)));
        QCOMPARE(pillLabels(*bar), labels);
        // isVisible() is true only inside a shown window, so this has to come after showWindow; a
        // false result then means the bar itself is hidden.
        QCOMPARE(bar->isVisible(), !labels.isEmpty());
    }

    void rebuildsWhenPermissionsChange()
    {
        ProviderContainer container;
        container.notifier(signedInUserProvider).setSignedInUser(userWithRole(QStringLiteral("MANAGER")));
        container.notifier(permissionSetProvider).set({QStringLiteral("orders")});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new ReportsSectionBar(container, ReportSection::activity, [](const QString &) {});
        layout->addWidget(bar);
        QVERIFY(test::showWindow(window, QSize(1000, 200)));
        // The starting state must be hidden, or the later check for visibility would prove
        // nothing.
        QVERIFY(!bar->isVisible());
        container.notifier(permissionSetProvider).set({QStringLiteral("orders"), QStringLiteral("reports")});
        // Reads the pills anew on each try, so no pointer from before the rebuild is used. Four
        // are expected here with activity open, against three in the row for a manager with
        // reports and overview open.
        QTRY_COMPARE(pillLabels(*bar).size(), 4);
        QVERIFY(bar->isVisible());
    }

    void pressReplacesLocation()
    {
        ProviderContainer container;
        container.notifier(signedInUserProvider).setSignedInUser(userWithRole(QStringLiteral("OWNER")));
        // Captured by reference in the bar's callback, so it is declared before the window that
        // owns the bar and outlives both.
        QStringList replaced;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *range = new QLabel(QStringLiteral("01/12 – 16/12"));
        auto *bar = new ReportsSectionBar(container, ReportSection::overview,
                                          [&replaced](const QString &route) { replaced.append(route); }, range);
        layout->addWidget(bar);
        layout->addStretch(1);
        QVERIFY(test::showWindow(window, QSize(1200, 200)));
        // These pointers are used for both presses, which works as long as nothing in between
        // makes the bar rebuild its pills.
        const QList<ChoicePill *> pills = bar->pills();
        QCOMPARE(pills.size(), 5);
        QVERIFY(pills.at(0)->isSelected());
        QVERIFY(!pills.at(1)->isSelected());
        // The trailing control sits at the right end, beyond the pills.
        QVERIFY(range->isVisible());
        // The two widgets may have different parents, so both positions are mapped to the window
        // before they are compared.
        QVERIFY(range->mapTo(&window, QPoint()).x() > pills.last()->mapTo(&window, QPoint()).x());
        test::click(pills.at(0));
        // A tap goes by route at once or on the next turn of the loop.
        QCoreApplication::sendPostedEvents();
        // Pressing the section already open must not call the callback. Posted events are
        // delivered first, as a delayed call would otherwise go unseen.
        QVERIFY(replaced.isEmpty());
        test::click(pills.at(1));
        // Compares the whole list, so exactly one route may be there; a late call from the first
        // press would fail this too.
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/reports/analytics")});
    }

    void trailingAloneWhenFewSections()
    {
        ProviderContainer container;
        container.notifier(signedInUserProvider).setSignedInUser(userWithRole(QStringLiteral("MANAGER")));
        container.notifier(permissionSetProvider).set({QStringLiteral("orders")});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *range = new QLabel(QStringLiteral("Hôm nay"));
        auto *bar = new ReportsSectionBar(container, ReportSection::activity, [](const QString &) {}, range);
        layout->addWidget(bar);
        QVERIFY(test::showWindow(window, QSize(800, 200)));
        // With no pills the bar still shows because it has a trailing control; without one, the
        // same role and permissions hide it.
        QVERIFY(bar->isVisible());
        QVERIFY(bar->pills().isEmpty());
        QVERIFY(range->isVisible());
        // Right-aligned, also after the bar rebuilt itself.
        QVERIFY(range->mapTo(bar, QPoint()).x() > bar->width() / 2);
        container.notifier(permissionSetProvider).set({QStringLiteral("orders"), QStringLiteral("tables")});
        // The rebuild the change asked for, and the layout it posted.
        QCoreApplication::sendPostedEvents();
        // The same label pointer is used before and after the rebuild, so the bar must keep the
        // widget and show it again. The position is then taken from the label's right edge: in a
        // bar 700 wide with a right margin of 24 it must be at x = 676.
        QTRY_VERIFY_WITH_TIMEOUT(range->isVisible(), 20000);
        // Placed once, at the right inner edge (no second stretch pushed it).
        QTRY_COMPARE_WITH_TIMEOUT(range->mapTo(bar, QPoint(range->width(), 0)).x(),
                                  bar->width() - bar->layout()->contentsMargins().right(), 20000);
        // A label stretched across the bar would also end at the right edge, so its left edge is
        // checked as well.
        QVERIFY(range->mapTo(bar, QPoint()).x() > bar->width() / 2);
    }

    void paddingFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("top");
        // The side value stands for both left and right. The top is 24 only in the wide row;
        // medium and narrow share 16 and differ at the sides.
        QTest::newRow("wide") << 1000 << 32 << 24;
        QTest::newRow("medium") << 700 << 24 << 16;
        QTest::newRow("narrow") << 420 << 16 << 16;
    }
    void paddingFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, side);
        QFETCH(int, top);
        ProviderContainer container;
        container.notifier(signedInUserProvider).setSignedInUser(userWithRole(QStringLiteral("OWNER")));
        // Here the bar is the window itself, so the row's width applies to it directly, with no
        // outer layout margins taken off.
        ReportsSectionBar bar(container, ReportSection::analytics, [](const QString &) {});
        QVERIFY(test::showWindow(bar, QSize(width, 120)));
        // Read after the window is shown, when the bar has the width its margins depend on.
        const QMargins margins = bar.layout()->contentsMargins();
        QCOMPARE(margins.left(), side);
        QCOMPARE(margins.right(), side);
        QCOMPARE(margins.top(), top);
        QCOMPARE(margins.bottom(), 0);
    }

    void starsClampTheirScore_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("kept");
        QTest::newRow("three") << 3 << 3;
        // Scores outside 0 to 5 are pulled to the nearer end, so 9 is kept as 5 and -1 as 0.
        QTest::newRow("above five") << 9 << 5;
        QTest::newRow("below zero") << -1 << 0;
    }
    void starsClampTheirScore()
    {
        QFETCH(int, score);
        QFETCH(int, kept);
        ScoreStars stars(score, 16);
        QCOMPARE(stars.score(), kept);
        // Five stars of 16 with four gaps of 2 make 88 x 16. The size is the same in each row,
        // whatever the score.
        QCOMPARE(stars.sizeHint(), QSize(5 * 16 + 4 * 2, 16));
        // The widget is never shown; it is rendered straight into an image filled with white
        // first, as new image memory is uninitialised.
        QImage image(stars.sizeHint(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        stars.render(&image);
        // The centre of the first star is amber when at least one is filled.
        const QColor first = image.pixelColor(8, 9);
        // Compares two truth values, so it works both ways: scores 3 and 9 must give exactly this
        // colour at (8, 9), and -1 must not.
        QCOMPARE(first == QColor(0xCA, 0x8A, 0x04), kept > 0);
    }
};

QUOVEN_TEST(ReportsSectionBarTest)
#include "ReportsSectionBarTest.moc"
