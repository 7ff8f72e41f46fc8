#pragma once

#include "staff/HrRepository.h"

#include "core/net/UrlTools.h"
#include "core/refresh/StoreScopedLoad.h"
#include "core/state/Providers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

// The "from" and "to" query of a range key "{from}|{to}" ("yyyy-MM-dd"
// each), sent as written: the server judges the days. Text after a second
// "|" is ignored. A key without "|" throws InvalidArgument, so a list keyed
// wrongly fails before anything is sent instead of asking for a range nobody
// meant.
QueryItems attendanceRangeQuery(const QString &key);

// A moment of an attendance record on the store's clock (a text without a
// zone is taken as the PC's local time, then moved). Missing, null, empty or
// unreadable gives none; a value that is not text fails the read with
// RecordParseFailure.
std::optional<QDateTime> attendanceMoment(const QJsonObject &json, QLatin1StringView key);

// GET base + segments with the range's "from" and "to" under the store's
// HR base; the reply list.
QCoro::Task<QJsonArray> fetchAttendanceRangeList(std::shared_ptr<HrRepository> repository, QString storeId,
                                                 QStringList segments, QString from, QString to);

template<class Value>
using AttendanceRangeFetch = QCoro::Task<Value> (*)(std::shared_ptr<HrRepository>, QString storeId, QString from,
                                                    QString to);

// The body every range-keyed list shares (loadForChosenStore), the key
// split once a store is chosen and before anything is sent.
template<class Value>
QCoro::Task<Value> loadAttendanceRange(Ref &ref, const QString &key, AttendanceRangeFetch<Value> fetch)
{
    return loadForChosenStore<Value, HrRepository>(
        ref, hrRepositoryProvider, [key, fetch](std::shared_ptr<HrRepository> repository, QString storeId) {
            const QueryItems range = attendanceRangeQuery(key);
            return fetch(std::move(repository), std::move(storeId), range.at(0).second, range.at(1).second);
        });
}

}  // namespace quoven
