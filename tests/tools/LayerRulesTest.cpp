/*
 * Checks which source folder may include which, by feeding pairs of paths to layers::check and
 * comparing its verdict with a table. Each row carries the including file, the included path and a
 * fragment of the reason expected when the pair is forbidden. The rows go through core, the ui
 * kit, the areas with their own ui/ folders and their order, and the shell, then two includes that
 * fall under no layer. QtTest calls the test function once per row, so one failing pair does not
 * hide the others.
 */
#include "LayerRules.h"
#include "support/TestRegistry.h"

#include <QTest>

class LayerRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void includes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("include");
        // A part of the rule the include breaks; empty when it is allowed.
        QTest::addColumn<QString>("rule");

        QTest::newRow("core uses core") << QStringLiteral("core/net/ApiClient.cpp") << QStringLiteral("core/state/Providers.h")
                            << QStringLiteral("");
        QTest::newRow("core uses the kit") << QStringLiteral("core/router/NavCatalogue.cpp") << QStringLiteral("ui/Icons.h")
                            << QStringLiteral("core may not include ui");
        QTest::newRow("core uses an area") << QStringLiteral("core/net/SessionInterceptor.cpp") << QStringLiteral("auth/TokenStore.h")
                            << QStringLiteral("core may not include an area");
        QTest::newRow("core uses the shell") << QStringLiteral("core/state/Watch.h") << QStringLiteral("shell/root/AppRoot.h")
                            << QStringLiteral("core may not include shell");
        QTest::newRow("kit uses core") << QStringLiteral("ui/Buttons.cpp") << QStringLiteral("core/texts/AppTexts.h")
                            << QStringLiteral("");
        QTest::newRow("kit uses the shell") << QStringLiteral("ui/Buttons.cpp") << QStringLiteral("shell/home/HomeShell.h")
                            << QStringLiteral("ui may not include shell");
        QTest::newRow("kit uses an area") << QStringLiteral("ui/contact/ContactRow.cpp") << QStringLiteral("support/SupportContact.h")
                            << QStringLiteral("ui may not include an area");
        QTest::newRow("area uses the kit") << QStringLiteral("orders/ui/OrdersPage.cpp") << QStringLiteral("ui/Buttons.h")
                            << QStringLiteral("");
        QTest::newRow("area uses its ui from ui") << QStringLiteral("auth/ui/SignInPage.cpp") << QStringLiteral("auth/ui/LoginErrorMessage.h")
                            << QStringLiteral("");
        // The row before includes from auth/ui/ and passes; here the including file sits at the
        // top of the same area and is refused. The verdict thus depends on the including file's
        // second folder as well as its first.
        QTest::newRow("area top uses its ui") << QStringLiteral("auth/AuthController.cpp") << QStringLiteral("auth/ui/SignInPage.h")
                            << QStringLiteral("holds no widgets");
        QTest::newRow("area uses a lower one's providers") << QStringLiteral("auth/ui/SupportContactLine.cpp") << QStringLiteral("support/SupportContactProvider.h")
                            << QStringLiteral("");
        // The row above reaches into the same area, support, and passes. What differs is the ui/
        // in the included path: a lower area is open to a higher one, but its ui/ folder is not.
        QTest::newRow("area uses a lower one's ui") << QStringLiteral("auth/ui/SignInPage.cpp") << QStringLiteral("support/ui/SupportContactCard.h")
                            << QStringLiteral("another area's ui/");
        QTest::newRow("area uses a higher one") << QStringLiteral("menu/MenuProviders.cpp") << QStringLiteral("orders/OrderCart.h")
                            << QStringLiteral("menu is below orders");
        QTest::newRow("area ui uses a higher one") << QStringLiteral("reports/ui/DashboardScreen.cpp") << QStringLiteral("menu/InventoryProviders.h")
                            << QStringLiteral("reports is below menu");
        QTest::newRow("lowest area uses any other") << QStringLiteral("staff/ui/EmployeeProfile.cpp") << QStringLiteral("payroll/PayrollPeriod.h")
                            << QStringLiteral("staff is below payroll");
        QTest::newRow("area uses the lowest one") << QStringLiteral("payroll/PayrollPeriod.cpp") << QStringLiteral("staff/HrRepository.h")
                            << QStringLiteral("");
        QTest::newRow("area uses one beside it below") << QStringLiteral("reports/ui/DashboardScreen.cpp") << QStringLiteral("attendance/FlaggedClockIns.h")
                            << QStringLiteral("");
        // roster is in the folder set but has no rank among the areas. It fails as the including
        // side here and as the included side in the next row, with the same reason both times.
        QTest::newRow("area outside the order uses one") << QStringLiteral("roster/RosterWeek.cpp") << QStringLiteral("staff/HrRepository.h")
                            << QStringLiteral("roster has no place");
        QTest::newRow("area uses one outside the order") << QStringLiteral("staff/HrRepository.cpp") << QStringLiteral("roster/RosterWeek.h")
                            << QStringLiteral("roster has no place");
        QTest::newRow("area uses the shell") << QStringLiteral("orders/OrdersRepository.cpp") << QStringLiteral("shell/root/AppRoutes.h")
                            << QStringLiteral("an area may not include shell");
        QTest::newRow("shell uses an area's ui") << QStringLiteral("shell/root/AppRoutes.cpp") << QStringLiteral("auth/ui/SignInPage.h")
                            << QStringLiteral("");
        // The include names no folder, so there is no layer to compare and the pair must pass.
        QTest::newRow("a file beside it") << QStringLiteral("ui/Buttons.cpp") << QStringLiteral("Buttons.moc")
                            << QStringLiteral("");
        QTest::newRow("not one of ours") << QStringLiteral("core/net/ApiClient.cpp") << QStringLiteral("QCoro/QCoroTask")
                            << QStringLiteral("");
    }

    void includes()
    {
        QFETCH(QString, from);
        QFETCH(QString, include);
        QFETCH(QString, rule);
        QSet<QString> folders;
        // The first folders that count as the program's own. QCoro is not among them, and the row
        // with QCoro/QCoroTask must pass.
        for (const char *folder : {"core", "ui", "shell", "platform", "auth", "orders", "support", "menu", "reports",
                                   "staff", "payroll", "attendance", "roster"})
            folders.insert(QLatin1String(folder));
        const auto verdict = layers::check(from, include, folders);
        QCOMPARE(verdict.broken, !rule.isEmpty());
        // A string contains the empty one, so a row for an allowed include passes here whatever
        // the reason says. A forbidden include must be refused for the right rule, not merely
        // refused.
        QVERIFY2(verdict.reason.contains(rule), qPrintable(verdict.reason));
    }
};

QUOVEN_TEST(LayerRulesTest)
#include "LayerRulesTest.moc"
