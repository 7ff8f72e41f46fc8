#pragma once

#include "orders/DiningTable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace quoven {

class ProviderContainer;

// One entry of a table's action list.
struct TableAction
{
    QString label;
    std::function<void()> run;
    bool destructive = false;
};

// The five actions of a table: QR code, enable/disable QR, regenerate QR,
// hourly rate, delete. `context` is the tile; dialogs open over its window.
QList<TableAction> tableActionsFor(QWidget *context, ProviderContainer &container, const DiningTable &table);

// Sends one write for a table and reloads the list, after a failure too. A
// failure shows the failure dialog with its friendly sentence over the
// window that held `context`, even when the tile was rebuilt meanwhile. A second write for the same table while one runs
// is ignored: answers false without sending anything.
QCoro::Task<bool> runTableAction(QWidget *context, ProviderContainer &container, QString tableId,
                                 std::function<QCoro::Task<>()> request);
bool isTableActionRunning(const QString &tableId);

// Opens the table's QR dialog.
void openTableQrDialog(QWidget *context, ProviderContainer &container, const DiningTable &table);

}  // namespace quoven
