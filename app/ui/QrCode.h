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

// How much of a code may be damaged and still read: L about 7 %, M 15 %,
// Q 25 %, H 30 %. A lower level gives fewer, larger modules for the text.
enum class QrErrorCorrection { L, M, Q, H };

// The modules of a QR code (byte mode, smallest version for the level):
// `size` per side, row by row, true = dark.
struct QrMatrix
{
    int size = 0;
    QList<bool> modules;
    bool dark(int x, int y) const { return modules.at(y * size + x); }
};
QrMatrix encodeQr(const QString &text, QrErrorCorrection level = QrErrorCorrection::M);

// Paints the modules in black on white into the square at the rectangle's
// top-left whose side is the shorter side, `margin` logical px of white
// inside it on every side.
void paintQrMatrix(QPainter &painter, const QRectF &rect, const QrMatrix &matrix, double margin);

// Paints the code into the square at the rectangle's top-left whose side is
// the shorter side: white, a quiet zone of four modules, black modules.
void paintQrCode(QPainter &painter, const QRectF &rect, const QString &text);

// The code as a 512 × 512 PNG.
QCoro::Task<QByteArray> renderQrPng(QString text);

}  // namespace quoven
