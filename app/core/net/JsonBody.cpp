/*
 * Converts between raw bytes and QJsonValue, working around QJsonDocument holding only an object
 * or an array at the top.
 */
#include "core/net/JsonBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quoven {

QJsonValue decodeJsonBody(const QByteArray &body)
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    // An empty {} or [] is returned as such, so it stays distinct from undefined.
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

QByteArray compactJsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: serialise it inside an array and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For 12 the wrapped text is "[12]", 4 bytes long; taking 2 bytes from index 1 leaves "12".
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace quoven
