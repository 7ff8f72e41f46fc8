#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quoven {

// The file extension of a JPEG, PNG, WebP or GIF image, told by the bytes'
// signature (".jpg", ".png", ".webp", ".gif"); none for anything else.
std::optional<QString> detectImageExtension(const QByteArray &bytes);

// From the last "." of a file name to its end, lower-cased; ".jpg" when the
// name has no ".".
QString imageFileExtension(const QString &fileName);

// The media type an upload part of this extension is sent with; the
// generic binary type for an extension that is not one of the four formats.
QByteArray imageMediaType(const QString &extension);

}  // namespace quoven
