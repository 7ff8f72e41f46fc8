/*
 * Counts how often a callback handed to AfterFirstFrame::run fires as windows are shown, repainted
 * and deleted. The undelayed cases depend on real paint events, so they wait for exposure and then
 * drain the event loop. The delayed case installs a virtual clock first, which lets the test step
 * to the exact millisecond.
 */
#include "core/platform/AfterFirstFrame.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace quoven;

// A step held back until its window has painted once.
class AfterFirstFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void stepRunsOnceAfterTheFirstFrame()
    {
        QWidget window;
        QWidget other;
        int ran = 0;
        AfterFirstFrame::run(&window, [&ran] { ++ran; });
        // The window is still hidden, so draining the event loop must not release the step.
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);
        // Another window's frame does not count.
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(ran, 1);
        // A second frame must not run the step again.
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }

    // A settling step waits its time on the app's clock after the frame, and
    // a window closed meanwhile takes it with it.
    void settlingStepWaitsOnTheClock()
    {
        test::VirtualClock clock;
        clock.install();
        QWidget window;
        int ran = 0;
        AfterFirstFrame::run(&window, [&ran] { ++ran; }, std::chrono::milliseconds(500));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The delay starts with the frame, so its timer has to exist before the clock moves; time
        // advanced earlier would not count towards it.
        QVERIFY(clock.waitForTimers(1));
        // 499 ms leaves the step waiting and one more makes 500, which pins the delay to the exact
        // millisecond.
        clock.advance(std::chrono::milliseconds(499));
        QCOMPARE(ran, 0);
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(ran, 1);

        auto *closing = new QWidget;
        AfterFirstFrame::run(closing, [&ran] { ++ran; }, std::chrono::milliseconds(500));
        closing->show();
        QVERIFY(QTest::qWaitForWindowExposed(closing));
        QVERIFY(clock.waitForTimers(1));
        // The frame has been painted and the timer is pending, so this deletion has to cancel the
        // delay itself; 1000 ms is well past the 500 it had left.
        delete closing;
        clock.advance(std::chrono::milliseconds(1000));
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }

    void nothingRunsWhenTheWindowGoesFirst()
    {
        int ran = 0;
        auto *window = new QWidget;
        AfterFirstFrame::run(window, [&ran] { ++ran; });
        delete window;
        // Another window's frame gives a step that outlived its own window the chance to run.
        QWidget next;
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);
    }
};

QUOVEN_TEST(AfterFirstFrameTest)
#include "AfterFirstFrameTest.moc"
