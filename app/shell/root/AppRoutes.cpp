/*
 * Ties each location of the app to the screen that draws it, and hands the screens what they need
 * from other areas. A table of builders is filled first; the route list then takes a builder from
 * it, or a coming-soon page where there is none. Screens get their links to other areas as
 * callbacks, widget factories and pointers to shared providers, so the areas need not include one
 * another. Builders run later than the functions that make them, so they copy a plain container
 * pointer, which must stay valid, and mostly a weak router pointer that is checked before
 * navigating. The factories for the shell, the set-up wizard and the tour layer follow the same
 * pattern.
 */
#include "shell/root/AppRoutes.h"

#include "auth/ui/DeleteAccountScreen.h"
#include "auth/ui/ForgotPasswordDialog.h"
#include "auth/ui/GoogleReauthButton.h"
#include "attendance/ui/AttendanceHubScreen.h"
#include "attendance/ui/ClockInReviewDialog.h"
#include "attendance/ui/RosterScreen.h"
#include "attendance/ui/LeaveScreen.h"
#include "attendance/ui/ShopNetworksScreen.h"
#include "auth/ui/SignInPage.h"
#include "auth/ui/SignUpScreen.h"
#include "menu/ui/DishRatingsBlock.h"
#include "menu/ui/InventoryScreen.h"
#include "menu/ui/MenuScreen.h"
#include "menu/ui/OptionGroupSlots.h"
#include "menu/ui/SignatureDishesTab.h"
#include "menu/ui/StockForecastScreen.h"
#include "reports/ui/DashboardScreen.h"
#include "orders/OrdersProviders.h"
#include "orders/ui/CreateOrderScreen.h"
#include "orders/ui/OrderDetailDialog.h"
#include "reports/ui/AnalyticsReportScreen.h"
#include "reports/ui/CustomerRatingsPage.h"
#include "payroll/ui/EmployeeEditForm.h"
#include "payroll/ui/PayrollScreen.h"
#include "payroll/ui/PerformanceView.h"
#include "payroll/ui/TaskBoard.h"
#include "orders/ui/OrdersScreen.h"
#include "orders/ui/TablesScreen.h"
#include "orders/ui/WifiQrDialog.h"
#include "reports/ui/SalesReportScreen.h"
#include "reports/ui/EmployeeActivityTab.h"
#include "reports/ui/StaffActivityPage.h"
#include "payroll/PayrollPeriod.h"
#include "core/state/AwaitProviderData.h"
#include "ui/HrSectionScaffold.h"
#include <QVBoxLayout>
#include "shell/home/PageHeader.h"
#include "staff/ui/EmployeeList.h"
#include "staff/ui/EmployeesScreen.h"
#include "payroll/PositionPay.h"
#include "staff/ui/OwnerProfileReminder.h"
#include "staff/requests/ui/DeletionRequestsPage.h"
#include "staff/requests/ui/StaffTicketsPage.h"
#include "staff/ui/PositionPermissionsDialog.h"
#include "staff/ui/StoreAccountsScreen.h"
#include "store/ui/PaymentGatewayCard.h"
#include "store/ui/StoreSettingsPage.h"
#include "core/refresh/DetachedTask.h"
#include "shell/root/PageHeaderHolders.h"
#include "ui/ComingSoonPage.h"
#include "ui/dates/StoreTime.h"
#include "shell/root/RootLog.h"
#include "shell/root/SplashGate.h"
#include "core/router/NavCatalogue.h"
#include "core/router/RouteGuards.h"
#include "shell/home/AccountMenu.h"
#include "shell/home/HomeShell.h"
#include "shell/home/WelcomeTour.h"
#include "store/ui/DeleteStoreCard.h"
#include "store/ui/DeleteStoreScreen.h"
#include "store/ui/StoreSetupWizard.h"
#include "support/ui/SupportChatScreen.h"
#include "support/ui/MarketingEventsScreen.h"
#include "support/ui/SupportContactCard.h"
#include "support/ui/ZnsCards.h"
#include "support/ZnsProviders.h"
#include "shell/home/PageHeader.h"

#include <QHash>
#include <QPointer>

namespace quoven {

namespace {

// Builds the sign-in page with two support blocks passed as factories, so the sign-in area does
// not depend on the support area.
QWidget *signInPage(ProviderContainer &container, AppRouter &router)
{
    // Weak, because the page keeps the callback below and may call it after the router is gone;
    // the call then does nothing.
    QPointer<AppRouter> target(&router);
    SignInPage::SupportBlocks support;
    support.card = [](ProviderContainer &c, bool onDark) -> QWidget * { return new SupportContactCard(c, onDark); };
    support.strip = [](ProviderContainer &c) -> QWidget * { return new SupportContactStrip(c); };
    return new SignInPage(
        container,
        [target](const QString &location, const QVariant &extra) {
            if (target)
                target->go(location, extra);
        },
        nullptr, std::move(support));
}

QWidget *signUpScreen(ProviderContainer &container, AppRouter &router, const RouteMatch &match)
{
    QPointer<AppRouter> target(&router);
    // Absent and empty are kept apart: "/register" passes no value, "/register?ref=" an empty
    // string, and "/register?ref=A%20B" passes "A B".
    std::optional<QString> ref;
    if (match.query.hasQueryItem(QStringLiteral("ref")))
        ref = match.query.queryItemValue(QStringLiteral("ref"), QUrl::FullyDecoded);
    return new SignUpScreen(
        container,
        [target](const QString &location, const QVariant &extra) {
            if (target)
                target->go(location, extra);
        },
        ref);
}

// A location of the app that is not a catalogue entry, with what its
// coming-soon page shows until its screen is in place.
struct FixedRoute
{
    // The texts are UTF-8 literals, converted with fromUtf8 when the routes are built.
    const char *path;
    PageTransition transition;
    const char *icon;
    const char *vi;
    const char *en;
};

// These come before the catalogue in appRoutes, so if a path stood in both, the transition and
// texts given here would win.
const FixedRoute fixedShellRoutes[] = {
    {"/store-settings/delete", PageTransition::scale, "delete_forever", "Xoá cửa hàng", "Delete store"},
    {"/account/delete", PageTransition::scale, "delete_forever", "Xoá tài khoản", "Delete account"},
    {"/orders/new", PageTransition::scale, "receipt_long", "Tạo đơn tại quầy", "New counter order"},
    {"/reports/analytics", PageTransition::directional, "bar_chart", "Phân tích", "Analytics"},
    {"/reports/inventory-runway", PageTransition::directional, "inventory_2", "Dự báo tồn kho", "Stock forecast"},
};

// The transition of a catalogue entry's page: the dashboard fades, every
// other entry takes the directional one.
PageTransition transitionOfEntry(const QString &path)
{
    return path == u"/dashboard" ? PageTransition::fade : PageTransition::directional;
}

// A recent order of the dashboard opens in the orders area's detail; one
// that today's list does not hold (yet) sends the owner to the orders page.
QCoro::Task<> openRecentOrder(ProviderContainer *c, QPointer<AppRouter> r, QPointer<QWidget> from, qint64 number)
{
    // The arguments are taken by value, so they stay valid in the coroutine while it waits here.
    const std::optional<QString> id = co_await todaysOrderIdOfNumber(*c, number);
    // The page may have been closed during the wait. In that case neither the dialog nor the
    // orders page opens, so a late answer does not pull the user away from where they went.
    if (!from)
        co_return;
    if (id)
        openOrderDetailDialog(from, *c, *id);
    else if (r)
        r->go(QStringLiteral("/orders"));
}

using PageBuilder = std::function<QWidget *(const RouteMatch &)>;

// Returns a builder, not a page: it creates a new page on each call. The strings are captured by
// value because the builder outlives this function.
PageBuilder comingSoon(ProviderContainer *c, QString icon, QString vi, QString en)
{
    return [c, icon, vi, en](const RouteMatch &) {
        return new ComingSoonPage(*c, icon, vi, en);
    };
}

// What the store settings page shows from other areas.
StoreSettingsHooks storeSettingsHooks(ProviderContainer &container, QPointer<AppRouter> r)
{
    // The hooks outlive this call, so they capture a pointer to the container instead of the
    // reference parameter.
    ProviderContainer *c = &container;
    StoreSettingsHooks hooks;
    // The router is looked up when the header is made, and the header receives null if the router
    // no longer exists.
    hooks.pageHeader = [r](ProviderContainer &inner, QWidget *parent) -> QWidget * {
        return new PageHeader(inner, r.data(), SettingsSection::store, nullptr, parent);
    };
    hooks.networksPanel = [](ProviderContainer &inner, QWidget *parent) -> QWidget * {
        return new ShopNetworksScreen(inner, parent);
    };
    hooks.openWifiQr = [c](QWidget *context, const QString &ssid, const QString &password) {
        openWifiQrDialog(context, *c, ssid, password);
    };
    hooks.openPositionPermissions = [c](QWidget *context, const QString &positionId, const QString &name) {
        // The dialog is awaited in a detached task, so the widget that asked for it is held weakly
        // and checked before the dialog opens.
        QPointer<QWidget> from(context);
        runDetached(
            [from, c, positionId, name]() -> QCoro::Task<> {
                if (from)
                    co_await showPositionPermissionsDialog(from, *c, positionId, name);
            },
            QStringLiteral("[shell] quyền vị trí"));
    };
    hooks.openPersonalProfile = personalProfileOpener(c);
    // The gateway's identity check takes its Google line and its
    // forgotten-password dialog from the sign-in area.
    PayoutReauthHooks reauth;
    // No error handler is given to the button here, unlike the one on the delete-store screen,
    // which passes its own.
    reauth.googleReauth = [](ProviderContainer &inner, const QString &key) -> QWidget * {
        return new GoogleReauthButton(inner, {}, key);
    };
    reauth.forgotPassword = [](QWidget *context, ProviderContainer &inner, const QString &email) {
        openForgotPasswordDialog(context, inner, email);
    };
    // The hooks are moved into the factory, so reauth must be completely filled in before this
    // line.
    hooks.paymentGatewayCard = paymentGatewayCardFactory(std::move(reauth));
    // Pushed, so that going back returns to the settings page.
    hooks.deleteStoreCard = deleteStoreCardFactory([r](const QString &location) {
        if (r)
            r->go(location);
    });
    // Plain functions already fit these three hooks, so no lambda is needed around them.
    hooks.znsSettingsCard = makeZnsSettingsCard;
    hooks.znsWalletCard = makeZnsWalletCard;
    hooks.znsUsageCard = makeZnsUsageCard;
    // A saved pickup mode changes whether the on-site Zalo message can be on.
    hooks.afterSave = [](ProviderContainer &inner) { inner.invalidate(znsSettingsProvider); };
    return hooks;
}

// What ending a job needs to know of the pay periods.
QCoro::Task<QList<PayPeriodFacts>> payPeriodFactsOf(ProviderContainer &container)
{
    // Waits for the payroll provider and may come back without a value. The result is then an
    // empty list, the same as for a store with no pay periods.
    const std::optional<QList<PayrollPeriod>> periods = co_await awaitProviderData(container, payrollPeriodsProvider);
    QList<PayPeriodFacts> facts;
    if (periods) {
        // Reduces each period to month, year and status, so the staff area needs no payroll types.
        for (const PayrollPeriod &period : *periods)
            facts.append(PayPeriodFacts{int(period.month), int(period.year), period.status});
    }
    co_return facts;
}

// The people page: the employee list and the departments and positions, with
// the shell's title, search switch and the payroll area's position pay
// requests handed in.
QWidget *employeesPage(ProviderContainer &container, QPointer<AppRouter> router, const RouteMatch &match)
{
    ProviderContainer *c = &container;
    EmployeesScreen::Settings people;
    // The address of a provider shared with other screens: the search box writes one text, and
    // whichever page is open reads it.
    people.list.searchText = &sharedSearchTextProvider;
    people.list.profile.activityTab = [](ProviderContainer &inner, const Employee &employee) -> QWidget * {
        return new EmployeeActivityTab(inner, employee);
    };
    // The staff area receives payroll work as function pointers, here and for the edit form and
    // the position pay below, which keeps its own code free of payroll.
    people.list.profile.payPeriods = &payPeriodFactsOf;
    // The edit form carries the agreed pay, which the payroll area keeps.
    people.list.profile.editForm = &showEmployeeEditForm;
    people.org.pay.save = &savePositionPayRate;
    people.org.pay.clear = &clearPositionPayRate;
    people.title = &employeesTitleProvider;
    // Reads the current state at each call; capturing the value here would freeze it at the moment
    // the page was built.
    people.pageSearchActive = [c] { return c->read(pageSearchActiveProvider); };
    people.setPageSearchActive = [c](bool active) { setPageSearchActive(*c, active); };
    people.replaceLocation = [router](const QString &location) {
        if (router)
            router->replace(location);
    };
    // A location without "tab" gives an empty string, so the screen cannot tell a missing tab from
    // an empty one.
    people.tabQuery = match.query.queryItemValue(QStringLiteral("tab"), QUrl::FullyDecoded);
    return new EmployeesScreen(container, std::move(people));
}

// The people area's pages that have no section of their own open with the
// HR section bar, their own link marked: the rest of the area is one tap
// away from them too (a manager without "hr.read" lands on "/staff").
QWidget *withPeopleAreaBar(ProviderContainer &container, QPointer<AppRouter> router, const QString &path,
                           QWidget *page)
{
    // The layout makes both the bar and the page children of this frame, so deleting the frame
    // deletes them too.
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("peopleAreaPage"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The path tells the bar which link to mark, so it has to be the location the page is
    // registered under.
    column->addWidget(new HrSectionScaffold(container, path, [router](const QString &location) {
        if (router)
            router->replace(location);
    }));
    // The stretch gives the page all the height the bar does not use.
    column->addWidget(page, 1);
    return frame;
}

// The screens that exist, by location; every other location of the table
// shows its coming-soon page.
QHash<QString, PageBuilder> routeScreens(ProviderContainer &container, AppRouter &router)
{
    // Each builder copies these two pointers, since the reference parameters end with this call
    // while the builders stay in the route table.
    ProviderContainer *c = &container;
    QPointer<AppRouter> r(&router);
    QHash<QString, PageBuilder> screens;
    screens.insert(QStringLiteral("/orders"), [c, r](const RouteMatch &) {
        // Settings are filled anew on each visit and moved into the screen, so no state passes
        // from one visit to the next through them.
        OrdersScreen::Settings orders;
        orders.searchText = &sharedSearchTextProvider;
        orders.headerSubtitle = &ordersSubtitleProvider;
        orders.openCreateOrder = [r] {
            if (r)
                r->go(QStringLiteral("/orders/new"));
        };
        return new OrdersScreen(*c, std::move(orders));
    });
    // One of the few builders that use the match: the page opens on the tab named in the query.
    screens.insert(QStringLiteral("/hr/employees"), [c, r](const RouteMatch &match) { return employeesPage(*c, r, match); });
    screens.insert(QStringLiteral("/hr/attendance"), [c, r](const RouteMatch &) {
        AttendanceHubScreen::Settings attendance;
        // Goes through replace instead of go, as with the other replaceLocation callbacks here.
        attendance.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        attendance.searchText = &sharedSearchTextProvider;
        attendance.setPageSearchActive = [c](bool active) { setPageSearchActive(*c, active); };
        return new AttendanceHubScreen(*c, std::move(attendance));
    });
    screens.insert(QStringLiteral("/hr/leave"), [c, r](const RouteMatch &) {
        LeaveScreen::Settings leave;
        leave.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        return new LeaveScreen(*c, std::move(leave));
    });
    screens.insert(QStringLiteral("/hr/payroll"), [c, r](const RouteMatch &) {
        PayrollScreen::Settings payroll;
        payroll.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        return new PayrollScreen(*c, std::move(payroll));
    });
    screens.insert(QStringLiteral("/orders/new"), [c, r](const RouteMatch &) {
        CreateOrderScreen::Settings counter;
        // The way back from the counter order to the list, the counterpart of openCreateOrder
        // above.
        counter.goToOrders = [r] {
            if (r)
                r->go(QStringLiteral("/orders"));
        };
        return new CreateOrderScreen(*c, std::move(counter));
    });
    screens.insert(QStringLiteral("/account/delete"), [c, r](const RouteMatch &) {
        // This screen takes the weak router pointer itself instead of a callback. The settings are
        // given by position, so reordering the struct's fields would change their meaning here.
        return new DeleteAccountScreen(*c, DeleteAccountScreen::Settings{r, false, {}});
    });
    screens.insert(QStringLiteral("/inventory"), [c](const RouteMatch &) {
        InventoryScreen::Settings inventory;
        inventory.searchText = &sharedSearchTextProvider;
        // The text is shared with other pages, so the screen gets a function to clear it as well
        // as the provider to read it.
        inventory.clearSearchText = clearSharedSearchText;
        return new InventoryScreen(*c, std::move(inventory));
    });
    screens.insert(QStringLiteral("/store-settings/delete"), [c, r](const RouteMatch &) {
        DeleteStoreScreen::Hooks hooks;
        hooks.go = [r](const QString &location) {
            if (r)
                r->go(location);
        };
        // The screen supplies the error handler and the parent, so a failed identity check is
        // reported on the screen that asked for it.
        hooks.googleButton = [](ProviderContainer &inner, std::function<void(std::exception_ptr)> onError,
                                QWidget *parent) -> QWidget * {
            return new GoogleReauthButton(inner, std::move(onError), QStringLiteral("delete-store-google"), parent);
        };
        return new DeleteStoreScreen(*c, std::move(hooks));
    });
    screens.insert(QStringLiteral("/support"), [c, r](const RouteMatch &) {
        SupportChatScreen::Settings support;
        // The screen supplies the trailing widget and decides when the header is made; only the
        // choice of header and section is made here.
        support.pageHeader = [c, r](QWidget *trailing, QWidget *parent) -> QWidget * {
            return new PageHeader(*c, r.data(), SettingsSection::support, trailing, parent);
        };
        return new SupportChatScreen(*c, std::move(support));
    });
    screens.insert(QStringLiteral("/menu"), [c](const RouteMatch &) {
        MenuScreen::Settings menu;
        menu.searchText = &sharedSearchTextProvider;
        // Title, subtitle and add action are passed as providers outside the screen, so the menu's
        // current tab can change what the surrounding header shows.
        menu.title = &menuTitleProvider;
        menu.subtitle = &menuSubtitleProvider;
        menu.addAction = &pageAddActionProvider;
        menu.setPageSearchActive = [c](bool active) { setPageSearchActive(*c, active); };
        // The option groups, portioning and signature tabs fill their slots
        // (body and add action) here when they are built.
        menu.groups = optionGroupsTabSlot(&*c, &sharedSearchTextProvider);
        menu.recipes = portioningTabSlot(&*c, &sharedSearchTextProvider);
        // The second argument is a callback that this tab has no use for, so it is left unnamed.
        menu.signature.body = [](ProviderContainer &container, std::function<void(std::optional<QString>)>) {
            return static_cast<QWidget *>(new SignatureDishesTab(container));
        };
        return new MenuScreen(*c, std::move(menu));
    });
    screens.insert(QStringLiteral("/dashboard"), [c, r](const RouteMatch &) {
        DashboardScreen::Settings dashboard;
        dashboard.navigate = [r](const QString &location) {
            if (r)
                r->go(location);
        };
        // The banner belongs to the staff area and opens the same personal profile as the store
        // settings page, through the same opener.
        dashboard.ownerProfileBanner = [c](ProviderContainer &inner, QWidget *parent) -> QWidget * {
            return new OwnerProfileReminder(inner, personalProfileOpener(c), parent);
        };
        dashboard.openClockInReview = [c](QWidget *context, const QDate &from, const QDate &to) {
            // The dashboard works with dates while the dialog takes text, so both ends of the
            // range are converted here.
            openClockInReviewDialog(context, *c, formatQueryDate(from), formatQueryDate(to));
        };
        dashboard.openOrder = [c, r](QWidget *context, qint64 number) {
            // The order must first be looked up, which takes time, so the click starts a detached
            // task and returns. The weak pointer lets openRecentOrder notice that the dashboard
            // has been closed meanwhile.
            const QPointer<QWidget> from(context);
            runDetached([c, r, from, number] { return openRecentOrder(c, r, from, number); },
                        QStringLiteral("[dashboard] mở đơn gần đây"));
        };
        return new DashboardScreen(*c, std::move(dashboard));
    });
    screens.insert(QStringLiteral("/tables"), [c](const RouteMatch &) {
        return new TablesScreen(*c, TablesScreen::Settings{&tablesSubtitleProvider});
    });
    screens.insert(QStringLiteral("/reports/analytics"), [c, r](const RouteMatch &) {
        AnalyticsReportScreen::Settings analytics;
        analytics.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        return new AnalyticsReportScreen(*c, std::move(analytics));
    });
    screens.insert(QStringLiteral("/reports/inventory-runway"), [c, r](const RouteMatch &) {
        StockForecastScreen::Settings runway;
        runway.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        return new StockForecastScreen(*c, std::move(runway));
    });
    screens.insert(QStringLiteral("/hr/schedule"), [c, r](const RouteMatch &) {
        // The roster takes its one callback directly, without a settings struct.
        return new RosterScreen(*c, [r](const QString &location) {
            if (r)
                r->replace(location);
        });
    });
    screens.insert(QStringLiteral("/hr/reviews"), [c, r](const RouteMatch &) {
        CustomerRatingsPage::Settings ratings;
        ratings.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        // The view comes from the payroll area and is known to the ratings page only as a QWidget.
        // That is why the page also needs the setter below to change its dates.
        ratings.performanceView = [](ProviderContainer &inner, const QString &from, const QString &to) -> QWidget * {
            return new PerformanceView(inner, from, to);
        };
        ratings.setPerformanceRange = [](QWidget *view, const QString &from, const QString &to) {
            // The cast gives null for a null pointer or another kind of widget, and the call is
            // then skipped.
            if (auto *performance = qobject_cast<PerformanceView *>(view))
                performance->setRange(from, to);
        };
        return new CustomerRatingsPage(*c, std::move(ratings));
    });
    screens.insert(QStringLiteral("/store-settings"), [c, r](const RouteMatch &) {
        // The hooks are built on each visit, inside the builder, not once for the whole table.
        return new StoreSettingsPage(*c, storeSettingsHooks(*c, r));
    });
    screens.insert(QStringLiteral("/reports"), [c, r](const RouteMatch &) {
        SalesReportScreen::Settings sales;
        sales.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        // Works like the performance view of the ratings page: a factory for the first range, and
        // a setter that moves the existing block to a new one without building it again.
        sales.dishRatingsBlock = [](ProviderContainer &inner, const QString &from, const QString &to) -> QWidget * {
            return new DishRatingsBlock(inner, from, to);
        };
        sales.setDishRatingsRange = [](QWidget *block, const QString &from, const QString &to) {
            if (auto *ratings = qobject_cast<DishRatingsBlock *>(block))
                ratings->setRange(from, to);
        };
        return new SalesReportScreen(*c, std::move(sales));
    });
    screens.insert(QStringLiteral("/staff-activity"), [c, r](const RouteMatch &) {
        StaffActivityPage::Settings activity;
        activity.replaceLocation = [r](const QString &location) {
            if (r)
                r->replace(location);
        };
        activity.searchText = &sharedSearchTextProvider;
        // This page is given the provider itself and can follow the search switch, where the
        // people page gets a function that reads it on request.
        activity.pageSearchActive = &pageSearchActiveProvider;
        return new StaffActivityPage(*c, std::move(activity));
    });
    screens.insert(QStringLiteral("/tickets"), [c, r](const RouteMatch &) {
        // The same literal is the key in the table and the path given to the bar. Change both
        // together, or the bar marks the wrong link.
        return withPeopleAreaBar(*c, r, QStringLiteral("/tickets"), new StaffTicketsPage(*c));
    });
    screens.insert(QStringLiteral("/tasks"), [c, r](const RouteMatch &) {
        return withPeopleAreaBar(*c, r, QStringLiteral("/tasks"), new TaskBoard(*c));
    });
    screens.insert(QStringLiteral("/staff"), [c, r](const RouteMatch &) {
        return withPeopleAreaBar(*c, r, QStringLiteral("/staff"), new StoreAccountsScreen(*c));
    });
    screens.insert(QStringLiteral("/hr/account-deletion"), [c, r](const RouteMatch &) {
        return withPeopleAreaBar(*c, r, QStringLiteral("/hr/account-deletion"), new DeletionRequestsPage(*c));
    });
    screens.insert(QStringLiteral("/marketing/events"), [c](const RouteMatch &) {
        // Given by position: the search text first, then the search switch.
        return new MarketingEventsScreen(*c, MarketingEventsScreen::Settings{&sharedSearchTextProvider,
                                                                             &pageSearchActiveProvider});
    });
    return screens;
}

}  // namespace

// Registers the three pages outside the shell, then the fixed shell locations, then the navigation
// catalogue. The first entry for a path wins, so the order of these steps matters.
QList<RouteDef> appRoutes(ProviderContainer &container, AppRouter &router)
{
    AppRouter *r = &router;
    ProviderContainer *c = &container;
    const QHash<QString, PageBuilder> screens = routeScreens(container, router);
    // Takes the path's screen builder if there is one and the fallback otherwise. The builder is
    // copied out, so the table can be dropped when this function returns.
    const auto pageFor = [&](const QString &path, PageBuilder fallback) {
        return screens.value(path, std::move(fallback));
    };
    QList<RouteDef> routes;
    // The second field is false for splash, sign-in and sign-up, and true for every route added in
    // the loops below.
    routes << RouteDef{QStringLiteral("/splash"), false, PageTransition::fade,
                       [c](const RouteMatch &) { return new SplashPage(*c); }};
    // The sign-in page is wrapped in the splash gate, while the sign-up page below is registered
    // bare.
    routes << RouteDef{QStringLiteral("/login"), false, PageTransition::directional,
                       [c, r](const RouteMatch &) { return new SplashGate(*c, signInPage(*c, *r)); }};
    routes << RouteDef{QStringLiteral("/register"), false, PageTransition::directional,
                       [c, r](const RouteMatch &match) { return signUpScreen(*c, *r, match); }};
    // Starts with the paths just added, so the catalogue cannot register one of them a second
    // time.
    QStringList seen{QStringLiteral("/splash"), QStringLiteral("/login"), QStringLiteral("/register")};
    for (const FixedRoute &fixed : fixedShellRoutes) {
        const QString path = QString::fromUtf8(fixed.path);
        seen << path;
        routes << RouteDef{path, true, fixed.transition,
                           pageFor(path, comingSoon(c, QString::fromUtf8(fixed.icon), QString::fromUtf8(fixed.vi),
                                                    QString::fromUtf8(fixed.en)))};
    }
    for (const NavEntry &entry : navEntries()) {
        // Skips a path that is already registered, whether by the fixed table or by an earlier
        // entry of the catalogue.
        if (seen.contains(entry.path))
            continue;
        seen << entry.path;
        routes << RouteDef{entry.path, true, transitionOfEntry(entry.path),
                           pageFor(entry.path, comingSoon(c, entry.icon, entry.labelVi, entry.labelEn))};
    }
    // A check on the finished table: a location the app claims as its own but that has no route is
    // logged. It gets no page from this, so a warning here means an entry is needed above.
    for (const QString &path : appOwnedLocations()) {
        if (!seen.contains(path))
            qCWarning(lcRoot).noquote() << "[root] vị trí không có trang:" << path;
    }
    qCDebug(lcRoot).noquote() << "[root]" << routes.size() << "tuyến đường";
    return routes;
}

std::function<ShellHost *()> appShellFactory(ProviderContainer &container, AppRouter &router)
{
    ProviderContainer *c = &container;
    QPointer<AppRouter> r(&router);
    // Installed while the factory is being made, not each time a shell is built, so the wizard is
    // available before the first shell exists.
    setStoreSetupWizardFactory(appStoreSetupWizardFactory(router));
    // The router is resolved when the shell is created, and the shell receives null if it has gone
    // by then.
    return [c, r] { return new HomeShell(*c, r.data()); };
}

std::function<QWidget *(ProviderContainer &)> appStoreSetupWizardFactory(AppRouter &router)
{
    QPointer<AppRouter> r(&router);
    // The container comes in as an argument at each call, so only the router has to be captured.
    return [r](ProviderContainer &c) -> QWidget * {
        StoreSetupWizard::Hooks hooks;
        // The same networks screen that the store settings page shows, here without a parent.
        hooks.networksPanel = [](ProviderContainer &inner) -> QWidget * { return new ShopNetworksScreen(inner); };
        hooks.navigate = [r](const QString &location) {
            if (r)
                r->go(location);
        };
        return new StoreSetupWizard(c, std::move(hooks));
    };
}

// Gives AppRoot a function that wraps the router's view in the tour gate. Nothing is built until
// AppRoot calls it with that view.
PageLayer appWelcomeTourLayer(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    return [c](QWidget *page) { return makeWelcomeTourGate(*c, page); };
}

}  // namespace quoven
