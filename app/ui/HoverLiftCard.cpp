#include "ui/HoverLiftCard.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {
constexpr int hoverShadowAlpha = 20;
}

HoverLiftCard::HoverLiftCard(QWidget *child, double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_Hover);
    if (m_child) {
        m_child->setParent(this);
        // The shadow follows the card's own painted outline (its rounded
        // corners included) and never takes pointer events.
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setOffset(0, 4);
        m_shadow->setBlurRadius(12);
        m_shadow->setColor(QColor(0, 0, 0, 0));
        m_shadow->setEnabled(false);
        m_child->setGraphicsEffect(m_shadow);
        placeChild();
    }
}

double HoverLiftCard::shadowOpacity() const
{
    if (!m_shadow || !m_shadow->isEnabled())
        return 0.0;
    return double(m_shadow->color().alpha()) / hoverShadowAlpha;
}

QSize HoverLiftCard::sizeHint() const
{
    if (!m_child)
        return QWidget::sizeHint();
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
    setHovered(true);
}

void HoverLiftCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HoverLiftCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChild();
}

void HoverLiftCard::setHovered(bool hovered)
{
    if (animationsDisabled()) {
        // No hover handling at all: the card stays as it is drawn.
        if (m_animation)
            m_animation->stop();
        apply(0.0);
        m_hovered = false;
        return;
    }
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    // A new run from wherever the last one got to.
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_value);
    animation->setEndValue(hovered ? 1.0 : 0.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(hovered ? curves::easeOutCubic.easing() : curves::easeInCubic.easing());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { apply(v.toDouble()); });
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        if (m_animation == animation) {
            m_animation = nullptr;
            animation->deleteLater();
        }
    });
    m_animation = animation;
    animation->start();
}

void HoverLiftCard::apply(double value)
{
    m_value = std::clamp(value, 0.0, 1.0);
    if (m_shadow) {
        m_shadow->setColor(QColor(0, 0, 0, int(std::lround(hoverShadowAlpha * m_value))));
        m_shadow->setEnabled(m_value > 0.0);
    }
    placeChild();
}

void HoverLiftCard::placeChild()
{
    if (!m_child)
        return;
    const int lift = int(std::lround(liftPx * m_value));
    m_child->setGeometry(0, liftPx - lift, width(), std::max(0, height() - liftPx));
}

}  // namespace quoven
