#pragma once

#include "staff/requests/AccountDeletionRequest.h"
#include "staff/requests/StaffTicket.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class ApiClient;
class ProviderContainer;

// The requests staff send to the store's management: internal tickets and
// requests to delete a job at the store. Store paths, not under the HR
// base. Failures propagate.
class StaffRequestRepository
{
public:
    explicit StaffRequestRepository(std::shared_ptr<ApiClient> client);

    // GET "/stores/{id}/tickets", with "status" only when it is not empty;
    // the reply must be an array (null reads as none).
    QCoro::Task<QList<StaffTicket>> fetchTickets(QString storeId, QString status);
    // POST ".../tickets/{ticket}/approve" or ".../reject" with {"note": note};
    // the reply is not read.
    QCoro::Task<> decideTicket(QString storeId, QString ticketId, bool approve, QString note);

    // GET "/stores/{id}/account-deletion-requests", with "status" only when
    // it is not empty; a body without a `requests` array gives none.
    QCoro::Task<QList<AccountDeletionRequest>> fetchDeletionRequests(QString storeId, QString status);
    // POST ".../{request}/decide" with {"approve", "note"}: the updated
    // request when the reply is an object, else one made from the decision.
    QCoro::Task<AccountDeletionRequest> decideDeletionRequest(QString storeId, QString requestId, bool approve,
                                                              QString note);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<StaffRequestRepository>> staffRequestRepositoryProvider;

// The store's tickets keyed by a status ("PENDING", "APPROVED", "REJECTED";
// "" for all). Stays loading while no store is chosen; on the app-wide
// reset list. The shell's bell and navigation dot count the "PENDING" one.
extern const AsyncFamily<QList<StaffTicket>> staffTicketsProvider;
// The store's account-deletion requests keyed the same way ("PENDING" or
// ""); the same lifetime.
extern const AsyncFamily<QList<AccountDeletionRequest>> deletionRequestsProvider;

// Reloads every status of each list.
void refreshStaffTickets(ProviderContainer &container);
void refreshDeletionRequests(ProviderContainer &container);

}  // namespace quoven
