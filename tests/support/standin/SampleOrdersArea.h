#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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
    // Orders made under a client_order_id, by "store|client_order_id": the
    // order's id and the item list it was made from.
    struct KeyedOrder
    {
        QString orderId;
        QByteArray items;
    };
    QHash<QString, KeyedOrder> byClientKey;
    // The next this many counter orders are stored and then never answered:
    // a reply lost on its way back, as a client with a receive time-out sees
    // it.
    int loseCounterAnswers = 0;
};

// Adds a new order (newest first) with the next id and number, kept under
// its client_order_id when it has one. Returns the stored order.
const QJsonObject &addSampleOrder(SampleOrdersData &data, QJsonObject order, const QString &storeId,
                                  const QString &clientOrderId, const QByteArray &items = {});
// Whether an order belongs to a store: the generated sample orders are the
// demo store's; orders made later carry the store they were made in.
bool sampleOrderInStore(const QJsonObject &order, const QString &storeId);
// The order made under a client_order_id, if any.
const QJsonObject *sampleOrderForKey(const SampleOrdersData &data, const QString &storeId, const QString &clientOrderId);

SampleOrdersData makeSampleOrders(const QDateTime &now);

// The data the installed area serves, for tests that look up or change an
// order; none before installOrdersArea ran.
SampleOrdersData *sampleOrdersOf(SampleStore &store);

}  // namespace quoven::standin
