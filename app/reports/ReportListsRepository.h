#pragma once

#include "reports/UnpaidOrders.h"
#include "core/net/UrlTools.h"
#include "core/state/Providers.h"

#include <QJsonObject>

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// The list requests of the reports area, over the app's HTTP client.
// Every failure propagates: HttpFailure from the client, RecordParseFailure
// for a reply of the wrong shape.
class ReportListsRepository
{
public:
    explicit ReportListsRepository(std::shared_ptr<ApiClient> client);

    // GET "/stores/{id}/reports/unpaid-orders".
    QCoro::Task<UnpaidOrdersSummary> fetchUnpaidOrders(QString storeId);
    // GET a report path with its query; the reply must be a JSON object
    // (`what` names the report in the failure).
    QCoro::Task<QJsonObject> fetchObject(QString path, QueryItems query, QString what);
    // The client the list requests go through (the inventory requests use it).
    std::shared_ptr<ApiClient> client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ReportListsRepository>> reportListsRepositoryProvider;

// The analytics reports (and the stock forecast and signature report of the
// menu area) load through this one GET.
class ReportsRepository
{
public:
    explicit ReportsRepository(std::shared_ptr<ApiClient> client);

    // GET `path` with `query` (values encoded by the client's one query
    // helper); the reply body must be a JSON object, else RecordParseFailure.
    // A failed request raises its HttpFailure unchanged.
    QCoro::Task<QJsonObject> fetchReportJson(QString path, QueryItems query = {});

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider;

}  // namespace quoven
