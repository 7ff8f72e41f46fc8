/*
 * Checks the route guard and the home route as plain functions, with no router, container or event
 * loop. Rows in the _data() slots combine a location, role, permission set and session status, and
 * the matching slot feeds them to redirectFor() or homeRouteFor(). The two tables belong together:
 * a refused manager is expected at the home route for the same role and permissions, so a change
 * to the home rules also moves redirect targets.
 */
#include "core/router/RouteGuards.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace {
// The role is the varying part; the ids are fixed so that the user looks like a complete signed-in
// one.
SignedInUser userWithRole(const QString &role)
{
    SignedInUser u;
    u.id = QStringLiteral("u1");
    u.storeId = QStringLiteral("s1");
    u.role = role;
    return u;
}
}  // namespace

class RouteGuardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redirect_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("role");  // empty: nobody signed in
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");  // empty: stay

        // Statuses travel through the table as int, so the column needs no metatype for the enum;
        // redirect() casts them back.
        const int unknown = int(AuthStatus::unknown);
        const int in = int(AuthStatus::authenticated);
        const int out = int(AuthStatus::unauthenticated);
        const QStringList none;
        const QStringList menuOnly{QStringLiteral("menu")};
        const QStringList settings{QStringLiteral("settings")};

        // Until the status is known the guard stays out of the way, even on /login, since either
        // answer could still come. Values in a row must follow the addColumn() order.
        QTest::newRow("unknown keeps splash") << "/splash" << "" << none << unknown << "";
        QTest::newRow("unknown keeps even login") << "/login" << "" << none << unknown << "";
        QTest::newRow("splash signed out") << "/splash" << "" << none << out << "/login";
        QTest::newRow("splash owner") << "/splash" << "OWNER" << none << in << "/dashboard";
        QTest::newRow("signed out register stays") << "/register" << "" << none << out << "";
        QTest::newRow("signed out page") << "/orders" << "" << none << out << "/login";
        QTest::newRow("owner on login") << "/login" << "OWNER" << none << in << "/dashboard";
        QTest::newRow("owner anywhere") << "/hr/account-deletion" << "OWNER" << none << in << "";
        QTest::newRow("manager menu-only to menu") << "/dashboard" << "MANAGER" << menuOnly << in << "/menu";
        // An empty permission set counts as "nothing granted", not as "not loaded yet": payroll is
        // refused. The target /staff is open to a manager by role, as the next row shows, so the
        // redirect does not lead to another one.
        QTest::newRow("manager empty set is guarded") << "/hr/payroll" << "MANAGER" << none << in << "/staff";
        QTest::newRow("manager staff by role") << "/staff" << "MANAGER" << none << in << "";
        // Holding "settings" does not open account deletion or, in the next row, store deletion.
        // It gives no home of its own either, hence /staff.
        QTest::newRow("manager account deletion") << "/hr/account-deletion" << "MANAGER" << settings << in
                                                  << "/staff";
        QTest::newRow("store delete refused to manager")
            << "/store-settings/delete" << "MANAGER" << settings << in << "/staff";
        QTest::newRow("analytics needs reports") << "/reports/analytics" << "MANAGER" << menuOnly << in << "/menu";
        QTest::newRow("analytics with reports")
            << "/reports/analytics" << "MANAGER" << QStringList{QStringLiteral("reports")} << in << "";
        // Unlike the two deletion pages above, this one is open to a manager who holds nothing but
        // "menu".
        QTest::newRow("account delete open") << "/account/delete" << "MANAGER" << menuOnly << in << "";
        QTest::newRow("support owner only") << "/support" << "MANAGER" << menuOnly << in << "/menu";
        // An id below /hr/employees is judged by that entry's rule: hr.read lets e-42 through,
        // while "menu" alone sends the manager home in the next row.
        QTest::newRow("sub-path decided by entry")
            << "/hr/employees/e-42" << "MANAGER" << QStringList{QStringLiteral("hr.read")} << in << "";
        QTest::newRow("sub-path refused by entry") << "/hr/employees/e-42" << "MANAGER" << menuOnly << in << "/menu";
        // A location without a rule is refused to a manager rather than let through, so a new page
        // needs a guard entry before managers can reach it.
        QTest::newRow("unknown location refused") << "/somewhere/else" << "MANAGER" << menuOnly << in << "/menu";
    }

    void redirect()
    {
        QFETCH(QString, location);
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, expected);
        std::optional<SignedInUser> user;
        // An empty role leaves the optional unset, which is how the rows say that nobody is signed
        // in.
        if (!role.isEmpty())
            user = userWithRole(role);
        const auto target = redirectFor(location, permissions, user, AuthStatus(status));
        // No redirect becomes a null QString, which compares equal to the empty text used for
        // "stay".
        QCOMPARE(target.value_or(QString()), expected);
    }

    void homeRoute_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("owner") << "OWNER" << QStringList{} << "/dashboard";
        QTest::newRow("manager reports") << "MANAGER" << QStringList{QStringLiteral("reports")} << "/dashboard";
        QTest::newRow("manager tables") << "MANAGER" << QStringList{QStringLiteral("tables")} << "/tables";
        QTest::newRow("manager nothing") << "MANAGER" << QStringList{} << "/staff";
        // Same empty set as the row above but a different role: the /staff fallback belongs to
        // managers, and this role gets /dashboard.
        QTest::newRow("other role nothing") << "CASHIER" << QStringList{} << "/dashboard";
    }

    void homeRoute()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, expected);
        QCOMPARE(homeRouteFor(role, permissions), expected);
    }
};

QUOVEN_TEST(RouteGuardsTest)
#include "RouteGuardsTest.moc"
