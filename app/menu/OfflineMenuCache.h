#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class MenuRepository;
class OfflineMenuFiles;

// The device's copy of the menu lists a counter order needs (the store's
// categories, its items, and each item's option groups), so orders can be
// taken while the server cannot be reached.
//
// While online the server is asked first and the copy answers only when the
// server cannot be reached; while offline the copy answers alone. Copies
// are the raw lists of the server's replies, kept per store in the app's
// data folder (OfflineMenuFiles); they stay across sign-out and are only
// ever replaced by a newer reply. A copy that cannot be read counts as no
// copy.
//
// One per app (offlineMenuCacheProvider), never reset.
class OfflineMenuCache : public std::enable_shared_from_this<OfflineMenuCache>
{
public:
    // What every list name is prefixed with; names are those of
    // menu/MenuCacheKeys.h.
    static inline const QString keyPrefix = QStringLiteral("ban_ngoai_tuyen.dem.v1.");

    using FetchRows = std::function<QCoro::Task<QJsonArray>()>;
    using FetchOne = std::function<QCoro::Task<QList<OptionGroup>>(const QString &itemId)>;
    // Gives the data folder, or throws when there is none now.
    using FolderSource = std::function<QString()>;

    explicit OfflineMenuCache(FolderSource folder);
    ~OfflineMenuCache();

    // Set and cleared by the offline order queue and order submission: when
    // true, reads do not ask the server.
    bool isOffline() const { return m_offline; }
    void setOffline(bool offline) { m_offline = offline; }

    // The one read path of a list `name` of the store `storeId`; `fetch`
    // asks the server for the reply's raw list. Offline without a copy it
    // fails with ChuaCoDemThucDon(name). With no data folder, or no store to
    // keep the copy under, it only asks the server, offline or not.
    QCoro::Task<QJsonArray> readThroughMenuCache(QString storeId, QString name, FetchRows fetch);

    // A readable copy of the list is on the device.
    bool hasOfflineMenuCache(const QString &storeId, const QString &name);

    // Fetches (and so stores) the option groups of the given items once per
    // store and process, skipping items already stored; stops when offline
    // or when the server cannot be reached (the next call then tries again).
    QCoro::Task<> loadOptionsForOffline(QString storeId, QStringList itemIds, FetchOne fetchOne);
    // The store's warm-up ran to its end in this process.
    bool hasWarmedOptions(const QString &storeId) const { return m_warmedStores.contains(storeId); }

    // The folder of the copies; none while it cannot be opened.
    std::optional<QString> folder();

private:
    OfflineMenuFiles *cacheFilesOrNone();
    std::optional<QJsonArray> storedCopy(OfflineMenuFiles *files, const QString &storeId, const QString &name);

    FolderSource m_folderSource;
    std::unique_ptr<OfflineMenuFiles> m_files;
    QSet<QString> m_warmedStores;
    bool m_offline = false;
};

// The app's cache, over the app data folder of the platform layer.
extern const Provider<std::shared_ptr<OfflineMenuCache>> offlineMenuCacheProvider;

// The cached reads of the menu lists, read into records.
QCoro::Task<QList<MenuCategory>> fetchCategoriesCached(std::shared_ptr<OfflineMenuCache> cache,
                                                       std::shared_ptr<MenuRepository> repository, QString storeId);
QCoro::Task<QList<MenuItem>> fetchMenuItemsCached(std::shared_ptr<OfflineMenuCache> cache,
                                                  std::shared_ptr<MenuRepository> repository, QString storeId);
// `storeId` is the store whose menu holds the item: the copy is kept under it.
QCoro::Task<QList<OptionGroup>> fetchItemOptionGroupsCached(std::shared_ptr<OfflineMenuCache> cache,
                                                            std::shared_ptr<MenuRepository> repository,
                                                            QString storeId, QString itemId);

// The warm-up the counter order screen runs each time it is built with the
// store's items: the options of the items on sale (status "ACTIVE"), in
// list order, through fetchItemOptionGroupsCached.
QCoro::Task<> warmItemOptionsForOffline(std::shared_ptr<OfflineMenuCache> cache,
                                        std::shared_ptr<MenuRepository> repository, QString storeId,
                                        QList<MenuItem> items);

}  // namespace quoven
