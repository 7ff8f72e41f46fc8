#pragma once

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

class QImage;

namespace quoven {

// What the background worker gets: a copy of the picked file.
struct ImageReencodeRequest
{
    QByteArray bytes;
    QString extension;  // from imageFileExtension of the picked name
    int maxWidth = 0;   // pixels
};

// What is uploaded: the bytes and the extension that matches them.
struct EncodedImage
{
    QByteArray bytes;
    QString extension;

    bool operator==(const EncodedImage &) const = default;
};

struct ImageColourStats
{
    int distinctColours = 0;  // stops counting once above colourCountLimit
    bool hasTransparency = false;

    bool operator==(const ImageColourStats &) const = default;
};

// Above this many colours an opaque image counts as a photograph.
inline constexpr int colourCountLimit = 8192;
inline constexpr int uploadJpegQuality = 85;
inline constexpr int uploadPngCompression = 6;

// Makes a picked image small for upload: JPEG, WebP and GIF go as they are;
// other decodable images are narrowed to `maxWidth` and re-encoded as PNG or
// JPEG, whichever suits them, but only when that makes the file smaller.
// Never fails: anything it cannot handle is returned as it came.
EncodedImage reencodeImageForUpload(const ImageReencodeRequest &request);

// The same, on a background worker, so that decoding a large photograph
// never holds up the UI thread.
QCoro::Task<EncodedImage> reencodeImageInBackground(QByteArray bytes, QString extension, int maxWidth);

// What a picker asked for a maximum side and quality 85 gives: an image
// whose longest side exceeds `maxWidth` is scaled down to it and encoded
// again (JPEG at quality 85, PNG for PNG or transparent images); smaller
// images, animations and undecodable files come back unchanged. The
// desktop file dialog does not do this itself.
EncodedImage scalePickedImage(const ImageReencodeRequest &request);
// scalePickedImage, then reencodeImageForUpload, on a background worker.
QCoro::Task<EncodedImage> shrinkPickedImageInBackground(QByteArray bytes, QString extension, int maxSide);
QCoro::Task<EncodedImage> runImageWork(ImageReencodeRequest request, EncodedImage (*work)(const ImageReencodeRequest &));

ImageColourStats imageColourStats(const QImage &image);

// The candidate when it is smaller than `current`, else `current`.
EncodedImage smallerEncoding(const QByteArray &candidate, const QString &extension, const EncodedImage &current);

}  // namespace quoven
