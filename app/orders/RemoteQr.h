#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;

// The store-wide QR code for customers ordering from elsewhere. An empty
// token: the store has none yet.
struct RemoteOrderingQr
{
    QString token;
    bool enabled = false;
    QString qrUrl;
    QString qrImageUrl;  // a data address: header, ",", Base64 image

    static RemoteOrderingQr fromJson(const QJsonObject &json);
    bool operator==(const RemoteOrderingQr &) const = default;
};

// "/stores/" + id + "/remote-qr".
QString remoteQrPath(const QString &storeId);

QCoro::Task<RemoteOrderingQr> fetchRemoteQr(std::shared_ptr<ApiClient> client, QString storeId);
// POST without a body; the reply is the new record.
QCoro::Task<RemoteOrderingQr> createRemoteQr(std::shared_ptr<ApiClient> client, QString storeId);
// PATCH {"enabled": flag}; the reply is the updated record.
QCoro::Task<RemoteOrderingQr> setRemoteQrEnabled(std::shared_ptr<ApiClient> client, QString storeId, bool enabled);

// The current store's record; none (and no request) without a store.
extern const AsyncProvider<std::optional<RemoteOrderingQr>> remoteOrderingQrProvider;

// The image bytes of a data address (the Base64 after the first ","); none
// when there is no comma. Fails with std::invalid_argument on bad Base64.
std::optional<QByteArray> remoteQrImageBytes(const QString &dataUrl);

}  // namespace quoven
