/*
 * Reads typed values out of a JSON object by key. A missing key and an explicit null are treated
 * alike and give the fallback, none or an empty list, except in requiredText. A value of another
 * type throws RecordParseFailure with the key in its message. The integer and flag readers with a
 * fallback, and the time reader, build on the optional ones and so share their checks.
 */
#include "orders/RecordFields.h"

#include "core/session/SignedInUser.h"

#include <QJsonArray>
#include <cmath>
#include <string>

namespace quoven::recordfields {

namespace {

// Never returns, so the readers go on after a failed check without a return of their own.
[[noreturn]] void throwWrongType(QLatin1StringView key, const char *what)
{
    // The key is copied with its length because a string view need not end in a zero byte.
    throw RecordParseFailure(std::string("field ") + std::string(key.data(), size_t(key.size())) + " is not "
                             + what);
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

}  // namespace

QString text(const QJsonObject &json, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isString())
        throwWrongType(key, "text");
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throwWrongType(key, "text");
    return value.toString();
}

QString requiredText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    // Missing and null values are not strings either, so this one check refuses them too. An empty
    // text passes.
    if (!value.isString())
        throwWrongType(key, "a required text");
    return value.toString();
}

qint64 integer(const QJsonObject &json, QLatin1StringView key, qint64 fallback)
{
    // The fallback stands in for an absent value only; a wrong type still throws.
    return optionalInteger(json, key).value_or(fallback);
}

std::optional<qint64> optionalInteger(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throwWrongType(key, "a number");
    // Cuts toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    const double number = std::trunc(value.toDouble());
    // The limit lies just under 2^53, about 9.007e15, up to which a double holds each whole number
    // exactly. It also keeps the cast below within qint64.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        throwWrongType(key, "a whole number in range");
    return qint64(number);
}

std::optional<double> optionalReal(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throwWrongType(key, "a number");
    return value.toDouble();
}

bool flag(const QJsonObject &json, QLatin1StringView key, bool fallback)
{
    return optionalFlag(json, key).value_or(fallback);
}

std::optional<bool> optionalFlag(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        throwWrongType(key, "yes/no");
    return value.toBool();
}

// A value that is not text throws, but text that is no readable time gives none, just like an
// absent one.
std::optional<QDateTime> optionalTime(const QJsonObject &json, QLatin1StringView key)
{
    const std::optional<QString> raw = optionalText(json, key);
    if (!raw)
        return std::nullopt;
    return parseIsoTime(*raw);
}

QList<QJsonObject> objectList(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        throwWrongType(key, "a list");
    const QJsonArray array = value.toArray();
    QList<QJsonObject> out;
    out.reserve(array.size());
    // One element that is not an object refuses the whole list; none is skipped silently.
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throwWrongType(key, "a list of objects");
        out.append(element.toObject());
    }
    return out;
}

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Text without a zone or offset is read as local time, while a closing "Z" makes it UTC.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

}  // namespace quoven::recordfields
