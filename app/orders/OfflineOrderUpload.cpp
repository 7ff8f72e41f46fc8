/*
 * Posts one offline order and sorts the result into accepted, rejected or deferred, which tells
 * the replay whether to drop the record, mark it or stop. It also sets the wait between retries
 * and probes the server.
 */
#include "orders/OfflineOrderUpload.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"

#include <algorithm>

namespace quoven {

QString offlineOrdersPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"offline-orders"});
}

QCoro::Task<UploadOutcome> uploadOfflineOrder(std::shared_ptr<ApiClient> client, OfflineOrder record)
{
    try {
        // Only HttpFailure becomes an outcome; other exceptions pass on to the replay, which arms
        // a retry and rethrows.
        co_await client->post(offlineOrdersPath(record.storeId),
                              RequestBody::bytes(offlineOrderUploadText(record), QByteArrayLiteral("application/json")));
    } catch (const HttpFailure &failure) {
        co_return classifyOfflineUploadError(failure);
    }
    co_return UploadAccepted{};
}

UploadOutcome classifyOfflineUploadError(const HttpFailure &failure)
{
    if (isServerUnreachableError(failure))
        return UploadDeferred{true};
    if (!failure.hasResponse())
        return UploadDeferred{false};
    const int status = failure.status;
    if (status == 401 || status == 408 || status == 429)
        return UploadDeferred{false};
    // Other answers below 500 are final for the record: a 422 without a code in its body is stored
    // as HTTP_422.
    if (status < 500) {
        const QString code = apiErrorCode(failure.json).value_or(QStringLiteral("HTTP_%1").arg(status));
        return UploadRejected{code, apiErrorMessageFromBody(failure.json).value_or(QString())};
    }
    return UploadDeferred{false};
}

std::chrono::seconds offlineRetryDelay(int n)
{
    // Waits 5, 10, 20, 40 and 80 seconds for n from 0 to 4; from 5 on, 160 is cut to 120.
    const int exponent = std::clamp(n, 0, 5);
    return std::min(std::chrono::seconds(5 * (1 << exponent)), std::chrono::seconds(120));
}

QCoro::Task<bool> isServerReachable(std::shared_ptr<ApiClient> client)
{
    RequestOptions options;
    options.method = QStringLiteral("GET");
    options.path = QStringLiteral("/health");
    options.extras.insert(extra::noAutoRetry, true);
    try {
        co_await client->send(options);
    } catch (const HttpFailure &failure) {
        // A failure not classed as unreachable still counts as reachable.
        co_return !isServerUnreachableError(failure);
    }
    co_return true;
}

}  // namespace quoven
