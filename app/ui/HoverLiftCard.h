#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace quoven {

class HoverLiftMotion;

// Wraps a card so that it reacts to the mouse: while the pointer is over
// it the card rises by 2 px and a soft shadow (black at alpha 20, 4 px down,
// blur 12) fades in under it; leaving sends both back (HoverLiftMotion).
// With animations disabled the card just sits there. Clicks go to the card
// itself.
//
// The wrapper is one lift taller than its card, which sits at the bottom at
// rest. The shadow reaches past the card's sides and bottom, where a widget
// cannot paint, so it is drawn by a layer that the wrapper puts under
// itself in its own parent, made on the first lift; it never takes pointer
// events.
class HoverLiftCard final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int liftPx = 2;
    static constexpr int durationMs = 140;

    explicit HoverLiftCard(QWidget *child, double cornerRadius = 16, QWidget *parent = nullptr);
    ~HoverLiftCard() override;

    QWidget *child() const { return m_child; }
    double cornerRadius() const { return m_cornerRadius; }
    bool isHovered() const;
    // 0 at rest, 1 fully lifted.
    double liftValue() const;
    // The run in progress, none at rest (tests step it with setCurrentTime).
    QVariantAnimation *animation() const;
    // The opacity the shadow is drawn at now.
    double shadowOpacity() const;
    // The shadow's layer, none before the first lift or without a parent.
    QWidget *shadowLayer() const { return m_shadowLayer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void apply();
    void placeChild();
    void placeShadow();

    QWidget *m_child;
    double m_cornerRadius;
    HoverLiftMotion *m_motion;
    QPointer<QWidget> m_shadowLayer;
};

}  // namespace quoven
