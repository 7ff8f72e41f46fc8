/*
 * Drives a real QMainWindow through QtWindowManager and compares the window's state with the calls
 * made to the close handler. Prevention is a switch: while it is on, an ordinary close is refused
 * and reported, whereas destroy() goes through regardless. The other tests check that full screen
 * and minimised states stay separate from visibility.
 */
#include "core/platform/QtWindowManager.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

using namespace quoven;

class QtWindowManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // By default Qt quits the application when its last window closes, which these tests do on
    // purpose; cleanup() puts that default back.
    void init() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { QApplication::setQuitOnLastWindowClosed(true); }

    void preventedCloseOnlyAsks()
    {
        QMainWindow window;
        QtWindowManager manager(window);
        int asked = 0;
        manager.setCloseRequestedHandler([&asked] { ++asked; });
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        manager.setPreventClose(true);
        // QWidget::close() returns false when the close event is ignored, which shows that the
        // refusal happened at the window itself.
        QVERIFY(!window.close());  // as the close button does
        QCOMPARE(asked, 1);
        QVERIFY(manager.isVisible());

        manager.setPreventClose(false);
        manager.close();
        // The handler hears only of refused closes, so the count stays at 1.
        QCOMPARE(asked, 1);
        QVERIFY(!manager.isVisible());
    }

    void destroyClosesWhatPreventsIt()
    {
        QMainWindow window;
        QtWindowManager manager(window);
        int asked = 0;
        manager.setCloseRequestedHandler([&asked] { ++asked; });
        manager.show();
        manager.setPreventClose(true);

        manager.destroy();

        // destroy() must not ask, or a handler that keeps the window open could block the exit.
        QCOMPARE(asked, 0);
        QVERIFY(!window.isVisible());
    }

    void fullScreenKeepsAHiddenWindowHidden()
    {
        QMainWindow window;
        QtWindowManager manager(window);

        // Qt's own showFullScreen() would also show the window, so the state has to be set without
        // it while the window is hidden.
        manager.setFullScreen(true);
        QVERIFY(manager.isFullScreen());
        QVERIFY(!manager.isVisible());

        manager.show();
        QVERIFY(manager.isFullScreen());
        // Leaving full screen must return to a normal window, not hide it.
        manager.setFullScreen(false);
        QVERIFY(!manager.isFullScreen());
        QVERIFY(manager.isVisible());
    }

    void restoreLeavesMinimised()
    {
        QMainWindow window;
        QtWindowManager manager(window);
        manager.show();
        manager.minimize();
        // Confirms the starting state, as the later check would otherwise pass even if minimize()
        // had done nothing.
        QVERIFY(manager.isMinimized());

        manager.restore();

        QVERIFY(!manager.isMinimized());
        QVERIFY(manager.isVisible());
    }
};

QUOVEN_TEST(QtWindowManagerTest)
#include "QtWindowManagerTest.moc"
