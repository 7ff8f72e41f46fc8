/*
 * Turns sign-in and session replies from JSON into typed records. A required field that is missing
 * or of the wrong type throws RecordParseFailure, so a caller gets a complete record or none. Both
 * reply types share the same user and permission parsing.
 */
#include "auth/SessionRecords.h"

#include <QJsonArray>

namespace quoven {

std::optional<PermissionSet> parsePermissionSet(const QJsonObject &json)
{
    const QJsonValue value = json.value(QStringLiteral("permissions"));
    // An absent, null or non-list value gives none alike.
    if (!value.isArray())
        return std::nullopt;
    PermissionSet keys;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            throw RecordParseFailure("permission is not text");
        // Repeats are skipped: ["a","b","a"] gives a, b.
        if (!keys.contains(element.toString()))
            keys.append(element.toString());
    }
    return keys;
}

MeReply MeReply::fromJson(const QJsonObject &json)
{
    return MeReply{parseSignedInUser(json), parsePermissionSet(json)};
}

LoginReply LoginReply::fromJson(const QJsonObject &json)
{
    LoginReply reply;
    const QJsonValue access = json.value(QStringLiteral("access_token"));
    if (!access.isString())
        throw RecordParseFailure("missing field access_token");
    reply.accessToken = access.toString();

    const QJsonValue refresh = json.value(QStringLiteral("refresh_token"));
    // Absent and null pass and become "" below; a number or object is refused.
    if (!refresh.isUndefined() && !refresh.isNull() && !refresh.isString())
        throw RecordParseFailure("field is not text: refresh_token");
    reply.refreshToken = refresh.toString();

    const QJsonValue staff = json.value(QStringLiteral("staff"));
    if (!staff.isObject())
        throw RecordParseFailure("missing field staff");
    reply.user = parseSignedInUser(staff.toObject());
    // Permissions are read from the reply's top level, beside "staff", not inside it.
    reply.permissions = parsePermissionSet(json);
    return reply;
}

}  // namespace quoven
