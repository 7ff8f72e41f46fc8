#include "attendance/FlaggedClockIns.h"

#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

namespace quoven {

FlaggedClockIn FlaggedClockIn::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    FlaggedClockIn f;
    f.id = text(json, QLatin1StringView("id"));
    f.staffName = text(json, QLatin1StringView("staff_name"));
    f.workDate = text(json, QLatin1StringView("work_date"));
    f.clockInAt = optionalTime(json, QLatin1StringView("clock_in_at"));
    if (f.clockInAt)
        f.clockInAt = f.clockInAt->toLocalTime();
    f.clockOutAt = optionalTime(json, QLatin1StringView("clock_out_at"));
    if (f.clockOutAt)
        f.clockOutAt = f.clockOutAt->toLocalTime();
    f.distanceM = optionalInteger(json, QLatin1StringView("distance_m"));
    f.clockInIp = text(json, QLatin1StringView("clock_in_ip"));
    f.storeHasLocation = flag(json, QLatin1StringView("store_has_location"), true);
    f.radiusM = integer(json, QLatin1StringView("radius_m"));
    return f;
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList flaggedSegments()
{
    return {QStringLiteral("attendance"), QStringLiteral("flagged")};
}

QueryItems flaggedRangeQuery(const QString &key)
{
    const qsizetype bar = key.indexOf(u'|');
    const QString from = bar < 0 ? key : key.left(bar);
    const QString to = bar < 0 ? QString() : key.mid(bar + 1);
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
}

QStringList decisionSegments(const QString &id, const QString &decision)
{
    return {QStringLiteral("attendance"), id, decision};
}

QJsonObject reasonBody(const QString &reason)
{
    return QJsonObject{{QStringLiteral("reason"), reason}};
}

QCoro::Task<QList<FlaggedClockIn>> fetchFlaggedClockInsOf(Ref &ref, QString key)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    const QueryItems query = flaggedRangeQuery(key);
    const QStringList segments = flaggedSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    QList<FlaggedClockIn> flagged;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw RecordParseFailure("flagged clock-ins: an element is not an object");
        flagged.append(FlaggedClockIn::fromJson(element.toObject()));
    }
    co_return flagged;
}

QCoro::Task<> decideFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                   QString decision, QString reason)
{
    const QJsonObject body = reasonBody(reason);
    const QStringList segments = decisionSegments(id, decision);
    co_await repository->post(storeId, segments, body);
}

}  // namespace

const AsyncFamily<QList<FlaggedClockIn>> flaggedClockInsProvider(
    "flaggedClockIns", [](Ref &ref, const QString &key) { return fetchFlaggedClockInsOf(ref, key); });

namespace {
const AppResetListEntry flaggedClockInsResetEntry{&flaggedClockInsProvider};
}  // namespace

QCoro::Task<> resolveFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                    QString reason)
{
    return decideFlaggedClockIn(std::move(repository), std::move(storeId), std::move(id), QStringLiteral("resolve"),
                                std::move(reason));
}

QCoro::Task<> rejectFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                   QString reason)
{
    return decideFlaggedClockIn(std::move(repository), std::move(storeId), std::move(id), QStringLiteral("reject"),
                                std::move(reason));
}

}  // namespace quoven
