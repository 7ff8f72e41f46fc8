#pragma once

#include <QGraphicsEffect>
#include <optional>

namespace quoven {

// Draws a widget (with its children) scaled about its centre, moved, faded
// and clipped at a moving right edge. The kit's motion controls animate
// these values; the effect switches itself off while they are neutral, so a
// resting widget paints directly.
class MotionEffect final : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit MotionEffect(QObject *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);
    QPointF translation() const { return m_translation; }
    void setTranslation(const QPointF &translation);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Only the part left of width × fraction is drawn; none: no clip.
    std::optional<double> revealFraction() const { return m_reveal; }
    void setRevealFraction(std::optional<double> fraction);

    bool isNeutral() const;

    // The effect of `widget`, installed on first use.
    static MotionEffect *of(QWidget *widget);

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    void changed();

    double m_scale = 1.0;
    QPointF m_translation;
    double m_opacity = 1.0;
    std::optional<double> m_reveal;
};

}  // namespace quoven
