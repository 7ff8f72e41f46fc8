/*
 * Builds the support contact from a JSON object by passing its four values through one strict text
 * reader.
 */
#include "support/SupportContact.h"

#include "core/session/SignedInUser.h"

namespace quoven {

namespace {

QString textField(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // With {"phone": null} the phone reads as "", while {"phone": 84} throws and the message names
    // the key, so a number is never mistaken for an absent value.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw RecordParseFailure(("support contact: " + key + " is not a text").toStdString());
    return value.toString();
}

}  // namespace

SupportContact SupportContact::fromJson(const QJsonObject &json)
{
    SupportContact contact;
    contact.email = textField(json, QStringLiteral("email"));
    contact.phone = textField(json, QStringLiteral("phone"));
    contact.zalo = textField(json, QStringLiteral("zalo"));
    contact.hours = textField(json, QStringLiteral("hours"));
    return contact;
}

}  // namespace quoven
