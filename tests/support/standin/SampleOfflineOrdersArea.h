#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;

// How the sample store answers counter orders sent from a device queue:
// "normal", "busy" (503 with the code BUSY: the store is there but cannot
// take them now) or "down" (503 without a code: the service behind the
// store is unavailable). For the demo's control route and for tests.
bool setOfflineOrdersAnswer(SampleStore &store, const QString &mode);
QString offlineOrdersAnswer(SampleStore &store);

}  // namespace quoven::standin
