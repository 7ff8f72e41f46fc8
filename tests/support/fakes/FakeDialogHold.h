#pragma once

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace quoven::test {

// Keeps a fake system dialog open: while held, a job that passes through
// wait() stays there until release(), so a test can look at the page while
// the job runs.
class FakeDialogHold
{
public:
    void hold()
    {
        // One shot: once released, the gate is open for good, so a job that
        // comes later passes straight through instead of waiting for a tick
        // that may come after the test has ended.
        m_gate.setSingleShot(true);
        m_gate.start(24 * 3600 * 1000);
    }
    void release()
    {
        if (m_gate.isActive())
            m_gate.start(0);
    }
    QCoro::Task<> wait()
    {
        if (m_gate.isActive())
            co_await m_gate;
    }

private:
    QTimer m_gate;
};

}  // namespace quoven::test
