/*
 * Loads the kinds of leave a store offers and writes one back as a request body. Reading runs from
 * leaveTypesProvider through fetchLeaveTypes to fromJson, once a store is chosen. Writing goes the
 * other way: toJsonText gives the exact bytes that saveLeaveType sends.
 */
#include "attendance/LeaveTypes.h"

#include "staff/HrRepository.h"

#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/StoreScopedLoad.h"

namespace quoven {

LeaveType LeaveType::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    LeaveType t;
    t.id = text(json, QLatin1StringView("id"));
    t.name = text(json, QLatin1StringView("name"));
    t.isPaid = flag(json, QLatin1StringView("is_paid"), true);
    // A reply without a quota reads as 0, which the rest of the leave code takes as unlimited and
    // not as no days at all.
    t.annualQuotaDays = optionalReal(json, QLatin1StringView("annual_quota_days")).value_or(0.0);
    t.carryOver = flag(json, QLatin1StringView("carry_over"));
    t.isActive = flag(json, QLatin1StringView("is_active"), true);
    return t;
}

// Joins ready-made JSON texts instead of filling a QJsonObject, which would sort the keys by name
// and write a quota of 12.0 as 12. A new field has to be added here as well as in fromJson, or it
// is read but never sent.
QByteArray LeaveType::toJsonText() const
{
    return orderedJsonObjectFromTexts({
        {QStringLiteral("name"), compactJsonText(name)},
        {QStringLiteral("is_paid"), compactJsonText(isPaid)},
        {QStringLiteral("annual_quota_days"), jsonRealText(annualQuotaDays)},
        {QStringLiteral("carry_over"), compactJsonText(carryOver)},
        {QStringLiteral("is_active"), compactJsonText(isActive)},
    });
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList leaveTypesSegments()
{
    return {QStringLiteral("leave-types")};
}

}  // namespace

QCoro::Task<QList<LeaveType>> fetchLeaveTypes(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = leaveTypesSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<LeaveType>(list, "leave types");
}

const AsyncProvider<QList<LeaveType>> leaveTypesProvider("leaveTypes", [](Ref &ref) {
    // fetchLeaveTypes already takes just the repository and the store id, so it is passed as it
    // is, with no lambda to bind a further argument.
    return loadForChosenStore<QList<LeaveType>, HrRepository>(ref, hrRepositoryProvider, fetchLeaveTypes);
});

namespace {
const AppResetListEntry leaveTypesResetEntry{&leaveTypesProvider};
}  // namespace

}  // namespace quoven
