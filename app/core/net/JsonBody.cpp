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
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

}  // namespace quoven
