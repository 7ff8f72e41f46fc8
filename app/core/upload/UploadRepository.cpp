/*
 * Sends one image to a store: the arguments are checked first, then a single-part multipart body
 * is built and posted, and the URL is picked from the reply. Being a coroutine, it reports
 * failures as exceptions when the task is awaited.
 */
#include "core/upload/UploadRepository.h"

#include "core/errors/ImageFailures.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/upload/ImageFormat.h"
#include "core/upload/InvalidArgument.h"

#include <QJsonValue>

namespace quoven {

QString uploadPath(const QString &storeId, const QString &suffix)
{
    return apiPath({u"stores", storeId, u"uploads", suffix});
}

QCoro::Task<QString> uploadStoreImage(UploadRepository service, QByteArray bytes, QString extension,
                                      StoreImageKind kind, QString storeId)
{
    if (storeId.isEmpty())
        throw InvalidArgument(QStringLiteral("storeId"), QStringLiteral("chưa có quán"));
    // Exactly 5 MiB (5242880 bytes) still passes. The size has to be read before bytes is moved
    // into the part.
    if (bytes.size() > maxUploadBytes)
        throw ImageTooLarge(bytes.size());

    MultipartPart file;
    file.name = QStringLiteral("file");
    file.fileName = QStringLiteral("anh") + extension;
    file.contentType = imageMediaType(extension);
    file.data = std::move(bytes);
    MultipartBody body;
    body.parts.append(std::move(file));

    // The service is held by value, so its client lives as long as the call.
    const std::shared_ptr<ApiClient> client = service.client();
    const ApiReply reply = co_await client->post(uploadPath(storeId, enumName(kind)), RequestBody(std::move(body)));
    const QJsonValue url = reply.object().value(QStringLiteral("image_url"));
    // A missing key yields an undefined value, which isString also turns down.
    if (!url.isString() || url.toString().isEmpty())
        throw ImageUploadBadResponse();
    co_return url.toString();
}

}  // namespace quoven
