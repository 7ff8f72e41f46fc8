/*
 * Converts single JSON values into C++ values for the report records. The value readers share one
 * pattern: null or undefined gives a default, another JSON type ends in wrongType, and what is
 * left is converted. jsonDouble builds on jsonDoubleOrNull and jsonIntList on jsonInt, so their
 * checks stay in one place. No state is kept between calls.
 */
#include "reports/ReportJson.h"

#include "core/session/SignedInUser.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

namespace quoven {

namespace {

bool isNullish(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

// Does not return, so a reader can go straight on to the conversion after its type check.
[[noreturn]] void wrongType(const char *expected)
{
    throw RecordParseFailure(std::string("report value: expected ") + expected);
}

}  // namespace

qint64 jsonInt(const QJsonValue &value)
{
    if (isNullish(value))
        return 0;
    if (!value.isDouble())
        wrongType("a number");
    // As a double the largest qint64 rounds up to 2^63, one more than fits. The upper test is
    // therefore >=, since casting 2^63 itself would be undefined.
    const double d = std::trunc(value.toDouble());
    // Out-of-range values saturate rather than overflow into nonsense.
    if (d >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

double jsonDouble(const QJsonValue &value)
{
    // Only null and undefined become 0.0 here; a text still throws inside jsonDoubleOrNull.
    return jsonDoubleOrNull(value).value_or(0.0);
}

std::optional<double> jsonDoubleOrNull(const QJsonValue &value)
{
    if (isNullish(value))
        return std::nullopt;
    if (!value.isDouble())
        wrongType("a number");
    return value.toDouble();
}

QList<QJsonObject> jsonMapList(const QJsonValue &value)
{
    QList<QJsonObject> list;
    if (isNullish(value))
        return list;
    if (!value.isArray())
        wrongType("a list");
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        // A null element is not an object, so [{}, null] throws instead of skipping the null.
        if (!element.isObject())
            wrongType("a list of objects");
        list.append(element.toObject());
    }
    return list;
}

QString jsonText(const QJsonValue &value)
{
    if (isNullish(value))
        return {};
    if (!value.isString())
        wrongType("a text");
    return value.toString();
}

bool jsonBool(const QJsonValue &value, bool fallback)
{
    if (isNullish(value))
        return fallback;
    if (!value.isBool())
        wrongType("a boolean");
    return value.toBool();
}

QJsonObject jsonObject(const QJsonValue &value)
{
    if (isNullish(value))
        return {};
    if (!value.isObject())
        wrongType("an object");
    return value.toObject();
}

QList<qint64> jsonIntList(const QJsonValue &value)
{
    QList<qint64> list;
    if (isNullish(value))
        return list;
    if (!value.isArray())
        wrongType("a list");
    // [1, null, 2.9] gives 1, 0, 2; a text among the elements throws.
    for (const QJsonValue &element : value.toArray())
        list.append(jsonInt(element));
    return list;
}

QStringList jsonTextList(const QJsonValue &value)
{
    QStringList list;
    if (isNullish(value))
        return list;
    if (!value.isArray())
        wrongType("a list");
    for (const QJsonValue &element : value.toArray()) {
        // Null elements throw here, unlike in jsonIntList, where they read as 0.
        if (!element.isString())
            wrongType("a list of texts");
        list.append(element.toString());
    }
    return list;
}

QJsonObject requireReplyObject(const QJsonValue &body, const char *what)
{
    // Stricter than jsonObject: a null or undefined body throws too instead of reading as an empty
    // object.
    if (!body.isObject())
        throw RecordParseFailure(std::string(what) + ": reply is not an object");
    return body.toObject();
}

}  // namespace quoven
