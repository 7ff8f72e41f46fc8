#pragma once

#include "core/net/UrlTools.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace quoven {

// What the development log writes instead of a secret.
inline const QString redactedMark = QStringLiteral("***");

// Headers whose values are secrets: Authorization, cookies, and anything
// named like a token or a key.
bool isSecretHeader(const QByteArray &name);
// JSON keys and query names whose values are secrets: passwords, tokens,
// codes (one-time, verification, re-authentication), keys (gateway,
// checksum, API, a gateway's client id), national id numbers.
bool isSecretField(const QString &name);

// A copy with every secret value replaced by "***", at any depth. The code
// and message of a server's {"error": {...}} object are kept: they are what
// a developer reads the log for.
QJsonValue redactJson(const QJsonValue &value);
// The URL as text with secret query values masked.
QString redactedUrl(const QUrl &url);
// "Name: value" lines, secret values masked.
QStringList redactedHeaderLines(const HeaderItems &headers);
// A body as it may be logged: JSON redacted, anything else by its size.
QString redactedBody(const QByteArray &body, const QJsonValue &json);

}  // namespace quoven
