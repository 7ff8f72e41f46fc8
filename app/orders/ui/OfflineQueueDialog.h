#pragma once

#include "orders/OfflineOrder.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quoven {

class DialogRoute;
class ProviderContainer;
class SecondaryButton;

// One record of the queue dialog: code, sale time, total and state; the
// seller; for a refused record the reason with Retry and Discard.
class OfflineQueueRow final : public QWidget
{
    Q_OBJECT
public:
    OfflineQueueRow(ProviderContainer &container, const OfflineOrder &record, bool sending, QWidget *parent = nullptr);

    const OfflineOrder &record() const { return m_record; }
    SecondaryButton *retryButton() const { return m_retry; }
    SecondaryButton *discardButton() const { return m_discard; }

private:
    OfflineOrder m_record;
    SecondaryButton *m_retry = nullptr;
    SecondaryButton *m_discard = nullptr;
};

// The dialog's body: every record of the current store, waiting and
// refused, in queue order; follows the queue while open.
class OfflineQueueList final : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineQueueList(ProviderContainer &container, QWidget *parent = nullptr);

    QList<OfflineQueueRow *> rows() const;
    QString emptyText() const;

private:
    void render();

    ProviderContainer &m_container;
    QVBoxLayout *m_layout;
    QLabel *m_empty = nullptr;
};

// Opens the queue dialog over `context`'s window; a click outside closes it.
DialogRoute *openOfflineQueueDialog(QWidget *context, ProviderContainer &container);

// Replays (only the record with `key` when one is given) and shows how it
// went. Upload outcomes never fail it; an unexpected failure is passed on
// without a dialog.
QCoro::Task<> syncOfflineOrdersNow(QWidget *context, ProviderContainer &container, QString key = {});

// Asks, then drops the record from the queue.
QCoro::Task<> confirmDiscardOfflineOrder(QWidget *context, ProviderContainer &container, OfflineOrder record);

// Before a sign-out: true without asking when the device holds no offline
// order; else the answer to the question with the count of every store's.
QCoro::Task<bool> confirmLogoutWithPendingOfflineOrders(QWidget *context, ProviderContainer &container);

}  // namespace quoven
