/*
 * Holds the fixed table of rail destinations and answers, for one item, whether a location selects
 * it, where it leads for a user, and whether work is pending in it. isRailItemSelected() is the
 * base of the others: railItemArea() runs it over the navigation catalogue, and the target and
 * attention lookups work on the entries that gives. A change to an item's prefixes therefore moves
 * its highlight, its target and its dot together.
 */
#include "shell/home/RailItems.h"

#include "core/router/RouteGuards.h"
#include "shell/home/ShellPaths.h"

namespace quoven {

namespace {
QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}
}  // namespace

const QList<RailItem> &railItems()
{
    // The three lists at the end of an item are the extra prefixes, the alternative targets and
    // the excluded prefixes, in that order.
    static const QList<RailItem> items = {
        {QStringLiteral("/dashboard"), QStringLiteral("home"), QStringLiteral("Tổng quan"), QStringLiteral("Overview"),
         {}, {}, {}},
        {QStringLiteral("/orders"), QStringLiteral("receipt"), QStringLiteral("Đơn hàng"), QStringLiteral("Orders"), {},
         {}, {}},
        {QStringLiteral("/menu"), QStringLiteral("restaurant_menu"), QStringLiteral("Thực đơn"), QStringLiteral("Menu"),
         {}, {}, {}},
        {QStringLiteral("/tables"), QStringLiteral("grid"), QStringLiteral("Bàn & QR"), QStringLiteral("Tables & QR"),
         {}, {}, {}},
        {QStringLiteral("/inventory"), QStringLiteral("inventory"), QStringLiteral("Kho"), QStringLiteral("Stock"), {},
         {}, {}},
        {QStringLiteral("/hr/employees"), QStringLiteral("people"), QStringLiteral("Nhân sự"), QStringLiteral("People"),
         list({"/hr", "/staff", "/tickets", "/tasks"}), list({"/staff"}), list({"/hr/reviews"})},
        {QStringLiteral("/reports"), QStringLiteral("bar_chart"), QStringLiteral("Báo cáo"), QStringLiteral("Reports"),
         list({"/staff-activity", "/hr/reviews"}), list({"/staff-activity"}), {}},
        {QStringLiteral("/marketing/events"), QStringLiteral("campaign"), QStringLiteral("Marketing"),
         QStringLiteral("Marketing"), list({"/marketing"}), {}, {}},
        {QStringLiteral("/store-settings"), QStringLiteral("tune"), QStringLiteral("Cài đặt"), QStringLiteral("Settings"),
         list({"/support"}), list({"/support"}), {}},
    };
    return items;
}

bool isRailItemSelected(const RailItem &item, const QString &location)
{
    // Exclusions come first because they lie inside wider prefixes: "/hr/reviews" is under the
    // "/hr" of the people item, yet has to select the reports item, which lists it as an extra
    // prefix.
    for (const QString &p : item.excludedPrefixes) {
        if (pathMatches(location, p))
            return false;
    }
    if (pathMatches(location, item.path))
        return true;
    for (const QString &p : item.extraPrefixes) {
        if (pathMatches(location, p))
            return true;
    }
    return false;
}

QList<NavEntry> railItemArea(const RailItem &item)
{
    QList<NavEntry> area;
    for (const NavEntry &entry : navEntries()) {
        if (isRailItemSelected(item, entry.path))
            area.append(entry);
    }
    return area;
}

std::optional<QString> railItemTarget(const RailItem &item, const QString &role, const QStringList &permissions)
{
    const QList<NavEntry> area = railItemArea(item);
    QStringList candidates{item.path};
    candidates += item.alternativeTargets;
    // A candidate counts only if the catalogue has it in this item's area and the user may open
    // it; for the people item "/hr/employees" is tried first, then "/staff".
    for (const QString &candidate : candidates) {
        for (const NavEntry &entry : area) {
            if (entry.path == candidate) {
                if (isNavEntryAllowed(entry, role, permissions))
                    return candidate;
                break;
            }
        }
    }
    // With no candidate allowed, the first permitted entry of the area in catalogue order is
    // taken, so one open page is enough to keep the item.
    for (const NavEntry &entry : area) {
        if (isNavEntryAllowed(entry, role, permissions))
            return entry.path;
    }
    return std::nullopt;
}

bool railItemHasAttention(const RailItem &item, const QStringList &attentionRoutes)
{
    for (const NavEntry &entry : railItemArea(item)) {
        if (attentionRoutes.contains(entry.path))
            return true;
    }
    return false;
}

}  // namespace quoven
