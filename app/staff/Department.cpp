/*
 * Reads a department from a JSON object, key by key, with 0 as the fallback for head_count.
 */
#include "staff/Department.h"

#include "core/net/RecordFields.h"

namespace quoven {

Department Department::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    Department d;
    d.id = text(json, QLatin1StringView("id"));
    d.name = text(json, QLatin1StringView("name"));
    d.headCount = integer(json, QLatin1StringView("head_count"), 0);
    return d;
}

}  // namespace quoven
