/*
 * Draws a one-way colour fade across its whole rectangle; switching it on or off only repaints it,
 * and clicks pass through to what lies beneath.
 */
#include "ui/EdgeFade.h"

#include <QLinearGradient>
#include <QPainter>

namespace quoven {

EdgeFade::EdgeFade(bool atStart, QColor colour, QWidget *parent)
    : QWidget(parent)
    , m_atStart(atStart)
    , m_colour(std::move(colour))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EdgeFade::setFadeVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    update();
}

void EdgeFade::paintEvent(QPaintEvent *)
{
    if (!m_visible || width() <= 0)
        return;
    QPainter p(this);
    // Swapping the end points mirrors the fade while the stops stay put: 40 px wide and not at the
    // start, it runs from x = 40 to 0, solid on the right.
    QLinearGradient g(m_atStart ? QPointF(0, 0) : QPointF(width(), 0), m_atStart ? QPointF(width(), 0) : QPointF(0, 0));
    QColor clear = m_colour;
    clear.setAlpha(0);
    g.setColorAt(0, m_colour);
    g.setColorAt(1, clear);
    p.fillRect(rect(), g);
}

}  // namespace quoven
