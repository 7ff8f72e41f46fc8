/*
 * Reads the error code, the error text and one special refusal out of a server's JSON reply. Each
 * reader first checks that the body is an object, then looks at "error", which may be an object or
 * a bare value. Missing keys come back as undefined values and end as none, an empty text or
 * false.
 */
#include "core/errors/ApiErrorBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace quoven {

namespace {

// A JSON value written as text: texts as they are, numbers and booleans in
// their usual form; null and absent values are no text.
std::optional<QString> asText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers are written through qint64, because the plain double form keeps six
        // digits: 1234567 would become "1.23457e+06". Below 9e15 a double holds whole numbers
        // exactly, so the cast loses nothing.
        if (d == std::trunc(d) && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<QString> nonEmpty(std::optional<QString> text)
{
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<QString> apiErrorCode(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue error = object.value(QLatin1String("error"));
    // An "error" object decides alone: without a text "code" inside it the answer is none, even if
    // the body has a top-level "code".
    if (error.isObject()) {
        const QJsonValue code = error.toObject().value(QLatin1String("code"));
        if (code.isString())
            return code.toString();
        return std::nullopt;
    }
    const QJsonValue code = object.value(QLatin1String("code"));
    if (code.isString())
        return code.toString();
    if (error.isString()) {
        // Tells a code from a sentence: "NOT_FOUND" passes, "Not found" does not, nor does a
        // single letter.
        static const QRegularExpression codeShape(QStringLiteral("^[A-Z][A-Z0-9_]+$"));
        const QString text = error.toString();
        if (codeShape.match(text).hasMatch())
            return text;
    }
    return std::nullopt;
}

std::optional<QString> apiErrorMessageFromBody(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonValue error = body.toObject().value(QLatin1String("error"));
    if (error.isObject())
        return nonEmpty(asText(error.toObject().value(QLatin1String("message"))));
    return nonEmpty(asText(error));
}

bool isReusedRequestIdError(const QJsonValue &body)
{
    if (!body.isObject())
        return false;
    const QJsonValue error = body.toObject().value(QLatin1String("error"));
    QString text;
    if (error.isString())
        text = error.toString();
    else if (error.isObject())
        text = error.toObject().value(QLatin1String("message")).toString();
    // This refusal is known by its exact wording, so the text here must stay equal to the
    // server's.
    return text.trimmed() == QLatin1String("client_request_id was already used for a different request");
}

}  // namespace quoven
