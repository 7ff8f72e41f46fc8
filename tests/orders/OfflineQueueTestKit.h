#pragma once

// A device queue over a temporary data folder, the stand-in server as the
// API and the virtual clock: what the queue, banner and dialog tests share.

#include "core/net/NetTestKit.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderQueue.h"

#include <QTemporaryDir>
#include <functional>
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

// The queue file over a disk that refuses writes on demand: every write or
// removal of a path that `refuses` names fails as a full or read-only disk
// would, and the folder is left as it was.
class FailingDiskFile final : public OfflineOrderFile
{
public:
    using OfflineOrderFile::OfflineOrderFile;

    std::function<bool(const QString &path)> refuses;
    int refusedWrites = 0;

    void refuseEverything()
    {
        refuses = [](const QString &) { return true; };
    }
    void heal() { refuses = {}; }

protected:
    void writeAtomically(const QString &path, const QByteArray &text) override
    {
        refuseIfAsked(path);
        OfflineOrderFile::writeAtomically(path, text);
    }
    void removeQueueFile() override
    {
        refuseIfAsked(queuePath());
        OfflineOrderFile::removeQueueFile();
    }

private:
    void refuseIfAsked(const QString &path)
    {
        if (refuses && refuses(path)) {
            ++refusedWrites;
            throw OfflineQueueWriteFailure("không ghi được " + path.toStdString() + ": No space left on device");
        }
    }
};

class QueueFixture
{
public:
    using FileMaker = std::function<std::shared_ptr<OfflineOrderFile>(const QTemporaryDir &dir)>;

    explicit QueueFixture(const QList<OfflineOrder> &stored = {}, QString folder = {})
        : QueueFixture(stored, FileMaker([folder](const QTemporaryDir &d) {
            return std::make_shared<OfflineOrderFile>(folder.isEmpty() ? d.filePath(QStringLiteral("data")) : folder);
        }))
    {
    }
    // Over a disk that refuses writes when told to (failingDisk).
    static std::unique_ptr<QueueFixture> onFailingDisk(const QList<OfflineOrder> &stored = {})
    {
        auto fixture = std::make_unique<QueueFixture>(stored, FileMaker([](const QTemporaryDir &d) {
            return std::make_shared<FailingDiskFile>(d.filePath(QStringLiteral("data")));
        }));
        fixture->failingDisk = std::static_pointer_cast<FailingDiskFile>(fixture->file);
        return fixture;
    }
    QueueFixture(const QList<OfflineOrder> &stored, const FileMaker &makeFile)
        : file(makeFile(dir))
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
    std::shared_ptr<FailingDiskFile> failingDisk;  // set by onFailingDisk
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
