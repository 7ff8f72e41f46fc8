#pragma once

#include "orders/OfflineOrder.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace quoven {

class ApiClient;
class HttpFailure;

// How the server answered one upload.
struct UploadAccepted
{
    bool operator==(const UploadAccepted &) const = default;
};
struct UploadRejected
{
    QString code;
    QString message;
    bool operator==(const UploadRejected &) const = default;
};
struct UploadDeferred
{
    bool offline = false;  // no connection to the server was made
    bool operator==(const UploadDeferred &) const = default;
};
using UploadOutcome = std::variant<UploadAccepted, UploadRejected, UploadDeferred>;

// "/stores/" + store id + "/offline-orders", the id encoded as one segment.
QString offlineOrdersPath(const QString &storeId);

// POST of one record. Accepted for any 2xx (a repeat answered "replayed"
// included); the HTTP failures are classified; anything else is passed on.
QCoro::Task<UploadOutcome> uploadOfflineOrder(std::shared_ptr<ApiClient> client, OfflineOrder record);

// First match wins: unreachable → deferred offline; no status, 401, 408,
// 429 → deferred; below 500 → rejected with the body's code (else
// "HTTP_" + status); 500 and above → deferred.
UploadOutcome classifyOfflineUploadError(const HttpFailure &failure);

// min(5 s × 2^min(n, 5), 120 s).
std::chrono::seconds offlineRetryDelay(int n);

// GET /health without automatic retry: any answer means reachable.
QCoro::Task<bool> isServerReachable(std::shared_ptr<ApiClient> client);

}  // namespace quoven
