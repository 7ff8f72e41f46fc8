#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QWidget;

namespace quoven {

// Runs a step once the window has painted its first frame: work that the
// first frame does not show (asking the desktop for its settings, the tray)
// waits until the window is up. The step runs once, from the event loop,
// after that frame's painting (and `settle` later on the app's clock, for
// work heavy enough to hold up the frames right after the first); never
// when the window goes away first.
class AfterFirstFrame final : public QObject
{
public:
    AfterFirstFrame(QWidget *window, std::function<void()> step,
                    std::chrono::milliseconds settle = std::chrono::milliseconds::zero());

    // The step, queued after the first frame of `window`.
    static void run(QWidget *window, std::function<void()> step,
                    std::chrono::milliseconds settle = std::chrono::milliseconds::zero());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runStep();

    QPointer<QWidget> m_window;
    std::function<void()> m_step;
    std::chrono::milliseconds m_settle;
    bool m_fired = false;
};

}  // namespace quoven
