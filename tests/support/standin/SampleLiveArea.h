#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven::standin {

class SampleStore;

// The sample store's live side: the store socket "/ws/{store}" (refused
// with 401 without a valid bearer token, 403 for another store), the open
// staff calls ("/stores/{id}/staff-calls", ".../{call}/handle") and the
// events the socket sends when the store's data changes.

// Sends `event` to every open socket of the sample store's channel.
void sendStoreEvent(SampleStore &store, const QJsonObject &event);

// A guest order placed now at a table (PENDING, unpaid), announced as
// "NEW_ORDER"; returns the order.
QJsonObject addSampleLiveOrder(SampleStore &store);
// Moves the oldest open order of today one step on (PENDING → PREPARING →
// COMPLETED), announced as "ORDER_STATUS_UPDATED"; false when none is open.
bool advanceSampleOrder(SampleStore &store);
// A guest at `tableId` (a seated table when empty) calls the staff; the
// call is listed and announced as "STAFF_CALL". Returns the call.
QJsonObject addSampleStaffCall(SampleStore &store, const QString &tableId = {});

// A busy store: a new order about every 20 s, status moves in between, a
// staff call about every two minutes.
void setSampleStoreBusy(SampleStore &store, bool busy);
bool isSampleStoreBusy(SampleStore &store);

}  // namespace quoven::standin
