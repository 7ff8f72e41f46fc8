#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace quoven {

// The value of one claim of a token's payload, or none: the token must have
// exactly three dot-separated parts, the middle one base64url (padding may be
// missing) of strict UTF-8 JSON holding an object. Any decoding failure gives
// none. The signature is not checked: the server does that.
std::optional<QJsonValue> readJwtClaim(const QString &token, const QString &claim);

}  // namespace quoven
