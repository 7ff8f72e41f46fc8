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

namespace {

// The metadata of an activity object, in `keyOrder` where it names the keys.
void readActivityMetadata(const QJsonObject &json, const QStringList &keyOrder, StaffActivity *activity)
{
    const QJsonValue metadata = json.value(QLatin1StringView("metadata"));
    if (!metadata.isUndefined() && !metadata.isNull() && !metadata.isObject())
        throw RecordParseFailure("staff activity: metadata is not an object");
    const QJsonObject object = metadata.toObject();
    if (object.isEmpty())
        return;
    activity->metadata.reserve(object.size());
    qsizetype ordered = 0;
    for (const QString &key : keyOrder) {
        const auto found = object.constFind(key);
        if (found != object.constEnd()) {
            activity->metadata.append({key, found.value()});
            ++ordered;
        }
    }
    // The bytes named every key (the usual case): nothing is left over.
    if (ordered == object.size())
        return;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!keyOrder.contains(it.key()))
            activity->metadata.append({it.key(), it.value()});
    }
}

}  // namespace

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
    readActivityMetadata(json, keyOrder, &activity);
    return activity;
}

namespace {

// One text field of an activity: straight from its bytes when they are a
// plain string (no escapes), else as the parsed object has it (absent, null,
// escaped, or of the wrong type, which throws).
QString activityFieldText(const QJsonObject &json, QLatin1StringView key, QByteArrayView raw)
{
    if (raw.size() >= 2 && raw.front() == '"' && !raw.contains('\\'))
        return QString::fromUtf8(raw.sliced(1, raw.size() - 2));
    return jsonText(json.value(key));
}

// An activity read with what the byte pass found: the same result as
// parseStaffActivity, without looking each text field up in the object.
StaffActivity activityFromRawElement(const QJsonObject &json, const ActivityRawElement &raw)
{
    const auto field = [&](QLatin1StringView key, ActivityRawField which) {
        return activityFieldText(json, key, raw.fields[int(which)]);
    };
    StaffActivity activity;
    field(QLatin1StringView("id"), ActivityRawField::id);
    activity.action = field(QLatin1StringView("action"), ActivityRawField::action);
    activity.resourceType = field(QLatin1StringView("resource_type"), ActivityRawField::resourceType);
    activity.resourceId = field(QLatin1StringView("resource_id"), ActivityRawField::resourceId);
    activity.resourceName = field(QLatin1StringView("resource_name"), ActivityRawField::resourceName);
    activity.staffName = field(QLatin1StringView("staff_name"), ActivityRawField::staffName);
    activity.createdAt = field(QLatin1StringView("created_at"), ActivityRawField::createdAt);
    readActivityMetadata(json, raw.metadataKeys, &activity);
    return activity;
}

}  // namespace

StaffActivityLog staffActivityLogFromReply(const QJsonValue &json, const QByteArray &body)
{
    const QJsonObject reply = requireReplyObject(json, "staff activities");
    const QList<QJsonObject> items = jsonMapList(reply.value(QStringLiteral("activities")));
    const QList<ActivityRawElement> raws = activityRawElements(body);
    // The bytes and the parsed list must agree element for element; else the
    // parsed object (and its order) is all there is.
    const bool fromBytes = raws.size() == items.size();
    StaffActivityLog log;
    log.activities.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        log.activities.append(fromBytes ? activityFromRawElement(items.at(i), raws.at(i)) : parseStaffActivity(items.at(i)));
    log.truncated = jsonBool(reply.value(QStringLiteral("truncated")));
    return log;
}

}  // namespace quoven
