/*
 * Turns text into a matrix of dark and light modules with libqrencode and paints such a matrix as
 * black squares on white. The library is resolved at the first encoding, and its result is copied
 * into a QrMatrix so that callers hold none of its memory. paintQrCode() encodes and paints in one
 * go, paintQrMatrix() paints a matrix made earlier, and renderQrPng() paints into an image.
 * Failures surface as QrCodeFailure.
 */
#include "ui/QrCode.h"

#include <QBuffer>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quoven {

namespace {

QRecLevel recLevelOf(QrErrorCorrection level)
{
    switch (level) {
    case QrErrorCorrection::L:
        return QR_ECLEVEL_L;
    case QrErrorCorrection::M:
        return QR_ECLEVEL_M;
    case QrErrorCorrection::Q:
        return QR_ECLEVEL_Q;
    case QrErrorCorrection::H:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

// The encoder's C library, loaded with the first code made rather than
// mapped and bound at every start of the program.
struct QrEncoder
{
    using Encode = QRcode *(*)(int, const unsigned char *, int, QRecLevel);
    using Free = void (*)(QRcode *);
    // Null when loading failed, with the reason in error; encodeQr() checks just this pointer.
    Encode encodeData = nullptr;
    Free free = nullptr;
    QString error;
};

const QrEncoder &qrEncoder()
{
    // Resolved once per process, so a failed load is remembered too and not retried. The QLibrary
    // object going out of scope does not unload the library, which keeps the pointers valid.
    static const QrEncoder encoder = [] {
        QrEncoder found;
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("qrencode"));
#else
        QLibrary library(QStringLiteral("qrencode"), 4);
#endif
        found.encodeData = reinterpret_cast<QrEncoder::Encode>(library.resolve("QRcode_encodeData"));
        found.free = reinterpret_cast<QrEncoder::Free>(library.resolve("QRcode_free"));
        // Both functions are needed, since a code must be freed by the library that allocated it.
        if (!found.encodeData || !found.free) {
            found.encodeData = nullptr;
            found.error = library.errorString();
        }
        return found;
    }();
    return encoder;
}

}  // namespace

QrMatrix encodeQr(const QString &text, QrErrorCorrection level)
{
    const QrEncoder &encoder = qrEncoder();
    if (!encoder.encodeData)
        throw QrCodeFailure("QR: không nạp được thư viện mã QR: " + encoder.error.toStdString());
    const QByteArray bytes = text.toUtf8();
    // The encoder reports its reason through errno, so a stale value must not be mistaken for it.
    errno = 0;
    // Version 0 asks for the smallest version that holds the data.
    std::unique_ptr<QRcode, QrEncoder::Free> code(
        encoder.encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                           recLevelOf(level)),
        encoder.free);
    if (!code) {
        // Saved at once, before building the message can overwrite errno.
        const int err = errno;
        throw QrCodeFailure(err == ERANGE ? "QR: dữ liệu quá dài cho mã QR"
                                          : std::string("QR: không mã hoá được: ") + std::strerror(err));
    }
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.resize(qsizetype(code->width) * code->width);
    // The lowest bit of each byte tells dark from light; the others carry the library's own marks.
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

void paintQrCode(QPainter &painter, const QRectF &rect, const QString &text)
{
    // Encoding may throw, so it comes before the painter's state is saved.
    const QrMatrix qr = encodeQr(text);
    const double side = std::min(rect.width(), rect.height());
    const QPointF origin = rect.topLeft();
    // Four quiet modules on either side add 8: a 21-module code in a side of 290 gets modules of
    // 10 and a quiet zone of 40.
    const double module = side / double(qr.size + 8);
    const double quiet = 4 * module;

    painter.save();
    // Crisp module edges: neighbouring modules share their edge coordinates,
    // so no seam or overlap appears without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(origin, QSizeF(side, side)), Qt::white);
    for (int y = 0; y < qr.size; ++y) {
        for (int x = 0; x < qr.size; ++x) {
            if (!qr.dark(x, y))
                continue;
            const QPointF a(origin.x() + quiet + x * module, origin.y() + quiet + y * module);
            const QPointF b(origin.x() + quiet + (x + 1) * module, origin.y() + quiet + (y + 1) * module);
            painter.fillRect(QRectF(a, b), Qt::black);
        }
    }
    painter.restore();
}

void paintQrMatrix(QPainter &painter, const QRectF &rect, const QrMatrix &matrix, double margin)
{
    const double side = std::min(rect.width(), rect.height());
    const QPointF origin = rect.topLeft() + QPointF(margin, margin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(side, side)), Qt::white);
    // An empty matrix leaves just the white square and avoids dividing by zero.
    if (matrix.size > 0) {
        // Side 200, margin 10 and 25 modules give 7.2 per module; a margin over half the side
        // gives 0.
        const double module = std::max(0.0, side - 2 * margin) / matrix.size;
        for (int y = 0; y < matrix.size; ++y) {
            for (int x = 0; x < matrix.size; ++x) {
                if (!matrix.dark(x, y))
                    continue;
                const QPointF a(origin.x() + x * module, origin.y() + y * module);
                const QPointF b(origin.x() + (x + 1) * module, origin.y() + (y + 1) * module);
                painter.fillRect(QRectF(a, b), Qt::black);
            }
        }
    }
    painter.restore();
}

// Takes the text by value so the coroutine owns it. Nothing is awaited, so encoding and painting
// run in one stretch.
QCoro::Task<QByteArray> renderQrPng(QString text)
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Scoped so that painting has ended before the image is saved.
        QPainter painter(&image);
        paintQrCode(painter, QRectF(0, 0, 512, 512), text);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        throw QrCodeFailure("QR: không mã hoá được ảnh PNG");
    co_return png;
}

}  // namespace quoven
