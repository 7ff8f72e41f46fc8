#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <coroutine>
#include <optional>

namespace quoven {

// Strict readers for the order and table records. A missing or null key
// gives the default; a value of the wrong JSON type throws RecordParseFailure
// so that the whole reply fails instead of showing half a list.
namespace recordfields {

QString text(const QJsonObject &json, QLatin1StringView key, const QString &fallback = {});
// Present text, or none for a missing or null key.
std::optional<QString> optionalText(const QJsonObject &json, QLatin1StringView key);
// A required text (RecordParseFailure when missing, null or not text).
QString requiredText(const QJsonObject &json, QLatin1StringView key);
// Any JSON number, truncated toward zero (12.9 reads as 12).
qint64 integer(const QJsonObject &json, QLatin1StringView key, qint64 fallback = 0);
std::optional<qint64> optionalInteger(const QJsonObject &json, QLatin1StringView key);
std::optional<double> optionalReal(const QJsonObject &json, QLatin1StringView key);
bool flag(const QJsonObject &json, QLatin1StringView key, bool fallback = false);
std::optional<bool> optionalFlag(const QJsonObject &json, QLatin1StringView key);
// An ISO-8601 text read as parseIsoTime does; none when missing, null,
// empty or unparsable. A value that is not text (a number) fails the read.
std::optional<QDateTime> optionalTime(const QJsonObject &json, QLatin1StringView key);
// The list under `key` ([] when missing or null); every element must be an
// object.
QList<QJsonObject> objectList(const QJsonObject &json, QLatin1StringView key);

// Parses an ISO-8601 time text; none for an empty or unparsable one. A text
// with "Z" or an offset ("+07:00", "-05:30") is the instant it names; a text
// without either is the store's wall time (the server writes such moments on
// the store's clock), so it shows as written whatever zone the PC is set to.
// The one reader of moment texts: every record and screen reads them here.
std::optional<QDateTime> parseIsoTime(const QString &text);
std::optional<QDateTime> parseIsoTime(QStringView text);

}  // namespace recordfields

class Ref;

// A list provider awaits this while no store is chosen, so its screen stays
// in its loading face until the store comes and the provider is built again.
// The wait ends when that build is dropped (rebuild, disposal or the
// container's end), with a failure nobody reads: a dropped build's outcome is
// discarded, and its coroutines are freed instead of waiting forever.
struct UntilStoreChosen
{
    Ref &ref;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting) const;
    void await_resume() const;
};

}  // namespace quoven
