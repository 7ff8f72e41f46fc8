/*
 * Holds what the range-keyed attendance lists share: splitting a "{from}|{to}" key, building the
 * query, sending the request and moving times to the store's clock. The key is split before the
 * request, and the two days are then put into a fresh query by fetchAttendanceRangeList.
 */
#include "attendance/AttendanceRange.h"

#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "core/upload/InvalidArgument.h"

namespace quoven {

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QueryItems fromToQuery(const QString &from, const QString &to)
{
    // The order matters: loadAttendanceRange takes item 0 as from and item 1 as to.
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
}

}  // namespace

QueryItems attendanceRangeQuery(const QString &key)
{
    const qsizetype bar = key.indexOf(u'|');
    if (bar < 0)
        throw InvalidArgument(QStringLiteral("key"), QStringLiteral("a range key holds no \"|\""));
    const qsizetype secondBar = key.indexOf(u'|', bar + 1);
    // For "2024-01-01|2024-01-07|x" the bars are at 10 and 21, so 10 characters from position 11
    // are taken: "2024-01-07". An empty part on either side of the first bar is passed on as empty
    // text.
    const QString to = secondBar < 0 ? key.mid(bar + 1) : key.mid(bar + 1, secondBar - bar - 1);
    return fromToQuery(key.left(bar), to);
}

std::optional<QDateTime> attendanceMoment(const QJsonObject &json, QLatin1StringView key)
{
    std::optional<QDateTime> moment = recordfields::optionalTime(json, key);
    // An empty optional must leave here, before the dereference below.
    if (!moment)
        return moment;
    return toStoreTime(*moment);
}

QCoro::Task<QJsonArray> fetchAttendanceRangeList(std::shared_ptr<HrRepository> repository, QString storeId,
                                                 QStringList segments, QString from, QString to)
{
    // A local of the coroutine, so the query stays alive until the awaited reply is in.
    const QueryItems query = fromToQuery(from, to);
    QJsonArray list = co_await repository->getList(storeId, segments, query);
    co_return list;
}

}  // namespace quoven
