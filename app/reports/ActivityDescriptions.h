#pragma once

#include "reports/StaffActivity.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace quoven {

// Texts of staff activities in the user's language. `language` is "vi" or
// "en". The labels of action codes, resource types and metadata keys are
// Vietnamese for "vi" and English otherwise; the value texts are English for
// "en" and Vietnamese otherwise.

// The label of an action code; an unknown code comes back unchanged.
QString activityActionLabel(const QString &action, const QString &language);
// The label of a resource type; an unknown type comes back unchanged.
QString resourceTypeLabel(const QString &type, const QString &language);
// The label of a metadata key; an unknown key with its first character
// upper-cased.
QString metadataKeyLabel(const QString &key, const QString &language);
// The label of a store-setting field; an unknown field unchanged.
QString settingFieldLabel(const QString &field, const QString &language);
// "true" → On, "false" → Off; any other text unchanged.
QString onOffText(const QString &text, const QString &language);
// A store setting's value as shown in a settings change.
QString settingValueText(const QString &field, const QJsonValue &value, const QString &language);
// The value of one metadata entry.
QString metadataValueText(const QString &key, const QJsonValue &value, const QString &language);
// "label: value" of one metadata entry; `unit` joins the quantities.
QString metadataEntryText(const QString &key, const QJsonValue &value, const QString &language,
                          const QString &unit = {});

// The one-line description of an activity's details, in their own order;
// "" when there is nothing to show.
QString describeActivityMetadata(const ActivityMetadata &metadata, const QString &language);
// The same without the entries of `leftOut` (keys a row already says).
QString describeActivityMetadata(const ActivityMetadata &metadata, const QString &language,
                                 const QStringList &leftOut);

// Whether a key or a setting field names a secret (a password, token, api
// key, secret or checksum). Its values are never shown: they read
// "(đã đổi)" / "(changed)". The guest Wi-Fi password stays readable, since the
// store prints it for its guests.
bool isSecretActivityKey(const QString &key);
QString maskedSecretText(const QString &language);

// A JSON value written as text: a whole number without decimals, true/false,
// "" for null, objects and lists as compact JSON with every secret-named key
// inside them masked in `language`.
QString activityValueAsText(const QJsonValue &value, const QString &language);

}  // namespace quoven
