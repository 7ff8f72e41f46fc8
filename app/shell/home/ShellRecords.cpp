/*
 * Turns JSON objects into the small records the shell reads, keeping id and status as text.
 */
#include "shell/home/ShellRecords.h"

#include <QJsonArray>
#include <QJsonValue>

namespace quoven {

namespace {

// A number becomes text, so 42 and "42" both give "42"; a missing value or another type gives an
// empty string.
QString textOf(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

}  // namespace

PendingRow PendingRow::fromJson(const QJsonObject &json)
{
    return PendingRow{textOf(json, "id"), textOf(json, "status")};
}

PayrollPeriod PayrollPeriod::fromJson(const QJsonObject &json)
{
    return PayrollPeriod{textOf(json, "id"), textOf(json, "status")};
}

}  // namespace quoven
