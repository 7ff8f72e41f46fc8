/*
 * Draws loading placeholders: rounded bars, a scope that times a light band crossing them, and a
 * wrapper that fades its child in. The scope owns the one clock; a bar finds its nearest scope
 * when shown, repaints on the scope's tick signal and works out its own slice of the band from the
 * shared progress value. Runs start in showEvent, and a flag keeps later shows from restarting
 * them.
 */
#include "ui/Shimmer.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Palette.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace quoven {

using namespace std::chrono_literals;

namespace {

QVBoxLayout *bareColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

}  // namespace

ShimmerScope::ShimmerScope(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_controller(new MotionController(1200ms, 0.0, this))
{
    auto *column = bareColumn(this);
    if (child)
        column->addWidget(child);
    connect(m_controller, &MotionController::valueChanged, this, &ShimmerScope::ticked);
    connect(m_controller, &MotionController::completed, this, [this] {
        ++m_sweeps;
        // m_sweeps counts finished runs, so this restarts the controller twice after the start in
        // showEvent, which makes three sweeps.
        if (m_sweeps < 3)
            m_controller->forward(0.0);
        else
            Q_EMIT ticked();  // the bars go plain
    });
}

bool ShimmerScope::isSweeping() const
{
    return m_controller->isRunning();
}

ShimmerScope *ShimmerScope::enclosing(const QWidget *widget)
{
    // The walk begins at the parent, so a scope passed in finds an outer scope and not itself;
    // null gives null.
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<ShimmerScope *>(const_cast<QWidget *>(w)))
            return scope;
    }
    return nullptr;
}

void ShimmerScope::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // With reduced motion the run completes at once, three times over.
    m_controller->forward(0.0);
}

SkeletonBar::SkeletonBar(std::optional<int> width, int height, double radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    if (width)
        setFixedSize(*width, height);
    else {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

bool SkeletonBar::isShimmering() const
{
    return m_scope && m_scope->isSweeping();
}

void SkeletonBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Looked up at show time because a bar is usually built before it has its place in the widget
    // tree.
    ShimmerScope *scope = ShimmerScope::enclosing(this);
    if (scope == m_scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    m_scope = scope;
    if (scope)
        connect(scope, &ShimmerScope::ticked, this, qOverload<>(&QWidget::update));
}

void SkeletonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(shape, palette::hoverFill);
    if (!isShimmering())
        return;
    // One band across the scope's whole box, in this bar's coordinates.
    const double W = m_scope->width();
    const double H = m_scope->height();
    if (W <= 0 || H <= 0 || width() <= 0)
        return;
    // mapTo needs an ancestor, which m_scope is because enclosing() found it by walking up the
    // parents.
    const QPointF origin = mapTo(m_scope, QPoint(0, 0));
    const double t = m_scope->controller()->value();
    const double b = 0.4 * W;
    const double angle = 20.0 * std::numbers::pi / 180.0;
    const QPointF d(std::cos(angle), std::sin(angle));
    // With W = 300 and H = 100, b is 120 and the centre runs from x = -120 to about 456. The
    // tilted band meets the bottom edge further left than the top, so H * tan(angle) lets it clear
    // the lower right corner of a tall scope too.
    const QPointF c = QPointF(-b + t * (W + 2 * b + H * std::tan(angle)), 0) - origin;
    QLinearGradient band(c - d * (b / 2), c + d * (b / 2));
    band.setColorAt(0.0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 0x73));
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(shape, band);
}

SkeletonFadeIn::SkeletonFadeIn(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_controller(new MotionController(220ms, 0.0, this))
    , m_child(child)
{
    bareColumn(this)->addWidget(child);
    // Set before the first show, so the child does not flash at full opacity ahead of the fade.
    MotionEffect::of(child)->setOpacity(0.0);
    connect(m_controller, &MotionController::valueChanged, this, [this](double t) {
        MotionEffect::of(m_child)->setOpacity(curves::easeOutCubic.transform(t));
    });
}

double SkeletonFadeIn::shownOpacity() const
{
    return curves::easeOutCubic.transform(m_controller->value());
}

void SkeletonFadeIn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_controller->forward(0.0);
}

}  // namespace quoven
