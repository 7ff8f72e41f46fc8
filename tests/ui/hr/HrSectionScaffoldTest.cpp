#include "core/session/SessionHolder.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/ChoicePill.h"
#include "ui/HrSectionScaffold.h"
#include "ui/theme/Motion.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;

namespace {

SignedInUser hrUserWithRole(const QString &role)
{
    SignedInUser user;
    user.id = QStringLiteral("acc-1");
    user.storeId = QStringLiteral("store-1");
    user.role = role;
    return user;
}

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
    std::unique_ptr<ProviderContainer> container;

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
        const QStringList all{"Hồ sơ", "Phòng ban & Vị trí", "Ca làm", "Chấm công", "Nghỉ phép", "Lương"};
        QTest::newRow("owner without permissions") << "OWNER" << QStringList{} << all;
        QTest::newRow("manager reading HR") << "MANAGER" << QStringList{"hr.read", "hr.operate"} << all.mid(0, 5);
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
        QVERIFY(bar.pills().isEmpty());
        container->notifier(permissionSetProvider).set({QStringLiteral("hr.read")});
        QTRY_COMPARE(bar.pills().size(), 5);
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
        QVERIFY(pills.at(5)->isSelected());
        test::click(pills.at(5));
        QTest::qWait(20);
        QVERIFY(replaced.isEmpty());
        test::click(pills.at(2));
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/hr/schedule")});
    }

    void peoplePageSwitchesItsTabsInPlace()
    {
        signIn(QStringLiteral("OWNER"), {});
        QStringList replaced;
        QList<HrSection> asked;
        HrSectionScaffold bar(
            *container, HrSection::profile, [&replaced](const QString &route) { replaced.append(route); }, nullptr,
            [&asked](HrSection section) {
                asked.append(section);
                return section == HrSection::profile || section == HrSection::org;
            });
        QVERIFY(test::showWindow(bar, QSize(1000, 120)));
        test::click(bar.pills().at(1));
        QTRY_COMPARE(asked, QList<HrSection>{HrSection::org});
        QVERIFY(replaced.isEmpty());
        test::click(bar.pills().at(4));
        QTRY_COMPARE(replaced, QStringList{QStringLiteral("/hr/leave")});
        QCOMPARE(asked.last(), HrSection::leave);
    }

    void actionMovesAboveThePillsWhenNarrow()
    {
        signIn(QStringLiteral("OWNER"), {});
        auto *add = new QLabel(QStringLiteral("+ Thêm nhân viên"));
        HrSectionScaffold bar(*container, HrSection::profile, [](const QString &) {}, add);
        QVERIFY(test::showWindow(bar, QSize(600, 160)));
        QVERIFY(bar.trailingBeside());
        const ChoicePill *first = bar.pills().first();
        QTRY_VERIFY(add->mapTo(&bar, QPoint()).x() > first->mapTo(&bar, QPoint()).x());
        QCOMPARE(bar.layout()->contentsMargins(), QMargins(24, 16, 24, 0));

        bar.resize(599, 160);
        QTRY_VERIFY(!bar.trailingBeside());
        QTRY_VERIFY(add->mapTo(&bar, QPoint()).y() + add->height() <= bar.pills().first()->mapTo(&bar, QPoint()).y());
        // Right-aligned above the strip.
        QVERIFY(add->mapTo(&bar, QPoint()).x() + add->width() >= bar.width() - 16 - 1);
        QCOMPARE(bar.layout()->contentsMargins(), QMargins(16, 16, 16, 0));

        bar.resize(900, 160);
        QTRY_VERIFY(bar.trailingBeside());
        QCOMPARE(bar.layout()->contentsMargins(), QMargins(32, 24, 32, 0));
    }
};

QUOVEN_TEST(HrSectionScaffoldTest)
#include "HrSectionScaffoldTest.moc"
