#include "shell/root/AppRoutes.h"

#include "auth/ui/SignInPage.h"
#include "orders/ui/OrdersScreen.h"
#include "shell/root/PageHeaderHolders.h"
#include "shell/root/PlaceholderPages.h"
#include "shell/root/RootLog.h"
#include "shell/root/SplashGate.h"
#include "core/router/NavCatalogue.h"
#include "core/router/RouteGuards.h"
#include "shell/home/HomeShell.h"
#include "shell/home/WelcomeTour.h"
#include "support/ui/SupportContactCard.h"

#include <QPointer>

namespace quoven {

namespace {

QWidget *signInPage(ProviderContainer &container, AppRouter &router)
{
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

}  // namespace

QList<RouteDef> appRoutes(ProviderContainer &container, AppRouter &router)
{
    AppRouter *r = &router;
    ProviderContainer *c = &container;
    auto placeholder = [c](const QString &vi, const QString &en) {
        return [c, vi, en](const RouteMatch &m) { return makePlaceholderPage(vi, en, m.location, *c); };
    };
    QList<RouteDef> routes;
    routes << RouteDef{QStringLiteral("/splash"), false, PageTransition::fade,
                       [c](const RouteMatch &) { return new SplashPage(*c); }};
    routes << RouteDef{QStringLiteral("/login"), false, PageTransition::directional,
                       [c, r](const RouteMatch &) { return new SplashGate(*c, signInPage(*c, *r)); }};
    routes << RouteDef{QStringLiteral("/register"), false, PageTransition::directional,
                       placeholder(QStringLiteral("Đăng ký sẽ có sau"), QStringLiteral("Sign-up comes later"))};
    QStringList seen{QStringLiteral("/splash"), QStringLiteral("/login"), QStringLiteral("/register")};
    routes << RouteDef{QStringLiteral("/orders"), true, PageTransition::directional, [c, r](const RouteMatch &) {
                           OrdersScreen::Settings orders;
                           orders.searchText = &sharedSearchTextProvider;
                           orders.headerSubtitle = &ordersSubtitleProvider;
                           QPointer<AppRouter> router(r);
                           orders.openCreateOrder = [router] {
                               if (router)
                                   router->go(QStringLiteral("/orders/new"));
                           };
                           return new OrdersScreen(*c, std::move(orders));
                       }};
    seen << QStringLiteral("/orders");
    const auto comingLater = placeholder(QStringLiteral("Trang này sẽ có sau"), QStringLiteral("This page comes later"));
    for (const NavEntry &entry : navEntries()) {
        if (seen.contains(entry.path))
            continue;
        seen << entry.path;
        routes << RouteDef{entry.path, true, PageTransition::directional, comingLater};
    }
    for (const QString &path : appOwnedLocations()) {
        if (seen.contains(path))
            continue;
        seen << path;
        routes << RouteDef{path, true, PageTransition::directional, comingLater};
    }
    qCDebug(lcRoot).noquote() << "[root]" << routes.size() << "tuyến đường";
    return routes;
}

std::function<ShellHost *()> appShellFactory(ProviderContainer &container, AppRouter &router)
{
    ProviderContainer *c = &container;
    QPointer<AppRouter> r(&router);
    return [c, r] { return new HomeShell(*c, r.data()); };
}

PageLayer appWelcomeTourLayer(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    return [c](QWidget *page) { return makeWelcomeTourGate(*c, page); };
}

}  // namespace quoven
