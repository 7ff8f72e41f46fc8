#pragma once

// A container over the stand-in with an owner of store "s-1" signed in and
// the offline menu copy in a folder of its own, plus waits that move the
// virtual clock past the HTTP client's retries.

#include "core/net/NetTestKit.h"
#include "menu/OfflineMenuCache.h"
#include "menu/OfflineMenuFiles.h"
#include "support/standin/Reply.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>

// Canned answers as test data columns.
Q_DECLARE_METATYPE(quoven::standin::Reply)

namespace quoven::test {

inline QJsonArray menuRows(std::initializer_list<const char *> ids)
{
    QJsonArray rows;
    for (const char *id : ids)
        rows.append(QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)}});
    return rows;
}

inline QStringList idsOf(const auto &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids.append(record.id);
    return ids;
}

class MenuFixture
{
public:
    explicit MenuFixture(const QString &storeId = QStringLiteral("s-1"))
        : net(overrides(dir.path()))
    {
        net.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        net.signIn(owner(QStringLiteral("u-1"), storeId));
    }

    // Signed in as the owner of the stand-in's sample store, with its menu.
    struct SampleMenu {};
    explicit MenuFixture(SampleMenu)
        : net(overrides(dir.path()))
    {
        sample = std::make_unique<standin::SampleStore>(net.server, QStringLiteral("pw"));
        sample->installAll();
        const auto tokens = sample->issueTokens(standin::SampleStore::ownerEmail());
        net.storeTokens(tokens.accessToken, tokens.refreshToken);
        net.signIn(owner(QStringLiteral("acc-owner-1"), standin::SampleStore::storeId()));
    }

    ProviderContainer &container() { return *net.container; }
    standin::StandInServer &server() { return net.server; }
    std::shared_ptr<OfflineMenuCache> cache() { return net.container->read(offlineMenuCacheProvider); }
    OfflineMenuFiles files() { return OfflineMenuFiles(dir.path()); }
    void seedCopy(const QString &storeId, const QString &name, const QJsonArray &rows)
    {
        files().write(storeId, OfflineMenuCache::keyPrefix + name, rows);
    }

    // Waits for `task`, moving the clock past the client's retries.
    template<class T>
    Pending<T> run(QCoro::Task<T> task)
    {
        Pending<T> pending(std::move(task));
        waitMovingShortTimers(net.clock, [&pending] { return pending.isDone(); });
        return pending;
    }
    Pending<bool> run(QCoro::Task<> task)
    {
        auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        };
        return run(wrapped(std::move(task)));
    }
    // Lets loads under way settle (and their retries run); see
    // test::settleLoads. The stand-in forgets the probes it sends.
    void settleLoads() { QVERIFY(test::settleLoads(net)); }

    QTemporaryDir dir;
    NetFixture net;
    std::unique_ptr<standin::SampleStore> sample;

private:
    static QList<ProviderOverride> overrides(const QString &folder)
    {
        return {overrideProvider(offlineMenuCacheProvider, [folder](Ref &) {
            return std::make_shared<OfflineMenuCache>([folder] { return folder; });
        })};
    }
};

// The text form of the failure a task ended with.
template<class T>
QString failureText(const Pending<T> &pending)
{
    return pending.describeError();
}

}  // namespace quoven::test
