/*
 * Checks the frames the app root puts around the routed page: the splash, the theme's durations,
 * the window title and the tour layer. The splash test builds its gate alone over the fixture's
 * container, while the others start the whole root. State is changed through providers or the
 * root's setters, and the same widgets are then read again, so the tests prove live updates and
 * not just a correct first build.
 */
#include "RootTestKit.h"

#include "shell/root/AppThemeScope.h"
#include "shell/root/StoreFrozenGate.h"
#include "shell/root/SplashGate.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

class RootFramesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootFixture> f;

private slots:
    void init() { f = std::make_unique<RootFixture>(); }
    void cleanup() { f.reset(); }

    void splashGateShowsTheSplashOnlyWhileTheStatusIsUnknown()
    {
        // The status is set before the gate is built, so its first show is already the splash.
        // Later changes are checked without waiting, so the gate must react within the set call,
        // and a return to unknown must bring the splash back.
        ProviderContainer &c = f->container();
        c.notifier(authStatusProvider).set(AuthStatus::unknown);
        auto *child = new QLabel(QStringLiteral("child"));
        SplashGate gate(c, child);
        gate.show();
        QVERIFY(gate.isShowingSplash());
        QVERIFY(!child->isVisible());
        c.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        QVERIFY(!gate.isShowingSplash());
        QVERIFY(child->isVisible());
        c.notifier(authStatusProvider).set(AuthStatus::unknown);
        QVERIFY(gate.isShowingSplash());
        c.notifier(authStatusProvider).set(AuthStatus::authenticated);
        QVERIFY(child->isVisible());
    }

    // Pages read the theme of the root: its animation steps are zero while
    // the platform asks for reduced motion, the standard ones otherwise.
    void themeDurationsFollowTheMotionPreference()
    {
        AppRoot &root = f->start();
        QTRY_VERIFY(root.router().currentPage());
        const QWidget *page = root.router().currentPage();
        QCOMPARE(appThemeOf(page).durations.medium, 0ms);
        QCOMPARE(appThemeOf(page).toggleDuration, 0ms);
        // The fixture switched animations off, hence the zeros above; its destructor lifts this
        // override too.
        overrideAnimationsDisabled(false);
        QCOMPARE(appThemeOf(page).durations.medium, 250ms);
        QCOMPARE(appThemeOf(page).durations.slow, 358ms);
        QCOMPARE(appThemeOf(page).toggleDuration, 320ms);
    }

    void titleFollowsTheLanguage()
    {
        AppRoot &root = f->start();
        QCOMPARE(root.title(), QStringLiteral("Quoven Chủ quán"));
        settle(setAppLocale(f->container().notifier(appLocaleProvider), AppLocale(u"en")));
        QCOMPARE(root.title(), QStringLiteral("Quoven Owner"));
    }

    // The welcome tour's layer sits between the frozen-store gate and the
    // router's view, and can be replaced without losing the view.
    void welcomeTourLayerWrapsTheRouterView()
    {
        AppRoot &root = f->start();
        QWidget *view = root.router().view();
        // The app's own layer (the welcome tour gate) holds the view.
        QVERIFY(root.storeFrozenGate()->child() != view);
        QVERIFY(root.storeFrozenGate()->isAncestorOf(view));
        QPointer<QWidget> firstLayer;
        // The callback gets the router's view and returns its new holder. Adding the view to the
        // layout reparents it, which takes it out of the earlier layer.
        root.setWelcomeTourLayer([&firstLayer](QWidget *page) {
            auto *layer = new QWidget;
            layer->setObjectName(QStringLiteral("tourLayer"));
            auto *layout = new QVBoxLayout(layer);
            layout->addWidget(page);
            firstLayer = layer;
            return layer;
        });
        QCOMPARE(root.storeFrozenGate()->child(), firstLayer.data());
        QCOMPARE(view->parentWidget(), firstLayer.data());
        // An empty function means no layer, so the view becomes the gate's direct child.
        root.setWelcomeTourLayer({});
        QCOMPARE(root.storeFrozenGate()->child(), view);
        QCOMPARE(view->parentWidget(), root.storeFrozenGate());
        root.router().go(QStringLiteral("/register"));
        // Qt hides a widget when it is reparented, so this shows that the view came back after two
        // moves.
        QVERIFY(view->isVisible());
    }
};

QUOVEN_TEST(RootFramesTest)
#include "RootFramesTest.moc"
