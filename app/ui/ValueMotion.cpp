/*
 * Plays short animations on values and charts: a dip in opacity on change, a number counting up,
 * and a chart uncovered from the left. The free functions map a controller's progress t to what is
 * shown, and the widgets apply the result on the controller's signals. EntranceOnce holds the
 * state shared by the two entrances: the first show event arms it, and a later setter call can
 * still start it if it has not been played.
 */
#include "ui/ValueMotion.h"
#include "ui/Layout.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"
#include "ui/MotionScopes.h"
#include "ui/SpringCurve.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace quoven {

using namespace std::chrono_literals;

double pulseOpacity(double t)
{
    // 0.4074 of 540 ms is 220 ms. The remaining 0.5926 is stretched over half a sine wave, so the
    // dip is deepest at t = 0.7037 (1 - 0.45 = 0.55) and ends at full opacity again, with no jump
    // at either end.
    if (t <= 0.4074)
        return 1.0;
    return 1.0 - 0.45 * std::sin((t - 0.4074) * std::numbers::pi / 0.5926);
}

qint64 countUpValue(qint64 target, double t)
{
    return std::llround(double(target) * curves::easeOutCubic.transform(t));
}

double chartRevealFraction(double t)
{
    // The curve has its own 600 ms clock inside the 920 ms run: t = 0.5 is 460 ms, so it gets
    // 0.767. From t = 0.652 on, the clamp holds it at the end.
    const double m = t * 920.0;
    return curves::easeOutCubic.transform(std::clamp(m / 600.0, 0.0, 1.0));
}

double chartTailValue(double t)
{
    const double m = t * 920.0;
    // The tail waits at 0.6 until the uncovering is over, then the spring gets its own 0..1 clock:
    // t = 0.8 is 736 ms, which is 136 / 320 = 0.425 of the settle.
    if (m < 600.0)
        return 0.6;
    return 0.6 + 0.4 * snappySettleSpring().transform(std::clamp((m - 600.0) / 320.0, 0.0, 1.0));
}

// ---- PulseOnChange ----------------------------------------------------------

PulseOnChange::PulseOnChange(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_controller(new MotionController(540ms, 1.0, this))
{
    fillWithChild(this, child);
    connect(m_controller, &MotionController::valueChanged, this,
            [this] { MotionEffect::of(this)->setOpacity(shownOpacity()); });
    // Full opacity is set outright, so the end of the pulse does not depend on what the last
    // progress value gave.
    connect(m_controller, &MotionController::completed, this, [this] { MotionEffect::of(this)->setOpacity(1.0); });
}

double PulseOnChange::shownOpacity() const
{
    return m_controller->isRunning() ? pulseOpacity(m_controller->value()) : 1.0;
}

void PulseOnChange::setValue(const QVariant &value)
{
    // An invalid value does not pulse, but it is still stored, so the next valid one counts as a
    // first value: 5, invalid, 7 gives no pulse at all.
    const bool changed = value.isValid() && value != m_value;
    // The first value is where it starts, not a change.
    const bool first = !m_value.isValid();
    m_value = value;
    if (!changed || first || animationsDisabled())
        return;
    // A flag, not a count: several changes while hidden end in one pulse at the next show.
    m_pending = true;
    tryStart();
}

void PulseOnChange::tryStart()
{
    // A hidden widget (another tab, a page under the current one) keeps the
    // pulse for when it comes back.
    if (!m_pending || !isVisible())
        return;
    m_pending = false;
    m_controller->forward(0.0);
}

void PulseOnChange::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tryStart();
}

bool EntranceOnce::markShown()
{
    // Later show events, such as coming back to a tab, get false here and do not try the entrance
    // again.
    if (started)
        return false;
    started = true;
    return true;
}

bool EntranceOnce::take(const QWidget *widget)
{
    // Without the wish to animate, played stays false, so a later call with animate set can still
    // use the one entrance.
    if (played || !animate)
        return false;
    // Set before the motion checks below, so an entrance suppressed by them is used up and does
    // not turn up later.
    played = true;
    return !animationsDisabled() && !isInSkipEntranceScope(widget);
}

// ---- CountUpNumber ----------------------------------------------------------

CountUpNumber::CountUpNumber(qint64 target, bool animate, Formatter formatter, QWidget *parent)
    : QLabel(parent)
    , m_target(target)
    , m_entrance{animate}
    , m_formatter(std::move(formatter))
    , m_controller(new MotionController(480ms, 1.0, this))
{
    // Keeps QLabel from reading formatted text that looks like markup as rich text.
    setTextFormat(Qt::PlainText);
    connect(m_controller, &MotionController::valueChanged, this, [this] { render(); });
    connect(m_controller, &MotionController::completed, this, [this] { render(); });
    render();
}

void CountUpNumber::setTarget(qint64 target, bool animate)
{
    m_target = target;
    m_entrance.animate = animate;
    // Before the first show the new target is only stored, and showEvent starts the count. A
    // target changed during a run takes over at the current progress, since shownValue reads
    // m_target afresh.
    if (m_entrance.started)
        maybePlay();
    render();
}

qint64 CountUpNumber::shownValue() const
{
    return m_controller->isRunning() ? countUpValue(m_target, m_controller->value()) : m_target;
}

void CountUpNumber::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (m_entrance.markShown())
        maybePlay();
}

void CountUpNumber::maybePlay()
{
    if (!m_entrance.take(this))
        return;
    m_controller->forward(0.0);
}

void CountUpNumber::setFitToWidth(bool on)
{
    m_fitToWidth = on;
    // The minimum width hint depends on this flag, so the surrounding layout has to ask again; the
    // repaint alone would not do that.
    updateGeometry();
    update();
}

double CountUpNumber::fitScale() const
{
    if (!m_fitToWidth)
        return 1.0;
    // The target's width, so the scale stays put while the count runs.
    const QString widest = m_formatter ? m_formatter(m_target) : QString::number(m_target);
    // Unrounded: a figure a fraction of a pixel wider than its room would
    // otherwise be drawn at full size and lose that fraction to the clip.
    const double natural = QFontMetricsF(font()).horizontalAdvance(widest);
    const int room = contentsRect().width();
    // An empty text has width 0 and leaves here, before the division. Otherwise a natural width of
    // 80 in a room of 60 gives 0.75, and the floor of 0.1 keeps the scale above zero when there is
    // no room.
    if (natural <= 0 || natural <= room)
        return 1.0;
    return std::max(0.1, double(room) / natural);
}

QSize CountUpNumber::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    // With a minimum width of 0, a layout may squeeze the label below its text width, which is
    // what brings the shrinking into play.
    return m_fitToWidth ? QSize(0, hint.height()) : hint;
}

void CountUpNumber::paintEvent(QPaintEvent *event)
{
    const double s = fitScale();
    if (s >= 1.0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect box = contentsRect();
    const QFontMetricsF metrics(font());
    // Moved first, then scaled, so the offset is in unscaled pixels: a 20 px line at 0.75 in a 30
    // px box starts 7.5 px down. The text is then drawn at its ascent because drawText takes a
    // baseline point.
    painter.translate(box.left(), box.top() + (box.height() - metrics.height() * s) / 2.0);
    painter.scale(s, s);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(0, metrics.ascent()), text());
}

void CountUpNumber::render()
{
    const qint64 shown = shownValue();
    setText(m_formatter ? m_formatter(shown) : QString::number(shown));
}

// ---- RevealClipper / ChartReveal -------------------------------------------

RevealClipper::RevealClipper(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    fillWithChild(this, child);
}

void RevealClipper::setFraction(std::optional<double> fraction)
{
    // During the tail phase apply passes none at each step; this keeps those repeats away from the
    // effect.
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    MotionEffect::of(this)->setRevealFraction(fraction);
}

ChartReveal::ChartReveal(QWidget *child, bool animate, QWidget *parent)
    : QWidget(parent)
    , m_entrance{animate}
    , m_controller(new MotionController(920ms, 1.0, this))
    , m_clipper(new RevealClipper(child))
{
    fillWithChild(this, m_clipper);
    connect(m_controller, &MotionController::valueChanged, this, [this] { apply(); });
    connect(m_controller, &MotionController::completed, this, [this] { apply(); });
}

void ChartReveal::setAnimate(bool animate)
{
    m_entrance.animate = animate;
    if (m_entrance.started)
        maybePlay();
}

std::optional<double> ChartReveal::tailValue() const
{
    if (!m_controller->isRunning())
        return std::nullopt;
    return chartTailValue(m_controller->value());
}

void ChartReveal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_entrance.markShown())
        maybePlay();
}

void ChartReveal::maybePlay()
{
    if (!m_entrance.take(this))
        return;
    m_controller->forward(0.0);
    // Sets the opening state at once, without waiting for the controller's next signal.
    apply();
}

void ChartReveal::apply()
{
    // The clip and the tail share one clock, so the clip goes at 600 / 920 = 0.652, just where
    // chartTailValue leaves 0.6. The signal is sent in both phases, and carries none when the
    // controller is not running.
    const bool running = m_controller->isRunning();
    const double t = m_controller->value();
    // A hard edge while uncovering; no clip once the tail phase starts.
    if (running && t * 920.0 < 600.0)
        m_clipper->setFraction(chartRevealFraction(t));
    else
        m_clipper->setFraction(std::nullopt);
    Q_EMIT tailValueChanged(tailValue());
}

}  // namespace quoven
