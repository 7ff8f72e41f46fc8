#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace quoven::test {

// A photograph stand-in: a colour gradient with grain, opaque, with far
// more than 8192 colours.
inline QImage photoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24)) - 12;
            line[x] = qRgb(qBound(0, x * 255 / width + grain, 255), qBound(0, y * 255 / height + grain, 255),
                           qBound(0, 128 + grain, 255));
        }
    }
    return image;
}

// A logo: a filled disc on a transparent background.
inline QImage logoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int r = std::min(width, height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            if (dx * dx + dy * dy <= r * r)
                image.setPixel(x, y, qRgba(6, 122, 130, 255));
        }
    }
    return image;
}

// A small PNG saved as `name` in `dir`, for a file picker to hand over;
// its path, or "" when it could not be written.
inline QString savedTestPicture(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    return logoImage(32, 32).save(path, "PNG") ? path : QString();
}

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    writer.write(image);
    return bytes;
}

// The smallest GIF there is: one transparent pixel.
inline QByteArray tinyGif()
{
    return QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

}  // namespace quoven::test
