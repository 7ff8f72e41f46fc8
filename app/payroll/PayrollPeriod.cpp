#include "payroll/PayrollPeriod.h"

#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

namespace quoven {

PayrollPeriod PayrollPeriod::fromJson(const QJsonObject &json)
{
    PayrollPeriod p;
    p.id = recordfields::text(json, QLatin1StringView("id"));
    p.month = int(recordfields::integer(json, QLatin1StringView("month")));
    p.year = int(recordfields::integer(json, QLatin1StringView("year")));
    p.status = recordfields::text(json, QLatin1StringView("status"), p.status);
    return p;
}

namespace {

QStringList payrollPeriodsSegments()
{
    return {QStringLiteral("payroll"), QStringLiteral("periods")};
}

QCoro::Task<QList<PayrollPeriod>> fetchPayrollPeriodsOf(Ref &ref)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<HrRepository> repository = ref.read(hrRepositoryProvider);
    const QStringList segments = payrollPeriodsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    QList<PayrollPeriod> periods;
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw RecordParseFailure("payroll periods: an element is not an object");
        periods.append(PayrollPeriod::fromJson(element.toObject()));
    }
    co_return periods;
}

}  // namespace

const AsyncProvider<QList<PayrollPeriod>> payrollPeriodsProvider("payrollPeriods", fetchPayrollPeriodsOf);

namespace {
const AppResetListEntry payrollPeriodsResetEntry{&payrollPeriodsProvider};
}  // namespace

}  // namespace quoven
