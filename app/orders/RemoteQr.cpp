/*
 * Reads, creates and switches a store's QR record for remote ordering over one REST path, and
 * unpacks the QR picture from its data address. The three requests share the path builder and the
 * reply check, so a reply that is not a JSON object fails with RecordParseFailure whichever verb
 * was sent. The provider wraps the fetch for the current store; the create and switch calls hand
 * their record to the caller and leave the provider's value as it was.
 */
#include "orders/RemoteQr.h"

#include "core/net/RecordFields.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

#include <stdexcept>

namespace quoven {

RemoteOrderingQr RemoteOrderingQr::fromJson(const QJsonObject &json)
{
    RemoteOrderingQr qr;
    qr.token = recordfields::text(json, QLatin1StringView("token"));
    qr.enabled = recordfields::flag(json, QLatin1StringView("enabled"));
    qr.qrUrl = recordfields::text(json, QLatin1StringView("qr_url"));
    qr.qrImageUrl = recordfields::text(json, QLatin1StringView("qr_image_url"));
    return qr;
}

QString remoteQrPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"remote-qr"});
}

namespace {
RemoteOrderingQr remoteQrOfReply(const ApiReply &reply)
{
    if (!reply.json.isObject())
        throw RecordParseFailure("remote QR: reply is not an object");
    return RemoteOrderingQr::fromJson(reply.object());
}
QJsonObject remoteQrEnabledBody(bool enabled)
{
    return QJsonObject{{QStringLiteral("enabled"), enabled}};
}
}  // namespace

// The client and the id are taken by value, so the coroutine frame owns them while the request is
// under way and the caller may drop its own.
QCoro::Task<RemoteOrderingQr> fetchRemoteQr(std::shared_ptr<ApiClient> client, QString storeId)
{
    const ApiReply reply = co_await client->get(remoteQrPath(storeId));
    co_return remoteQrOfReply(reply);
}

QCoro::Task<RemoteOrderingQr> createRemoteQr(std::shared_ptr<ApiClient> client, QString storeId)
{
    const ApiReply reply = co_await client->post(remoteQrPath(storeId));
    co_return remoteQrOfReply(reply);
}

QCoro::Task<RemoteOrderingQr> setRemoteQrEnabled(std::shared_ptr<ApiClient> client, QString storeId, bool enabled)
{
    const ApiReply reply = co_await client->patch(remoteQrPath(storeId), remoteQrEnabledBody(enabled));
    co_return remoteQrOfReply(reply);
}

const AsyncProvider<std::optional<RemoteOrderingQr>> remoteOrderingQrProvider(
    "remoteOrderingQr", [](Ref &ref) -> QCoro::Task<std::optional<RemoteOrderingQr>> {
        storeScopedKeepAlive(ref);
        // Watched, so a change of store runs the provider again; the client below is just read and
        // its replacement alone triggers nothing.
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return std::nullopt;
        const std::shared_ptr<ApiClient> client = ref.read(apiClientProvider);
        co_return co_await fetchRemoteQr(client, storeId);
    });

namespace {
const AppResetListEntry remoteOrderingQrResetEntry{&remoteOrderingQrProvider};
}  // namespace

std::optional<QByteArray> remoteQrImageBytes(const QString &dataUrl)
{
    // With "data:image/png;base64,QUJD" the comma is at 21, the text from 22 on is "QUJD" and the
    // result is the bytes "ABC". An empty address has no comma and gives none.
    const qsizetype comma = dataUrl.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Strict decoding: by default Qt skips illegal characters and would return a damaged image.
    // Strictness also rejects white space, hence the trim of both ends.
    const auto decoded = QByteArray::fromBase64Encoding(dataUrl.mid(comma + 1).trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::invalid_argument("remote QR: the image is not Base64");
    return *decoded;
}

}  // namespace quoven
