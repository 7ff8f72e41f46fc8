#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// Readers of single JSON values shared by the report records. An absent key
// (QJsonValue::Undefined) reads like null; any other JSON type than the one
// asked for throws RecordParseFailure, so a reply of the wrong shape fails as
// a whole instead of showing made-up figures.

// A number truncated toward zero (12.9 -> 12, -3.7 -> -3); null gives 0.
qint64 jsonInt(const QJsonValue &value);
// Any number as a real; null gives 0.0.
double jsonDouble(const QJsonValue &value);
// Any number as a real; null gives none.
std::optional<double> jsonDoubleOrNull(const QJsonValue &value);
// A list whose elements are all objects; null gives an empty list.
QList<QJsonObject> jsonMapList(const QJsonValue &value);
// A text; null gives "".
QString jsonText(const QJsonValue &value);
// A boolean; null gives `fallback`.
bool jsonBool(const QJsonValue &value, bool fallback = false);
// An object; null gives an empty one.
QJsonObject jsonObject(const QJsonValue &value);
// A list of numbers, null elements reading as 0; null gives an empty list.
QList<qint64> jsonIntList(const QJsonValue &value);
// A list of texts; null gives an empty list.
QStringList jsonTextList(const QJsonValue &value);

// A reply body that must be a JSON object (`what` names it in the failure).
QJsonObject requireReplyObject(const QJsonValue &body, const char *what);

}  // namespace quoven
