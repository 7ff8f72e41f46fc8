#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

struct ApiReply;

// The readers of the Zalo message records. They forgive numbers and flags
// (a value of another kind reads as the default) but not texts and lists: a
// text or a list of the wrong JSON type fails the whole reply with
// RecordParseFailure, as does a list element that is not an object.
namespace znsfields {

// A JSON number truncated toward zero; anything else 0.
qint64 integer(const QJsonObject &json, QLatin1StringView key);
// A JSON number truncated toward zero; anything else none.
std::optional<qint64> optionalInteger(const QJsonObject &json, QLatin1StringView key);
// True only for the JSON value true.
bool flag(const QJsonObject &json, QLatin1StringView key);
// A JSON string; "" when missing or null; another type fails.
QString text(const QJsonObject &json, QLatin1StringView key);
// An ISO 8601 string; none when missing, unparsable or of another type.
std::optional<QDateTime> time(const QJsonObject &json, QLatin1StringView key);
// The objects of a JSON array; empty when missing or null.
QList<QJsonObject> objectList(const QJsonObject &json, QLatin1StringView key);
// The reply's body as an object: an empty body reads as {}; a body that is
// not a JSON object fails.
QJsonObject replyObject(const ApiReply &reply, const char *what);

}  // namespace znsfields

}  // namespace quoven
