/*
 * Compares a staff login id with the signed-in user's id, ruling owners out first.
 */
#include "staff/OwnStaffRecord.h"

namespace quoven {

bool isOwnStaffRecord(const std::optional<SignedInUser> &user, const QString &staffId)
{
    if (!user || user->isOwner())
        return false;
    return staffId.trimmed().toLower() == user->id.trimmed().toLower();
}

}  // namespace quoven
