#pragma once

#include "support/VirtualClock.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <chrono>

namespace quoven::test {

// Drives the toolkit's animations from the virtual clock while it lives:
// they stand still until the test moves the clock with advance(), so a
// test can look at a motion halfway and at its end on a loaded machine.
class VirtualAnimations final : public QAnimationDriver
{
public:
    explicit VirtualAnimations(VirtualClock &clock)
        : m_clock(clock)
        , m_start(clock.now())
    {
        install();
    }
    ~VirtualAnimations() override { uninstall(); }

    // Like the toolkit's own driver: time since the driver last started.
    qint64 elapsed() const override { return m_start.msecsTo(m_clock.now()); }

    // Moves the clock, then lets every running animation catch up, in steps
    // of at most 16 ms as frames would.
    void advance(std::chrono::milliseconds by)
    {
        for (qint64 left = by.count(); left > 0; left -= 16) {
            // Animations asked for since the last frame join at a frame.
            QCoreApplication::processEvents();
            m_clock.advance(std::chrono::milliseconds(std::min<qint64>(16, left)));
            QAnimationDriver::advance();
        }
        QCoreApplication::processEvents();
    }

protected:
    void start() override
    {
        m_start = m_clock.now();
        QAnimationDriver::start();
    }

private:
    VirtualClock &m_clock;
    QDateTime m_start;
};

}  // namespace quoven::test
