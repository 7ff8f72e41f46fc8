/*
 * Reads the server's sign-up answers from JSON and writes the bodies of the two registration
 * requests. Reading is lenient: a missing or wrongly typed member becomes false, 0 or an empty
 * string, not an error. Writing collects the members in a list of pairs, because a QJsonObject
 * sorts its keys and would lose the intended order.
 */
#include "auth/SignUpRecords.h"

#include "core/net/OrderedJson.h"
#include "core/net/JsonBody.h"

#include <cmath>
#include <limits>

namespace quoven {

namespace {

// A fractional wait is rounded up: asking again a moment too early would
// only be refused.
int signUpWholeSeconds(const QJsonValue &value)
{
    // A number sent as text, such as "30", counts as no wait.
    if (!value.isDouble())
        return 0;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // Converting a double beyond the int range is undefined behaviour, so large waits are capped
    // before the cast.
    if (seconds >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // 29.2 becomes 30. The cap above keeps the rounded value within int.
    return int(std::ceil(seconds));
}

QString signUpTextOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

}  // namespace

EmailVerificationAnswer EmailVerificationAnswer::fromJson(const QJsonValue &json)
{
    EmailVerificationAnswer answer;
    if (!json.isObject())
        return answer;
    const QJsonObject object = json.toObject();
    const QJsonValue enabled = object.value(QStringLiteral("enabled"));
    // Only a JSON true counts; 1 or "true" leaves it off.
    answer.enabled = enabled.isBool() && enabled.toBool();
    answer.retryAfter = signUpWholeSeconds(object.value(QStringLiteral("retry_after")));
    return answer;
}

OAuthStartResult OAuthStartResult::fromJson(const QJsonObject &json)
{
    OAuthStartResult result;
    const QJsonValue status = json.value(QStringLiteral("status"));
    // The match is exact and case-sensitive. Any other status, or none, reads as not existing.
    result.exists = status.isString() && status.toString() == u"EXISTS";
    result.ticket = signUpTextOf(json, "ticket");
    result.email = signUpTextOf(json, "email");
    const QJsonValue hidden = json.value(QStringLiteral("is_private_email"));
    result.privateEmail = hidden.isBool() && hidden.toBool();
    result.name = signUpTextOf(json, "name");
    return result;
}

QByteArray OwnerRegistration::bodyText() const
{
    QList<QPair<QString, QJsonValue>> members{
        {QStringLiteral("store_name"), storeName}, {QStringLiteral("owner_name"), ownerName},
        {QStringLiteral("email"), email},          {QStringLiteral("password"), password},
        {QStringLiteral("phone"), phone},
    };
    // Appended at this point so that the optional key sits between the phone and the consents.
    if (!referralCode.isEmpty())
        members.append({QStringLiteral("referral_code"), referralCode});
    members.append({QStringLiteral("accepted_terms"), acceptedTerms});
    members.append({QStringLiteral("accepted_privacy"), acceptedPrivacy});
    return orderedJsonObjectText(members);
}

QByteArray TicketRegistration::bodyText() const
{
    QList<QPair<QString, QJsonValue>> members{
        {QStringLiteral("ticket"), ticket},
        {QStringLiteral("store_name"), storeName},
        {QStringLiteral("owner_name"), ownerName},
        {QStringLiteral("phone"), phone},
    };
    if (!referralCode.isEmpty())
        members.append({QStringLiteral("referral_code"), referralCode});
    // Unlike the referral code, this key is always sent: without an address it is an explicit
    // null.
    members.append({QStringLiteral("email"), email ? QJsonValue(*email) : QJsonValue(QJsonValue::Null)});
    members.append({QStringLiteral("accepted_terms"), acceptedTerms});
    members.append({QStringLiteral("accepted_privacy"), acceptedPrivacy});
    return orderedJsonObjectText(members);
}

}  // namespace quoven
