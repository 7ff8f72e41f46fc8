#pragma once

#include "core/session/SignedInUser.h"

#include <QString>
#include <optional>

namespace quoven {

// Whether the employee record whose login is `staffId` is the signed-in
// non-owner's own: such a user may not change their own contracts, pay or
// position rates. Never true for the owner or while nobody is signed in;
// ids compare trimmed and without regard to case. It only decides what the
// screens offer: the server refuses such writes on its own.
bool isOwnStaffRecord(const std::optional<SignedInUser> &user, const QString &staffId);

}  // namespace quoven
