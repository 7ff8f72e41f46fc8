/*
 * Drives the section strip of the settings pages through a real AppRouter: it opens one section,
 * clicks a pill and checks the location, the slide direction and the page object that result. Each
 * test builds its own fixture and router through start() and reads the page back with
 * currentHeader() and pill(). cleanup() then takes both down in reverse order, because the router
 * is built on the fixture's container.
 */
#include "ShellTestSupport.h"

#include "shell/home/PageHeader.h"
#include "ui/ChoicePill.h"
#include "ui/router/AppRouter.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

// The section strip of the settings pages: each section is a pill in a chip
// bar; pressing another section's pill goes there, sliding in from its side,
// and the new page shows that pill selected.
class PageHeaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    std::unique_ptr<AppRouter> router;

    void start(SettingsSection section)
    {
        f = std::make_unique<ShellFixture>();
        f->container->notifier(authStatusProvider).set(AuthStatus::unknown);
        router = std::make_unique<AppRouter>(*f->container);
        // The page builders run later, when a route is opened, so they capture these plain
        // pointers by value. The objects behind them belong to f and router and have to outlive
        // the pages.
        ProviderContainer *c = f->container.get();
        AppRouter *r = router.get();
        QList<RouteDef> routes;
        for (SettingsSection s : {SettingsSection::store, SettingsSection::support}) {
            routes << RouteDef{settingsSectionRoute(s), false, PageTransition::directional,
                               [c, r, s](const RouteMatch &) { return new PageHeader(*c, r, s); }};
        }
        router->setRoutes(routes);
        // The routes are already set when the owner signs in, and go() comes last, so the
        // requested section is opened by a signed-in user.
        f->signIn(QStringLiteral("OWNER"), {});
        router->view()->resize(900, 600);
        // A child widget reports isVisible() only once its ancestors are shown, and the test
        // checks that of a pill before clicking it.
        router->view()->show();
        router->go(settingsSectionRoute(section));
        settle();
    }

    PageHeader *currentHeader() const
    {
        return qobject_cast<PageHeader *>(const_cast<QWidget *>(router->currentPage()));
    }

    static ChoicePill *pill(PageHeader *header, SettingsSection section)
    {
        return qobject_cast<ChoicePill *>(header->pillFor(section));
    }

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, even when a failed check
    // returned early, so the next start() finds nothing left over.
    void cleanup()
    {
        router.reset();
        settle();
        f.reset();
    }

    void pressingASectionGoesThere_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("slideSign");
        QTest::newRow("store to support") << int(SettingsSection::store) << int(SettingsSection::support)
                                          << QStringLiteral("/support") << 1;
        QTest::newRow("support to store") << int(SettingsSection::support) << int(SettingsSection::store)
                                          << QStringLiteral("/store-settings") << -1;
    }

    void pressingASectionGoesThere()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, location);
        QFETCH(int, slideSign);
        start(SettingsSection(from));
        PageHeader *header = currentHeader();
        QVERIFY(header);
        QCOMPARE(header->section(), SettingsSection(from));
        ChoicePill *current = pill(header, SettingsSection(from));
        ChoicePill *other = pill(header, SettingsSection(to));
        QVERIFY(current && other);
        QVERIFY(current->isSelected());
        QVERIFY(!other->isSelected());
        QVERIFY(other->isVisible());

        QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
        settle();
        QCOMPARE(router->location(), location);
        // Only the direction matters, not the distance: slideFrom must be positive from store to
        // support and negative on the way back.
        QVERIFY(router->lastTransition().slideFrom * slideSign > 0);
        PageHeader *next = currentHeader();
        QVERIFY(next);
        QVERIFY(next != header);
        QCOMPARE(next->section(), SettingsSection(to));
        QVERIFY(pill(next, SettingsSection(to))->isSelected());
        QVERIFY(!pill(next, SettingsSection(from))->isSelected());
    }

    void pressingTheSelectedSectionStays()
    {
        start(SettingsSection::store);
        PageHeader *header = currentHeader();
        QVERIFY(header);
        ChoicePill *selected = pill(header, SettingsSection::store);
        QTest::mouseClick(selected, Qt::LeftButton, {}, selected->rect().center());
        settle();
        QCOMPARE(router->location(), QStringLiteral("/store-settings"));
        // The same pointer means the page was not rebuilt: pressing the pill of the open section
        // neither navigates nor replaces the header.
        QCOMPARE(currentHeader(), header);
        QVERIFY(selected->isSelected());
    }
};

QUOVEN_TEST(PageHeaderTest)
#include "PageHeaderTest.moc"
