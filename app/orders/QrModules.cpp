#include "orders/QrModules.h"

#include <QPainter>
#include <qrencode.h>

#include <memory>

namespace quoven {

QrModules encodeQrModules(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        throw QrEncodeFailure("QR: the text does not fit a QR code");
    QrModules modules;
    modules.size = code->width;
    modules.dark.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < modules.dark.size(); ++i)
        modules.dark[i] = (code->data[i] & 1) != 0;
    return modules;
}

void paintQrModules(QPainter &painter, const QRectF &rect, const QrModules &modules, const QColor &colour,
                    int quietModules)
{
    const double side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(side, side)), Qt::white);
    if (modules.size > 0) {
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
