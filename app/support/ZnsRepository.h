#pragma once

#include "core/state/Providers.h"
#include "support/ZnsSettings.h"
#include "support/ZnsUsage.h"
#include "support/ZnsWallet.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// The Zalo message requests of a store over the app's HTTP client. Every
// path is built from the store id it is given (and the top-up id) through
// the path builder. Failures: HttpFailure for a failed request,
// RecordParseFailure for a reply that cannot be read.
class ZnsRepository
{
public:
    explicit ZnsRepository(std::shared_ptr<ApiClient> client);

    // GET "/stores/{id}/zns".
    QCoro::Task<ZnsSettings> fetchZnsSettings(QString storeId);
    // PUT "/stores/{id}/zns" with the one key of `which` and nothing else.
    QCoro::Task<ZnsSettings> putZnsSettings(QString storeId, ZnsSwitch which, bool value);
    // GET "/stores/{id}/zns/usage?month=<monthKey>".
    QCoro::Task<ZnsUsageMonth> fetchZnsUsage(QString storeId, QString monthKey);
    // GET "/stores/{id}/zns/wallet".
    QCoro::Task<ZnsWallet> fetchZnsWallet(QString storeId);
    // POST "/stores/{id}/zns/wallet/topups" {"amount"}.
    QCoro::Task<ZnsTopUp> createZnsTopUp(QString storeId, qint64 amount);
    // GET "/stores/{id}/zns/wallet/topups/{topUpId}".
    QCoro::Task<ZnsTopUp> fetchZnsTopUp(QString storeId, QString topUpId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ZnsRepository>> znsRepositoryProvider;

}  // namespace quoven
