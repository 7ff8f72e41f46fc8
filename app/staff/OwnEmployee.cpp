/*
 * Loads and updates the employee record tied to the current login. The provider watches the
 * session and fetches through HrRepository, while the update patches through ApiClient directly
 * and returns the record parsed from the reply. The update does not touch the provider, so a
 * caller that wants the new values to show there has to refresh it.
 */
#include "staff/OwnEmployee.h"

#include "staff/HrRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/OrderedJson.h"
#include "core/refresh/AppResetList.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

namespace quoven {

namespace {

const QString ownEmployeePath = QStringLiteral("/me/employee");

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a
// coroutine frame.
// Sent in this order: phone, national ID, address.
RequestBody ownEmployeeBody(const QString &phone, const QString &nationalId, const QString &address)
{
    return RequestBody::bytes(orderedJsonObjectText({
                                  {QStringLiteral("phone"), phone},
                                  {QStringLiteral("national_id"), nationalId},
                                  {QStringLiteral("address"), address},
                              }),
                              QByteArrayLiteral("application/json"));
}

// Gives an already finished task: the provider's lambda is not a coroutine itself, yet must return
// a task in both cases.
QCoro::Task<std::optional<Employee>> nobodysEmployee()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<Employee>> fetchOwnEmployee(std::shared_ptr<HrRepository> repository)
{
    co_return co_await repository->fetchMyEmployee();
}

}  // namespace

const AsyncProvider<std::optional<Employee>> ownEmployeeProvider(
    "ownEmployee", [](Ref &ref) -> QCoro::Task<std::optional<Employee>> {
        // Another login is another record: a change of user reloads it, and
        // sign-out leaves none.
        const SessionState session = ref.watch(signedInUserProvider);
        if (!session.user)
            return nobodysEmployee();
        // Read, not watched, so the session alone decides when this reruns.
        return fetchOwnEmployee(ref.read(hrRepositoryProvider));
    });

namespace {
const AppResetListEntry ownEmployeeResetEntry{&ownEmployeeProvider};
}  // namespace

QCoro::Task<Employee> updateOwnEmployee(ProviderContainer &container, QString phone, QString nationalId,
                                        QString address)
{
    // The container is used only here, before the first suspension.
    const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
    const RequestBody body = ownEmployeeBody(phone, nationalId, address);
    const ApiReply reply = co_await client->patch(ownEmployeePath, body);
    // The server has already answered by now, so this failure does not mean the change was
    // refused.
    if (!reply.json.isObject())
        throw RecordParseFailure("own employee: reply is not an object");
    co_return Employee::fromJson(reply.object());
}

}  // namespace quoven
