#include "reports/StaffActivity.h"

#include "core/session/SignedInUser.h"
#include "reports/OrderedJsonKeys.h"
#include "reports/ReportJson.h"

#include <QJsonArray>

namespace quoven {

QJsonValue StaffActivity::metadataValue(const QString &key) const
{
    for (const auto &[name, value] : metadata) {
        if (name == key)
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool StaffActivity::hasMetadata(const QString &key) const
{
    for (const auto &entry : metadata) {
        if (entry.first == key)
            return true;
    }
    return false;
}

StaffActivity parseStaffActivity(const QJsonObject &json, const QStringList &keyOrder)
{
    StaffActivity activity;
    jsonText(json.value(QLatin1StringView("id")));
    activity.action = jsonText(json.value(QLatin1StringView("action")));
    activity.resourceType = jsonText(json.value(QLatin1StringView("resource_type")));
    activity.resourceId = jsonText(json.value(QLatin1StringView("resource_id")));
    activity.resourceName = jsonText(json.value(QLatin1StringView("resource_name")));
    activity.staffName = jsonText(json.value(QLatin1StringView("staff_name")));
    activity.createdAt = jsonText(json.value(QLatin1StringView("created_at")));
    const QJsonValue metadata = json.value(QLatin1StringView("metadata"));
    if (!metadata.isUndefined() && !metadata.isNull() && !metadata.isObject())
        throw RecordParseFailure("staff activity: metadata is not an object");
    const QJsonObject object = metadata.toObject();
    if (object.isEmpty())
        return activity;
    activity.metadata.reserve(object.size());
    qsizetype ordered = 0;
    for (const QString &key : keyOrder) {
        const auto found = object.constFind(key);
        if (found != object.constEnd()) {
            activity.metadata.append({key, found.value()});
            ++ordered;
        }
    }
    // The bytes named every key (the usual case): nothing is left over.
    if (ordered == object.size())
        return activity;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!keyOrder.contains(it.key()))
            activity.metadata.append({it.key(), it.value()});
    }
    return activity;
}

StaffActivityLog staffActivityLogFromReply(const QJsonValue &json, const QByteArray &body)
{
    const QJsonObject reply = requireReplyObject(json, "staff activities");
    const QList<QJsonObject> items = jsonMapList(reply.value(QStringLiteral("activities")));
    QList<QStringList> orders = activityMetadataKeyOrders(body);
    // The bytes and the parsed list must agree element for element; else the
    // parsed order is all there is.
    if (orders.size() != items.size())
        orders.clear();
    StaffActivityLog log;
    log.activities.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        log.activities.append(parseStaffActivity(items.at(i), orders.isEmpty() ? QStringList{} : orders.at(i)));
    log.truncated = jsonBool(reply.value(QStringLiteral("truncated")));
    return log;
}

}  // namespace quoven
