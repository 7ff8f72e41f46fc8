#include "menu/MenuCacheKeys.h"
#include "menu/MenuRepository.h"
#include "menu/MenuTestKit.h"
#include "support/TestRegistry.h"

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

MenuItem warmUpItem(const char *id, const QString &status = QStringLiteral("ACTIVE"))
{
    MenuItem item;
    item.id = QString::fromUtf8(id);
    item.status = status;
    return item;
}

}  // namespace

// The warm-up that stores the options of every item on sale once per store,
// so any dish's options can be picked offline.
class MenuWarmUpTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;
    QStringList refused;  // item ids whose options request finds the server down
    QStringList missing;  // item ids whose options answer 404
    QStringList silent;   // item ids whose options request is never answered

    std::shared_ptr<MenuRepository> repository() { return f->container().read(menuRepositoryProvider); }
    QStringList askedItems()
    {
        QStringList ids;
        for (const auto &request : f->server().requestsTo(QStringLiteral("GET"), QStringLiteral("/menu/items/{id}/options")))
            ids.append(request.path.section(u'/', 3, 3));
        return ids;
    }
    void warm(const QString &storeId, const QList<MenuItem> &items)
    {
        const auto run = f->run(warmItemOptionsForOffline(f->cache(), repository(), storeId, items));
        QVERIFY2(run.isDone() && !run.error(), qPrintable(run.describeError()));
    }
    bool stored(const QString &storeId, const char *itemId)
    {
        return f->cache()->hasOfflineMenuCache(storeId, itemOptionsCacheKey(QString::fromUtf8(itemId)));
    }

private slots:
    void init()
    {
        f = std::make_unique<MenuFixture>();
        refused.clear();
        missing.clear();
        silent.clear();
        f->server().on(QStringLiteral("GET"), QStringLiteral("/menu/items/{id}/options"),
                       [this](const standin::RecordedRequest &request) {
                           const QString id = request.param(QStringLiteral("id"));
                           if (refused.contains(id))
                               return Reply::failure(standin::Fault::refuse);
                           if (silent.contains(id))
                               return Reply::failure(standin::Fault::noReply);
                           if (missing.contains(id))
                               return Reply::error(404, QStringLiteral("NOT_FOUND"));
                           return Reply::json(QJsonObject{
                               {QStringLiteral("option_groups"),
                                QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("og-") + id}}}}});
                       });
    }
    void cleanup()
    {
        f.reset();
        QCoreApplication::processEvents();
    }

    // Items on sale only, in list order, skipping what is stored; once per
    // store, and each store on its own.
    void runsOncePerStoreAndSkipsStoredAndOffSale()
    {
        f->seedCopy(QStringLiteral("s-1"), itemOptionsCacheKey(QStringLiteral("c")), menuRows({"og-c"}));
        const QList<MenuItem> items{warmUpItem("a"), warmUpItem("b", QStringLiteral("INACTIVE")), warmUpItem("c"),
                                    warmUpItem("d"), warmUpItem("e", QStringLiteral("PAUSED"))};
        warm(QStringLiteral("s-1"), items);
        QCOMPARE(askedItems(), (QStringList{"a", "d"}));
        QVERIFY(stored(QStringLiteral("s-1"), "a"));
        QVERIFY(stored(QStringLiteral("s-1"), "d"));
        QVERIFY(!stored(QStringLiteral("s-1"), "b"));

        warm(QStringLiteral("s-1"), items);
        QCOMPARE(askedItems().size(), 2);

        // Another store keeps its own copies.
        warm(QStringLiteral("s-2"), items);
        QCOMPARE(askedItems(), (QStringList{"a", "d", "a", "c", "d"}));
        QVERIFY(stored(QStringLiteral("s-2"), "c"));
    }

    // The server going away stops the warm-up; the next one warms again and
    // skips what is stored by then.
    void anUnreachableServerStopsAndAllowsAnotherRun()
    {
        refused = QStringList{QStringLiteral("b")};
        const QList<MenuItem> items{warmUpItem("a"), warmUpItem("b"), warmUpItem("c")};
        warm(QStringLiteral("s-1"), items);
        QVERIFY(stored(QStringLiteral("s-1"), "a"));
        QVERIFY(!askedItems().contains(QStringLiteral("c")));

        refused.clear();
        f->server().clearRequests();
        warm(QStringLiteral("s-1"), items);
        QCOMPARE(askedItems(), (QStringList{"b", "c"}));
    }

    // A request called off (the work winding down as its clock stops for
    // good) ends the warm-up: no further dish is asked for.
    void aCancelledRequestStopsTheWarmUp()
    {
        silent = QStringList{QStringLiteral("b")};
        auto warming = [](QCoro::Task<> task) -> QCoro::Task<bool> {
            co_await std::move(task);
            co_return true;
        };
        std::unique_ptr<Pending<bool>> run;
        {
            VirtualClock stopping;
            stopping.install();
            run = std::make_unique<Pending<bool>>(warming(warmItemOptionsForOffline(
                f->cache(), repository(), QStringLiteral("s-1"), {warmUpItem("a"), warmUpItem("b"), warmUpItem("c")})));
            QVERIFY(QTest::qWaitFor([&] { return askedItems().contains(QStringLiteral("b")); }));
        }
        f->net.clock.install();
        QVERIFY(run->waitDone());
        QCOMPARE(askedItems(), (QStringList{"a", "b"}));
        QVERIFY(stored(QStringLiteral("s-1"), "a"));
    }

    // Other error replies skip the item and go on.
    void anErrorReplySkipsTheItem()
    {
        missing = QStringList{QStringLiteral("a")};
        warm(QStringLiteral("s-1"), {warmUpItem("a"), warmUpItem("b")});
        QCOMPARE(askedItems(), (QStringList{"a", "b"}));
        QVERIFY(!stored(QStringLiteral("s-1"), "a"));
        QVERIFY(stored(QStringLiteral("s-1"), "b"));
    }

    void nothingWhileOfflineOrWithoutStore()
    {
        f->cache()->setOffline(true);
        warm(QStringLiteral("s-1"), {warmUpItem("a")});
        f->cache()->setOffline(false);
        warm(QString(), {warmUpItem("a")});
        QVERIFY(askedItems().isEmpty());
        // Being offline did not use up the store's one warm-up.
        warm(QStringLiteral("s-1"), {warmUpItem("a")});
        QCOMPARE(askedItems(), QStringList{"a"});
    }
};

QUOVEN_TEST(MenuWarmUpTest)
#include "MenuWarmUpTest.moc"
