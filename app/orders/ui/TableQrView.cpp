/*
 * Encodes a text into QR modules once, on construction, and paints them over the whole fixed
 * square at each repaint.
 */
#include "orders/ui/TableQrView.h"

#include <QPainter>

namespace quoven {

TableQrView::TableQrView(const QString &text, int side, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_colour(colour)
{
    setObjectName(QStringLiteral("table-qr-view"));
    setFixedSize(side, side);
    try {
        m_modules = encodeQrModules(text);
    } catch (const QrEncodeFailure &) {
        // A text that cannot be encoded leaves the modules empty, so the constructor still
        // succeeds.
        m_modules = {};
    }
}

void TableQrView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintQrModules(painter, QRectF(rect()), m_modules, m_colour);
}

}  // namespace quoven
