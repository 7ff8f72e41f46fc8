#pragma once

#include <QJsonArray>

namespace quoven::standin {

class SampleStore;

// The contracts and papers that end within 30 days from today, as the
// "/expiring" route lists them (kind, employee_name, expires_on).
QJsonArray sampleExpiringFileItems(SampleStore &store);

}  // namespace quoven::standin
