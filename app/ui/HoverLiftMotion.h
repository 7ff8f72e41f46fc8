#pragma once

#include <QObject>
#include <QRectF>
#include <functional>

class QPainter;
class QVariantAnimation;

namespace quoven {

// The motion of a card that rises under the pointer: a value v from 0 (at
// rest) to 1 (lifted) over 140 ms, ease-out cubic up and ease-in cubic
// down; a change of target half way starts a new run from the value
// reached. With animations disabled it stays at rest. HoverLiftCard drives
// one for a widget card; a view that paints its cards itself drives one per
// card it lifts.
class HoverLiftMotion final : public QObject
{
    Q_OBJECT
public:
    static constexpr int liftPx = 2;
    static constexpr int durationMs = 140;
    // The shadow under a lifted card: black at this alpha (× v), this far
    // down, this blur.
    static constexpr int shadowAlpha = 20;
    static constexpr int shadowOffsetY = 4;
    static constexpr int shadowBlur = 12;

    explicit HoverLiftMotion(std::function<void(double)> onValue, QObject *parent = nullptr);

    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    double value() const { return m_value; }
    // How far up the card is drawn now, in px.
    double liftOffset() const { return liftPx * m_value; }
    bool isAtRest() const { return !m_animation && m_value <= 0.0; }
    // The run in progress, none at rest (tests step it with setCurrentTime).
    QVariantAnimation *animation() const { return m_animation; }

private:
    void apply(double value);

    std::function<void(double)> m_onValue;
    bool m_hovered = false;
    double m_value = 0.0;
    QVariantAnimation *m_animation = nullptr;
};

// Paints the soft shadow of a card lifted to `value` whose drawn box (at its
// lifted place) is `card`, with the card's corner radius: stacked
// translucent rounded rectangles, close to a 12 px blur at this low alpha.
// The card is painted over it afterwards. Reaches shadowBlur / 2 px beside
// the card and shadowOffsetY + shadowBlur / 2 px below it.
void paintHoverLiftShadow(QPainter &painter, const QRectF &card, double radius, double value);

}  // namespace quoven
