/*
 * Reads the store's salary components and turns one back into the JSON body of a write. The
 * provider hands fetchSalaryComponents to loadPayrollList, the fetch asks the repository for the
 * list, and its elements become records through fromJson. toJsonText goes the other way and leaves
 * the id out of the body.
 */
#include "payroll/SalaryComponents.h"

#include "payroll/PayrollLists.h"
#include "staff/HrRepository.h"

#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

SalaryComponent SalaryComponent::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    // Starts with the struct's defaults, so c.kind and c.calc can serve as their own fallbacks
    // below.
    SalaryComponent c;
    c.id = text(json, QLatin1StringView("id"));
    c.name = text(json, QLatin1StringView("name"));
    c.kind = text(json, QLatin1StringView("kind"), c.kind);
    c.calc = text(json, QLatin1StringView("calc"), c.calc);
    c.amount = integer(json, QLatin1StringView("amount"));
    // Missing or null becomes 0.0 here, so an absent percent and a sent 0 look the same
    // afterwards.
    c.percent = optionalReal(json, QLatin1StringView("percent")).value_or(0.0);
    c.isActive = flag(json, QLatin1StringView("is_active"), true);
    return c;
}

QByteArray SalaryComponent::toJsonText() const
{
    // The values are already JSON text when they are joined, which lets percent use jsonRealText
    // and keep its point: 10 goes out as 10.0.
    return orderedJsonObjectFromTexts({
        {QStringLiteral("name"), compactJsonText(name)},
        {QStringLiteral("kind"), compactJsonText(kind)},
        {QStringLiteral("calc"), compactJsonText(calc)},
        {QStringLiteral("amount"), compactJsonText(amount)},
        {QStringLiteral("percent"), jsonRealText(percent)},
        {QStringLiteral("is_active"), compactJsonText(isActive)},
    });
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList salaryComponentsSegments()
{
    return {QStringLiteral("salary-components")};
}

}  // namespace

QCoro::Task<QList<SalaryComponent>> fetchSalaryComponents(std::shared_ptr<HrRepository> repository,
                                                          QString storeId)
{
    const QStringList segments = salaryComponentsSegments();
    const QJsonArray list = co_await repository->getList(storeId, segments);
    co_return recordListOf<SalaryComponent>(list, "salary components");
}

const AsyncProvider<QList<SalaryComponent>> salaryComponentsProvider("salaryComponents", [](Ref &ref) {
    return loadPayrollList<QList<SalaryComponent>>(ref, fetchSalaryComponents);
});

namespace {
const AppResetListEntry salaryComponentsResetEntry{&salaryComponentsProvider};
}  // namespace

}  // namespace quoven
