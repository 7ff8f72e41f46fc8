/*
 * Lays a row of chips in a scroll area whose scroll bars are hidden, and lays two fade widgets
 * over its ends. The scroll bar still holds the position: dragging and the wheel only set its
 * value, and its signals lead to updateFades, which decides which ends have hidden chips.
 * placeFades then applies that state to the two overlays. An event filter on the child keeps its
 * width in step with its contents, and one on the viewport handles the mouse.
 */
#include "ui/ChipBar.h"

#include "ui/EdgeFade.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace quoven {

ChipBar::ChipBar(QWidget *child, QColor background, QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_child(child)
    , m_startFade(new EdgeFade(true, background, this))
    , m_endFade(new EdgeFade(false, background, this))
{
    setObjectName(QStringLiteral("chipBar"));
    m_scroll->setObjectName(QStringLiteral("chipBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps its own full width instead of being fitted to the viewport; the excess is what
    // can be scrolled.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll->setWidget(child);
    child->adjustSize();
    m_scroll->viewport()->installEventFilter(this);
    child->installEventFilter(this);
    // Every scroll and every change of the scroll range recomputes the fades.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateFades(); });
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateFades(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_startFade->raise();
    m_endFade->raise();
}

int ChipBar::fadeWidth() const
{
    // The width stays 0 until updateFades has recorded a viewport. After that a 40 px viewport
    // gives 0.45 × 40 = 18, and a 200 px one is held at 24.
    if (m_viewportWidth <= 0)
        return 0;
    return int(std::lround(std::min(24.0, 0.45 * m_viewportWidth)));
}

QSize ChipBar::sizeHint() const
{
    return {m_child->sizeHint().width(), m_child->sizeHint().height()};
}

QSize ChipBar::minimumSizeHint() const
{
    // Zero width lets a layout make the bar narrower than its chips, while the height still
    // follows the row.
    return {0, m_child->sizeHint().height()};
}

void ChipBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    m_child->resize(std::max(m_child->sizeHint().width(), 0), height());
    // updateFades must come first, since fadeWidth reads the viewport width it stores. It returns
    // early when only the height changed, so placeFades is called here as well.
    updateFades();
    placeFades();
}

bool ChipBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        if (event->type() == QEvent::LayoutRequest)
            m_child->resize(m_child->sizeHint().width(), height());
        // This filter was installed after the scroll area's own and so runs before it. Waiting for
        // the event loop lets the scroll range catch up before it is read.
        QTimer::singleShot(0, this, [this] { updateFades(); });
    }
    // The strip can be dragged sideways with the mouse as well.
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            m_dragging = e->button() == Qt::LeftButton;
            m_dragStartX = int(e->position().x());
            m_dragStartValue = m_scroll->horizontalScrollBar()->value();
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto *e = static_cast<QMouseEvent *>(event);
            // The content follows the pointer: pressed at x 200 with value 100 and moved to x 150,
            // the value becomes 100 - (150 - 200) = 150. The scroll bar clamps values outside its
            // range.
            m_scroll->horizontalScrollBar()->setValue(m_dragStartValue - (int(e->position().x()) - m_dragStartX));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        } else if (event->type() == QEvent::Wheel) {
            auto *e = static_cast<QWheelEvent *>(event);
            const QPoint delta = e->angleDelta();
            // A sideways delta wins; otherwise a vertical wheel scrolls the strip. A delta of -120
            // moves it 60 px towards the end.
            const int step = delta.x() != 0 ? delta.x() : delta.y();
            m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->value() - step / 2);
            // Consumed, so that the scroll area does not handle the same wheel event again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChipBar::updateFades()
{
    const QScrollBar *bar = m_scroll->horizontalScrollBar();
    // The values are whole, so one hidden pixel is enough. With a range of 0 to 300, value 0 shows
    // only the end fade and value 300 only the start fade.
    const bool start = bar->value() - bar->minimum() > 0.5;
    const bool end = bar->maximum() - bar->value() > 0.5;
    const int viewport = m_scroll->viewport()->width();
    if (start == m_showStart && end == m_showEnd && viewport == m_viewportWidth)
        return;
    m_showStart = start;
    m_showEnd = end;
    m_viewportWidth = viewport;
    placeFades();
}

void ChipBar::placeFades()
{
    const int w = fadeWidth();
    m_startFade->setGeometry(0, 0, w, height());
    m_endFade->setGeometry(width() - w, 0, w, height());
    m_startFade->setFadeVisible(m_showStart);
    m_endFade->setFadeVisible(m_showEnd);
}

}  // namespace quoven
