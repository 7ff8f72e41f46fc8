#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QRectF>
#include <QString>
#include <stdexcept>

class QPainter;

namespace quoven {

// The text does not fit any QR version, or the image could not be encoded.
class QrCodeFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The modules of a QR code (byte mode, error correction M, smallest
// version): `size` per side, row by row, true = dark.
struct QrMatrix
{
    int size = 0;
    QList<bool> modules;
    bool dark(int x, int y) const { return modules.at(y * size + x); }
};
QrMatrix encodeQr(const QString &text);

// Paints the code into the square at the rectangle's top-left whose side is
// the shorter side: white, a quiet zone of four modules, black modules.
void paintQrCode(QPainter &painter, const QRectF &rect, const QString &text);

// The code as a 512 × 512 PNG.
QCoro::Task<QByteArray> renderQrPng(QString text);

}  // namespace quoven
