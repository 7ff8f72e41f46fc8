/*
 * Maps image bytes, file names and extensions to one another and to media types;
 * detectImageExtension reads the content while the other two go by the name alone, so they can
 * disagree on a misnamed file.
 */
#include "core/upload/ImageFormat.h"

namespace quoven {

std::optional<QString> detectImageExtension(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    // Bytes 4 to 7 hold the RIFF chunk size, which varies, so they are skipped; other RIFF files,
    // such as WAV, fail the second tag.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral(".webp");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral(".gif");
    return std::nullopt;
}

QString imageFileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral(".jpg");
    return fileName.mid(dot).toLower();
}

QByteArray imageMediaType(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == u".jpg" || ext == u".jpeg")
        return "image/jpeg";
    if (ext == u".png")
        return "image/png";
    if (ext == u".webp")
        return "image/webp";
    if (ext == u".gif")
        return "image/gif";
    return "application/octet-stream";
}

}  // namespace quoven
