#pragma once

#include "orders/DiningTable.h"
#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + id + "/tables".
QString tablesPath(const QString &storeId);
// "/admin/tables/" + id + "/qr/image".
QString tableQrImagePath(const QString &tableId);

// The table requests. Failures propagate (HttpFailure, RecordParseFailure).
class TablesRepository
{
public:
    explicit TablesRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<QList<DiningTable>> fetchTables(QString storeId);
    QCoro::Task<> addTable(QString storeId, QString tableNumber);
    // `prefix` is sent only when not empty.
    QCoro::Task<> addTableRange(QString storeId, int start, int end, QString prefix);
    // "HOURLY" with the price, or "NONE" with 0.
    QCoro::Task<> setPricing(QString storeId, QString tableId, bool hourly, qint64 hourlyPrice);
    QCoro::Task<> deleteTable(QString storeId, QString tableId);
    QCoro::Task<> regenerateQr(QString tableId);
    QCoro::Task<> setQrEnabled(QString tableId, bool enabled);
    // The raw image bytes, never retried automatically; empty without a body.
    QCoro::Task<QByteArray> downloadTableQrImage(QString tableId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider;

// The store's dining tables in the server's order, kept for the session;
// loads only once a store is chosen.
extern const AsyncProvider<QList<DiningTable>> diningTablesProvider;

}  // namespace quoven
