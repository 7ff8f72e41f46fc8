#pragma once

#include "staff/Positions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;
class ProviderContainer;

// PUT "/positions/{id}/salary" with `salary_mode`, `salary_rate` and
// `ot_rate_per_hour` in this order; DELETE of the same path, without a
// body, takes the position's pay away. Failures propagate; the answers are
// not read.
QCoro::Task<> savePositionPayRate(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
                                  QString salaryMode, qint64 salaryRate, qint64 otRatePerHour);
QCoro::Task<> clearPositionPayRate(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId);

// The first position with that id in `positions`, or, without a list, in
// what positionsProvider holds now (nothing while it has no fresh data; no
// load is started). None for an empty or unknown id.
std::optional<Position> findPositionById(ProviderContainer &container, const QString &positionId,
                                         const std::optional<QList<Position>> &positions = std::nullopt);

}  // namespace quoven
