#pragma once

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

}  // namespace quoven::standin
