/*
 * Thin fixed-size widgets that hand their whole area to the shared painting functions; only the
 * sparkline keeps data, and it repaints when that data changes.
 */
#include "ui/PainterWidgets.h"

#include "ui/Painters.h"

#include <QPainter>

namespace quoven {

Sparkline::Sparkline(QList<double> values, QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
{
    setFixedSize(72, 26);
}

void Sparkline::setValues(const QList<double> &values)
{
    // Equal values skip the repaint, so callers can pass the same list again at little cost.
    if (values == m_values)
        return;
    m_values = values;
    update();
}

void Sparkline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSparkline(painter, QSizeF(width(), height()), m_values);
}

GoogleMark::GoogleMark(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(24, 24);
}

void GoogleMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintGoogleMark(painter, QSizeF(width(), height()));
}

}  // namespace quoven
