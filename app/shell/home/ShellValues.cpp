/*
 * Filters the navigation catalogue entry by entry for one user, and flattens the remaining groups
 * into a single list in the same order.
 */
#include "shell/home/ShellValues.h"

#include "core/router/RouteGuards.h"

namespace quoven {

QList<NavEntry> ShellValues::allowedEntries() const
{
    QList<NavEntry> entries;
    for (const NavGroup &group : allowedGroups)
        entries += group.entries;
    return entries;
}

QList<NavGroup> allowedNavGroups(const QString &role, const QStringList &permissions)
{
    QList<NavGroup> groups;
    for (const NavGroup &group : navCatalogue()) {
        // Begins with the labels alone; a group that gains no entry below is not added.
        NavGroup reduced{group.labelVi, group.labelEn, {}};
        for (const NavEntry &entry : group.entries) {
            if (isNavEntryAllowed(entry, role, permissions))
                reduced.entries.append(entry);
        }
        if (!reduced.entries.isEmpty())
            groups.append(reduced);
    }
    return groups;
}

}  // namespace quoven
