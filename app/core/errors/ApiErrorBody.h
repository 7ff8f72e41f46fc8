#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace quoven {

// Readers of the server's error bodies, which come as
// {"error": {"code": C, "message": M}}, {"code": C, …} or {"error": C}.
// None of them fails: a body of another shape gives none.

// The upper-case error code of a reply body. A bare "error" text counts only
// when it looks like a code ("^[A-Z][A-Z0-9_]+$").
std::optional<QString> apiErrorCode(const QJsonValue &body);

// The server's own error text: the "message" of "error" when "error" is an
// object, else "error" itself as text; empty texts count as none.
std::optional<QString> apiErrorMessageFromBody(const QJsonValue &body);

// The server refused a client_request_id that an earlier, different request
// already used.
bool isReusedRequestIdError(const QJsonValue &body);

}  // namespace quoven
