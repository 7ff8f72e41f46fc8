/*
 * Saves or clears the pay set on a position, and finds a position by its id. Both writes take
 * their path from positionSalarySegments, so a clear always addresses what a save wrote to. Their
 * parameters are taken by value, so the coroutine frame owns them while the request is under way.
 */
#include "payroll/PositionPay.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/state/ProviderContainer.h"

namespace quoven {

namespace {

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList positionSalarySegments(const QString &positionId)
{
    return {QStringLiteral("positions"), positionId, QStringLiteral("salary")};
}

RequestBody positionPayBody(const QString &salaryMode, qint64 salaryRate, qint64 otRatePerHour)
{
    // A QJsonObject keeps its keys sorted and would put ot_rate_per_hour first; the ordered writer
    // keeps the order given here.
    return RequestBody::bytes(orderedJsonObjectText({
                                  {QStringLiteral("salary_mode"), salaryMode},
                                  {QStringLiteral("salary_rate"), QJsonValue(salaryRate)},
                                  {QStringLiteral("ot_rate_per_hour"), QJsonValue(otRatePerHour)},
                              }),
                              QByteArrayLiteral("application/json"));
}

}  // namespace

QCoro::Task<> savePositionPayRate(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
                                  QString salaryMode, qint64 salaryRate, qint64 otRatePerHour)
{
    const QStringList segments = positionSalarySegments(positionId);
    const RequestBody body = positionPayBody(salaryMode, salaryRate, otRatePerHour);
    co_await repository->put(storeId, segments, body);
}

QCoro::Task<> clearPositionPayRate(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId)
{
    const QStringList segments = positionSalarySegments(positionId);
    co_await repository->del(storeId, segments);
}

std::optional<Position> findPositionById(ProviderContainer &container, const QString &positionId,
                                         const std::optional<QList<Position>> &positions)
{
    if (positionId.isEmpty())
        return std::nullopt;
    QList<Position> current;
    // A list that is given but empty is still the one searched: the provider is asked only when no
    // list was passed.
    if (positions) {
        current = *positions;
    } else if (container.exists(positionsProvider)) {
        // Read only after exists() has confirmed the provider, because the lookup must not start a
        // load.
        const AsyncValue<QList<Position>> held = container.read(positionsProvider);
        // Guards the dereference below; without fresh data the list stays empty and the lookup
        // ends in nullopt.
        if (held.hasFreshData())
            current = *held.value;
    }
    for (const Position &position : current) {
        if (position.id == positionId)
            return position;
    }
    return std::nullopt;
}

}  // namespace quoven
