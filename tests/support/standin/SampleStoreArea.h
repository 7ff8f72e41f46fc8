#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quoven::standin {

class SampleStore;

// The settings document of one of the sample stores, as GET
// "/stores/{id}/settings" answers it. The demo store is fully set up; any
// other store starts as a new one: its name (when known) and nothing else.
QJsonObject sampleStoreSettings(SampleStore &store, const QString &storeId);
// Replaces a store's document, for a new store (sign-up) or a test.
void setSampleStoreSettings(SampleStore &store, const QString &storeId, const QJsonObject &settings);

// Replaces a store's shop networks (GET "/stores/{id}/networks"), for a test.
void setSampleNetworks(SampleStore &store, const QString &storeId, const QJsonArray &networks);

}  // namespace quoven::standin
