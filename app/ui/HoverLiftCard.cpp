/*
 * Raises a child widget on hover and draws a shadow beneath it. Enter and leave events drive the
 * motion, whose callback runs apply() to place the child and then the shadow from the current
 * value. The shadow is a sibling widget in the card's parent, since it reaches past the card's own
 * bounds, where the card cannot paint. It therefore has to be placed, stacked and deleted by hand.
 */
#include "ui/HoverLiftCard.h"

#include "ui/HoverLiftMotion.h"

#include <QEnterEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

// Room the shadow takes beside, above and below the lifted card.
constexpr int shadowSide = HoverLiftMotion::shadowBlur / 2;
// The shadow is shifted down by its offset, so it needs that much more room below than on the
// other sides.
constexpr int shadowBelow = HoverLiftMotion::shadowOffsetY + HoverLiftMotion::shadowBlur / 2;

class HoverLiftShadowLayer final : public QWidget
{
public:
    HoverLiftShadowLayer(double radius, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
    {
        setObjectName(QStringLiteral("hover-lift-shadow"));
        // The layer reaches over the space around the card and would otherwise take mouse events
        // meant for widgets there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // Takes the card's rectangle in the parent's coordinates and grows it by the shadow margins.
    // paintEvent takes the same margins off again to find the card, so the two must change
    // together.
    void setCard(const QRect &card, double value)
    {
        m_value = value;
        setGeometry(card.adjusted(-shadowSide, -shadowSide, shadowSide, shadowBelow));
        setVisible(value > 0.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRectF card = QRectF(rect()).adjusted(shadowSide, shadowSide, -shadowSide, -shadowBelow);
        paintHoverLiftShadow(p, card, m_radius, m_value);
    }

private:
    double m_radius;
    double m_value = 0.0;
};

}  // namespace

HoverLiftCard::HoverLiftCard(QWidget *child, double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_cornerRadius(cornerRadius)
    , m_motion(new HoverLiftMotion([this](double) { apply(); }, this))
{
    setAttribute(Qt::WA_Hover);
    if (m_child) {
        m_child->setParent(this);
        placeChild();
    }
}

HoverLiftCard::~HoverLiftCard()
{
    // The layer belongs to the card's parent, so without this it would stay behind when the card
    // alone is destroyed.
    delete m_shadowLayer.data();
}

bool HoverLiftCard::isHovered() const
{
    return m_motion->isHovered();
}

double HoverLiftCard::liftValue() const
{
    return m_motion->value();
}

QVariantAnimation *HoverLiftCard::animation() const
{
    return m_motion->animation();
}

double HoverLiftCard::shadowOpacity() const
{
    return m_child ? m_motion->value() : 0.0;
}

QSize HoverLiftCard::sizeHint() const
{
    if (!m_child)
        return QWidget::sizeHint();
    // The extra liftPx is the headroom the child rises into; placeChild takes it off the height
    // again.
    return m_child->sizeHint() + QSize(0, liftPx);
}

QSize HoverLiftCard::minimumSizeHint() const
{
    if (!m_child)
        return QWidget::minimumSizeHint();
    return m_child->minimumSizeHint() + QSize(0, liftPx);
}

void HoverLiftCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_motion->setHovered(true);
}

void HoverLiftCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_motion->setHovered(false);
}

void HoverLiftCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChild();
    placeShadow();
}

void HoverLiftCard::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A sibling does not move along with the card, so the layer has to be placed again.
    placeShadow();
}

void HoverLiftCard::apply()
{
    placeChild();
    placeShadow();
}

void HoverLiftCard::placeChild()
{
    if (!m_child)
        return;
    // At rest the child sits liftPx down, and a lift of 2 puts it 2 px higher. Its height stays
    // the same, so it moves without being resized.
    const int lift = int(std::lround(m_motion->liftOffset()));
    m_child->setGeometry(0, liftPx - lift, width(), std::max(0, height() - liftPx));
}

void HoverLiftCard::placeShadow()
{
    QWidget *parent = parentWidget();
    if (!m_child || !parent)
        return;
    const double value = m_motion->value();
    if (!m_shadowLayer) {
        // No layer is made until the first lift. Once made, it is kept and merely hidden at 0.
        if (value <= 0.0)
            return;
        m_shadowLayer = new HoverLiftShadowLayer(m_cornerRadius, parent);
    }
    // After the card has changed parents the layer must follow before stackUnder, which works only
    // between siblings.
    if (m_shadowLayer->parentWidget() != parent)
        m_shadowLayer->setParent(parent);
    m_shadowLayer->stackUnder(this);
    // The child's geometry is relative to the card; adding pos() puts it in the parent's
    // coordinates, so a child at y 4 in a card at y 30 gives 34.
    static_cast<HoverLiftShadowLayer *>(m_shadowLayer.data())
        ->setCard(m_child->geometry().translated(pos()), isVisible() ? value : 0.0);
}

}  // namespace quoven
