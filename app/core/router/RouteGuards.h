#pragma once

#include "core/router/NavCatalogue.h"
#include "core/session/SessionHolder.h"

#include <optional>

namespace quoven {

bool isNavEntryAllowed(const NavEntry &entry, const QString &role, const QStringList &permissions);

// Whether a signed-in user with this role and permission set may open the
// location. Locations that are neither in the fixed tables nor below a
// catalogue entry are refused unless the app itself opens them.
bool canOpenRoute(const QString &location, const QString &role, const QStringList &permissions);

// The first page a user lands on.
QString homeRouteFor(const QString &role, const QStringList &permissions);

// Where to go instead of `location` (its path, without query), or none to stay.
std::optional<QString> redirectFor(const QString &location, const QStringList &permissions,
                                   const std::optional<SignedInUser> &user, AuthStatus status);

// Locations the app opens itself that no catalogue entry covers.
const QStringList &appOwnedLocations();

}  // namespace quoven
