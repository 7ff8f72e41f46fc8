#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

namespace quoven::standin {

class SampleStore;

// The sample store's orders, tables and staff: one realistic day (about 120
// orders across 12 tables and the remote channel) and 90 days of history,
// made from a fixed seed relative to `now`, so tests and the demo see the
// same store and the demo always has a today. Times are store time (UTC+7).
struct SampleOrdersData
{
    QList<QJsonObject> orders;  // full orders with "id", newest first
    QList<QJsonObject> tables;
    QList<QJsonObject> staff;
};

SampleOrdersData makeSampleOrders(const QDateTime &now);

// The data the installed area serves, for tests that look up or change an
// order; none before installOrdersArea ran.
SampleOrdersData *sampleOrdersOf(SampleStore &store);

}  // namespace quoven::standin
