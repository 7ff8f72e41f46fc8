/*
 * Sends the requests that create, calculate, lock and delete a store's pay periods, and tells the
 * interface whether such a write is running. Each request builds its path segments first, so a
 * blank period id throws before the repository is called. Only creation looks at its reply. The
 * request coroutines do not mark themselves as running: the code that starts one has to enter it
 * among the writes under way, under the name from `payPeriodWriteName`, for the provider to turn
 * true.
 */
#include "payroll/PayPeriodWrites.h"

#include "staff/HrRepository.h"

#include "core/net/ApiPath.h"
#include "core/net/OrderedJson.h"
#include "core/net/RequestOptions.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/state/WritesUnderWay.h"

#include <QLoggingCategory>

namespace quoven {

Q_LOGGING_CATEGORY(lcPayPeriods, "payroll.periods")

namespace {

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame. An id that cannot name one period never reaches a path.
QStringList periodsSegments()
{
    return {QStringLiteral("payroll"), QStringLiteral("periods")};
}

QStringList periodSegments(const QString &periodId, const char *action = nullptr)
{
    QStringList segments = periodsSegments();
    // Trimming serves the test only; the id is appended exactly as given. The throw happens inside
    // the calling coroutine, so it surfaces where that task is awaited.
    if (periodId.trimmed().isEmpty())
        throw InvalidPathSegment("a pay period without an id cannot be changed");
    segments.append(periodId);
    // With "lock" the path ends in `{periodId}/lock`; without an action it ends at the id, which
    // is what the delete uses.
    if (action)
        segments.append(QString::fromLatin1(action));
    return segments;
}

RequestBody periodDatesBody(const QString &start, const QString &end)
{
    const QByteArray text = orderedJsonObjectText({{QStringLiteral("period_start"), start},
                                                   {QStringLiteral("period_end"), end}});
    return RequestBody::bytes(text, QByteArrayLiteral("application/json"));
}

std::optional<PayrollPeriod> createdPeriodOf(const QJsonObject &reply)
{
    // An empty object has to be caught here, because `fromJson` would accept it and return a
    // period made of defaults, with an empty id and the status "DRAFT".
    if (reply.isEmpty())
        return std::nullopt;
    try {
        return PayrollPeriod::fromJson(reply);
    } catch (const RecordParseFailure &) {
        // The period already exists on the server, so an unreadable reply is logged and reported
        // as none; passing the exception on would make a successful creation look failed. Other
        // exception types are not caught.
        qCInfo(lcPayPeriods).noquote() << "[payroll] kỳ lương đã tạo, câu trả lời không đọc được";
        return std::nullopt;
    }
}

}  // namespace

QCoro::Task<std::optional<PayrollPeriod>> createPayPeriod(std::shared_ptr<HrRepository> repository, QString storeId,
                                                         QString periodStart, QString periodEnd)
{
    const QStringList segments = periodsSegments();
    const RequestBody body = periodDatesBody(periodStart, periodEnd);
    // A failed request throws at this await and never reaches the lenient reading below.
    const QJsonObject reply = co_await repository->postReading(storeId, segments, body);
    co_return createdPeriodOf(reply);
}

QCoro::Task<> generatePayslips(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    const QStringList segments = periodSegments(periodId, "generate");
    co_await repository->post(storeId, segments, RequestBody{});
}

QCoro::Task<> lockPayPeriodRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    const QStringList segments = periodSegments(periodId, "lock");
    co_await repository->post(storeId, segments, RequestBody{});
}

QCoro::Task<> deletePayPeriodRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    const QStringList segments = periodSegments(periodId);
    co_await repository->del(storeId, segments);
}

QString payPeriodWriteName(const QString &storeId)
{
    // The store id is part of the name, so a write in one store does not switch off the controls
    // of another.
    return QStringLiteral("payroll.periods|") + storeId;
}

const Provider<bool> payPeriodWriteRunningProvider("payPeriodWriteRunning", [](Ref &ref) {
    const QString storeId = ref.watch(currentStoreIdProvider);
    // Both values are watched, so the answer is worked out again when the store changes and when a
    // write starts or ends.
    return ref.watch(writesUnderWayProvider).contains(payPeriodWriteName(storeId));
});

}  // namespace quoven
