/*
 * Decodes PNG data from memory or from files through one shared reader setup. Data that does not
 * decode gives a null image, and such a file is skipped when an icon is built.
 */
#include "core/platform/PngPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

namespace quoven {

namespace {

QImage readAsPng(QImageReader &reader)
{
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage readPngPicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // The buffer is declared before the reader and so outlives it, as the reader keeps only a
    // pointer to it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("png"));
    return readAsPng(reader);
}

QIcon iconFromPngFiles(const QStringList &files)
{
    QIcon icon;
    for (const QString &file : files) {
        QImageReader reader(file, QByteArrayLiteral("png"));
        const QImage picture = readAsPng(reader);
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

}  // namespace quoven
