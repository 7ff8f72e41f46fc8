#pragma once

#include "staff/StaffAccount.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

namespace quoven {

class ApiClient;

// The staff requests the other areas use. Failures propagate.
class StaffRepository
{
public:
    explicit StaffRepository(std::shared_ptr<ApiClient> client);

    // GET "/stores/{id}/staff", the list under `staff`.
    QCoro::Task<QList<StaffAccount>> fetchStaffAccounts(QString storeId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<StaffRepository>> staffRepositoryProvider;

// The store's staff accounts, kept for the session; stays loading while no
// store is chosen.
extern const AsyncProvider<QList<StaffAccount>> staffAccountsProvider;

}  // namespace quoven
