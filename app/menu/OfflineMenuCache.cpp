/*
 * Reads menu lists through a copy on the device, so that a counter order can still be built when
 * the server is out of reach. The fetch...Cached functions wrap a repository request in a
 * callback, hand it to readThroughMenuCache with the list's key, and parse whatever raw rows come
 * back, whether from the server or from disk. The warm-up walks the items on sale through that
 * same path, so their option groups are stored as a side effect of being read. The offline flag,
 * the opened folder and the set of warmed stores live in one shared object, which is why it has to
 * be owned by a shared_ptr.
 */
#include "menu/OfflineMenuCache.h"

#include "core/errors/ChuaCoDemThucDon.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/platform/AppDataFolder.h"
#include "menu/MenuCacheKeys.h"
#include "menu/MenuRepository.h"
#include "menu/OfflineMenuFiles.h"
#include "menu/OfflineMenuLog.h"

namespace quoven {

// make_shared is required, as shared_from_this throws on an object no shared_ptr owns. Kept alive
// because a fresh instance would forget the offline flag and the warmed stores.
const Provider<std::shared_ptr<OfflineMenuCache>> offlineMenuCacheProvider(
    "offlineMenuCache", [](Ref &) { return std::make_shared<OfflineMenuCache>(&appDataFolder); },
    ProviderLifetime::keepAlive);

// Only stores the source; the folder is opened at first use, so a folder that is unavailable now
// does not make construction fail.
OfflineMenuCache::OfflineMenuCache(FolderSource folder)
    : m_folderSource(std::move(folder))
{
}

// Defined here, where OfflineMenuFiles is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
OfflineMenuCache::~OfflineMenuCache() = default;

// The pointer is borrowed from m_files, which is not replaced once set, so it stays valid for as
// long as the cache lives.
OfflineMenuFiles *OfflineMenuCache::cacheFilesOrNone()
{
    if (m_files)
        return m_files.get();
    // Opened once and kept; a failure is tried again at the next read.
    try {
        // An unset source yields an empty path, which the OfflineMenuFiles constructor refuses by
        // throwing. Either failure leaves m_files null, and that is what makes the next call try
        // again.
        m_files = std::make_unique<OfflineMenuFiles>(m_folderSource ? m_folderSource() : QString());
    } catch (const std::exception &e) {
        qCWarning(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] không mở được thư mục bản lưu thực đơn:" << e.what();
    }
    return m_files.get();
}

std::optional<QString> OfflineMenuCache::folder()
{
    if (OfflineMenuFiles *files = cacheFilesOrNone())
        return files->folder();
    return std::nullopt;
}

std::optional<QJsonArray> OfflineMenuCache::storedCopy(OfflineMenuFiles *files, const QString &storeId,
                                                       const QString &name)
{
    if (!files || storeId.isEmpty())
        return std::nullopt;
    // The prefix must match the one used when writing: it is part of both the hashed file name and
    // the name checked inside the file.
    return files->read(storeId, keyPrefix + name);
}

bool OfflineMenuCache::hasOfflineMenuCache(const QString &storeId, const QString &name)
{
    // Reads and parses the whole file rather than testing that it exists, so a damaged copy counts
    // as missing and is fetched again by the warm-up.
    return storedCopy(cacheFilesOrNone(), storeId, name).has_value();
}

QCoro::Task<QJsonArray> OfflineMenuCache::readThroughMenuCache(QString storeId, QString name, FetchRows fetch)
{
    // Held for the whole read; `this` is used only through it.
    const std::shared_ptr<OfflineMenuCache> self = shared_from_this();
    OfflineMenuFiles *files = self->cacheFilesOrNone();
    const bool canKeep = files && !storeId.isEmpty();

    // Without a folder (or a store to keep the copy under) there is no copy
    // to fall back on, offline or not: the server is the only source.
    if (!canKeep)
        co_return co_await fetch();
    // The flag is looked at once, before the request; a change made while the fetch is suspended
    // does not affect this read.
    if (self->m_offline) {
        if (std::optional<QJsonArray> copy = self->storedCopy(files, storeId, name))
            co_return *copy;
        throw ChuaCoDemThucDon(name);
    }

    std::exception_ptr failure;
    try {
        // The inner try keeps a failed write away from the outer catch, which would otherwise turn
        // a good reply into a failed read.
        const QJsonArray rows = co_await fetch();
        try {
            files->write(storeId, keyPrefix + name, rows);
        } catch (const std::exception &e) {
            // The reply is good; only the next offline read misses out.
            qCWarning(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] không ghi được bản lưu" << name << ':' << e.what();
        }
        co_return rows;
    } catch (...) {
        failure = std::current_exception();
    }
    // Other failures are passed on with their original type even when a copy exists, so an old
    // menu does not hide an error the server itself reported.
    if (isServerUnreachableError(failure)) {
        if (std::optional<QJsonArray> copy = self->storedCopy(files, storeId, name)) {
            qCInfo(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] máy chủ không liên lạc được, dùng bản lưu" << name;
            co_return *copy;
        }
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> OfflineMenuCache::loadOptionsForOffline(QString storeId, QStringList itemIds, FetchOne fetchOne)
{
    const std::shared_ptr<OfflineMenuCache> self = shared_from_this();
    if (self->m_offline || storeId.isEmpty() || !fetchOne)
        co_return;
    if (self->m_warmedStores.contains(storeId))
        co_return;
    // Marked before the first co_await, so a second call for this store while the first is
    // suspended returns at once instead of requesting the same items again.
    self->m_warmedStores.insert(storeId);
    for (const QString &itemId : itemIds) {
        if (self->m_offline)
            co_return;
        // Copies from earlier runs count too, so after a restart only the missing items are
        // requested.
        if (self->hasOfflineMenuCache(storeId, itemOptionsCacheKey(itemId)))
            continue;
        try {
            // The returned groups are dropped; what matters is the copy the callback stores on its
            // way.
            co_await fetchOne(itemId);
        } catch (const HttpFailure &failure) {
            // Unreachable, or called off (the app is winding its work
            // down): the other dishes would fare no better. A later build
            // warms again and skips what is stored by then.
            if (isServerUnreachableError(failure) || failure.kind == HttpFailureKind::cancel) {
                // With items A, B and C and the connection lost at B, A stays stored, and removing
                // the mark lets the next call resume with B.
                self->m_warmedStores.remove(storeId);
                co_return;
            }
            qCDebug(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] bỏ qua tuỳ chọn của món" << itemId << ':'
                                             << failure.what();
        }
    }
}

QCoro::Task<QList<MenuCategory>> fetchCategoriesCached(std::shared_ptr<OfflineMenuCache> cache,
                                                       std::shared_ptr<MenuRepository> repository, QString storeId)
{
    // The fetch and the read are named, not made inside the co_await: GCC 12
    // destroys a capturing lambda made there twice.
    OfflineMenuCache::FetchRows fetch = [repository, storeId] { return repository->fetchCategoryRows(storeId); };
    QCoro::Task<QJsonArray> read = cache->readThroughMenuCache(storeId, categoriesCacheKey(storeId), std::move(fetch));
    const QJsonArray rows = co_await std::move(read);
    co_return parseMenuCategories(rows);
}

QCoro::Task<QList<MenuItem>> fetchMenuItemsCached(std::shared_ptr<OfflineMenuCache> cache,
                                                  std::shared_ptr<MenuRepository> repository, QString storeId)
{
    OfflineMenuCache::FetchRows fetch = [repository, storeId] { return repository->fetchItemRows(storeId); };
    QCoro::Task<QJsonArray> read = cache->readThroughMenuCache(storeId, storeItemsCacheKey(storeId), std::move(fetch));
    const QJsonArray rows = co_await std::move(read);
    co_return parseMenuItems(rows);
}

QCoro::Task<QList<OptionGroup>> fetchItemOptionGroupsCached(std::shared_ptr<OfflineMenuCache> cache,
                                                            std::shared_ptr<MenuRepository> repository,
                                                            QString storeId, QString itemId)
{
    // The request needs only the item; the store decides where the copy is kept. Passing another
    // store would still fetch, but later reads under the right store would not find the copy.
    OfflineMenuCache::FetchRows fetch = [repository, itemId] { return repository->fetchItemOptionGroupRows(itemId); };
    QCoro::Task<QJsonArray> read = cache->readThroughMenuCache(storeId, itemOptionsCacheKey(itemId), std::move(fetch));
    const QJsonArray rows = co_await std::move(read);
    co_return parseOptionGroups(rows);
}

QCoro::Task<> warmItemOptionsForOffline(std::shared_ptr<OfflineMenuCache> cache,
                                        std::shared_ptr<MenuRepository> repository, QString storeId,
                                        QList<MenuItem> items)
{
    // List order is kept, so a warm-up that stops early has covered the first dishes on sale.
    QStringList onSale;
    for (const MenuItem &item : items) {
        if (item.isActive())
            onSale.append(item.id);
    }
    OfflineMenuCache::FetchOne fetchOne = [cache, repository, storeId](const QString &itemId) {
        return fetchItemOptionGroupsCached(cache, repository, storeId, itemId);
    };
    QCoro::Task<> warming = cache->loadOptionsForOffline(storeId, onSale, std::move(fetchOne));
    co_await std::move(warming);
}

}  // namespace quoven
