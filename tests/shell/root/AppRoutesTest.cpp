/*
 * Checks the app's route table and the pages it builds. Most tests start the root, take the list
 * from appRoutes, find one entry with routeOf and call its page function directly, so the page
 * stands alone and is not placed in the shell by the router. Tests that need store data sign the
 * sample owner in before the root starts. The last ones leave the table aside and try
 * ComingSoonPage by itself for its language and its scrolling.
 */
#include "RootTestKit.h"

#include "attendance/ui/AttendanceHubScreen.h"
#include "attendance/ui/ShiftHistoryView.h"
#include "auth/ui/SignUpScreen.h"
#include "core/router/NavCatalogue.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "orders/ui/CreateOrderScreen.h"
#include "payroll/ui/PayrollScreen.h"
#include "payroll/ui/TaskBoard.h"
#include "shell/root/AppRoutes.h"
#include "shell/root/PageHeaderHolders.h"
#include "ui/AreaLink.h"
#include "ui/HrSectionScaffold.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "ui/AppTextField.h"
#include "ui/ChoicePill.h"
#include "ui/ComingSoonPage.h"
#include "store/ui/PaymentGatewayCard.h"
#include "store/ui/StoreSettingsPage.h"
#include "store/ui/StoreSettingsScreen.h"
#include "auth/ui/GoogleReauthButton.h"
#include "support/SampleOwner.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/LabeledSwitch.h"
#include "ui/PasswordField.h"
#include "ui/router/PageRetext.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

using namespace quoven;
using namespace quoven::test;

namespace {

// The settings page reads the whole sample store before its cards fill in:
// seconds on an instrumented build on a loaded machine, so its waits end on
// what they check with room to spare instead of the default five seconds.
constexpr int appRoutesSettingsWaitMs = 30000;

// Returns a pointer into the given list, so that list has to outlive it. The first entry with
// exactly this path wins, and null means there is none.
const RouteDef *routeOf(const QList<RouteDef> &routes, const QString &path)
{
    for (const RouteDef &route : routes) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

// Takes labels at every depth, hidden ones included, in no promised visual order; callers ask only
// whether a text is among them.
QStringList labelTextsOf(QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

}  // namespace

class AppRoutesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;

    // The settings page of the sample store's signed-in owner, shown 1200
    // wide, once its form is up; none when it never came.
    StoreSettingsPage *openStoreSettings(standin::SampleStore &store, std::unique_ptr<QWidget> &page)
    {
        store.installAll();
        signInSampleOwner(*f->net, store);
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        // The page goes to the caller, which keeps it alive while using the returned pointer. The
        // route list is local and ends with this call.
        page.reset(routeOf(routes, QStringLiteral("/store-settings"))->page(RouteMatch{QStringLiteral("/store-settings"), {}, {}}));
        auto *settings = qobject_cast<StoreSettingsPage *>(page.get());
        if (!settings)
            return nullptr;
        page->resize(1200, 900);
        page->show();
        // The form is built only after the store data has arrived. Null here means that it did not
        // come within the wait.
        return QTest::qWaitFor([settings] { return settings->screen() != nullptr; }, appRoutesSettingsWaitMs) ? settings : nullptr;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<RootFixture>(); }
    void cleanup() { f.reset(); }

    void tableGivesEachLocationItsTransition_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inShell");
        QTest::addColumn<int>("transition");
        // The transition travels as an int, cast the same way here and in the test that compares
        // it.
        const auto row = [](const char *path, bool inShell, PageTransition t) {
            QTest::newRow(path) << QString::fromUtf8(path) << inShell << int(t);
        };
        row("/splash", false, PageTransition::fade);
        row("/login", false, PageTransition::directional);
        row("/register", false, PageTransition::directional);
        row("/dashboard", true, PageTransition::fade);
        row("/store-settings/delete", true, PageTransition::scale);
        row("/account/delete", true, PageTransition::scale);
        row("/orders/new", true, PageTransition::scale);
        row("/reports/analytics", true, PageTransition::directional);
        row("/reports/inventory-runway", true, PageTransition::directional);
        // Catalogue entries get a row by themselves, so a new entry is tested without touching
        // this list. The dashboard is left out because its own row above expects fade; a second
        // row would ask directional of the same route.
        for (const NavEntry &entry : navEntries()) {
            if (entry.path != u"/dashboard")
                row(qPrintable(entry.path), true, PageTransition::directional);
        }
    }
    void tableGivesEachLocationItsTransition()
    {
        QFETCH(QString, path);
        QFETCH(bool, inShell);
        QFETCH(int, transition);
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, path);
        // Names the missing path in the failure, and stops before the null pointer is used.
        QVERIFY2(route, qPrintable(path));
        QCOMPARE(route->inShell, inShell);
        QCOMPARE(int(route->transition), transition);
        QVERIFY(route->page);
        // routeOf stops at the first match, so a second entry for the same path would go unseen;
        // counting them shows it.
        int count = 0;
        for (const RouteDef &r : routes)
            count += r.path == path ? 1 : 0;
        QCOMPARE(count, 1);
    }

    // One row for each catalogue entry, with the Vietnamese label that a coming-soon page has to
    // carry as its title.
    void catalogueEntryWithoutScreenShowsItsComingSoonPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("labelVi");
        for (const NavEntry &entry : navEntries())
            QTest::newRow(qPrintable(entry.path)) << entry.path << entry.labelVi;
        QTest::newRow("/account/delete") << QStringLiteral("/account/delete") << QStringLiteral("Xoá tài khoản");
    }
    void catalogueEntryWithoutScreenShowsItsComingSoonPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, labelVi);
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, path);
        QVERIFY(route);
        // The page function hands over a new widget without a parent, so the test has to own it.
        std::unique_ptr<QWidget> page(route->page(RouteMatch{path, {}, {}}));
        QVERIFY(page);
        const QStringList texts = labelTextsOf(page.get());
        for (const QString &text : texts) {
            // No page names its raw location or an old "comes later" line.
            QVERIFY2(!text.contains(path), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("sẽ có sau")), qPrintable(text));
        }
        // Entries that have a real screen are covered by the text checks above only; the title is
        // compared just for those still showing the coming-soon page.
        if (auto *soon = qobject_cast<ComingSoonPage *>(page.get()))
            QCOMPARE(soon->titleText(), labelVi);
    }

    void counterOrderLocationShowsTheCounterPage()
    {
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, QStringLiteral("/orders/new"));
        QVERIFY(route);
        std::unique_ptr<QWidget> page(route->page(RouteMatch{QStringLiteral("/orders/new"), {}, {}}));
        // The cast gives null for any other widget, so this checks both that a page was built and
        // that it is the right one.
        QVERIFY(qobject_cast<CreateOrderScreen *>(page.get()));
    }

    // Pages that replaced their coming-soon page: each location builds its
    // own screen.
    void locationShowsItsPage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QByteArray>("screenClass");
        // The name is read from the class itself, so renaming the class cannot leave an outdated
        // string here.
        QTest::newRow("payroll") << QStringLiteral("/hr/payroll") << QByteArray(PayrollScreen::staticMetaObject.className());
        QTest::newRow("tasks") << QStringLiteral("/tasks") << QByteArray(TaskBoard::staticMetaObject.className());
    }

    void locationShowsItsPage()
    {
        QFETCH(QString, location);
        QFETCH(QByteArray, screenClass);
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, location);
        QVERIFY(route);
        // The link to the page shows for a user who may open it.
        f->container().notifier(permissionSetProvider).set({QStringLiteral("tasks.manage")});
        std::unique_ptr<QWidget> page(route->page(RouteMatch{location, {}, {}}));
        QVERIFY(page);
        // For payroll the page itself is the screen. For tasks the page is the HR frame, so the
        // screen is replaced below by the board found inside it.
        QWidget *screen = page.get();
        if (location == u"/tasks") {
            // The people area's pages without a section of their own open
            // under the HR bar, their own link marked.
            auto *bar = page->findChild<HrSectionScaffold *>();
            QVERIFY(bar);
            // One link has to be both current and labelled "Giao việc"; a different marked link or
            // an unmarked task link is not enough.
            bool marked = false;
            for (const AreaLink *link : bar->links())
                marked = marked || (link->isCurrent() && link->label() == u"Giao việc");
            QVERIFY(marked);
            screen = page->findChild<TaskBoard *>();
            QVERIFY(screen);
        }
        QCOMPARE(QByteArray(screen->metaObject()->className()), screenClass);
    }

    // The attendance page takes the shell's search: on for its history tab
    // (which filters by it), off and emptied on the timesheet, on again once
    // the page has gone; its HR bar moves through the router.
    void attendanceLocationWiresTheShell()
    {
        standin::SampleStore store(f->net->server, QStringLiteral("pw"));
        store.installAll();
        signInSampleOwner(*f->net, store);
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, QStringLiteral("/hr/attendance"));
        QVERIFY(route);
        std::unique_ptr<QWidget> page(route->page(RouteMatch{QStringLiteral("/hr/attendance"), {}, {}}));
        auto *hub = qobject_cast<AttendanceHubScreen *>(page.get());
        QVERIFY(hub);
        QVERIFY(showWindow(*page, QSize(1000, 800)));
        // The page opens on the timesheet, where search is off. The change may come a little after
        // the window shows, hence the wait.
        QTRY_VERIFY(!f->container().read(pageSearchActiveProvider));
        hub->selectTab(1);
        QVERIFY(f->container().read(pageSearchActiveProvider));
        f->container().notifier(sharedSearchTextProvider).set(QStringLiteral("Hòa"));
        // The history tab gets the shared text in lower case and without accents: "Hòa" arrives as
        // "hoa".
        QCOMPARE(hub->history()->searchText(), QStringLiteral("hoa"));
        hub->selectTab(0);
        QVERIFY(!f->container().read(pageSearchActiveProvider));
        // Leaving the history also empties the shared text, so no filter stays behind in a search
        // box that is switched off.
        QCOMPARE(f->container().read(sharedSearchTextProvider), QString());
        ChoicePill *leave = nullptr;
        // The pills have no names to search by, so the one for leave is found by its visible
        // label.
        for (ChoicePill *pill : page->findChildren<ChoicePill *>())
            if (pill->label() == u"Nghỉ phép")
                leave = pill;
        QVERIFY(leave);
        click(leave);
        QTRY_COMPARE(f->location(), QStringLiteral("/hr/leave"));
        // Destroying the page must give the shell its search back; otherwise the next page would
        // open with search still off.
        page.reset();
        QTRY_VERIFY(f->container().read(pageSearchActiveProvider));
    }

    void storeSettingsLocationShowsTheSettingsPage()
    {
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, QStringLiteral("/store-settings"));
        QVERIFY(route);
        std::unique_ptr<QWidget> page(route->page(RouteMatch{QStringLiteral("/store-settings"), {}, {}}));
        QVERIFY(qobject_cast<StoreSettingsPage *>(page.get()));
        // The page keeps what is typed through a language switch.
        QVERIFY(pageRetextsItself(page.get()));
    }

    // The settings page's gateway place holds the payment gateway card,
    // whose identity check carries the sign-in area's Google line.
    void storeSettingsPageHoldsThePaymentGatewayCard()
    {
        standin::SampleStore store(f->net->server, QStringLiteral("pw"));
        // Declared after the store, so it goes first when the test ends. openStoreSettings fills
        // it, and settings points into it.
        std::unique_ptr<QWidget> page;
        StoreSettingsPage *settings = openStoreSettings(store, page);
        QVERIFY(settings);
        auto *card = qobject_cast<PaymentGatewayCard *>(settings->screen()->card(QStringLiteral("payment-gateway-card")));
        QVERIFY(card);
        // The card is there at once, but its fields come with its body, so the wait has to be over
        // before they are filled.
        QVERIFY(QTest::qWaitFor([card] { return card->findChild<QWidget *>(QStringLiteral("pg-body")) != nullptr; }, appRoutesSettingsWaitMs));
        // All three keys are filled with a single letter each; that is enough for the submit to go
        // on to the identity check.
        card->clientIdField()->setText(QStringLiteral("c"));
        card->apiKeyField()->setText(QStringLiteral("a"));
        card->checksumKeyField()->setText(QStringLiteral("s"));
        card->submitPaymentGatewayKeys();
        // The identity check opens in a dialog outside the page, so it is searched for among the
        // open dialogs.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<GoogleReauthButton>(QStringLiteral("pg-reauth-google")) != nullptr; }, appRoutesSettingsWaitMs));
        // Removes the dialog while the page it was opened from still exists.
        deleteDialogRoutes();
    }

    // The settings page's Zalo places hold the Zalo message cards; choosing
    // counter pickup and saving unlocks the on-site message switch.
    void storeSettingsPageHoldsTheZaloCards()
    {
        standin::SampleStore store(f->net->server, QStringLiteral("pw"));
        std::unique_ptr<QWidget> page;
        StoreSettingsPage *settings = openStoreSettings(store, page);
        QVERIFY(settings);
        // The three cards are looked up by name, and the name is printed when one is missing.
        for (const char *name : {"zns-cai-dat", "zns-vi", "zns-thong-ke"})
            QVERIFY2(settings->screen()->card(QString::fromLatin1(name)), name);
        QWidget *zns = settings->screen()->card(QStringLiteral("zns-cai-dat"));
        LabeledSwitch *onSite = nullptr;
        // The lambda stores the switch it finds, so onSite is set as soon as the wait succeeds.
        QVERIFY(QTest::qWaitFor([&] { return (onSite = zns->findChild<LabeledSwitch *>(QStringLiteral("zns-cong-tac-tai-cho"))); }, appRoutesSettingsWaitMs));
        // Off limits before the pickup mode is chosen; this makes sure that the unlocking below is
        // a real change.
        QVERIFY(!onSite->isEnabled());
        // The name belongs to a wrapper widget, and the combo box is inside it.
        auto *pickup = page->findChild<QWidget *>(QStringLiteral("pickupMode"))->findChild<QComboBox *>();
        QVERIFY(pickup);
        // findText gives -1 when the text is not listed, which would clear the selection and leave
        // the switch locked.
        pickup->setCurrentIndex(pickup->findText(QStringLiteral("Tại quầy")));
        settings->screen()->save();
        // Finds the switch again on each try instead of using onSite, so it does not matter
        // whether saving rebuilds the card's content.
        QVERIFY(QTest::qWaitFor([zns] {
            auto *toggle = zns->findChild<LabeledSwitch *>(QStringLiteral("zns-cong-tac-tai-cho"));
            return toggle && toggle->isEnabled();
        }, appRoutesSettingsWaitMs));
        deleteDialogRoutes();
    }

    // "/register" is the sign-up page; an invitation link's "ref" reaches
    // its referral input.
    void registerRouteTakesTheLinkCode()
    {
        AppRoot &root = f->start();
        const QList<RouteDef> routes = appRoutes(f->container(), root.router());
        const RouteDef *route = routeOf(routes, QStringLiteral("/register"));
        QVERIFY(route);
        std::unique_ptr<QWidget> page(
            route->page(RouteMatch{QStringLiteral("/register"), QUrlQuery(QStringLiteral("ref=ab-cd%2012")), {}}));
        auto *signUp = qobject_cast<SignUpScreen *>(page.get());
        QVERIFY(signUp);
        // The link's code "ab-cd%2012" decodes to "ab-cd 12"; the field drops the hyphen and the
        // space and turns the letters into capitals, giving "ABCD12".
        QCOMPARE(signUp->referralField()->text(), QStringLiteral("ABCD12"));
    }

    void comingSoonPageFollowsTheLanguage()
    {
        f->start();
        ComingSoonPage page(f->container(), QStringLiteral("campaign"), QStringLiteral("Sự kiện"), QStringLiteral("Events"));
        // Vietnamese is the language at the start, so the page first shows its first label's
        // language.
        QVERIFY(labelTextsOf(&page).contains(QStringLiteral("Sắp ra mắt")));
        // The page is already built when the language changes, so the English texts below show
        // that it updates in place.
        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QCOMPARE(page.titleText(), QStringLiteral("Events"));
        QVERIFY(labelTextsOf(&page).contains(QStringLiteral("Coming soon")));
        QVERIFY(labelTextsOf(&page).contains(QStringLiteral("This section is being migrated to the app.")));
    }

    void comingSoonPageScrollsToItsLastLineInAShortWindow_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("mustScroll");
        // This row does not say whether 300 px needs scrolling, only that the last line can be
        // reached. At 180 px a scroll range is required, which keeps the scrolling part from
        // passing unused.
        QTest::newRow("300 px") << 300 << false;
        QTest::newRow("180 px") << 180 << true;
    }
    void comingSoonPageScrollsToItsLastLineInAShortWindow()
    {
        QFETCH(int, height);
        QFETCH(bool, mustScroll);
        f->start();
        ComingSoonPage page(f->container(), QStringLiteral("campaign"), QStringLiteral("Sự kiện"), QStringLiteral("Events"));
        page.resize(360, height);
        page.show();
        // The scroll range depends on the layout, so it is read only after the window is really
        // up.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar *bar = page.verticalScrollBar();
        if (mustScroll)
            QVERIFY(bar->maximum() > 0);
        auto *line = page.findChild<QLabel *>(QStringLiteral("comingSoonLine"));
        QVERIFY(line);
        // Scrolled with the wheel, as a user would, down to the end.
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
            // An angle of -120 is one wheel notch down, sent at a point inside the viewport. The
            // limit of 20 notches ends the loop when the bar stops moving, and the comparison
            // after it then fails.
            QWheelEvent wheel(QPointF(100, 100), page.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(page.viewport(), &wheel);
        }
        // When everything fits, both values are equal from the start and no notch is sent.
        QCOMPARE(bar->value(), bar->maximum());
        // The line's place is taken after scrolling and in viewport coordinates, and the whole
        // rectangle has to fit, so a line cut off at the edge fails too.
        const QRect shown = QRect(line->mapTo(page.viewport(), QPoint(0, 0)), line->size());
        QVERIFY2(page.viewport()->rect().contains(shown), "the last line stays out of reach");
    }
};

QUOVEN_TEST(AppRoutesTest)
#include "AppRoutesTest.moc"
