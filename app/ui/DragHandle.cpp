#include "ui/DragHandle.h"

#include "ui/theme/Palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace quoven {

DragHandle::DragHandle(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(17, 17);
    setCursor(Qt::OpenHandCursor);
}

void DragHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::muted);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(QRectF(col * 10, row * 10, 7, 7), 2, 2);
    }
}

void DragHandle::mousePressEvent(QMouseEvent *event)
{
    // The grip takes the press so the row under it does not.
    event->accept();
    Q_EMIT pressed(event->globalPosition());
}

}  // namespace quoven
