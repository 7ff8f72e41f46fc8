/*
 * Animates the rows of a live list as they arrive and move. NewRowsTracker::setRows hands the new
 * ids to NewRowsState and, when the generation rises, signals the rows, which find their tracker
 * by walking up their parents when shown. Each SettleInRow then checks whether its id is new and
 * starts its arrival, or compares its place with the one stored under an older generation and
 * starts a glide. The positions live in the tracker's state, keyed by row id, so they outlast a
 * rebuilt row widget. Height goes through the layout; the settle and move offsets are translations
 * applied in applyLooks.
 */
#include "ui/NewRowsTracker.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"
#include "ui/SpringCurve.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

using namespace std::chrono_literals;

NewRowsState::NewRowsState(const QStringList &ids, const QString &scopeKey)
    : m_ids(ids)
    , m_scopeKey(scopeKey)
    , m_known(ids.begin(), ids.end())
{
}

// With A and B known, the list C, A, B makes C new; B, A raises the generation with nothing new.
void NewRowsState::update(const QStringList &ids, const QString &scopeKey)
{
    const QSet<QString> next(ids.begin(), ids.end());
    if (scopeKey != m_scopeKey) {
        m_positions.clear();
        m_newIds.clear();
        ++m_generation;
    } else if (next == m_known && ids == m_ids) {
        m_known = next;
        // An identical list keeps the generation and the new ids, so a row shown a little later
        // can still play its arrival.
        return;
    } else {
        // With nothing known before, every id would count as new, so the first data animates
        // nothing; the same holds for rows that follow an emptied list.
        m_newIds = m_known.isEmpty() ? QSet<QString>() : next - m_known;
        ++m_generation;
    }
    m_known = next;
    m_ids = ids;
    m_scopeKey = scopeKey;
}

NewRowsTracker::NewRowsTracker(const QStringList &ids, const QString &scopeKey, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_state(ids, scopeKey)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (child)
        box->addWidget(child);
}

// The signal only schedules a repaint of the rows. A row painted between this call and the
// re-order would store its old place under the new generation, and then move without a glide.
void NewRowsTracker::setRows(const QStringList &ids, const QString &scopeKey)
{
    const int before = m_state.generation();
    m_state.update(ids, scopeKey);
    if (m_state.generation() != before)
        Q_EMIT generationChanged(m_state.generation());
}

NewRowsTracker *NewRowsTracker::enclosing(const QWidget *widget)
{
    // The walk starts at the parent, so a tracker never finds itself, and with nested trackers the
    // nearest wins.
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *tracker = qobject_cast<const NewRowsTracker *>(w))
            return const_cast<NewRowsTracker *>(tracker);
    }
    return nullptr;
}

namespace {

// The flash layer over the row: teal at 12 %, ignoring the pointer.
class FlashLayer final : public QWidget
{
public:
    FlashLayer(QWidget *parent, double radius, std::function<double()> opacity)
        : QWidget(parent)
        , m_radius(radius)
        , m_opacity(std::move(opacity))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double o = m_opacity();
        if (o <= 0.0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(o);
        painter.setPen(Qt::NoPen);
        // The alpha is 0.12 * 255 = 30.6, rounded to 31; the painter's opacity then scales it down
        // as the flash fades.
        painter.setBrush(QColor(0x06, 0x7A, 0x82, int(std::lround(0.12 * 255))));
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    double m_radius;
    std::function<double()> m_opacity;
};

}  // namespace

SettleInRow::SettleInRow(const QString &rowId, QWidget *child, double highlightRadius, QWidget *parent)
    : QWidget(parent)
    , m_rowId(rowId)
    , m_child(child)
    , m_radius(highlightRadius)
    , m_grow(new MotionController(220ms, 1.0, this))
    , m_settle(new MotionController(320ms, 1.0, this))
    , m_move(new MotionController(220ms, 1.0, this))
    , m_flash(new MotionController(1200ms, 1.0, this))
{
    if (m_child)
        m_child->setParent(this);
    m_flashLayer = new FlashLayer(this, highlightRadius, [this] { return flashOpacity(); });
    m_flashLayer->raise();
    // The fixed vertical policy holds the row to sizeHint, which is how a changing height factor
    // becomes a growing row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (MotionController *c : {m_settle, m_move, m_flash}) {
        connect(c, &MotionController::valueChanged, this, [this] { applyLooks(); });
        connect(c, &MotionController::completed, this, [this] { applyLooks(); });
    }
    // updateGeometry makes the layout ask for the new height; the tick repaints the tracker's
    // rows, whose paint records where they are now.
    auto growTick = [this] {
        updateGeometry();
        applyLooks();
        if (m_tracker)
            Q_EMIT m_tracker->tick();
    };
    connect(m_grow, &MotionController::valueChanged, this, growTick);
    connect(m_grow, &MotionController::completed, this, growTick);
}

int SettleInRow::childHeight() const
{
    if (!m_child)
        return 0;
    // Before the first layout there is no width to wrap to, so the plain size hint stands in.
    if (m_child->hasHeightForWidth() && width() > 0)
        return std::max(m_child->heightForWidth(width()), m_child->minimumHeight());
    return std::max(m_child->sizeHint().height(), m_child->minimumHeight());
}

QSize SettleInRow::sizeHint() const
{
    const QSize hint = m_child ? m_child->sizeHint() : QSize();
    // Rounded up: a child 61 high at factor 0.5 gives 30.5, so the row takes 31.
    return QSize(hint.width(), int(std::ceil(childHeight() * heightFactor())));
}

QSize SettleInRow::minimumSizeHint() const
{
    return QSize(m_child ? m_child->minimumSizeHint().width() : 0, sizeHint().height());
}

double SettleInRow::heightFactor() const
{
    return m_grow->isRunning() ? curves::easeOutCubic.transform(m_grow->value()) : 1.0;
}

double SettleInRow::settleOffset() const
{
    // Starts 12 above the final place: with the curve at 0.25 the offset is 0.75 * -12 = -9.
    return m_settle->isRunning() ? (1.0 - rowSettleSpring().transform(m_settle->value())) * -12.0 : 0.0;
}

double SettleInRow::moveOffset() const
{
    // Until the queued glide starts, the row is drawn at its old place in full.
    if (m_holding)
        return m_moveDistance;
    if (m_move->isRunning())
        return m_moveDistance * (1.0 - curves::easeOutCubic.transform(m_move->value()));
    return 0.0;
}

double SettleInRow::flashOpacity() const
{
    return m_flash->isRunning() ? 1.0 - curves::easeInCubic.transform(m_flash->value()) : 0.0;
}

void SettleInRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    attach();
}

void SettleInRow::attach()
{
    m_disabled = animationsDisabled();
    NewRowsTracker *tracker = NewRowsTracker::enclosing(this);
    if (tracker != m_tracker) {
        // Drops both connections to the former tracker, so that a row moved into another list no
        // longer reacts to the first.
        if (m_tracker)
            m_tracker->disconnect(this);
        m_tracker = tracker;
        if (m_tracker) {
            connect(m_tracker, &NewRowsTracker::generationChanged, this, [this] {
                m_disabled = animationsDisabled();
                checkArrival();
                update();
            });
            connect(m_tracker, &NewRowsTracker::tick, this, [this] { update(); });
        }
    }
    // A row created after setRows missed the signal, so it reads the state here. This has to come
    // before its first paint, which stores a position and would make it look like a row already
    // seen.
    checkArrival();
}

void SettleInRow::checkArrival()
{
    if (!m_tracker || m_played)
        return;
    const NewRowsState &state = m_tracker->state();
    if (state.generation() <= 0 || !state.newIds().contains(m_rowId))
        return;
    // A row drawn before (removed and back again) does not flash twice.
    if (state.positions().contains(m_rowId))
        return;
    m_played = true;
    m_flash->forward(0.0);
    // With animations disabled the flash still marks the new row, but it takes its full height and
    // place at once.
    if (!m_disabled) {
        m_grow->forward(0.0);
        m_settle->forward(0.0);
    }
    applyLooks();
}

double SettleInRow::positionInTracker() const
{
    double y = 0;
    for (const QWidget *w = this; w && w != m_tracker; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        // The content of a scroll area moves when it scrolls: scrolling is
        // not a move, so the walk stops at it.
        if (parent && parent->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            if (area && area->viewport() == parent)
                break;  // the content's own offset is the scroll position
        }
        // A row at 120 inside a column at 8 gives 128.
        y += w->y();
    }
    return y;
}

void SettleInRow::trackPosition()
{
    if (!m_tracker)
        return;
    NewRowsState &state = m_tracker->state();
    const double p = positionInTracker();
    const auto found = state.positions().constFind(m_rowId);
    const bool inArrival = m_grow->isRunning() || m_settle->isRunning();
    // Only the first look in a newer generation can start a glide; later shifts in that generation
    // are just recorded. Differences up to half a pixel are ignored.
    if (found != state.positions().constEnd() && found->generation < state.generation() && !inArrival
        && std::abs(found->y - p) > 0.5 && !m_disabled) {
        // Old minus new: from 100 to 160 gives -60, which draws the row back where it was.
        m_moveDistance = found->y - p;
        m_holding = true;
        applyLooks();
        QPointer<SettleInRow> guard(this);
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (!guard)
                    return;
                // Cleared before the controller starts, since moveOffset returns the whole
                // distance as long as it is set.
                guard->m_holding = false;
                guard->m_move->forward(0.0);
            },
            Qt::QueuedConnection);
    }
    state.positions().insert(m_rowId, NewRowsState::Position{p, state.generation()});
}

void SettleInRow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves while hidden are not recorded, as a stored position would stop checkArrival from
    // playing the arrival.
    if (isVisible())
        trackPosition();
}

void SettleInRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(0, 0, width(), childHeight());
    m_flashLayer->setGeometry(rect());
}

// Draws nothing itself; painting is the moment to notice a shift that brought no move event, such
// as a moved ancestor.
void SettleInRow::paintEvent(QPaintEvent *)
{
    trackPosition();
}

void SettleInRow::applyLooks()
{
    // Growing and settling draw the child clipped to the row's own box; a
    // glide moves the whole row over its neighbours.
    if (m_child)
        MotionEffect::of(m_child)->setTranslation(QPointF(0, settleOffset()));
    MotionEffect::of(this)->setTranslation(QPointF(0, m_grow->isRunning() || m_settle->isRunning() ? 0.0 : moveOffset()));
    m_flashLayer->setGeometry(rect());
    m_flashLayer->update();
}

}  // namespace quoven
