#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace quoven {

// An activity's details, in the order the server wrote them.
using ActivityMetadata = QList<std::pair<QString, QJsonValue>>;

// What a staff member did in the store, as the server recorded it.
struct StaffActivity
{
    QString action;        // upper-case code, e.g. "CANCEL_ORDER"
    QString resourceType;  // upper-case code, e.g. "MENU_ITEM"
    QString resourceId;
    QString resourceName;
    QString staffName;
    ActivityMetadata metadata;
    QString createdAt;  // ISO-8601 as sent, not parsed

    // The value under `key`, undefined when absent.
    QJsonValue metadataValue(const QString &key) const;
    bool hasMetadata(const QString &key) const;

    bool operator==(const StaffActivity &) const = default;
};

// One activity object. The metadata follows `keyOrder` where it names the
// keys (the order of the reply bytes), then any other key in the parsed
// object's order. A present "metadata" that is not an object, or a field of
// the wrong type, throws RecordParseFailure.
StaffActivity parseStaffActivity(const QJsonObject &json, const QStringList &keyOrder = {});

// The activity log of a range: the activities in the reply's order, and
// whether the server sent only the most recent part of the range.
struct StaffActivityLog
{
    QList<StaffActivity> activities;
    bool truncated = false;

    bool operator==(const StaffActivityLog &) const = default;
};

// The reply {"activities": [...], "truncated": bool}: `json` is the parsed
// body, `body` its bytes (read for the metadata key order). A body that is
// not an object, or an "activities" that is not a list, throws.
StaffActivityLog staffActivityLogFromReply(const QJsonValue &json, const QByteArray &body);

}  // namespace quoven
