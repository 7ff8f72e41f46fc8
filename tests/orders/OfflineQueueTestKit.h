#pragma once

// A device queue over a temporary data folder, the stand-in server as the
// API and the virtual clock: what the queue, banner and dialog tests share.

#include "core/net/NetTestKit.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderQueue.h"

#include <QTemporaryDir>
#include <memory>

namespace quoven::test {

inline OfflineOrder queuedOrder(const QString &key, const QString &store = QStringLiteral("s-1"),
                                const QString &errorCode = {})
{
    OfflineOrder order;
    order.key = key;
    order.storeId = store;
    order.tempCode = QStringLiteral("N0905-") + key.right(2).toUpper();
    order.soldAt = QDateTime(QDate(2026, 12, 15), QTime(2, 5), Qt::UTC);
    order.lines = {OfflineOrderLine{QStringLiteral("item-1"), QStringLiteral("Cà phê sữa đá"), 29000, 2, {}, {}}};
    order.sellerName = QStringLiteral("Lan");
    order.errorCode = errorCode;
    return order;
}

class QueueFixture
{
public:
    explicit QueueFixture(const QList<OfflineOrder> &stored = {}, QString folder = {})
        : file(std::make_shared<OfflineOrderFile>(folder.isEmpty() ? dir.filePath(QStringLiteral("data")) : folder))
        , menuFlags(std::make_shared<QList<bool>>())
        , net(overridesFor(file, menuFlags))
    {
        if (!stored.isEmpty())
            file->write(stored);
    }

    OfflineOrderQueue &queue() { return net.container->notifier(offlineOrderQueueProvider); }
    OfflineQueueState state() { return net.container->read(offlineOrderQueueProvider); }
    // Creates the queue and lets its first load run.
    OfflineOrderQueue &loadedQueue()
    {
        OfflineOrderQueue &q = queue();
        settle(q.whenLoaded());
        return q;
    }
    void signInTo(const QString &store) { net.signIn(owner(QStringLiteral("u-1"), store)); }
    QString postPath(const QString &store = QStringLiteral("s-1")) const
    {
        return QStringLiteral("/stores/") + store + QStringLiteral("/offline-orders");
    }

    QTemporaryDir dir;
    std::shared_ptr<OfflineOrderFile> file;
    std::shared_ptr<QList<bool>> menuFlags;
    NetFixture net;

private:
    static QList<ProviderOverride> overridesFor(std::shared_ptr<OfflineOrderFile> file,
                                                std::shared_ptr<QList<bool>> flags)
    {
        return {overrideProvider(offlineQueueStorageProvider, [file](Ref &) { return file; }),
                overrideProvider(offlineMenuFlagProvider, [flags](Ref &) {
                    return OfflineOrderQueue::MenuOfflineFlag([flags](bool offline) { flags->append(offline); });
                })};
    }
};

}  // namespace quoven::test
