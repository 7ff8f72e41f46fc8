/*
 * Holds a chip without margins in a widget of fixed size policy and paints a white box behind it.
 */
#include "ui/ImageBadge.h"

#include "ui/StatusChip.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quoven {

ImageBadge::ImageBadge(StatusChip *chip, QWidget *parent)
    : QWidget(parent)
    , m_chip(chip)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ImageBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Qt paints a parent before its children, so the chip appears on top.
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

}  // namespace quoven
