#pragma once

#include "core/state/Providers.h"
#include "store/PaymentGatewayState.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + storeId + "/payment-gateway".
QString paymentGatewayPath(const QString &storeId);

// The store's payment gateway requests. The keys go up once, in the save,
// and never come back. Every request builds its path from the store id it is
// given; failures reach the caller (HttpFailure, or RecordParseFailure for a
// reply that is neither empty nor a readable object).
class PaymentGatewayRepository
{
public:
    explicit PaymentGatewayRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<PaymentGatewayState> fetchPaymentGatewayState(QString storeId);
    // PUT the three keys with the re-authentication: `method` always,
    // `password` and `idToken` only when not empty. A 401 answer is the
    // server refusing the proof, never an ended session.
    QCoro::Task<PaymentGatewayState> savePaymentGatewayKeys(QString storeId, QString clientId, QString apiKey,
                                                            QString checksumKey, QString method, QString password,
                                                            QString idToken);
    QCoro::Task<PaymentGatewayTestResult> testPaymentGateway(QString storeId);
    QCoro::Task<PaymentGatewayState> setPaymentGatewayEnabled(QString storeId, bool on);
    // True only when the reply says {"ok": true}.
    QCoro::Task<bool> registerPaymentWebhook(QString storeId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<PaymentGatewayRepository>> paymentGatewayRepositoryProvider;

// The current store's gateway state, kept for the session per store and in
// the app-wide reset list; the defaults without a request while no store is
// chosen. Whatever changes the gateway invalidates it: the card shows what
// the server says, never a patched copy.
extern const AsyncProvider<PaymentGatewayState> paymentGatewayStateProvider;

}  // namespace quoven
