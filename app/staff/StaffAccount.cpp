/*
 * Reads one staff login out of a JSON object field by field, refusing an object without an id.
 */
#include "staff/StaffAccount.h"

#include "core/net/RecordFields.h"

namespace quoven {

StaffAccount StaffAccount::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    StaffAccount a;
    a.id = rf::requiredText(json, QLatin1StringView("id"));
    a.fullName = rf::text(json, QLatin1StringView("full_name"));
    a.email = rf::text(json, QLatin1StringView("email"));
    // The member's own initial value is passed as the fallback, so the default role is written
    // only in the struct.
    a.role = rf::text(json, QLatin1StringView("role"), a.role);
    a.isActive = rf::flag(json, QLatin1StringView("is_active"), true);
    a.accountState = rf::text(json, QLatin1StringView("account_state"));
    return a;
}

}  // namespace quoven
