/*
 * A token is the base64url form of a fixed header and of the claims, joined by a dot, followed by
 * the HMAC-SHA256 of that text. Checking recomputes the HMAC over the first two parts as received
 * and parses the claims after it matches. Both directions go through signature() and m_key, so a
 * token is accepted by an object that holds the key it was signed with.
 */
#include "TokenSigner.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace quoven::standin {

TokenSigner::TokenSigner() : m_key(randomBytes(32)) {}

QByteArray TokenSigner::base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray TokenSigner::randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

bool TokenSigner::sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // XOR leaves 0 for equal bytes and OR keeps every bit once set, so the loop runs to the end
    // wherever the difference lies: "ab" against "ac" ends with 0x62 ^ 0x63 = 1.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QByteArray TokenSigner::signature(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
}

QString TokenSigner::sign(const QJsonObject &claims) const
{
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QByteArray input = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
        + base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    return QString::fromLatin1(input + '.' + base64Url(signature(input)));
}

std::optional<QJsonObject> TokenSigner::verify(const QString &token) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    // The HMAC covers the encoded text, so the header is not decoded and its "alg" has no
    // influence on the check.
    const QByteArray input = parts.at(0) + '.' + parts.at(1);
    const auto decoded = QByteArray::fromBase64Encoding(
        parts.at(2), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !sameBytes(*decoded, signature(input)))
        return std::nullopt;
    const auto payload = QByteArray::fromBase64Encoding(
        parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*payload);
    // A payload that is not valid JSON gives a null document, which fails this test too.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

}  // namespace quoven::standin
