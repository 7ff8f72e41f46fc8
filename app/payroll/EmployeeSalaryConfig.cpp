/*
 * Reads and saves one employee's pay set-up as JSON at a single server path. A fetch builds the
 * path segments, awaits the object and turns it into a record through `fromJson`; a save turns a
 * record and a separate list of ids into ordered JSON text and puts it at the same path. A reply
 * with a value of the wrong type throws while it is being parsed, so the failure reaches whoever
 * awaits the fetch.
 */
#include "payroll/EmployeeSalaryConfig.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/session/SignedInUser.h"

#include <QJsonArray>

namespace quoven {

namespace {

// A list of texts; absent or null reads as none, anything else of another
// type fails the record.
QStringList componentIdsOf(const QJsonObject &json)
{
    const QJsonValue value = json.value(QStringLiteral("component_ids"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw RecordParseFailure("salary set-up: `component_ids` is not a list");
    QStringList ids;
    // One wrong element fails the whole list: `["a", 5]` throws rather than giving `["a"]`, so a
    // later save cannot silently drop an id that was not understood.
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            throw RecordParseFailure("salary set-up: a component id is not text");
        ids.append(element.toString());
    }
    return ids;
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList salaryComponentsSegments(const QString &employeeId)
{
    return {QStringLiteral("employees"), employeeId, QStringLiteral("salary-components")};
}

}  // namespace

EmployeeSalaryConfig EmployeeSalaryConfig::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    EmployeeSalaryConfig c;
    // The field's own initial value is passed as the fallback, which keeps the default mode "HOUR"
    // written in one place, the struct.
    c.salaryMode = text(json, QLatin1StringView("salary_mode"), c.salaryMode);
    c.salaryRate = integer(json, QLatin1StringView("salary_rate"), 0);
    c.deductAbsent = flag(json, QLatin1StringView("deduct_absent"), false);
    c.otRatePerHour = integer(json, QLatin1StringView("ot_rate_per_hour"), 0);
    c.componentIds = componentIdsOf(json);
    return c;
}

// `config.componentIds` is not read here: the ids sent are those of the argument, so a caller that
// wants to keep the record's own ids has to pass them in.
QByteArray employeeSalaryConfigBody(const EmployeeSalaryConfig &config, const QStringList &componentIds)
{
    return orderedJsonObjectText({
        {QStringLiteral("salary_rate"), QJsonValue(config.salaryRate)},
        {QStringLiteral("salary_mode"), config.salaryMode},
        {QStringLiteral("deduct_absent"), config.deductAbsent},
        {QStringLiteral("ot_rate_per_hour"), QJsonValue(config.otRatePerHour)},
        {QStringLiteral("component_ids"), QJsonArray::fromStringList(componentIds)},
    });
}

// The parameters are taken by value because the coroutine frame must own them while it is
// suspended; the shared pointer likewise keeps the repository alive until the reply has come.
QCoro::Task<EmployeeSalaryConfig> fetchEmployeeSalaryConfig(std::shared_ptr<HrRepository> repository,
                                                            QString storeId, QString employeeId)
{
    const QStringList segments = salaryComponentsSegments(employeeId);
    const QJsonObject reply = co_await repository->getObject(storeId, segments);
    co_return EmployeeSalaryConfig::fromJson(reply);
}

QCoro::Task<> saveEmployeeSalaryConfig(std::shared_ptr<HrRepository> repository, QString storeId,
                                       QString employeeId, EmployeeSalaryConfig config, QStringList componentIds)
{
    const QStringList segments = salaryComponentsSegments(employeeId);
    const RequestBody body =
        RequestBody::bytes(employeeSalaryConfigBody(config, componentIds), QByteArrayLiteral("application/json"));
    co_await repository->put(storeId, segments, body);
}

}  // namespace quoven
