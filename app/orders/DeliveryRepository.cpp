/*
 * Sends a delivery reassignment to the server and turns a failed one into a sentence for the user.
 * assignDelivery lets the client's failures through, and deliveryAssignErrorText takes the caught
 * exception afterwards, so the request itself holds no wording.
 */
#include "orders/DeliveryRepository.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"

namespace quoven {

const Provider<std::shared_ptr<DeliveryRepository>> deliveryRepositoryProvider(
    "deliveryRepository",
    [](Ref &ref) { return std::make_shared<DeliveryRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

namespace {
// Built outside the coroutine: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QString deliveryAssignPath(const QString &storeId, const QString &orderId)
{
    return apiPath({u"stores", storeId, u"deliveries", orderId, u"assign"});
}
// An empty staffId still gives a staff_id member with "" in it; the member is not left out.
QJsonObject deliveryAssignBody(const QString &staffId)
{
    return QJsonObject{{QStringLiteral("staff_id"), staffId}};
}
}  // namespace

DeliveryRepository::DeliveryRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<> DeliveryRepository::assignDelivery(QString storeId, QString orderId, QString staffId)
{
    // The coroutine frame keeps its own reference, so the client outlives the wait even if the
    // repository is destroyed before the reply comes.
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(deliveryAssignPath(storeId, orderId), deliveryAssignBody(staffId));
}

QString deliveryAssignErrorText(const std::exception_ptr &error, const AppLocalizations &texts)
{
    // Rethrowing is how the type behind an exception_ptr is found; error must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        const std::optional<QString> code = apiErrorCode(failure.json);
        if (code == u"DELIVERY_ASSIGNEE_INVALID")
            return pickText(texts,
                            QStringLiteral("Người này không nhận giao được (đã nghỉ, khác quán hoặc không có quyền "
                                           "Giao hàng)."),
                            QStringLiteral("This person cannot take deliveries (inactive, another store, or no "
                                           "Delivery permission)."));
        if (code == u"DELIVERY_NOT_AVAILABLE")
            return pickText(texts, QStringLiteral("Đơn này không còn giao lại được (đã giao hoặc đã huỷ)."),
                            QStringLiteral("This order can no longer be reassigned (delivered or cancelled)."));
    } catch (...) {
    }
    // Reached by a failure of another type, and by an HttpFailure whose code is absent or neither
    // of the two above.
    return friendlyError(error, texts);
}

}  // namespace quoven
