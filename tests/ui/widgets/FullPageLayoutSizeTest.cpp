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

    // Showing a maximised window first delivers the size it had before
    // (and, on some systems, the size it has before its frame is added): a
    // page in it never sees that size, so it is never built for it; once the
    // window is on screen, the page checks the size it really has.
    void pageInAMaximisedWindowNeverSeesItsOldSize()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QMainWindow window;
        window.resize(700, 500);
        PlatformServices services;
        services.setWindowManager(std::make_unique<QtWindowManager>(window));
        auto *page = new QWidget;
        QList<QSize> seen;
        new WindowFollow(page, [&] { seen.append(fullPageLayoutSize(page, &services)); });
        services.windowManager().maximize();
        window.setCentralWidget(page);

        services.windowManager().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!seen.isEmpty() && seen.last() == QSize(window.width(), page->height()));
        const QSize room = window.screen()->availableGeometry().size();
        for (const QSize &size : std::as_const(seen)) {
            QVERIFY2(size.width() != 700, qPrintable(QStringLiteral("saw %1x%2").arg(size.width()).arg(size.height())));
            QVERIFY(size == room || size == QSize(window.width(), page->height()));
        }
        window.hide();
        QApplication::setQuitOnLastWindowClosed(true);
    }
};

QUOVEN_TEST(FullPageLayoutSizeTest)
#include "FullPageLayoutSizeTest.moc"
