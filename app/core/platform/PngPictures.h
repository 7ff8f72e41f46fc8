#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace quoven {

// PNG pictures read as PNG: the format named and Qt's guessing off. PNG is
// built into Qt, so read this way no image-format plugin is loaded or asked.
// A reader left to guess (QImage::fromData, QPixmap::loadFromData, an icon
// made from a file name, even a reader told "png" but allowed to guess) asks
// every image-format plugin of the system whether it reads the data, and so
// loads each one with its library (webp, tiff, jpeg, mng …).

// The picture in `bytes`; a null image when they are not a PNG image.
QImage readPngPicture(const QByteArray &bytes);

// An icon with one size per file; files that are not PNG images are left
// out (a null icon when none is).
QIcon iconFromPngFiles(const QStringList &files);

}  // namespace quoven
