#include "ui/QrCode.h"

#include <QBuffer>
#include <QImage>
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

}  // namespace

QrMatrix encodeQr(const QString &text, QrErrorCorrection level)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    // Version 0 asks for the smallest version that holds the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          recLevelOf(level)),
        &QRcode_free);
    if (!code) {
        const int err = errno;
        throw QrCodeFailure(err == ERANGE ? "QR: dữ liệu quá dài cho mã QR"
                                          : std::string("QR: không mã hoá được: ") + std::strerror(err));
    }
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.resize(qsizetype(code->width) * code->width);
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

void paintQrCode(QPainter &painter, const QRectF &rect, const QString &text)
{
    const QrMatrix qr = encodeQr(text);
    const double side = std::min(rect.width(), rect.height());
    const QPointF origin = rect.topLeft();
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
    if (matrix.size > 0) {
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

QCoro::Task<QByteArray> renderQrPng(QString text)
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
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
