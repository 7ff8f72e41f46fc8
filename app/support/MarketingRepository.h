#pragma once

#include "core/state/Providers.h"
#include "support/MarketingEvent.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;

// "/stores/" + store id + "/events", and one event under it.
QString marketingEventsPath(const QString &storeId);
QString marketingEventPath(const QString &storeId, const QString &eventId);
// "/stores/" + store id + "/signature".
QString marketingSignaturePath(const QString &storeId);

// The store's promotion requests. The list reply is read, and the event a
// create or an edit is answered with; failures of the client or of reading
// the list reach the caller unchanged.
class MarketingRepository
{
public:
    explicit MarketingRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<QList<MarketingEvent>> fetchMarketingEvents(QString storeId);
    // `body` is the editor's event body; the request id goes after its keys.
    // Both answer with the event as the server saved it ("event" of the
    // reply), or none when the reply holds none that reads: the save went
    // through either way.
    QCoro::Task<std::optional<MarketingEvent>> createMarketingEvent(QString storeId, MarketingEventBody body,
                                                                    QString clientRequestId);
    QCoro::Task<std::optional<MarketingEvent>> updateMarketingEvent(QString storeId, QString eventId,
                                                                    MarketingEventBody body);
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

// The events the server answered a create or an edit with. The list's reload
// after a save can take seconds, and until it settles the list still holds
// the old values; the page shows these over it meanwhile. An answer is kept
// until a load of the list that began after it has come back: that list
// already holds it. The state is a count that moves when an answer is added.
class MarketingSavedEvents final : public Notifier<quint64>
{
public:
    MarketingSavedEvents()
        : Notifier<quint64>(0)
    {
    }

    void remember(const QString &storeId, const MarketingEvent &event);
    // The events of the store with the answers over them: an edited event in
    // its place, a new one first (the server lists the newest first).
    QList<MarketingEvent> shownOver(const QString &storeId, QList<MarketingEvent> events) const;
    bool isEmpty() const { return m_saved.isEmpty(); }

    // Taken when a load of the list begins; once that load has come back,
    // the answers from before it are dropped.
    quint64 mark() const { return m_sequence; }
    void dropUpTo(quint64 mark);

private:
    struct Saved
    {
        QString storeId;
        MarketingEvent event;
        quint64 sequence;
    };
    QList<Saved> m_saved;
    quint64 m_sequence = 0;
};

extern const NotifierProvider<MarketingSavedEvents> marketingSavedEventsProvider;

}  // namespace quoven
