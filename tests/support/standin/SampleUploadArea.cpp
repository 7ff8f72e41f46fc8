/*
 * Takes pictures for a store by upload and serves them back for the rest of the run. The POST
 * route checks the account, its store, the file and its size in that order, then puts the bytes in
 * a map and answers with an address. The GET route looks up the last part of that address in the
 * same map.
 */
#include "SampleAreas.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <memory>

namespace quoven::standin {

namespace {

// Pictures uploaded during the run, served back from "/uploaded/<name>".
struct UploadedImage
{
    QByteArray bytes;
    QByteArray contentType;
};

// A file of exactly 5,242,880 bytes still passes, since only larger ones are refused.
constexpr qsizetype maxUploadBytes = 5 * 1024 * 1024;

}  // namespace

// Store image uploads: the signed-in account's own store only; the picture
// is kept in memory and its address answered as "image_url".
void installUploadArea(SampleStore &store)
{
    // Both handlers hold the map through the shared pointer, because they run long after this
    // function has returned.
    auto images = std::make_shared<QHash<QString, UploadedImage>>();
    SampleStore *owner = &store;
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{store}/uploads/{kind}"),
             [owner, images](const RecordedRequest &request) {
                 const auto account = owner->accountOf(request);
                 if (!account)
                     return SampleStore::unauthorized();
                 if (account->storeId != request.param(QStringLiteral("store")))
                     return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
                 const auto file = request.part(QStringLiteral("file"));
                 if (!file || file->data.isEmpty())
                     return Reply::refusal(400, QStringLiteral("FILE_REQUIRED"),
                                           {QStringLiteral("Cần chọn một tệp."), QStringLiteral("A file is required.")});
                 if (file->data.size() > maxUploadBytes)
                     return Reply::refusal(413, QStringLiteral("FILE_TOO_LARGE"),
                                           {QStringLiteral("Tệp quá lớn."), QStringLiteral("The file is too large.")});
                 // The text after the last dot, so "photo.JPG" gives "jpg". A name without a dot
                 // gives the whole name: "photo" passes as an extension, while "picture" is too
                 // long for the pattern and becomes "bin".
                 QString extension = file->fileName.section(QLatin1Char('.'), -1).toLower();
                 if (extension.isEmpty() || !extension.contains(QRegularExpression(QStringLiteral("^[a-z0-9]{1,5}$"))))
                     extension = QStringLiteral("bin");
                 // Entries are never removed, so the size plus one never repeats a number: a first
                 // upload of kind "logo" named "a.png" becomes "logo-1.png", the next
                 // "logo-2.png".
                 const QString name = QStringLiteral("%1-%2.%3")
                                          .arg(request.param(QStringLiteral("kind")))
                                          .arg(images->size() + 1)
                                          .arg(extension);
                 images->insert(name, {file->data, file->contentType});
                 // The address is built on the host the client itself called, so it leads back to
                 // this server whatever port it listens on.
                 const QByteArray host = request.header("Host");
                 return Reply::json(QJsonObject{
                     {QStringLiteral("image_url"),
                      QStringLiteral("http://%1/uploaded/%2").arg(QString::fromLatin1(host), name)}});
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/uploaded/{name}"), [images](const RecordedRequest &request) {
        const auto found = images->constFind(request.param(QStringLiteral("name")));
        if (found == images->constEnd())
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
        return Reply::raw(found->bytes, found->contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                                     : found->contentType);
    });
}

}  // namespace quoven::standin
