/*
 * Lists the current store's offline orders and carries out what can be done with them: send again,
 * discard, and ask before a logout. A row's buttons start detached tasks that run the coroutines
 * below, and these call the queue's notifier. The list watches the queue and rebuilds its rows on
 * a change, so a row may vanish while its own task is still running. For that reason the tasks
 * hold copies and guarded pointers, and test them again before use.
 */
#include "orders/ui/OfflineQueueDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "orders/OfflineOrderQueue.h"
#include "orders/OfflineQueueTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Gives hour and minute, then day and month, without the year: five past two in the afternoon on 3
// February reads "14:05 03/02".
QString offlineRowSaleTime(const QDateTime &soldAt)
{
    return formatStoreTime(soldAt, QStringLiteral("HH:mm dd/MM"));
}

}  // namespace

// A row is a snapshot: it copies the record and does not watch the queue, and a change reaches the
// screen when the list builds new rows. The reason and the two buttons are built only for a
// rejected order; a waiting one has just its details and chip.
OfflineQueueRow::OfflineQueueRow(ProviderContainer &container, const OfflineOrder &record, bool sending,
                                 QWidget *parent)
    : QWidget(parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("offline-queue-row-") + record.key);
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(plainLabel(record.tempCode, 14, 700, palette::ink, this));
    first->addWidget(plainLabel(offlineRowSaleTime(record.soldAt), 13, 400, palette::muted, this));
    first->addWidget(plainLabel(formatMoney(offlineOrderTotal(record)), 13, 600, palette::ink, this));
    first->addStretch(1);
    first->addWidget(record.isWaiting()
                         ? new StatusChip(pickText(t, QStringLiteral("Chờ gửi"), QStringLiteral("Waiting")),
                                          ChipTone::warning, std::nullopt, true, this)
                         : new StatusChip(pickText(t, QStringLiteral("Bị từ chối"), QStringLiteral("Rejected")),
                                          ChipTone::destructive, std::nullopt, true, this));
    column->addLayout(first);

    if (!record.sellerName.isEmpty()) {
        column->addWidget(plainLabel(pickText(t, QStringLiteral("Người bán: "), QStringLiteral("Sold by: ")) + record.sellerName,
                                     12, 400, palette::muted, this));
    }
    if (record.isRejected()) {
        auto *reason = wrappedLabel(offlineQueueErrorMessage(record.errorCode, t), appFont(12, 500), palette::errorText, this);
        reason->setObjectName(QStringLiteral("offline-queue-row-reason"));
        column->addWidget(reason);
        auto *actions = new QHBoxLayout;
        actions->setSpacing(8);
        ProviderContainer *c = &container;
        QPointer<OfflineQueueRow> self(this);
        const QString key = record.key;
        m_retry = new SecondaryButton(pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")), [c, self, key] {
            if (!self)
                return;
            // The window stands in for the row as the dialog's context, because a queue change
            // replaces the rows while the task may still be waiting. The key is a copy for the
            // same reason.
            QPointer<QWidget> from = self->window();
            runDetached([c, from, key]() -> QCoro::Task<> {
                if (from)
                    co_await syncOfflineOrdersNow(from, *c, key);
            }, QStringLiteral("[ban-ngoai-tuyen] thử lại một đơn"));
        }, this);
        m_retry->setObjectName(QStringLiteral("offline-queue-retry"));
        // Taken from the queue state at build time; when sending ends, the list's next render
        // makes a new row with the button on again.
        m_retry->setEnabled(!sending);
        m_discard = new SecondaryButton(pickText(t, QStringLiteral("Bỏ đơn"), QStringLiteral("Discard")), [c, self] {
            if (!self)
                return;
            QPointer<QWidget> from = self->window();
            // Copied before the task starts, since the question can stay open longer than this row
            // exists.
            const OfflineOrder target = self->record();
            runDetached([c, from, target]() -> QCoro::Task<> {
                if (from)
                    co_await confirmDiscardOfflineOrder(from, *c, target);
            }, QStringLiteral("[ban-ngoai-tuyen] bỏ một đơn"));
        }, this);
        m_discard->setObjectName(QStringLiteral("offline-queue-discard"));
        m_discard->setTextColour(palette::errorText);
        actions->addWidget(m_retry);
        actions->addWidget(m_discard);
        actions->addStretch(1);
        column->addLayout(actions);
    }
}

OfflineQueueList::OfflineQueueList(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("offline-queue-list"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    watch(this, container, offlineOrderQueueProvider, [this](const OfflineQueueState &) { render(); });
    watch(this, container, currentStoreIdProvider, [this](const QString &) { render(); });
}

// Direct children only, so rows that render has detached are no longer counted even though their
// deletion is still to come.
QList<OfflineQueueRow *> OfflineQueueList::rows() const
{
    return findChildren<OfflineQueueRow *>(QString(), Qt::FindDirectChildrenOnly);
}

QString OfflineQueueList::emptyText() const
{
    return m_empty ? m_empty->text() : QString();
}

// Empties the layout and builds it anew from the present state. Old widgets go through deleteLater
// and not delete, because the change that led here may have begun with a press on one of their
// buttons.
void OfflineQueueList::render()
{
    // takeAt hands the layout item over to the caller, so the item is deleted here, apart from its
    // widget.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Gone at once for findChildren, deleted on the next turn.
    for (OfflineQueueRow *row : rows())
        row->setParent(nullptr);
    // The label's deletion was already asked for in the loop above. Clearing the pointer keeps
    // emptyText from reading a label that is about to go.
    if (m_empty) {
        m_empty->setParent(nullptr);
        m_empty = nullptr;
    }
    const OfflineQueueState state = m_container.read(offlineOrderQueueProvider);
    const QString storeId = m_container.read(currentStoreIdProvider);
    const AppLocalizations t = appTextsOf(m_container);
    bool any = false;
    // The queue can hold orders of several stores. Those of other stores are passed over here but
    // stay in the queue, so the empty text can show while records remain.
    for (const OfflineOrder &record : state.records) {
        if (record.storeId != storeId)
            continue;
        m_layout->addWidget(new OfflineQueueRow(m_container, record, state.sending, this));
        any = true;
    }
    if (!any) {
        m_empty = wrappedLabel(pickText(t, QStringLiteral("Không còn đơn nào chờ gửi."), QStringLiteral("No orders waiting to sync.")),
                               appFont(13, 400), palette::muted, this);
        m_empty->setObjectName(QStringLiteral("offline-queue-empty"));
        m_layout->addWidget(m_empty);
    }
    // Tells the surrounding layout that the size hint may have changed with the number of rows.
    updateGeometry();
}

// Opens the dialog and returns its route at once, without waiting for it to close. The list inside
// watches the queue itself, so it follows later changes while it is open.
DialogRoute *openOfflineQueueDialog(QWidget *context, ProviderContainer &container)
{
    ProviderContainer *c = &container;
    AppDialogOptions options;
    options.barrierDismissible = true;
    return openAppDialog(
        context,
        [c](DialogRoute &route) -> QWidget * {
            const AppLocalizations t = appTextsOf(*c);
            DialogRoute *r = &route;
            auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), [r] { r->dismiss(); });
            close->setObjectName(QStringLiteral("offline-queue-close"));
            AppDialog::Settings settings;
            settings.title = pickText(t, QStringLiteral("Đơn bán ngoại tuyến trên máy"), QStringLiteral("Offline orders on this device"));
            settings.content = new OfflineQueueList(*c);
            settings.actions = {close};
            settings.maxWidth = 520;
            settings.fit = AppDialogFit::scroll;
            auto *dialog = new AppDialog(settings);
            dialog->setObjectName(QStringLiteral("offline-queue-dialog"));
            return dialog;
        },
        options);
}

// Sends through the queue and then shows how it went. The key is passed on as given: a row's
// "Retry" names its own order, the banner's button names none.
QCoro::Task<> syncOfflineOrdersNow(QWidget *context, ProviderContainer &container, QString key)
{
    QPointer<QWidget> from(context);
    const std::weak_ptr<bool> containerAlive = container.aliveToken();
    ProviderContainer *c = &container;
    const OfflineSyncResult result = co_await container.notifier(offlineOrderQueueProvider).replayOfflineOrders(key);
    // The send may take long enough for the page or the container to go. Either loss ends the task
    // quietly, before the container is read for the texts; the replay itself has finished by then.
    if (!from || containerAlive.expired())
        co_return;
    const AppLocalizations t = appTextsOf(*c);
    co_await showResultDialog(from, t, offlineSyncSucceeded(result), offlineSyncMessage(result, t));
}

// Asks first and discards only on a yes. The record is taken by value so that its code and key
// last through the wait for the answer.
QCoro::Task<> confirmDiscardOfflineOrder(QWidget *context, ProviderContainer &container, OfflineOrder record)
{
    const std::weak_ptr<bool> containerAlive = container.aliveToken();
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    const bool confirmed = co_await showConfirmDialog(
        context, t, pickText(t, QStringLiteral("Bỏ đơn"), QStringLiteral("Discard")),
        pickText(t, QStringLiteral("Bỏ đơn ngoại tuyến ") + record.tempCode + QStringLiteral("?"),
                 QStringLiteral("Discard offline order ") + record.tempCode + QStringLiteral("?")),
        pickText(t,
                 QStringLiteral("Đơn này đã thu tiền mặt nhưng CHƯA vào sổ của máy chủ. Bỏ đi thì doanh thu của đơn sẽ "
                                "không được ghi lại."),
                 QStringLiteral("This order was paid in cash but is NOT yet recorded on the server. Discarding it means "
                                "its revenue is never recorded.")),
        true);
    // The container is reached through a plain pointer, so its token is tested after the wait and
    // before that pointer is used. The context widget is not needed any more, so it is not
    // checked.
    if (!confirmed || containerAlive.expired())
        co_return;
    co_await c->notifier(offlineOrderQueueProvider).discardOfflineOrder(record.key);
}

// True means the logout may go on. With nothing unsynced it answers true without asking; otherwise
// the user's answer decides. If the context widget goes during the load, the answer is false, so
// the logout does not proceed without the question.
QCoro::Task<bool> confirmLogoutWithPendingOfflineOrders(QWidget *context, ProviderContainer &container)
{
    QPointer<QWidget> from(context);
    // The count is of what the file holds: wait for the first load.
    co_await container.notifier(offlineOrderQueueProvider).whenLoaded();
    if (!from)
        co_return false;
    // No store id is given here, unlike the banner's counts, which are taken for one store.
    const int count = unsyncedOfflineOrderCount(container.read(offlineOrderQueueProvider));
    if (count == 0)
        co_return true;
    const AppLocalizations t = appTextsOf(container);
    co_return co_await showConfirmDialog(from, t,
                                         pickText(t, QStringLiteral("Vẫn đăng xuất"), QStringLiteral("Log out anyway")),
                                         offlineLogoutQuestionTitle(t), offlineLogoutQuestion(count, t), true);
}

}  // namespace quoven
