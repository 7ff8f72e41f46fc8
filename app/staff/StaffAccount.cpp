#include "staff/StaffAccount.h"

#include "core/net/RecordFields.h"

namespace quoven {

StaffAccount StaffAccount::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    StaffAccount a;
    a.id = rf::requiredText(json, QLatin1StringView("id"));
    a.fullName = rf::text(json, QLatin1StringView("full_name"));
    a.isActive = rf::flag(json, QLatin1StringView("is_active"), true);
    return a;
}

}  // namespace quoven
