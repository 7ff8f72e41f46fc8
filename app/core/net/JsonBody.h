#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace quoven {

// A reply body as JSON: an object or an array; undefined when the body is
// empty, not JSON, or a bare scalar.
QJsonValue decodeJsonBody(const QByteArray &body);

// Any JSON value as compact text: an object, an array or a bare scalar
// ("\"text\"", 12, true, null).
QByteArray compactJsonText(const QJsonValue &value);

}  // namespace quoven
