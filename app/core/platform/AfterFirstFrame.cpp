#include "core/platform/AfterFirstFrame.h"

#include "core/time/Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quoven {

AfterFirstFrame::AfterFirstFrame(QWidget *window, std::function<void()> step, std::chrono::milliseconds settle)
    : QObject(window)
    , m_window(window)
    , m_step(std::move(step))
    , m_settle(settle)
{
    // Paint events go to the widgets that paint, not to the window itself.
    QCoreApplication::instance()->installEventFilter(this);
}

void AfterFirstFrame::run(QWidget *window, std::function<void()> step, std::chrono::milliseconds settle)
{
    if (!window || !QCoreApplication::instance())
        return;
    new AfterFirstFrame(window, std::move(step), settle);
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (m_fired || event->type() != QEvent::Paint || !watched->isWidgetType() || !m_window)
        return false;
    if (static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    m_fired = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // After the rest of this frame has painted.
    QTimer::singleShot(0, this, [this] {
        if (m_settle > std::chrono::milliseconds::zero()) {
            // Parented to this object, which the window owns: a window that
            // goes away meanwhile takes the step with it.
            appClock().singleShot(m_settle, this, [this] { runStep(); });
            return;
        }
        runStep();
    });
    return false;
}

void AfterFirstFrame::runStep()
{
    const std::function<void()> step = std::move(m_step);
    deleteLater();
    if (step)
        step();
}

}  // namespace quoven
