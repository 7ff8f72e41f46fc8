/*
 * Reads single values out of a reply's JSON object by key. Numbers, flags and times are checked
 * here and fall back to a default, while texts and lists are passed on to the recordfields
 * readers. A reply goes through replyObject first, and the object it returns is what the other
 * readers take.
 */
#include "support/ZnsFields.h"

#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <QJsonValue>
#include <cmath>
#include <string>

namespace quoven::znsfields {

std::optional<qint64> optionalInteger(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // 12.9 reads as 12 and -12.9 as -12; the range test below keeps the cast to qint64 from
    // overflowing.
    const double number = std::trunc(value.toDouble());
    // Beyond what a double holds exactly no amount or count is meant.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

qint64 integer(const QJsonObject &json, QLatin1StringView key)
{
    return optionalInteger(json, key).value_or(0);
}

bool flag(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isBool() && value.toBool();
}

QString text(const QJsonObject &json, QLatin1StringView key)
{
    return recordfields::text(json, key);
}

std::optional<QDateTime> time(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    return recordfields::parseIsoTime(value.toString());
}

QList<QJsonObject> objectList(const QJsonObject &json, QLatin1StringView key)
{
    return recordfields::objectList(json, key);
}

QJsonObject replyObject(const ApiReply &reply, const char *what)
{
    // Tested before the JSON, so that a body of nothing but whitespace also reads as {} and does
    // not throw.
    if (reply.body.trimmed().isEmpty())
        return {};
    if (!reply.json.isObject())
        throw RecordParseFailure(std::string(what) + ": reply is not an object");
    return reply.json.toObject();
}

}  // namespace quoven::znsfields
