/*
 * Turns one text frame of the desk channel into a DeskMessage. The frame must parse as a JSON
 * object; after that, a wrong or missing field only leaves its part empty, so "{}" still gives a
 * message while "[]" gives none. Data values of mixed JSON types are flattened to text one by one.
 */
#include "desktop/DeskMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace quoven {

namespace {

QString deskDataText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers as plain digits (12, not 12.0 or 1.2e+01); one past
        // the range of qint64 (1e300) cannot be cast, and keeps its own form.
        const double number = value.toDouble();
        // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::trunc(number) == number && std::abs(number) < 9.2e18)
            return QString::number(qint64(number));
        // Seventeen significant digits are enough to read back the same double: 1.5 stays "1.5",
        // but 0.1 becomes "0.10000000000000001".
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

}  // namespace

std::optional<DeskMessage> decodeDeskMessage(const QString &frame)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    DeskMessage message;
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue body = object.value(QStringLiteral("body"));
    message.title = title.isString() ? title.toString() : QString();
    message.body = body.isString() ? body.toString() : QString();
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (data.isObject()) {
        const QJsonObject entries = data.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // A null entry is skipped rather than stored as empty text, so a reader can tell it
            // from a real "".
            if (it.value().isNull() || it.value().isUndefined())
                continue;
            message.data.insert(it.key(), deskDataText(it.value()));
        }
    }
    return message;
}

}  // namespace quoven
