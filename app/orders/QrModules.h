#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <stdexcept>

class QPainter;

namespace quoven {

// The text does not fit a QR code.
class QrEncodeFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The modules of a printed QR code: error correction L (the lowest, so the
// modules of a long link stay large on a 200 pt square), smallest version.
struct QrModules
{
    int size = 0;
    QList<bool> dark;
    bool at(int x, int y) const { return dark.at(qsizetype(y) * size + x); }
};
QrModules encodeQrModules(const QString &text);

// Square modules in `colour` on white filling the square at the rectangle's
// top-left (side: the shorter side), with `quietModules` of white border
// inside that square (0: none).
void paintQrModules(QPainter &painter, const QRectF &rect, const QrModules &modules, const QColor &colour,
                    int quietModules = 0);

}  // namespace quoven
