#include "core/platform/PlatformServices.h"
#include "core/platform/QtWindowManager.h"
#include "support/TestRegistry.h"
#include "ui/WindowFollow.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

using namespace quoven;

// The size a full page lays itself out for, before and after its window is
// first shown: a page built for a window that will open maximised is built
// for the room it will get, not rebuilt once it has it.
class FullPageLayoutSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void hiddenMaximisedWindowCountsWithItsScreen()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QMainWindow window;
        window.resize(700, 500);
        PlatformServices services;
        services.setWindowManager(std::make_unique<QtWindowManager>(window));
        QWidget page;
        QCOMPARE(fullPageLayoutSize(&page, &services), QSize(700, 500));

        services.windowManager().maximize();
        QVERIFY(!window.isVisible());
        QCOMPARE(fullPageLayoutSize(&page, &services), window.screen()->availableGeometry().size());

        services.windowManager().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(fullPageLayoutSize(&page, &services), window.size());
        window.hide();
        QApplication::setQuitOnLastWindowClosed(true);
    }
};

QUOVEN_TEST(FullPageLayoutSizeTest)
#include "FullPageLayoutSizeTest.moc"
