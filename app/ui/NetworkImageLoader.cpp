#include "ui/NetworkImageLoader.h"

#include "core/net/NetworkManager.h"
#include "core/time/Clock.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace quoven {

namespace {

// Decoded pictures beyond this are refused too (a small file can still
// claim a huge canvas).
constexpr int kDecodeLimitMb = 64;

}  // namespace

NetworkImageLoader::NetworkImageLoader(QNetworkAccessManager &manager, qint64 maxBytes, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_maxBytes(maxBytes)
    , m_cache(32 * 1024)  // kB of decoded pixels
    , m_files(64 * 1024)  // kB of files as fetched
{
}

QCoro::Task<QImage> NetworkImageLoader::load(QUrl url)
{
    return loadToCover(std::move(url), QSize());
}

QCoro::Task<QImage> NetworkImageLoader::loadToCover(QUrl url, QSize atLeast)
{
    if (!isLoadableImageUrl(url))
        throw ImageLoadFailure(ImageLoadFailure::Kind::refusedAddress, QStringLiteral("địa chỉ ảnh không được phép"));
    // A picture decoded small is kept under its size, apart from the full one.
    const bool small = atLeast.isValid() && !atLeast.isEmpty();
    const QString key = small ? url.toString(QUrl::FullyEncoded) + u'@' + QString::number(atLeast.width()) + u'x'
                                    + QString::number(atLeast.height())
                              : url.toString(QUrl::FullyEncoded);
    if (QImage *cached = m_cache.object(key)) {
        // A named copy: with GCC 12 a picture returned straight from the
        // cache entry reached a caller that awaits the task as an empty
        // image.
        QImage hit = *cached;
        co_return hit;
    }
    // Pictures asking for the same address meanwhile wait for the one fetch.
    SharedResult<QImage> pending;
    if (const auto found = m_inFlight.constFind(key); found != m_inFlight.constEnd()) {
        pending = found.value();
    } else {
        const QPointer<NetworkImageLoader> self(this);
        pending = SharedResult<QImage>::start(
            [self, url, key, atLeast]() -> QCoro::Task<QImage> {
                if (!self)
                    throw ImageLoadFailure(ImageLoadFailure::Kind::network, QStringLiteral("trình tải ảnh đã đóng"));
                QImage fetched = co_await self->fetch(url, key, atLeast);
                co_return fetched;
            },
            [self, key] {
                if (self)
                    self->m_inFlight.remove(key);
            });
        if (!pending.isSettled())
            m_inFlight.insert(key, pending);
    }
    QImage image = co_await pending;
    co_return image;
}

QCoro::Task<QImage> NetworkImageLoader::fetch(QUrl url, QString key, QSize atLeast)
{
    const auto decode = [atLeast](const QByteArray &bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(kDecodeLimitMb);
        reader.setAutoTransform(true);
        // Decoded at the size it is shown: a photo of several megapixels for a
        // card of 267 x 158 would otherwise be kept whole.
        const QSize full = reader.size();
        if (atLeast.isValid() && !atLeast.isEmpty() && full.isValid()) {
            const QSize cover = full.scaled(atLeast, Qt::KeepAspectRatioByExpanding);
            if (cover.width() < full.width() && cover.height() < full.height())
                reader.setScaledSize(cover);
        }
        QImage image = reader.read();
        if (image.isNull())
            throw ImageLoadFailure(ImageLoadFailure::Kind::undecodable, reader.errorString());
        return image;
    };
    const auto keep = [this, &key](const QImage &image) {
        m_cache.insert(key, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    };
    // The file is kept once per address, whatever size it is shown at.
    const QString fileKey = url.toString(QUrl::FullyEncoded);
    if (const QByteArray *file = m_files.object(fileKey)) {
        const QByteArray bytes = *file;
        QImage image = decode(bytes);
        keep(image);
        co_return image;
    }

    QNetworkRequest request(url);
    // A redirect may not leave http(s), nor go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setRawHeader("Accept", "image/png, image/jpeg, image/webp, image/gif");
    QNetworkReply *reply = m_manager.get(request);
    QPointer<NetworkImageLoader> self(this);
    const qint64 maxBytes = m_maxBytes;
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes, tooLarge](qint64 received, qint64) {
        if (received > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // The network manager has no timeout of its own: the app's clock arms one.
    ClockTimer *timer = appClock().createTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, reply, [reply] { reply->abort(); });
    timer->start(m_timeout);

    co_await reply;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    if (*tooLarge)
        throw ImageLoadFailure(ImageLoadFailure::Kind::tooLarge, QStringLiteral("ảnh quá lớn"));
    if (reply->error() != QNetworkReply::NoError)
        throw ImageLoadFailure(ImageLoadFailure::Kind::network, reply->errorString());
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > maxBytes)
        throw ImageLoadFailure(ImageLoadFailure::Kind::tooLarge, QStringLiteral("ảnh quá lớn"));

    QImage image = decode(bytes);
    if (self) {
        self->m_files.insert(fileKey, new QByteArray(bytes), int(std::max<qsizetype>(1, bytes.size() / 1024)));
        keep(image);
    }
    co_return image;
}

namespace {

// Provided as this code loads, in the app's library or in the program's
// network module.
const bool networkImageLoaderProvided = [] {
    provideNetworkImageLoader([]() -> ImageLoader * {
        static NetworkImageLoader *shared = new NetworkImageLoader(networkManager());
        return shared;
    });
    return true;
}();

}  // namespace

}  // namespace quoven
