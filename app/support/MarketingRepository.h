#pragma once

#include "core/state/Providers.h"
#include "support/MarketingEvent.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + store id + "/events", and one event under it.
QString marketingEventsPath(const QString &storeId);
QString marketingEventPath(const QString &storeId, const QString &eventId);
// "/stores/" + store id + "/signature".
QString marketingSignaturePath(const QString &storeId);

// The store's promotion requests. Only the list reply is read; failures of
// the client or of reading reach the caller unchanged.
class MarketingRepository
{
public:
    explicit MarketingRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<QList<MarketingEvent>> fetchMarketingEvents(QString storeId);
    // `body` is the editor's event body; the request id goes after its keys.
    QCoro::Task<> createMarketingEvent(QString storeId, QJsonObject body, QString clientRequestId);
    QCoro::Task<> updateMarketingEvent(QString storeId, QString eventId, QJsonObject body);
    QCoro::Task<> deleteMarketingEvent(QString storeId, QString eventId);
    QCoro::Task<> duplicateMarketingEvent(QString storeId, QString eventId);
    // "ACTIVE" or "DISABLED".
    QCoro::Task<> setMarketingEventStatus(QString storeId, QString eventId, QString status);

    // The store's signature-dishes settings document as the server sent it
    // (the reply must be an object), and its replacement; the PUT's reply is
    // not read.
    QCoro::Task<QJsonObject> fetchSignatureSettings(QString storeId);
    QCoro::Task<> saveSignatureSettings(QString storeId, QJsonObject body);

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt whenever the app's HTTP client is.
extern const Provider<std::shared_ptr<MarketingRepository>> marketingRepositoryProvider;

// The current store's events in the server's order, kept for the session;
// stays loading, asking nothing, while no store is chosen.
extern const AsyncProvider<QList<MarketingEvent>> marketingEventsProvider;

}  // namespace quoven
