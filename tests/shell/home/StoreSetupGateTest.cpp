#include "core/net/NetTestKit.h"
#include "core/router/NavCatalogue.h"
#include "shell/home/HomeShell.h"
#include "shell/root/AppRoutes.h"
#include "store/StoreSetupStatus.h"
#include "store/ui/StoreSetupWizard.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/router/AppRouter.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The set-up gate of the home shell over the stand-in: the wizard takes the
// page's place while the owner's new store has open steps, except under
// "/support", and the page comes back once the last step is done.
class StoreSetupGateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside f, so it is released before f.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<AppRouter> router;
    QPointer<HomeShell> shell;

    // Brings one account into the shell at the given location. The tokens are stored before the
    // sign-in, and the wizard and shell factories are set before the router first navigates. A
    // failed QVERIFY in here leaves only this helper, so the test body carries on after it.
    void start(const QString &email, const QString &storeId, const QString &location)
    {
        const SampleStore::TokenPair tokens = store->issueTokens(email);
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        router = std::make_unique<AppRouter>(*f->container);
        QList<RouteDef> routes;
        // Every route shows a plain label with its location, so the tests depend on the shell and
        // not on real screens.
        const auto page = [](const RouteMatch &m) { return new QLabel(m.location); };
        for (const NavEntry &e : navEntries())
            routes << RouteDef{e.path + QStringLiteral("/*"), true, PageTransition::fade, page};
        router->setRoutes(routes);
        ProviderContainer *c = f->container.get();
        AppRouter *r = router.get();
        setStoreSetupWizardFactory(appStoreSetupWizardFactory(*router));
        // The shell lands in a QPointer, which turns null when the widget is destroyed; the checks
        // below test it first for that reason.
        router->setShellFactory([this, c, r] {
            shell = new HomeShell(*c, r);
            return shell.data();
        });
        // The user id must fit the email the tokens were issued for: the set-up owner is
        // acc-owner-1, and any other email counts as the new store's owner.
        f->signIn(owner(email == SampleStore::ownerEmail() ? QStringLiteral("acc-owner-1") : QStringLiteral("acc-owner-new"),
                        storeId));
        router->view()->resize(1200, 1400);
        router->view()->show();
        router->go(location);
        // Waits for the status to be ready, not only for the shell: before that, a missing wizard
        // would prove nothing.
        QVERIFY(QTest::qWaitFor([this] { return shell && f->container->read(storeSetupStatusProvider).ready; }, 20000));
        QCoreApplication::processEvents();
    }
    // Null without a shell, and also while the shell has no set-up widget, because qobject_cast
    // passes null through.
    StoreSetupWizard *wizard() const { return shell ? qobject_cast<StoreSetupWizard *>(shell->setupWizard()) : nullptr; }
    // The page exists behind the wizard too, so it counts as shown only when it is visible and
    // there is no wizard.
    bool pageShown() const { return shell && shell->page() && shell->page()->isVisible() && !wizard(); }
    template<class T = ContentButton>
    T *inWizard(const char *name) const
    {
        return wizard() ? wizard()->findChild<T *>(QLatin1String(name)) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Open dialogs are top-level windows and do not go away with the router's view, so they
        // are dismissed by hand first.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *route = qobject_cast<DialogRoute *>(top))
                route->dismiss();
        router.reset();
        // The factory is shared by the whole process and was made from this test's router; left
        // set, it would reach into the next test.
        setStoreSetupWizardFactory({});
        // Lets pending events run while the server and the container still exist.
        QCoreApplication::processEvents();
        store.reset();
        f.reset();
        overrideAnimationsDisabled(std::nullopt);
    }

    void setUpStoreKeepsItsPages()
    {
        start(SampleStore::ownerEmail(), SampleStore::storeId(), QStringLiteral("/orders"));
        QVERIFY(!needsStoreSetup(f->container->read(storeSetupStatusProvider)));
        QVERIFY(pageShown());
        // The header's store chip reads the loaded profile.
        QWidget *chip = shell->findChild<QWidget *>(QStringLiteral("storeChip"));
        QVERIFY(chip);
        QVERIFY(QTest::qWaitFor([chip] { return chip->property("storeName").toString() == SampleStore::storeName(); }, 20000));
    }

    void wizardReplacesEveryPageButSupport()
    {
        start(SampleStore::newStoreOwnerEmail(), SampleStore::newStoreId(), QStringLiteral("/orders"));
        QVERIFY(QTest::qWaitFor([this] { return wizard() != nullptr; }, 20000));
        QVERIFY(wizard()->isVisible());
        QVERIFY(!shell->page()->isVisible());
        // The wizard's own Support button leads out to the chat.
        click(inWizard("setupSupport"));
        QVERIFY(QTest::qWaitFor([this] { return router->location() == u"/support" && pageShown(); }, 20000));
        router->go(QStringLiteral("/support/history"));
        QVERIFY(QTest::qWaitFor([this] { return pageShown(); }, 20000));
        router->go(QStringLiteral("/menu"));
        QVERIFY(QTest::qWaitFor([this] { return wizard() != nullptr && wizard()->isVisible(); }, 20000));
    }

    void pagesReturnWhenTheLastStepCloses()
    {
        start(SampleStore::newStoreOwnerEmail(), SampleStore::newStoreId(), QStringLiteral("/orders"));
        QVERIFY(QTest::qWaitFor([this] { return wizard() != nullptr; }, 20000));
        QLineEdit *name = wizard()->findChild<QWidget *>(QStringLiteral("wifiName"))->findChild<QLineEdit *>();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Quan-Moi"));
        click(inWizard("saveWifi"));
        click(inWizard("useCurrentLocation"));
        QVERIFY(QTest::qWaitFor([this] { return inWizard("confirmCurrentNetwork") != nullptr; }, 20000));
        click(inWizard("confirmCurrentNetwork"));
        QVERIFY(QTest::qWaitFor([this] { return pageShown(); }, 20000));
        QCOMPARE(router->location(), QStringLiteral("/orders"));
        // The three steps above end in three writes: two PATCH requests on the settings and one
        // POST of a network. Exact counts catch a step that saves twice as well as one that does
        // not save.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/%1/settings").arg(SampleStore::newStoreId())).size(), 2);
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/%1/networks").arg(SampleStore::newStoreId())).size(), 1);
    }
};

QUOVEN_TEST(StoreSetupGateTest)
#include "StoreSetupGateTest.moc"
