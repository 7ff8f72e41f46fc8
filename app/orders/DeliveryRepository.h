#pragma once

#include "core/state/Providers.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <memory>

namespace quoven {

class ApiClient;

// The marker the reassignment dialog closes with for "nobody"; never sent.
inline const QString unassignDeliveryMarker = QStringLiteral("__bo_gan__");

// Who carries a delivery order.
class DeliveryRepository
{
public:
    explicit DeliveryRepository(std::shared_ptr<ApiClient> client);

    // POST "/stores/{storeId}/deliveries/{orderId}/assign" with {"staff_id"};
    // an empty staff id sends the order back to waiting for a carrier.
    // Failures of the client propagate.
    QCoro::Task<> assignDelivery(QString storeId, QString orderId, QString staffId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<DeliveryRepository>> deliveryRepositoryProvider;

// The sentence for a failed assignment: the server's two refusals have
// their own, anything else the app's usual one.
QString deliveryAssignErrorText(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
