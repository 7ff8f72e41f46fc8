/*
 * A widget that runs one stored action on a left click or on Enter, Return or Space. A click needs
 * the button to go down and come up inside the area; m_pressed carries the first half from one
 * handler to the other. Hover and focus only decide what is painted.
 */
#include "attendance/ui/RosterTapArea.h"

#include "ui/theme/Palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quoven {

RosterTapArea::RosterTapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void RosterTapArea::tap()
{
    if (m_onTap) {
        // The action may rebuild the roster and with it this day: run a copy.
        const std::function<void()> action = m_onTap;
        // Nothing of this object may be used after the call, as it may be gone by then.
        action();
    }
}

void RosterTapArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void RosterTapArea::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Letting go outside the area cancels the click; the flag is cleared either way.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void RosterTapArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RosterTapArea::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void RosterTapArea::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void RosterTapArea::paintEvent(QPaintEvent *)
{
    if (!m_hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? QPen(palette::brandTeal, 1.5) : Qt::NoPen);
    painter.setBrush(m_hovered ? palette::hoverFill : QColor(Qt::transparent));
    // Drawn 1 pixel inside the edge, so the outer half of the 1.5 pen, 0.75, is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

}  // namespace quoven
