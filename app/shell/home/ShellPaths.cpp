/*
 * Derives from a location, a window width or a role which variant of the shell applies and which
 * texts its header shows. The functions depend only on their arguments and the navigation
 * catalogue, so callers can ask again whenever the location changes. Some route tests stop at a
 * path segment through pathMatches, while others accept a bare text prefix.
 */
#include "shell/home/ShellPaths.h"

#include "core/router/NavCatalogue.h"
#include "core/texts/AppTexts.h"

#include <QDate>

namespace quoven {

bool pathMatches(const QString &location, const QString &path)
{
    // The added slash keeps the match on whole segments: "/orders/12" lies below "/orders",
    // "/orders2" does not.
    return location == path || location.startsWith(path + u'/');
}

bool isSupportRoute(const QString &location)
{
    return location.startsWith(QLatin1String("/support"));
}

bool isPageSearchRoute(const QString &location)
{
    static const char *const prefixes[] = {"/orders",         "/inventory",     "/menu",
                                           "/hr/employees",   "/hr/attendance", "/staff-activity",
                                           "/marketing/events"};
    for (const char *p : prefixes) {
        // A bare prefix test, so "/menu" also accepts a longer first segment such as "/menus".
        if (location.startsWith(QLatin1String(p)))
            return true;
    }
    return false;
}

bool showsPageSearchWhenNarrow(const QString &location)
{
    return isPageSearchRoute(location) && !location.startsWith(QLatin1String("/inventory"));
}

bool hidesQuickSearch(const QString &location)
{
    return location == u"/dashboard" || location.startsWith(QLatin1String("/tables"));
}

bool isFloatingHeaderPage(const QString &location)
{
    for (const char *p : {"/dashboard", "/orders", "/tables", "/inventory"}) {
        if (pathMatches(location, QLatin1String(p)))
            return true;
    }
    return false;
}

ShellWidth shellWidthFor(int windowWidth)
{
    // The lower bound belongs to the larger class: 599 is compact, 600 and 899 are medium, 900 is
    // wide.
    if (windowWidth < 600)
        return ShellWidth::compact;
    return windowWidth >= 900 ? ShellWidth::wide : ShellWidth::medium;
}

QString shellTitleFor(const QString &location, const AppLocalizations &texts, const HeaderOverrides &overrides)
{
    QString title;
    if (location == u"/dashboard") {
        title = pickText(texts, QStringLiteral("Tổng quan"), QStringLiteral("Overview"));
    } else {
        title = pickText(texts, QStringLiteral("Quoven Chủ quán"), QStringLiteral("Quoven Owner"));
        // The first matching entry wins, so the catalogue's order decides when one path lies below
        // another; without a match the general title stays.
        for (const NavEntry &entry : navEntries()) {
            if (pathMatches(location, entry.path)) {
                title = entry.label(texts.isVietnamese());
                break;
            }
        }
    }
    // Overrides come last to replace the catalogue title, and each is tied to its route, so one
    // left set by another page has no effect here.
    if (location.startsWith(QLatin1String("/menu")) && overrides.menuTitle)
        title = *overrides.menuTitle;
    if (location.startsWith(QLatin1String("/hr/employees")) && overrides.employeesTitle)
        title = *overrides.employeesTitle;
    return title;
}

QString dateLineFor(const QDate &date, const AppLocalizations &texts)
{
    return texts.locale().toString(date, QStringLiteral("dddd, dd/MM/yyyy"));
}

QString shellSubtitleFor(const QString &location, const QString &dateLine, const AppLocalizations &texts,
                         const HeaderOverrides &overrides)
{
    // Only an unset override falls back to the date line; one that is set but empty gives an empty
    // subtitle.
    if (location.startsWith(QLatin1String("/orders")))
        return overrides.ordersSubtitle.value_or(dateLine);
    if (location.startsWith(QLatin1String("/menu")))
        return overrides.menuSubtitle.value_or(dateLine);
    if (location.startsWith(QLatin1String("/tables")))
        return overrides.tablesSubtitle.value_or(dateLine);
    // With a shift named "Morning" the English line ends in " · Morning shift running".
    if (location == u"/dashboard" && !overrides.currentShiftName.isEmpty()) {
        return dateLine + QStringLiteral(" · ") + overrides.currentShiftName
            + pickText(texts, QStringLiteral(" đang chạy"), QStringLiteral(" shift running"));
    }
    return dateLine;
}

QString roleLabelFor(const QString &role, bool vietnamese)
{
    // Every role other than "OWNER", an empty one included, gets the manager label.
    if (role == u"OWNER")
        return vietnamese ? QStringLiteral("Chủ quán") : QStringLiteral("Store owner");
    return vietnamese ? QStringLiteral("Quản lý") : QStringLiteral("Manager");
}

QString roleLabelFor(const QString &role, const AppLocalizations &texts)
{
    return roleLabelFor(role, texts.isVietnamese());
}

}  // namespace quoven
