/*
 * Redraws a widget from a pixmap of itself with a scale, a shift, an opacity and a clip applied.
 * Each setter ignores an equal value and otherwise goes through changed(), which enables the
 * effect only while some value is not neutral and requests a redraw. draw() then combines the four
 * values in a fixed order.
 */
#include "ui/MotionEffect.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace quoven {

MotionEffect::MotionEffect(QObject *parent)
    : QGraphicsEffect(parent)
{
    setEnabled(false);
}

MotionEffect *MotionEffect::of(QWidget *widget)
{
    if (auto *existing = qobject_cast<MotionEffect *>(widget->graphicsEffect()))
        return existing;
    // The widget is passed as parent because changed() finds the widget to repaint through
    // parent().
    auto *effect = new MotionEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

bool MotionEffect::isNeutral() const
{
    // A reveal fraction counts as active even at 1.0, so it must be reset to none before the
    // effect can switch off.
    return std::abs(m_scale - 1.0) < 1e-6 && m_translation.isNull() && m_opacity >= 1.0 - 1e-6 && !m_reveal;
}

void MotionEffect::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    changed();
}

void MotionEffect::setTranslation(const QPointF &translation)
{
    if (translation == m_translation)
        return;
    m_translation = translation;
    // The shift is part of boundingRectFor, so Qt has to be told that the bounds moved.
    updateBoundingRect();
    changed();
}

void MotionEffect::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    changed();
}

void MotionEffect::setRevealFraction(std::optional<double> fraction)
{
    if (fraction == m_reveal)
        return;
    m_reveal = fraction;
    changed();
}

void MotionEffect::changed()
{
    const bool active = !isNeutral();
    if (active != isEnabled()) {
        setEnabled(active);
        // Switched on or off, the widget's children are drawn another way
        // from now on; repainting the widget alone leaves a scroll area's
        // content as the effect last drew it (a slid page stayed a few px
        // aside until something else repainted it).
        if (auto *widget = qobject_cast<QWidget *>(parent())) {
            widget->update();
            for (QWidget *child : widget->findChildren<QWidget *>())
                child->update();
        }
    }
    update();
}

QRectF MotionEffect::boundingRectFor(const QRectF &rect) const
{
    // Covers both the resting and the shifted place: a 100 px wide widget moved 20 px right gets
    // bounds 120 px wide.
    return rect.united(rect.translated(m_translation));
}

void MotionEffect::draw(QPainter *painter)
{
    if (isNeutral()) {
        drawSource(painter);
        return;
    }
    if (m_opacity <= 0.0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * m_opacity);
    if (m_reveal) {
        // For a source 200 px wide, a fraction of 0.25 puts the edge 50 px from its left. The clip
        // is set before the shift and scale below, so the edge stays put while the picture moves
        // under it; the 10000 px margins leave the other three sides open.
        const double right = source.left() + source.width() * *m_reveal;
        painter->setClipRect(QRectF(QPointF(source.left() - 10000, source.top() - 10000),
                                    QPointF(right, source.bottom() + 10000)),
                             Qt::IntersectClip);
    }
    painter->translate(m_translation);
    const QPointF centre = source.center();
    // Transforms apply to the picture last to first: it is scaled about its centre, then shifted,
    // so the shift is not scaled with it.
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

}  // namespace quoven
