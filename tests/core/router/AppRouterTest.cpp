/*
 * Drives the router with a real provider container and checks the location it settles on, the page
 * it builds and the shell it keeps around its pages. init() wires a new container, router, route
 * table and fake shell factory; the tests then navigate directly or change session providers and
 * let the router follow. Redirects caused by a provider change are checked after settleRouter(),
 * which flushes posted events and deferred deletions. Other tests cover transition timing, the
 * entrance effect and easing, under a global animation override that init() sets and cleanup()
 * releases.
 */
#include "ui/router/AppRouter.h"
#include "core/session/SessionHolder.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// Like the real home shell, the fake is its own widget: the router ends a
// shell by deleting its widget, which must take the whole shell with it.
class FakeShell final : public QStackedWidget, public ShellHost
{
public:
    FakeShell() { setObjectName(QStringLiteral("fakeShell")); }
    QWidget *shellWidget() override { return this; }
    void showPage(QWidget *page, const QString &location) override
    {
        // The outgoing page stays valid, and stays in the stack, until deferred deletions are
        // delivered, so the new page is added beside it.
        if (QWidget *old = currentWidget())
            old->deleteLater();
        addWidget(page);
        // addWidget() makes a page current just when the stack was empty; from the second page on,
        // this call does the switch.
        setCurrentWidget(page);
        shownLocations << location;
    }
    QStringList shownLocations;
};

QWidget *labelPage(const RouteMatch &m)
{
    // Joining the location and the ref value puts what the router passed to the builder into text
    // that a test can read back from the page.
    auto *label = new QLabel(m.location + u'|' + m.query.queryItemValue(QStringLiteral("ref")));
    return label;
}

SignedInUser user(const QString &role)
{
    SignedInUser u;
    u.id = QStringLiteral("u-1");
    u.storeId = QStringLiteral("s-1");
    u.role = role;
    return u;
}

void settleRouter()
{
    // Queued work goes first because it may itself call deleteLater(). The second pass names
    // DeferredDelete because a plain sendPostedEvents() outside a running event loop can leave
    // such deletions pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class AppRouterTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the router that is built on it, so member destruction also takes the router
    // down first.
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<AppRouter> m_router;
    // Not owned: it points at the newest shell made by the factory. Sign-out deletes that widget,
    // so read the pointer just while the shell is up.
    FakeShell *m_shell = nullptr;
    int m_shellsMade = 0;

private Q_SLOTS:
    void init()
    {
        overrideAnimationsDisabled(true);
        m_container = std::make_unique<ProviderContainer>();
        m_container->notifier(authStatusProvider).set(AuthStatus::unknown);
        m_router = std::make_unique<AppRouter>(*m_container);
        QList<RouteDef> routes;
        routes << RouteDef{QStringLiteral("/splash"), false, PageTransition::fade, labelPage}
               << RouteDef{QStringLiteral("/login"), false, PageTransition::directional, labelPage}
               << RouteDef{QStringLiteral("/register"), false, PageTransition::directional, labelPage}
               << RouteDef{QStringLiteral("/dashboard"), true, PageTransition::fade, labelPage}
               << RouteDef{QStringLiteral("/menu"), true, PageTransition::directional, labelPage}
               << RouteDef{QStringLiteral("/hr/payroll"), true, PageTransition::directional, labelPage}
               << RouteDef{QStringLiteral("/staff"), true, PageTransition::directional, labelPage}
               << RouteDef{QStringLiteral("/orders/new"), true, PageTransition::scale, labelPage};
        m_router->setRoutes(routes);
        // Qt Test runs the slots on one object, so the count left by the previous test has to be
        // cleared here.
        m_shellsMade = 0;
        m_router->setShellFactory([this] {
            ++m_shellsMade;
            m_shell = new FakeShell;
            return m_shell;
        });
    }
    void cleanup()
    {
        // The router goes before the container it works on. Settling comes after both, so widgets
        // they left to deleteLater() are gone before the next test starts.
        m_router.reset();
        m_container.reset();
        settleRouter();
        overrideAnimationsDisabled(std::nullopt);
    }

    void splashWaitsThenFollowsTheSession()
    {
        m_router->go(QStringLiteral("/splash"));
        QCOMPARE(m_router->location(), QStringLiteral("/splash"));

        m_container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        settleRouter();
        QCOMPARE(m_router->location(), QStringLiteral("/login"));

        // Permissions are set before the user, so the redirect triggered by signing in already
        // finds "menu". With an empty set a manager's home would be /staff instead.
        m_container->notifier(permissionSetProvider).set({QStringLiteral("menu")});
        m_container->notifier(signedInUserProvider).setSignedInUser(user(QStringLiteral("MANAGER")));
        settleRouter();
        QCOMPARE(m_router->location(), QStringLiteral("/menu"));
        QCOMPARE(m_shellsMade, 1);
        QCOMPARE(m_shell->shownLocations, QStringList{QStringLiteral("/menu")});

        // Sign-out: back to the sign-in page and the shell is gone.
        QPointer<QWidget> shellWidget = m_shell->shellWidget();
        m_container->notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        settleRouter();
        QCOMPARE(m_router->location(), QStringLiteral("/login"));
        // QPointer turns null when its object is destroyed, so this proves the deletion without
        // touching the old shell.
        QVERIFY(shellWidget.isNull());
    }

    void registerKeepsItsReferralQuery()
    {
        m_container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        m_router->go(QStringLiteral("/register?ref=ABC+1"));
        // The query is split off: the location is the bare path, while "ABC+1" reaches the page
        // with its plus read as a space.
        QCOMPARE(m_router->location(), QStringLiteral("/register"));
        auto *label = qobject_cast<const QLabel *>(m_router->currentPage());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("/register|ABC 1"));
    }

    // Starts on a page that hr.write opens, then takes that permission away without any navigation
    // call. The router has to react to the provider itself and fall back to the manager's home,
    // which is /menu for the remaining set.
    void permissionReloadMovesAwayFromForbiddenPage()
    {
        m_container->notifier(permissionSetProvider).set({QStringLiteral("hr.write"), QStringLiteral("menu")});
        m_container->notifier(signedInUserProvider).setSignedInUser(user(QStringLiteral("MANAGER")));
        m_router->go(QStringLiteral("/hr/payroll"));
        QCOMPARE(m_router->location(), QStringLiteral("/hr/payroll"));
        m_container->notifier(permissionSetProvider).set({QStringLiteral("menu")});
        settleRouter();
        QCOMPARE(m_router->location(), QStringLiteral("/menu"));
        QCOMPARE(m_shellsMade, 1);  // the shell stays while moving between its pages
    }

    void replaceLeavesNoEntryToGoBackTo()
    {
        m_container->notifier(permissionSetProvider).set({QStringLiteral("menu")});
        m_container->notifier(signedInUserProvider).setSignedInUser(user(QStringLiteral("OWNER")));
        m_router->go(QStringLiteral("/dashboard"));
        m_router->go(QStringLiteral("/menu"));
        // History before this call is /dashboard, /menu; replace() swaps the top entry for /staff.
        // The first back() therefore lands on /dashboard, and the second has nothing left and
        // returns false.
        m_router->replace(QStringLiteral("/staff"));
        QCOMPARE(m_router->location(), QStringLiteral("/staff"));
        QVERIFY(m_router->back());
        QCOMPARE(m_router->location(), QStringLiteral("/dashboard"));
        QVERIFY(!m_router->back());
    }

    void transitions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("withDirection");
        QTest::addColumn<int>("expectedMs");
        QTest::addColumn<int>("expectedSlide");
        QTest::newRow("fade") << int(PageTransition::fade) << false << false << 220 << 0;
        // Reverse rows expect 65% of the forward time: 220 * 0.65 = 143 here and 320 * 0.65 = 208
        // for scale.
        QTest::newRow("fade reverse") << int(PageTransition::fade) << true << false << 143 << 0;
        QTest::newRow("scale") << int(PageTransition::scale) << false << false << 320 << 0;
        QTest::newRow("scale reverse") << int(PageTransition::scale) << true << false << 208 << 0;
        // The one row that passes a direction, and the one that expects a slide offset; the others
        // pass a null pointer and expect 0.
        QTest::newRow("section after") << int(PageTransition::directional) << false << true << 220 << 30;
    }

    void transitions()
    {
        QFETCH(int, kind);
        QFETCH(bool, reverse);
        QFETCH(bool, withDirection);
        QFETCH(int, expectedMs);
        QFETCH(int, expectedSlide);
        // init() switched animations off, which would make the expected durations 0.
        overrideAnimationsDisabled(false);
        NavDirectionExtra direction{true};
        const auto spec = transitionSpecFor(PageTransition(kind), reverse, withDirection ? &direction : nullptr);
        QCOMPARE(int(spec.duration.count()), expectedMs);
        QCOMPARE(spec.slideFrom, expectedSlide);
        if (PageTransition(kind) == PageTransition::scale)
            QCOMPARE(spec.scaleFrom, 0.92);
        // With animations off, the same kind must report a zero duration, whatever the row
        // expected above.
        overrideAnimationsDisabled(true);
        QCOMPARE(int(transitionSpecFor(PageTransition(kind), reverse, nullptr).duration.count()), 0);
    }

    // Before its window reaches the screen there is nothing to move from:
    // the first page shows as it is; later pages fade in.
    void firstPageOfTheWindowHasNoEntrance()
    {
        overrideAnimationsDisabled(false);
        m_container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        m_router->go(QStringLiteral("/splash"));
        // An entrance fade would show up as a graphics effect on the page, so its absence means
        // the page is drawn as it is.
        QVERIFY(!m_router->currentPage()->graphicsEffect());
        m_router->view()->resize(400, 300);
        m_router->view()->show();
        // Waiting for real exposure matters: the next go() is expected to animate because the
        // window is now on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_router->view()));
        m_router->go(QStringLiteral("/register"));
        QVERIFY(m_router->currentPage()->graphicsEffect());
        m_router->view()->hide();
        overrideAnimationsDisabled(true);
    }

    void curves()
    {
        QCOMPARE(pageFadeCurve(0.0), 0.0);
        // The fade is complete at 0.4 of the transition and holds at 1.0 afterwards. Thus 0.2 is
        // the middle of its interval.
        QCOMPARE(pageFadeCurve(0.4), 1.0);
        QCOMPARE(pageFadeCurve(0.9), 1.0);
        QVERIFY(pageFadeCurve(0.2) > 0.5);  // ease-out: past half-way at half the interval
        // The tolerance accepts values between 0.7 and 0.9; a plain cubic ease-out gives 1 - 0.5^3
        // = 0.875.
        QVERIFY(qAbs(easeOutCubic(0.5) - 0.8) < 0.1);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file.
QUOVEN_TEST(AppRouterTest)
#include "AppRouterTest.moc"
