/*
 * Sorts the store's text frames by their "type" field. Both public functions parse the frame
 * afresh through one shared helper and keep no state between calls, so they can be called in
 * either order on the same frame. The types they accept do not overlap: a frame that gives a
 * result from one gives none from the other.
 */
#include "core/realtime/StoreFrames.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace quoven {

namespace {

std::optional<QJsonObject> storeFrameObject(const QString &frame)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &error);
    // Valid JSON can still be an array: [1] parses without an error and is turned away by the
    // second test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

}  // namespace

std::optional<RealtimeEvent> realtimeEventKind(const QString &frame)
{
    const std::optional<QJsonObject> object = storeFrameObject(frame);
    if (!object)
        return std::nullopt;
    // A missing or non-string type reads as an empty string, which matches no kind below, so such
    // a frame gives none.
    const QString type = object->value(QLatin1String("type")).toString();
    static const QStringList orderKinds{
        QStringLiteral("NEW_ORDER"),        QStringLiteral("ORDER_STATUS_UPDATED"),
        QStringLiteral("ORDER_ITEM_STATUS_UPDATED"), QStringLiteral("ORDER_CANCELLED"),
        QStringLiteral("PAYMENT_STATUS_UPDATED"),    QStringLiteral("PAYMENT_REFUNDED"),
    };
    if (orderKinds.contains(type))
        return RealtimeEvent::orders;
    if (type == QLatin1String("SESSION_CLOSED"))
        return RealtimeEvent::tables;
    return std::nullopt;
}

std::optional<QJsonObject> staffCallMessage(const QString &frame)
{
    const std::optional<QJsonObject> object = storeFrameObject(frame);
    if (!object)
        return std::nullopt;
    const QString type = object->value(QLatin1String("type")).toString();
    if (type == QLatin1String("STAFF_CALL") || type == QLatin1String("STAFF_CALL_HANDLED"))
        return object;
    return std::nullopt;
}

}  // namespace quoven
