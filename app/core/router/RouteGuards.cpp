/*
 * Decides which locations a user may open and where to send them otherwise. redirectFor is the
 * entry point: it looks at the sign-in state first and asks canOpenRoute only for a signed-in
 * user. That check goes from the owner's free pass through the exact rules and the catalogue to
 * the app's own locations. A refused user is sent to homeRouteFor.
 */
#include "core/router/RouteGuards.h"

namespace quoven {

namespace {

const QString kOwner = QStringLiteral("OWNER");
const QString kLogin = QStringLiteral("/login");
const QString kRegister = QStringLiteral("/register");
const QString kSplash = QStringLiteral("/splash");

struct FixedRule
{
    QString location;
    QStringList roles;
    QString permission;
};

// Checked before the catalogue: pages that no entry of their own covers.
const QList<FixedRule> &fixedRules()
{
    // These would otherwise fall to the catalogue entry above them. "/store-settings/delete" would
    // open for anyone with "settings", and "/orders/new" would ask for "orders.history" instead of
    // "orders".
    static const QList<FixedRule> rules = {
        {QStringLiteral("/store-settings/delete"), {kOwner}, {}},
        {QStringLiteral("/orders/new"), {}, QStringLiteral("orders")},
        {QStringLiteral("/reports/analytics"), {}, QStringLiteral("reports")},
        {QStringLiteral("/reports/inventory-runway"), {}, QStringLiteral("reports")},
    };
    return rules;
}

}  // namespace

const QStringList &appOwnedLocations()
{
    static const QStringList locations = {
        QStringLiteral("/account/delete"),
        QStringLiteral("/orders/new"),
        QStringLiteral("/store-settings/delete"),
        QStringLiteral("/reports/analytics"),
        QStringLiteral("/reports/inventory-runway"),
    };
    return locations;
}

bool isNavEntryAllowed(const NavEntry &entry, const QString &role, const QStringList &permissions)
{
    if (role == kOwner)
        return true;
    // A role list settles the matter alone: holding a permission does not help a role that is not
    // listed.
    if (!entry.roles.isEmpty())
        return entry.roles.contains(role);
    if (!entry.permission.isEmpty())
        return permissions.contains(entry.permission);
    return true;
}

bool canOpenRoute(const QString &location, const QString &role, const QStringList &permissions)
{
    if (role == kOwner)
        return true;
    for (const FixedRule &rule : fixedRules()) {
        // Fixed rules match the exact location only; anything below one goes on to the catalogue.
        if (rule.location != location)
            continue;
        if (!rule.roles.isEmpty())
            return rule.roles.contains(role);
        return permissions.contains(rule.permission);
    }
    if (const NavEntry *entry = navEntryFor(location))
        return isNavEntryAllowed(*entry, role, permissions);
    // In effect this admits "/account/delete" for every role, since the other locations in the
    // list were settled by a fixed rule above. Unknown locations are refused.
    return appOwnedLocations().contains(location);
}

QString homeRouteFor(const QString &role, const QStringList &permissions)
{
    for (const NavEntry &entry : navEntries()) {
        if (isNavEntryAllowed(entry, role, permissions))
            return entry.path;
    }
    return QStringLiteral("/dashboard");
}

std::optional<QString> redirectFor(const QString &location, const QStringList &permissions,
                                   const std::optional<SignedInUser> &user, AuthStatus status)
{
    // Until the stored session is resolved nothing is redirected, so the splash page stays.
    if (status == AuthStatus::unknown)
        return std::nullopt;
    // Both must agree: a user without the authenticated status counts as signed out.
    const bool signedIn = user.has_value() && status == AuthStatus::authenticated;
    if (location == kSplash)
        return signedIn ? homeRouteFor(user->role, permissions) : kLogin;
    if (!signedIn) {
        if (location == kLogin || location == kRegister)
            return std::nullopt;
        return kLogin;
    }
    // A signed-in user has no business on the sign-in pages and goes to the home page.
    if (location == kLogin || location == kRegister)
        return homeRouteFor(user->role, permissions);
    // The permission set is applied before the status turns authenticated, so
    // an empty set here means no permissions, not "not loaded yet".
    if (!canOpenRoute(location, user->role, permissions))
        return homeRouteFor(user->role, permissions);
    return std::nullopt;
}

}  // namespace quoven
