#pragma once

#include "core/enums/CoreEnums.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// The largest image the server takes: 5 MiB.
inline constexpr qint64 maxUploadBytes = 5 * 1024 * 1024;

// The upload service: the app's HTTP client, through which store images are
// posted (so the bearer token, the refresh-and-replay and the retry rules
// apply to uploads as to every other request).
class UploadRepository
{
public:
    explicit UploadRepository(std::shared_ptr<ApiClient> client)
        : m_client(std::move(client))
    {
    }
    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

// "/stores/" + store id + "/uploads/" + suffix (each part one path segment).
QString uploadPath(const QString &storeId, const QString &suffix);

// Posts the image as the multipart field "file" (file name "anh" + the
// extension) to the store's upload path for `kind`; answers the stored
// image's URL. Fails with InvalidArgument when no store is given,
// ImageTooLarge above maxUploadBytes (nothing is sent), HttpFailure, or
// ImageUploadBadResponse when the reply has no URL.
QCoro::Task<QString> uploadStoreImage(UploadRepository service, QByteArray bytes, QString extension,
                                      StoreImageKind kind, QString storeId);

}  // namespace quoven
