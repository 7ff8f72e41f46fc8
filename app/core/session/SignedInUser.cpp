/*
 * Turns the JSON object of a signed-in account into a SignedInUser, or throws RecordParseFailure
 * at the first field that does not fit. Two small readers, one for text and one for yes/no, hold
 * the rules for absent, null and wrongly typed values, so the parse itself is one line per field.
 */
#include "core/session/SignedInUser.h"

#include <QJsonValue>

namespace quoven {

namespace {

QString textField(const QJsonObject &json, const char *key, bool required)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        if (required)
            throw RecordParseFailure(std::string("missing field ") + key);
        return {};
    }
    if (!value.isString())
        throw RecordParseFailure(std::string("field is not text: ") + key);
    return value.toString();
}

bool flagField(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return false;
    // A 1 or a "true" in quotes is refused too, not converted.
    if (!value.isBool())
        throw RecordParseFailure(std::string("field is not yes/no: ") + key);
    return value.toBool();
}

}  // namespace

SignedInUser parseSignedInUser(const QJsonObject &json)
{
    SignedInUser user;
    user.id = textField(json, "id", true);
    user.storeId = textField(json, "store_id", false);
    user.fullName = textField(json, "full_name", false);
    user.email = textField(json, "email", false);
    user.role = textField(json, "role", true);
    user.mustChangePassword = flagField(json, "must_change_password");
    user.termsRequired = flagField(json, "terms_required");
    return user;
}

}  // namespace quoven
