/*
 * Turns headers, URLs and JSON bodies into log text with secret values masked. The name tests
 * decide what is masked: header names get a few exact matches first and then the same field test
 * that JSON keys and query names use. JSON is rebuilt recursively into a new value, so the
 * caller's value stays as it was. Nothing is kept between calls except constant patterns and word
 * lists.
 */
#include "core/net/Redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace quoven {

namespace {

QStringList wordsOf(const QString &name)
{
    // "newPassword", "refresh_token", "x-api-key" -> words, lower case.
    static const QRegularExpression camel(QStringLiteral("([a-z0-9])([A-Z])"));
    // The camel break must come before lowering, which would erase it: "newPassword" becomes
    // "new_Password", then "new" and "password".
    QString spaced = name;
    spaced.replace(camel, QStringLiteral("\\1_\\2"));
    static const QRegularExpression separators(QStringLiteral("[_\\-.\\s]+"));
    return spaced.toLower().split(separators, Qt::SkipEmptyParts);
}

QJsonValue redactIn(const QJsonValue &value, bool insideError)
{
    if (value.isArray()) {
        QJsonArray out;
        // Passing false ends the error exemption at a list, so a "code" inside a list under
        // "error" is masked.
        for (const QJsonValue &item : value.toArray())
            out.append(redactIn(item, false));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &key = it.key();
        if (insideError && (key == u"code" || key == u"message"))
            out.insert(key, it.value());
        else if (isSecretField(key))
            out.insert(key, redactedMark);
        else
            out.insert(key, redactIn(it.value(), key == u"error"));
    }
    return out;
}

}  // namespace

bool isSecretHeader(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    if (lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" || lower == "set-cookie")
        return true;
    return isSecretField(QString::fromLatin1(name));
}

bool isSecretField(const QString &name)
{
    const QString lower = name.toLower();
    for (const char *part : {"password", "passwd", "token", "secret", "national"}) {
        if (lower.contains(QLatin1String(part)))
            return true;
    }
    // These short names must match a whole word, since as substrings they would hit harmless
    // names: "shipping" contains "pin".
    static const QStringList secretWords = {
        QStringLiteral("pass"),   QStringLiteral("pin"),           QStringLiteral("otp"),
        QStringLiteral("code"),   QStringLiteral("key"),           QStringLiteral("signature"),
        QStringLiteral("cookie"), QStringLiteral("authorization"), QStringLiteral("cccd"),
        QStringLiteral("cmnd"),
    };
    const QStringList words = wordsOf(name);
    for (const QString &word : words) {
        if (secretWords.contains(word))
            return true;
    }
    // A payment gateway's Client ID is one of its three keys; the server
    // itself shows no more than its last four characters.
    return words == QStringList{QStringLiteral("client"), QStringLiteral("id")};
}

QJsonValue redactJson(const QJsonValue &value)
{
    return redactIn(value, false);
}

QString redactedUrl(const QUrl &url)
{
    if (!url.hasQuery())
        return url.toString(QUrl::FullyEncoded);
    QUrlQuery query(url);
    QStringList parts;
    // Names are decoded before the test, so "%74oken" is recognised as "token"; names and unmasked
    // values are then encoded again.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        parts.append(encodeQueryComponent(key) + u'='
                     + (isSecretField(key) ? redactedMark : encodeQueryComponent(value)));
    }
    QUrl copy = url;
    copy.setQuery(QString());
    return copy.toString(QUrl::FullyEncoded) + u'?' + parts.join(u'&');
}

QStringList redactedHeaderLines(const HeaderItems &headers)
{
    QStringList lines;
    for (const auto &[name, value] : headers) {
        lines.append(QString::fromLatin1(name) + QStringLiteral(": ")
                     + (isSecretHeader(name) ? redactedMark : QString::fromUtf8(value)));
    }
    return lines;
}

QString redactedBody(const QByteArray &body, const QJsonValue &json)
{
    if (body.isEmpty() && json.isUndefined())
        return QStringLiteral("(empty)");
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(redactJson(json).toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(redactJson(json).toArray()).toJson(QJsonDocument::Compact));
    // A bare JSON string or number also ends here, so only its size is logged.
    return QStringLiteral("(%1 bytes, not JSON)").arg(body.size());
}

}  // namespace quoven
