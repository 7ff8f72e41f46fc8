/*
 * Builds the action list of a table and carries out its writes. Entries copy the table as it was
 * when the list was made, and hold the tile through a QPointer, since a reload may rebuild it.
 * Regenerate and delete first ask in a confirm dialog; they and the QR switch then go through
 * runTableAction, which keeps one write per table id in a shared set, reloads the table list and
 * reports a failure. The QR code and hourly rate entries just open their dialogs, and do so only
 * while the tile exists.
 */
#include "orders/ui/TableActions.h"

#include "orders/TablesRepository.h"
#include "orders/ui/TablePricingDialog.h"
#include "orders/ui/TableQrDialog.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/Dialogs.h"
#include "ui/OutcomeHost.h"

#include <QPointer>
#include <QSet>

namespace quoven {

namespace {

// Tables with a write under way; kept app-wide so that a tile rebuilt by a
// reload still knows its table is busy.
QSet<QString> &runningTableActions()
{
    static QSet<QString> running;
    return running;
}

// Asks first, then hands the write to runTableAction, which does the reload and shows a failure.
// The parameters are taken by value so that the coroutine owns them across its suspensions.
QCoro::Task<> regenerateTableQrFlow(QPointer<QWidget> context, ProviderContainer *container, DiningTable table)
{
    // The tile may be rebuilt while the question is open; the window is not.
    const OutcomeHost host(context);
    // Without a window there is nowhere to put the question, so the flow ends before anything is
    // sent.
    if (!host)
        co_return;
    // Taken before the first co_await: the container is a raw pointer here, and this token is how
    // the code after the dialog learns whether it still exists.
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    const bool confirmed = co_await showConfirmDialog(
        host.widget(), texts, pickText(texts, QStringLiteral("Tạo lại QR"), QStringLiteral("Regenerate QR")),
        pickText(texts, QStringLiteral("Tạo lại mã QR cho bàn "), QStringLiteral("Regenerate the QR code for table "))
            + table.tableNumber + u'?',
        pickText(texts,
                 QStringLiteral("Mọi tem QR đã in và dán ở bàn này sẽ ngừng dùng được NGAY, và không khôi phục "
                                "được — mã cũ không lưu ở đâu cả. Bạn sẽ phải in rồi dán lại tem mới cho bàn."),
                 QStringLiteral("Every QR sticker already printed and stuck on this table stops working "
                                "IMMEDIATELY and cannot be restored — the old code is not stored anywhere. You "
                                "will have to print and stick a new one.")),
        true);
    // The token has to be tested before the read below, because the container may have gone while
    // the question was open.
    if (!confirmed || alive.expired())
        co_return;
    const std::shared_ptr<TablesRepository> repository = container->read(tablesRepositoryProvider);
    const QString id = table.id;
    // Built before the co_await: GCC 12 may destroy temporaries of a
    // co_await expression twice (here the copied table id, whose text was
    // then freed under the tile still showing it).
    QCoro::Task<bool> write =
        runTableAction(host.widget(), *container, id, [repository, id]() { return repository->regenerateQr(id); });
    co_await write;
}

QCoro::Task<> deleteTableFlow(QPointer<QWidget> context, ProviderContainer *container, DiningTable table)
{
    // Holds the window rather than the tile, as in regenerateTableQrFlow.
    const OutcomeHost host(context);
    if (!host)
        co_return;
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    // The warning is chosen from the copied table, so it tells of the session state at the time
    // the action list was built. With an active session it speaks of the unpaid amount, otherwise
    // of the history that stays.
    const QString message = table.hasActiveSession
        ? pickText(texts,
                   QStringLiteral("🔴 Bàn này ĐANG CÓ KHÁCH. Phiên đang mở và phần tiền chưa thu sẽ biến mất khỏi "
                                  "màn hình của bạn cùng với bàn. Nên thu tiền và đóng phiên trước khi xoá."),
                   QStringLiteral("🔴 This table HAS GUESTS right now. The open session and its unpaid amount "
                                  "disappear from your screen along with the table. Settle and close the session "
                                  "before deleting."))
        : pickText(texts,
                   QStringLiteral("Bàn biến mất khỏi sơ đồ bàn và mọi danh sách. Lịch sử đơn cũ vẫn được giữ "
                                  "nguyên, nhưng app KHÔNG có nút khôi phục bàn — tạo lại bàn cùng số sẽ là một bàn "
                                  "khác, đơn cũ không nối về nó."),
                   QStringLiteral("The table disappears from the floor plan and every list. Past order history is "
                                  "kept, but the app has NO restore button — recreating a table with the same "
                                  "number creates a different table, and old orders do not reattach to it."));
    const bool confirmed = co_await showConfirmDialog(
        host.widget(), texts, pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")),
        pickText(texts, QStringLiteral("Xoá bàn "), QStringLiteral("Delete table ")) + table.tableNumber + u'?',
        message, true);
    if (!confirmed || alive.expired())
        co_return;
    const std::shared_ptr<TablesRepository> repository = container->read(tablesRepositoryProvider);
    // Read after the answer, so the delete names the store that is current when the user confirms.
    const QString storeId = container->read(currentStoreIdProvider);
    const QString id = table.id;
    // A named task, kept out of the co_await expression for the reason given in
    // regenerateTableQrFlow.
    QCoro::Task<bool> write = runTableAction(host.widget(), *container, id, [repository, storeId, id]() {
        return repository->deleteTable(storeId, id);
    });
    co_await write;
}

}  // namespace

// True from the moment runTableAction accepts a write until its request has ended; the reload and
// the failure dialog that follow are not counted.
bool isTableActionRunning(const QString &tableId)
{
    return runningTableActions().contains(tableId);
}

// Answers true when the request ended without an exception, and false when it threw or when the
// table was already busy. The id is the key of the lock, so writes for different tables can
// overlap.
QCoro::Task<bool> runTableAction(QWidget *contextWidget, ProviderContainer &container, QString tableId,
                                 std::function<QCoro::Task<>()> request)
{
    // There is no suspension between this test and the insert, so a second call on the same thread
    // cannot slip in between.
    if (runningTableActions().contains(tableId))
        co_return false;
    runningTableActions().insert(tableId);
    // Resolved before the request is awaited, while the caller's widget can still lead to its
    // window.
    const OutcomeHost host(contextWidget);
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block.
    std::exception_ptr failure;
    try {
        co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    // Released before the container is checked: the set outlives the container, and an id left
    // behind would block its table until the app ends.
    runningTableActions().remove(tableId);
    // With the container gone there is no list to reload and no texts to read, so just the result
    // is passed back.
    if (alive.expired())
        co_return !failure;
    // Reloaded either way: after a refused write the list shows what the
    // server holds now.
    c->invalidate(diningTablesProvider);
    // Shown over the window: the reload has just rebuilt the tile.
    if (failure && host) {
        const AppLocalizations texts = appTextsOf(*c);
        co_await showResultDialog(host.widget(), texts, false, friendlyError(failure, texts));
    }
    co_return !failure;
}

// The builder copies the table and keeps a pointer to the container, so it does not depend on the
// caller's reference to the table.
void openTableQrDialog(QWidget *context, ProviderContainer &container, const DiningTable &table)
{
    ProviderContainer *c = &container;
    openAppDialog(context, [c, table](DialogRoute &route) { return buildTableQrDialog(route, *c, table); });
}

// Labels are fixed here in the current language. The order of the appends is the order of the
// list.
QList<TableAction> tableActionsFor(QWidget *contextWidget, ProviderContainer &container, const DiningTable &table)
{
    const AppLocalizations texts = appTextsOf(container);
    const QPointer<QWidget> context(contextWidget);
    ProviderContainer *c = &container;
    QList<TableAction> actions;
    actions.append({pickText(texts, QStringLiteral("Mã QR"), QStringLiteral("QR code")),
                    [context, c, table] {
                        if (context)
                            openTableQrDialog(context, *c, table);
                    },
                    false});
    actions.append({table.qrEnabled ? pickText(texts, QStringLiteral("Tắt QR"), QStringLiteral("Disable QR"))
                                    : pickText(texts, QStringLiteral("Bật QR"), QStringLiteral("Enable QR")),
                    [context, c, table] {
                        const std::shared_ptr<TablesRepository> repository = c->read(tablesRepositoryProvider);
                        const QString id = table.id;
                        // The target is the opposite of the copied state, in step with the label:
                        // a table with QR on shows "Disable QR" and sends false. Running the same
                        // entry twice sends the same value again, it does not toggle back.
                        const bool enable = !table.qrEnabled;
                        runDetached(
                            [context, c, repository, id, enable]() -> QCoro::Task<> {
                                QCoro::Task<bool> write =
                                    runTableAction(context, *c, id, [repository, id, enable]() {
                                        return repository->setQrEnabled(id, enable);
                                    });
                                co_await write;
                            },
                            QStringLiteral("[orders] table QR switch"));
                    },
                    false});
    actions.append({pickText(texts, QStringLiteral("Tạo lại QR"), QStringLiteral("Regenerate QR")),
                    [context, c, table] {
                        runDetached([context, c, table]() { return regenerateTableQrFlow(context, c, table); },
                                    QStringLiteral("[orders] table QR regenerate"));
                    },
                    false});
    actions.append({pickText(texts, QStringLiteral("Đặt giá theo giờ"), QStringLiteral("Set hourly rate")),
                    [context, c, table] {
                        if (context)
                            openTablePricingDialog(context, *c, table);
                    },
                    false});
    // The one entry flagged destructive, so that whoever draws the list can set it apart.
    actions.append({pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                    [context, c, table] {
                        runDetached([context, c, table]() { return deleteTableFlow(context, c, table); },
                                    QStringLiteral("[orders] table delete"));
                    },
                    true});
    return actions;
}

}  // namespace quoven
