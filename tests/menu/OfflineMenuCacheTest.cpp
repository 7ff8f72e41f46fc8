#include "core/errors/ChuaCoDemThucDon.h"
#include "menu/MenuCacheKeys.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {
const QString offlineStore = QStringLiteral("s-1");
// Spells out the store id of offlineStore, so the two must change together; otherwise the replies
// are registered on a path the reads do not ask for.
const QString offlineItemsPath = QStringLiteral("/stores/s-1/menu/items");
}  // namespace

// The device copy of the menu: when it answers instead of the server, what
// it keeps, per store, and what happens when it is damaged or cannot be
// written.
class OfflineMenuCacheTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;

    std::shared_ptr<MenuRepository> repository() { return f->container().read(menuRepositoryProvider); }
    // Runs the fetch with the virtual clock moving past the client's retries, so an unreachable
    // server ends in a failure without real waiting. Look at value() after a success and at
    // describeError() after a failure.
    Pending<QList<MenuItem>> readItems(const QString &storeId = offlineStore)
    {
        return f->run(fetchMenuItemsCached(f->cache(), repository(), storeId));
    }
    // Reads the file itself rather than asking the cache. The key prefix has to be added by hand
    // here, while the cache's own calls take the bare key. An empty optional means no usable copy,
    // which differs from a stored empty list.
    std::optional<QJsonArray> storedItems(const QString &storeId = offlineStore)
    {
        return f->files().read(storeId, OfflineMenuCache::keyPrefix + storeItemsCacheKey(storeId));
    }

private slots:
    void init() { f = std::make_unique<MenuFixture>(); }
    void cleanup()
    {
        // The fixture goes first, so that events posted while it is torn down are delivered here
        // and not in the next test.
        f.reset();
        QCoreApplication::processEvents();
    }

    void readThrough_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("copy");
        // Any text other than the two words is turned into a number and sent as the status of an
        // error reply.
        QTest::addColumn<QString>("server");  // "answers", "unreachable", "500", "503", "404"
        QTest::addColumn<QString>("outcome"); // "server", "copy", or the failure's text form
        QTest::addColumn<bool>("asks");

        QTest::newRow("online, server answers") << false << true << "answers" << "server" << true;
        QTest::newRow("online, unreachable, copy") << false << true << "unreachable" << "copy" << true;
        QTest::newRow("online, unreachable, no copy")
            << false << false << "unreachable" << "HttpFailure(GET /stores/s-1/menu/items: connectionError)" << true;
        // A 500 or 404 reaches the caller as a failure although a copy exists. Among the error
        // replies listed here, only 503 falls back to the copy, just as an unreachable server
        // does.
        QTest::newRow("online, 500 with copy")
            << false << true << "500" << "HttpFailure(GET /stores/s-1/menu/items: 500)" << true;
        QTest::newRow("online, 404 with copy")
            << false << true << "404" << "HttpFailure(GET /stores/s-1/menu/items: 404)" << true;
        QTest::newRow("online, gateway down with copy") << false << true << "503" << "copy" << true;
        QTest::newRow("offline, copy") << true << true << "answers" << "copy" << false;
        QTest::newRow("offline, no copy") << true << false << "answers" << "ChuaCoDemThucDon(mon.s-1)" << false;
    }
    void readThrough()
    {
        QFETCH(bool, offline);
        QFETCH(bool, copy);
        QFETCH(QString, server);
        QFETCH(QString, outcome);
        QFETCH(bool, asks);
        if (copy)
            f->seedCopy(offlineStore, storeItemsCacheKey(offlineStore), menuRows({"copy-1", "copy-2"}));
        const QJsonObject reply{{QStringLiteral("items"), menuRows({"server-1"})}};
        if (server == u"answers")
            f->server().on(QStringLiteral("GET"), offlineItemsPath, Reply::json(reply));
        else if (server == u"unreachable")
            f->server().stopListening();
        else
            f->server().on(QStringLiteral("GET"), offlineItemsPath, Reply::error(server.toInt(), QStringLiteral("OOPS")));
        f->cache()->setOffline(offline);

        const Pending<QList<MenuItem>> read = readItems();
        QVERIFY(read.isDone());
        if (outcome == u"server") {
            QCOMPARE(idsOf(read.value()), QStringList{"server-1"});
            // Compares the rows exactly, so the old copy-1 and copy-2 must be gone and not merged
            // with the new row.
            QCOMPARE(storedItems(), std::optional<QJsonArray>(menuRows({"server-1"})));  // copy replaced
        } else if (outcome == u"copy") {
            QCOMPARE(idsOf(read.value()), (QStringList{"copy-1", "copy-2"}));
        } else {
            QCOMPARE(read.describeError(), outcome);
            if (copy)  // a failure never touches the copy
                QCOMPARE(storedItems(), std::optional<QJsonArray>(menuRows({"copy-1", "copy-2"})));
        }
        // A server that has stopped listening receives no requests, so that row cannot be checked
        // this way. Only the presence of a request is compared, not the count, because retries may
        // add more.
        if (server != u"unreachable")
            QCOMPARE(!f->server().requestsTo(QStringLiteral("GET"), offlineItemsPath).isEmpty(), asks);
    }

    void anEmptyReplyReplacesTheCopy()
    {
        f->seedCopy(offlineStore, categoriesCacheKey(offlineStore), menuRows({"c-old"}));
        // The reply has no list in it at all, and still counts as a good answer with zero
        // categories.
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/menu/categories"), Reply::json(QJsonObject{}));
        const auto read = f->run(fetchCategoriesCached(f->cache(), repository(), offlineStore));
        QVERIFY(read.isDone());
        QVERIFY(read.value().isEmpty());
        // The stored value must be a present, empty list. An empty optional would mean that the
        // old copy was dropped and nothing was saved in its place.
        QCOMPARE(f->files().read(offlineStore, OfflineMenuCache::keyPrefix + categoriesCacheKey(offlineStore)),
                 std::optional<QJsonArray>(QJsonArray{}));
    }

    // The copy keeps every key the server sent, and is read again by the
    // record readers.
    void theCopyKeepsTheServersElementsWhole()
    {
        const QJsonObject item{{QStringLiteral("id"), QStringLiteral("i-1")},
                               {QStringLiteral("price"), 25000},
                               {QStringLiteral("not_read_by_the_app"), QStringLiteral("kept")}};
        f->server().on(QStringLiteral("GET"), offlineItemsPath, Reply::json(QJsonObject{{QStringLiteral("items"), QJsonArray{item}}}));
        QVERIFY(readItems().isDone());
        QCOMPARE(storedItems(), std::optional<QJsonArray>(QJsonArray{item}));
        f->cache()->setOffline(true);
        const auto offline = readItems();
        QCOMPARE(offline.value().value(0).price, qint64(25000));
    }

    // One store's copy never answers for another, even when its file is
    // put where the other store's copy belongs.
    void copiesAreKeptPerStore()
    {
        // Puts a row under store s-2 with the key of s-1. Neither store may pick it up: s-1 must
        // find its own row, and s-2 has nothing under its own key.
        f->seedCopy(QStringLiteral("s-2"), storeItemsCacheKey(QStringLiteral("s-1")), menuRows({"wrong-store"}));
        f->seedCopy(offlineStore, storeItemsCacheKey(offlineStore), menuRows({"mine"}));
        f->cache()->setOffline(true);
        QCOMPARE(idsOf(readItems().value()), QStringList{"mine"});
        QCOMPARE(readItems(QStringLiteral("s-2")).describeError(), QStringLiteral("ChuaCoDemThucDon(mon.s-2)"));

        const QString mine = f->files().pathOf(offlineStore, OfflineMenuCache::keyPrefix + storeItemsCacheKey(offlineStore));
        const QString theirs = f->files().pathOf(QStringLiteral("s-2"),
                                                 OfflineMenuCache::keyPrefix + storeItemsCacheKey(QStringLiteral("s-2")));
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QVERIFY(QDir().mkpath(QFileInfo(theirs).absolutePath()));
        QVERIFY(QFile::copy(mine, theirs));
        // The file is now at the right path for s-2 but its contents were written for s-1, so the
        // place alone must not be enough for a copy to be accepted.
        QCOMPARE(readItems(QStringLiteral("s-2")).describeError(), QStringLiteral("ChuaCoDemThucDon(mon.s-2)"));
    }

    // Ids that look like paths stay inside the copy's folder.
    void idsNeverLeaveTheFolder()
    {
        const QString path = f->files().pathOf(QStringLiteral("../../x"), QStringLiteral("mon.../..\\y"));
        // The added slash keeps out a sibling folder whose name merely starts the same: /t/mx/f
        // begins with /t/m but not with /t/m/.
        QVERIFY(QFileInfo(path).absoluteFilePath().startsWith(f->files().folder() + u'/'));
        QVERIFY(!path.contains(QStringLiteral("..")));
    }

    void damagedCopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("\x01\x02garbage");
        QTest::newRow("cut off mid-write") << QByteArray(R"({"store_id":"s-1","name":"ban_ngoai_tuyen.dem.v1.mon.s-1","rows":[{"id":)");
        // Valid JSON with the store and name of the copy being read; only the type of rows is
        // wrong, so this row tests that check alone.
        QTest::newRow("rows not a list")
            << QByteArray(R"({"store_id":"s-1","name":"ban_ngoai_tuyen.dem.v1.mon.s-1","rows":{"id":"x"}})");
        QTest::newRow("a bare list") << QByteArray(R"([{"id":"x"}])");
        QTest::newRow("empty file") << QByteArray();
    }
    // A copy that cannot be read counts as none: offline it is the "no copy"
    // failure, online with the server down the connection failure, and a
    // good reply replaces it.
    void damagedCopy()
    {
        QFETCH(QByteArray, bytes);
        // Seeding a good copy first creates the folder and file that are then overwritten with the
        // damaged bytes.
        f->seedCopy(offlineStore, storeItemsCacheKey(offlineStore), menuRows({"old"}));
        QFile file(f->files().pathOf(offlineStore, OfflineMenuCache::keyPrefix + storeItemsCacheKey(offlineStore)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the buffered bytes; without it the reads below might not see them.
        file.close();

        // The file exists, yet the answer is no, so the check has to look at the contents and not
        // just at the path.
        QVERIFY(!f->cache()->hasOfflineMenuCache(offlineStore, storeItemsCacheKey(offlineStore)));
        f->cache()->setOffline(true);
        QCOMPARE(readItems().describeError(), QStringLiteral("ChuaCoDemThucDon(mon.s-1)"));

        f->cache()->setOffline(false);
        f->server().stopListening();
        QVERIFY(readItems().describeError().contains(QStringLiteral("connectionError")));

        QVERIFY(f->server().resumeListening());
        f->server().on(QStringLiteral("GET"), offlineItemsPath,
                       Reply::json(QJsonObject{{QStringLiteral("items"), menuRows({"fresh"})}}));
        QCOMPARE(idsOf(readItems().value()), QStringList{"fresh"});
        QVERIFY(f->cache()->hasOfflineMenuCache(offlineStore, storeItemsCacheKey(offlineStore)));
    }

    // A good reply stays good when its copy cannot be written; the older
    // copy is still whole.
    void aFailedWriteKeepsTheReply()
    {
        f->seedCopy(offlineStore, categoriesCacheKey(offlineStore), menuRows({"c-old"}));
        // A plain file where the store's folder of copies must be made.
        const QString blocked = QFileInfo(f->files().pathOf(QStringLiteral("s-9"), QStringLiteral("x"))).absolutePath();
        // With a plain file under that name, the folder for s-9 cannot be created, so saving the
        // copy fails while the reply itself arrives normally.
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f->server().on(QStringLiteral("GET"), QStringLiteral("/stores/s-9/menu/items"),
                       Reply::json(QJsonObject{{QStringLiteral("items"), menuRows({"served"})}}));
        const auto read = readItems(QStringLiteral("s-9"));
        QCOMPARE(idsOf(read.value()), QStringList{"served"});
        QVERIFY(!f->cache()->hasOfflineMenuCache(QStringLiteral("s-9"), storeItemsCacheKey(QStringLiteral("s-9"))));
    }

    // Without a data folder the copy is left out: reads go to the server,
    // and the folder is tried again at the next read.
    void noDataFolderBypassesTheCopy()
    {
        int opened = 0;
        const QString folder = f->dir.path();
        // The lambda holds a reference to opened, so the counter has to be declared before the
        // cache and outlive it.
        auto cache = std::make_shared<OfflineMenuCache>([&opened, folder]() -> QString {
            if (++opened == 1)
                throw std::runtime_error("no folder");
            return folder;
        });
        f->server().on(QStringLiteral("GET"), offlineItemsPath,
                       Reply::json(QJsonObject{{QStringLiteral("items"), menuRows({"served"})}}));
        // Even offline: without a copy to fall back on the server is asked.
        cache->setOffline(true);
        QCOMPARE(idsOf(f->run(fetchMenuItemsCached(cache, repository(), offlineStore)).value()), QStringList{"served"});
        // The first call for the folder threw, so the served rows were returned but not stored.
        QVERIFY(!storedItems());
        cache->setOffline(false);
        QCOMPARE(idsOf(f->run(fetchMenuItemsCached(cache, repository(), offlineStore)).value()), QStringList{"served"});
        // One call for each read: the first throws, the second yields the folder, and the row
        // served by that second read is then stored.
        QCOMPARE(opened, 2);
        QVERIFY(storedItems());
    }

    // The copy survives the app: a new cache over the same folder answers.
    void theCopyOutlivesTheCache()
    {
        f->server().on(QStringLiteral("GET"), offlineItemsPath,
                       Reply::json(QJsonObject{{QStringLiteral("items"), menuRows({"a", "b"})}}));
        QVERIFY(readItems().isDone());
        const QString folder = f->dir.path();
        auto later = std::make_shared<OfflineMenuCache>([folder] { return folder; });
        // The server would still answer with the same two rows, so being offline is what shows
        // that they come from the file.
        later->setOffline(true);
        QCOMPARE(idsOf(f->run(fetchMenuItemsCached(later, repository(), offlineStore)).value()), (QStringList{"a", "b"}));
    }
};

QUOVEN_TEST(OfflineMenuCacheTest)
#include "OfflineMenuCacheTest.moc"
