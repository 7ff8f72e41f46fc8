#pragma once

#include "core/state/Providers.h"
#include "menu/InventoryItem.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

namespace quoven {

class ReportListsRepository;

// "/stores/{storeId}/inventory/items".
QString inventoryItemsPath(const QString &storeId);
// "/inventory/items/{itemId}/adjust": unlike the lists, without the store.
QString inventoryAdjustPath(const QString &itemId);

// GET the store's items, in the reply's order. No "items" is an empty list;
// an element that is not an object, or one that breaks the reader's types,
// fails the whole list (RecordParseFailure); HttpFailure passes through.
QCoro::Task<QList<InventoryItem>> fetchInventoryItems(std::shared_ptr<ReportListsRepository> repository,
                                                      QString storeId);

// The current store's ingredients. Kept for the session, reloaded on a store
// change and by every write; stays loading without asking anything while no
// store is chosen. In the app-wide reset list.
extern const AsyncProvider<QList<InventoryItem>> inventoryItemsProvider;

// POST a new ingredient: {"name", "unit", "current_quantity",
// "min_quantity"} in that order. The reply is not read.
QCoro::Task<> createInventoryItem(std::shared_ptr<ReportListsRepository> repository, QString storeId,
                                  double currentQuantity, double minQuantity, QString name, QString unit);

// The body of a stock movement: {"type", "quantity", "note"} and, only for a
// non-empty id, "client_request_id", in that order. The note is always sent.
QByteArray inventoryAdjustBody(const QString &clientRequestId, const QString &note, double quantity,
                               const QString &type);

// POST a stock movement of one item. The server applies one id once: a
// retry with the same id and body gets the first answer without moving the
// stock again. The reply is not read; failures pass to the caller.
QCoro::Task<> adjustInventoryItem(std::shared_ptr<ReportListsRepository> repository, QString itemId,
                                  QString clientRequestId, QString note, double quantity, QString type);

// The names of the stock writes among the writes under way
// (core/state/WritesUnderWay.h): one move of an item at a time, and one new
// ingredient of a store at a time, whichever dialog sent it. The request id
// of a move belongs to its dialog, so a dialog closed while its move is out
// and opened again would otherwise send the same move under a new id.
QString stockMoveWriteName(const QString &itemId);
QString newIngredientWriteName(const QString &storeId);

}  // namespace quoven
