#include "core/upload/ImageReencode.h"

#include "core/upload/ImageFormat.h"
#include "core/upload/UploadLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace quoven {

namespace {

std::optional<QByteArray> encode(const QImage &image, const char *format, int quality, int compression)
{
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image) || out.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<QByteArray> encodePng(const QImage &image)
{
    return encode(image, "png", -1, uploadPngCompression);
}

std::optional<QByteArray> encodeJpeg(const QImage &image)
{
    return encode(image.convertToFormat(QImage::Format_RGB32), "jpeg", uploadJpegQuality, -1);
}

// 8-bit channels in 32-bit pixels, which both the colour walk and the
// encoders read directly. Deep images (16-bit, float) are brought down here.
QImage toEightBit(const QImage &image)
{
    const QImage::Format target = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return image.format() == target ? image : image.convertToFormat(target);
}

QImage narrowed(const QImage &image, int maxWidth)
{
    if (maxWidth <= 0 || image.width() <= maxWidth)
        return image;
    const int height = std::max(1, int(std::lround(double(image.height()) * maxWidth / image.width())));
    // Smooth scaling averages the source pixels when shrinking.
    return image.scaled(maxWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

EncodedImage reencodeDecoded(const QImage &decoded, const ImageReencodeRequest &request, const EncodedImage &result)
{
    const QImage image = narrowed(toEightBit(decoded), request.maxWidth);
    const ImageColourStats stats = imageColourStats(image);

    if (stats.hasTransparency) {
        const auto png = encodePng(image);
        return png ? smallerEncoding(*png, QStringLiteral(".png"), result) : result;
    }
    const auto jpeg = encodeJpeg(image);
    const auto png = encodePng(image);
    if (!jpeg && !png)
        return result;
    if (!jpeg)
        return smallerEncoding(*png, QStringLiteral(".png"), result);
    if (!png)
        return smallerEncoding(*jpeg, QStringLiteral(".jpg"), result);
    const bool photograph = stats.distinctColours > colourCountLimit && png->size() >= jpeg->size();
    const bool pngFarLarger = png->size() > 3 * qint64(jpeg->size());
    if (photograph || pngFarLarger)
        return smallerEncoding(*jpeg, QStringLiteral(".jpg"), result);
    return smallerEncoding(*png, QStringLiteral(".png"), result);
}

}  // namespace

EncodedImage reencodeImageForUpload(const ImageReencodeRequest &request)
{
    EncodedImage result{request.bytes, request.extension};
    const std::optional<QString> detected = detectImageExtension(request.bytes);
    if (detected)
        result.extension = *detected;
    // These are already compressed for photographs or animations; decoding
    // and re-encoding them would only lose quality (or the animation).
    if (detected && *detected != u".png")
        return result;

    try {
        QByteArray bytes = request.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QImage decoded = reader.read();
        if (decoded.isNull()) {
            qCInfo(lcUpload).noquote() << QStringLiteral("[upload] không giải mã được ảnh, gửi nguyên bản: ")
                    + reader.errorString();
            return result;
        }
        return reencodeDecoded(decoded, request, result);
    } catch (const std::exception &e) {
        qCWarning(lcUpload).noquote() << QStringLiteral("[upload] nén lại ảnh hỏng, gửi nguyên bản: ")
                + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcUpload).noquote() << QStringLiteral("[upload] nén lại ảnh hỏng, gửi nguyên bản");
    }
    return result;
}

EncodedImage scalePickedImage(const ImageReencodeRequest &request)
{
    EncodedImage result{request.bytes, request.extension};
    const std::optional<QString> detected = detectImageExtension(request.bytes);
    if (detected)
        result.extension = *detected;
    // An animation would lose its frames; an image the reader cannot take
    // goes on unchanged (the upload decides about it).
    if (request.maxWidth <= 0 || (detected && *detected == u".gif"))
        return result;
    try {
        QByteArray bytes = request.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) <= request.maxWidth)
            return result;
        const QImage decoded = reader.read();
        if (decoded.isNull() || std::max(decoded.width(), decoded.height()) <= request.maxWidth)
            return result;
        const QImage scaled = toEightBit(decoded).scaled(request.maxWidth, request.maxWidth, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation);
        const bool keepPng = (detected && *detected == u".png") || scaled.hasAlphaChannel();
        const auto encoded = keepPng ? encodePng(scaled) : encodeJpeg(scaled);
        if (!encoded)
            return result;
        return {*encoded, keepPng ? QStringLiteral(".png") : QStringLiteral(".jpg")};
    } catch (const std::exception &e) {
        qCWarning(lcUpload).noquote() << QStringLiteral("[upload] thu nhỏ ảnh hỏng, gửi nguyên bản: ")
                + QString::fromUtf8(e.what());
    }
    return result;
}

namespace {

// The worker's answer, handed to the UI thread by a queued call. The
// coroutine resumes from that call rather than from a future watcher's
// signal: QCoro 0.8's QFuture awaiting frees results twice and resumes from
// inside a watcher that is then deleted.
struct BackgroundResult
{
    EncodedImage image;
    bool done = false;
    std::coroutine_handle<> waiter;
};

// Holds a plain pointer: the caller's frame keeps the result alive across
// the wait. GCC 12 can destroy a co_await operand twice, and a temporary
// holding a shared pointer then releases it once too often.
struct BackgroundResultAwaiter
{
    BackgroundResult *state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<EncodedImage> reencodeImageInBackground(QByteArray bytes, QString extension, int maxWidth)
{
    return runImageWork(ImageReencodeRequest{std::move(bytes), std::move(extension), maxWidth}, &reencodeImageForUpload);
}

QCoro::Task<EncodedImage> shrinkPickedImageInBackground(QByteArray bytes, QString extension, int maxSide)
{
    return runImageWork(ImageReencodeRequest{std::move(bytes), std::move(extension), maxSide}, [](const ImageReencodeRequest &r) {
        const EncodedImage picked = scalePickedImage(r);
        return reencodeImageForUpload(ImageReencodeRequest{picked.bytes, picked.extension, r.maxWidth});
    });
}

QCoro::Task<EncodedImage> runImageWork(ImageReencodeRequest request, EncodedImage (*work)(const ImageReencodeRequest &))
{
    auto state = std::make_shared<BackgroundResult>();
    // The worker owns its copy of the request and touches nothing shared;
    // its result reaches the UI thread by value.
    [[maybe_unused]] const QFuture<void> running = QtConcurrent::run([request = std::move(request), state, work] {
        EncodedImage image = work(request);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state, image = std::move(image)]() mutable {
                state->image = std::move(image);
                state->done = true;
                if (auto waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    });
    co_await BackgroundResultAwaiter{state.get()};
    co_return std::move(state->image);
}

ImageColourStats imageColourStats(const QImage &source)
{
    const QImage image = toEightBit(source);
    QSet<quint32> colours;
    bool counting = true;
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) < 255)
                transparent = true;
            if (counting) {
                colours.insert(pixel & 0xFFFFFFu);
                if (colours.size() > colourCountLimit)
                    counting = false;
            }
            if (!counting && transparent)
                return {int(colours.size()), true};
        }
    }
    return {int(colours.size()), transparent};
}

EncodedImage smallerEncoding(const QByteArray &candidate, const QString &extension, const EncodedImage &current)
{
    if (candidate.size() < current.bytes.size())
        return {candidate, extension};
    return current;
}

}  // namespace quoven
