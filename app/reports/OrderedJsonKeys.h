#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace quoven {

// QJsonObject sorts its keys, yet an activity's details read in the order the
// server wrote them. This walks the raw reply bytes of the activity log
// ({"activities": [ {..., "metadata": {...}}, ... ]}) and gives, for each
// element of "activities" in turn, the keys of its "metadata" object in the
// order of the bytes (a repeated key keeps its last place, as the parsed
// value keeps the last value). An element without an object "metadata" gives
// an empty list. Bytes that do not read as JSON give an empty result; the
// caller then falls back to the parsed object's order.
QList<QStringList> activityMetadataKeyOrders(const QByteArray &body);

// What the same pass reads of each element: its metadata keys in order and
// the raw text (a string with its quotes, or any other value as written;
// empty when absent, the last one when repeated) of its top-level text
// fields, which the caller reads straight from the bytes rather than looking
// each up in the parsed object. The views point into `body`.
enum class ActivityRawField { id, action, resourceType, resourceId, resourceName, staffName, createdAt, count };
struct ActivityRawElement
{
    QStringList metadataKeys;
    QByteArrayView fields[int(ActivityRawField::count)];
};
QList<ActivityRawElement> activityRawElements(const QByteArray &body);

}  // namespace quoven
