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
        QTest::addColumn<bool>("broken");

        QTest::newRow("core uses core") << "core/net/ApiClient.cpp" << "core/state/Providers.h" << false;
        QTest::newRow("core uses the kit") << "core/router/NavCatalogue.cpp" << "ui/Icons.h" << true;
        QTest::newRow("core uses an area") << "core/net/SessionInterceptor.cpp" << "auth/TokenStore.h" << true;
        QTest::newRow("core uses the shell") << "core/state/Watch.h" << "shell/root/AppRoot.h" << true;
        QTest::newRow("kit uses core") << "ui/Buttons.cpp" << "core/texts/AppTexts.h" << false;
        QTest::newRow("kit uses the shell") << "ui/Buttons.cpp" << "shell/home/HomeShell.h" << true;
        QTest::newRow("kit uses an area") << "ui/contact/ContactRow.cpp" << "support/SupportContact.h" << true;
        QTest::newRow("area uses the kit") << "orders/ui/OrdersPage.cpp" << "ui/Buttons.h" << false;
        QTest::newRow("area uses its ui from ui") << "auth/ui/SignInPage.cpp" << "auth/ui/LoginErrorMessage.h" << false;
        QTest::newRow("area top uses its ui") << "auth/AuthController.cpp" << "auth/ui/SignInPage.h" << true;
        QTest::newRow("area uses another's providers") << "auth/ui/SupportContactLine.cpp"
                                                       << "support/SupportContactProvider.h" << false;
        QTest::newRow("area uses another's ui") << "auth/ui/SignInPage.cpp" << "support/ui/SupportContactCard.h"
                                                << true;
        QTest::newRow("area uses the shell") << "orders/OrdersRepository.cpp" << "shell/root/AppRoutes.h" << true;
        QTest::newRow("shell uses an area's ui") << "shell/root/AppRoutes.cpp" << "auth/ui/SignInPage.h" << false;
        QTest::newRow("a file beside it") << "ui/Buttons.cpp" << "Buttons.moc" << false;
        QTest::newRow("not one of ours") << "core/net/ApiClient.cpp" << "QCoro/QCoroTask" << false;
    }

    void includes()
    {
        QFETCH(QString, from);
        QFETCH(QString, include);
        QFETCH(bool, broken);
        const QSet<QString> folders{QStringLiteral("core"), QStringLiteral("ui"),      QStringLiteral("shell"),
                                    QStringLiteral("auth"), QStringLiteral("orders"),  QStringLiteral("support"),
                                    QStringLiteral("platform")};
        const auto verdict = layers::check(from, include, folders);
        QCOMPARE(verdict.broken, broken);
        QCOMPARE(verdict.reason.isEmpty(), !broken);
    }
};

QUOVEN_TEST(LayerRulesTest)
#include "LayerRulesTest.moc"
