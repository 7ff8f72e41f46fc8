#include "staff/OwnEmployee.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/AppResetList.h"
#include "core/session/SignedInUser.h"

namespace quoven {

namespace {

const QString ownEmployeePath = QStringLiteral("/me/employee");

QString ownEmployeeText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw RecordParseFailure(("own employee: `" + key + "` is not text").toStdString());
    return value.toString();
}

OwnEmployee ownEmployeeOf(const ApiReply &reply)
{
    if (!reply.json.isObject())
        throw RecordParseFailure("own employee: reply is not an object");
    return OwnEmployee::fromJson(reply.object());
}

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QJsonObject ownEmployeeBody(const QString &phone, const QString &nationalId, const QString &address)
{
    return QJsonObject{{QStringLiteral("phone"), phone},
                       {QStringLiteral("national_id"), nationalId},
                       {QStringLiteral("address"), address}};
}

}  // namespace

OwnEmployee OwnEmployee::fromJson(const QJsonObject &json)
{
    OwnEmployee record;
    const QJsonValue id = json.value(QStringLiteral("id"));
    record.id = id.isDouble() ? QString::number(id.toInteger()) : ownEmployeeText(json, QStringLiteral("id"));
    record.fullName = ownEmployeeText(json, QStringLiteral("full_name"));
    record.phone = ownEmployeeText(json, QStringLiteral("phone"));
    record.nationalId = ownEmployeeText(json, QStringLiteral("national_id"));
    record.address = ownEmployeeText(json, QStringLiteral("address"));
    return record;
}

const AsyncProvider<std::optional<OwnEmployee>> ownEmployeeProvider(
    "ownEmployee", [](Ref &ref) -> QCoro::Task<std::optional<OwnEmployee>> {
        const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider);
        try {
            const ApiReply reply = co_await client->get(ownEmployeePath);
            co_return ownEmployeeOf(reply);
        } catch (const HttpFailure &failure) {
            if (failure.status != 404)
                throw;
        }
        co_return std::nullopt;
    });

namespace {
const AppResetListEntry ownEmployeeResetEntry{&ownEmployeeProvider};
}  // namespace

QCoro::Task<OwnEmployee> updateOwnEmployee(ProviderContainer &container, QString phone, QString nationalId,
                                           QString address)
{
    const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
    const QJsonObject body = ownEmployeeBody(phone, nationalId, address);
    const ApiReply reply = co_await client->patch(ownEmployeePath, body);
    co_return ownEmployeeOf(reply);
}

}  // namespace quoven
