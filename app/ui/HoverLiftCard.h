#pragma once

#include <QWidget>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace quoven {

// Wraps a card so that it reacts to the mouse: while the pointer is over
// it the card rises by 2 px and a soft shadow (black at alpha 20, 4 px down,
// blur 12) fades in under it; leaving sends both back. 140 ms, ease-out
// cubic up and ease-in cubic down; a change half way turns back from the
// value reached. With animations disabled the card just sits there. Clicks
// go to the card itself.
class HoverLiftCard final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int liftPx = 2;
    static constexpr int durationMs = 140;

    explicit HoverLiftCard(QWidget *child, double cornerRadius = 16, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    double cornerRadius() const { return m_cornerRadius; }
    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully lifted.
    double liftValue() const { return m_value; }
    // The run in progress, none at rest (tests step it with setCurrentTime).
    QVariantAnimation *animation() const { return m_animation; }
    // The shadow's opacity now (its colour's alpha over 20).
    double shadowOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setHovered(bool hovered);
    void apply(double value);
    void placeChild();

    QWidget *m_child;
    double m_cornerRadius;
    bool m_hovered = false;
    double m_value = 0.0;
    QVariantAnimation *m_animation = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

}  // namespace quoven
