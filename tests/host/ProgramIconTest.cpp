#include "desktop/DesktopShell.h"
#include "host/HostWindow.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>

using namespace quoven;

// The program's windows carry its picture on every platform, and it is the
// picture the Windows build puts in its resources as icon group 101 (the
// tray's .ico, whose sizes the PNG files hold).
class ProgramIconTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setWindowIcon(QIcon()); }

    void theMainWindowCarriesTheProgramsPicture_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
    }
    void theMainWindowCarriesTheProgramsPicture()
    {
        QFETCH(int, size);
        carryProgramIcon();
        QMainWindow window;
        const QImage shown = window.windowIcon().pixmap(size, size).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), QSize(size, size));
        const QImage picture = QIcon(DesktopShell::trayIconPath).pixmap(size, size).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    }

    // A start that shows the window gives it its picture just after the
    // window's first frame; a hidden start, which paints nothing until it is
    // shown, at once.
    void thePictureComesAfterTheFirstFrameUnlessTheStartIsHidden_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("shown") << QStringList{} << false;
        QTest::newRow("hidden") << QStringList{QStringLiteral("--hidden")} << true;
    }
    void thePictureComesAfterTheFirstFrameUnlessTheStartIsHidden()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, atOnce);
        QMainWindow window;
        carryProgramIconAfterFirstFrame(window, args);
        QCOMPARE(!QApplication::windowIcon().isNull(), atOnce);
        window.show();
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        const QImage shown = window.windowIcon().pixmap(32, 32).toImage();
        const QImage picture = QIcon(DesktopShell::trayIconPath).pixmap(32, 32).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
    }

    // The resource script names, as icon 101, the asset the code loads.
    void theWindowsResourcesNameTheSamePicture()
    {
        QFile script(QStringLiteral(QUOVEN_HOST_RESOURCES));
        QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(script.readAll());
        const QRegularExpressionMatch icon =
            QRegularExpression(QStringLiteral("^101\\s+ICON\\s+\"([^\"]+)\""), QRegularExpression::MultilineOption)
                .match(text);
        QVERIFY2(icon.hasMatch(), "no icon 101");
        QCOMPARE(QStringLiteral(":/") + icon.captured(1), DesktopShell::trayIconPath);
    }
};

QUOVEN_TEST(ProgramIconTest)
#include "ProgramIconTest.moc"
