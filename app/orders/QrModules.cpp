/*
 * Turns a text into a square grid of modules and paints such a grid as filled squares. The grid is
 * stored row by row, and the painter skips light modules because the white square is already laid
 * beneath them.
 */
#include "orders/QrModules.h"

#include "ui/QrCode.h"

#include <QPainter>

#include <utility>

namespace quoven {

QrModules encodeQrModules(const QString &text)
{
    QrMatrix matrix;
    try {
        matrix = encodeQr(text, QrErrorCorrection::L);
    } catch (const QrCodeFailure &failure) {
        // Callers see only this module's failure type, not the encoder's own.
        throw QrEncodeFailure(failure.what());
    }
    return QrModules{matrix.size, std::move(matrix.modules)};
}

void paintQrModules(QPainter &painter, const QRectF &rect, const QrModules &modules, const QColor &colour,
                    int quietModules)
{
    const double side = std::min(rect.width(), rect.height());
    painter.save();
    // Module edges often fall between pixels; antialiasing would blend them to grey.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(side, side)), Qt::white);
    if (modules.size > 0) {
        // The border counts on both sides: 25 modules with 4 quiet ones on a side of 200 give 200
        // / 33, about 6.06 per module, and the code starts about 24.2 in from the edge.
        const double module = side / (modules.size + 2 * quietModules);
        const QPointF origin = rect.topLeft() + QPointF(quietModules * module, quietModules * module);
        for (int y = 0; y < modules.size; ++y) {
            for (int x = 0; x < modules.size; ++x) {
                if (!modules.at(x, y))
                    continue;
                // Shared edge coordinates: no seams between neighbours.
                const QPointF a(origin.x() + x * module, origin.y() + y * module);
                const QPointF b(origin.x() + (x + 1) * module, origin.y() + (y + 1) * module);
                painter.fillRect(QRectF(a, b), colour);
            }
        }
    }
    painter.restore();
}

}  // namespace quoven
