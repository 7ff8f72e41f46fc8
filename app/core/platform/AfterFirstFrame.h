#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace quoven {

// Runs a step once the window has painted its first frame: work that the
// first frame does not show (asking the desktop for its settings, the tray)
// waits until the window is up. The step runs once, from the event loop,
// after that frame's painting; never when the window goes away first.
class AfterFirstFrame final : public QObject
{
public:
    AfterFirstFrame(QWidget *window, std::function<void()> step);

    // The step, queued after the first frame of `window`.
    static void run(QWidget *window, std::function<void()> step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_step;
    bool m_fired = false;
};

}  // namespace quoven
