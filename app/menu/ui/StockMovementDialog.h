#pragma once

#include "menu/InventoryItem.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// "Điều chỉnh kho — name (unit)": a stock movement of one item. Apply is
// enabled only for a quantity above 0, a note within 500 characters and no
// move of the item under way, from this dialog or from one closed while its
// move was out (the writes under way are the app's, not the dialog's). The
// movement carries the dialog's request id, made when
// it opens: a failure keeps the dialog open with everything typed and the
// next Apply sends the same id, unless the server answered 409. The list
// reloads after every answer. Returns the dialog's route.
DialogRoute *openAdjustStockDialog(QWidget *context, ProviderContainer &container, const InventoryItem &item);

// The restock flow: waits for the ingredient list (a load under way is
// waited for), then "Nhập kho" / "Restock" with the ingredient picked from
// the list (the first at first). A list that loaded empty opens the new
// ingredient dialog instead; a list whose last load failed shows the failure
// with a retry instead of pretending the store has no ingredients. Ends
// early when `context` is gone after the wait.
QCoro::Task<> openRestockDialog(QPointer<QWidget> context, ProviderContainer *container);

// The restock dialog itself over a loaded, non-empty list.
DialogRoute *openRestockDialogWith(QWidget *context, ProviderContainer &container, const QList<InventoryItem> &items);

}  // namespace quoven
