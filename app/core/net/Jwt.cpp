/*
 * Takes a token apart in stages, from base64url to UTF-8 to JSON object to claim, and stops with
 * none at the first stage that fails.
 */
#include "core/net/Jwt.h"

#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace quoven {

std::optional<QJsonValue> readJwtClaim(const QString &token, const QString &claim)
{
    if (token.isEmpty())
        return std::nullopt;
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;

    QByteArray payload = parts[1].toLatin1();
    if (parts[1].size() != payload.size())
        return std::nullopt;
    // Base64 comes in groups of four characters, so a payload of 6 gets two "=".
    while (payload.size() % 4 != 0)
        payload.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;

    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A claim present with the value null is returned as a null value, not as none.
    if (!object.contains(claim))
        return std::nullopt;
    return object.value(claim);
}

}  // namespace quoven
