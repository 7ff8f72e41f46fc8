#include "core/platform/PngPictures.h"
#include "core/platform/QtTrayService.h"
#include "desktop/DesktopShell.h"
#include "shell/startup/StartupProbe.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace quoven;

// The tray's picture and the QR images are PNG and are read as PNG: a reader
// left to guess asks every image-format plugin of the system, loading each
// one with its library, and the tray's picture is read before the first
// frame when a stored session is restored.
class PngPicturesTest : public QObject
{
    Q_OBJECT

    static QByteArray encoded(const QImage &image, const char *format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    static QImage twoByTwo()
    {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(QColor(0x12, 0x34, 0x56));
        image.setPixelColor(1, 1, QColor(0xff, 0xff, 0xff));
        return image;
    }

    // The image-format plugins `read` loaded that were not loaded before it.
    template<typename Read>
    static QStringList pluginsLoadedBy(Read read)
    {
        const QStringList before = loadedImagePlugins();
        read();
        QStringList added;
        for (const QString &name : loadedImagePlugins()) {
            if (!before.contains(name))
                added << name;
        }
        return added;
    }

private slots:
    void theTrayReadsItsPictureWithoutAnImagePlugin()
    {
        QtTrayService tray;
        bool loaded = false;
        const QStringList added = pluginsLoadedBy([&] { loaded = tray.setIcon(DesktopShell::trayPictureFiles()); });
        QVERIFY(loaded);
        QCOMPARE(added, QStringList());
    }

    void aQrImageIsReadWithoutAnImagePlugin()
    {
        const QByteArray png = encoded(twoByTwo(), "PNG");
        QImage read;
        const QStringList added = pluginsLoadedBy([&] { read = readPngPicture(png); });
        QCOMPARE(added, QStringList());
        QCOMPARE(read.size(), QSize(2, 2));
        QCOMPARE(read.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
        QCOMPARE(read.pixelColor(1, 1), QColor(0xff, 0xff, 0xff));
    }

    void whatIsNotPngIsNoPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bmp") << encoded(twoByTwo(), "BMP");
        QTest::newRow("text") << QByteArrayLiteral("<html>502 Bad Gateway</html>");
        QTest::newRow("cut png") << encoded(twoByTwo(), "PNG").left(20);
    }
    void whatIsNotPngIsNoPicture()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(readPngPicture(bytes).isNull());
    }

    void aTrayWithoutAReadablePictureSaysSo()
    {
        QtTrayService tray;
        QVERIFY(!tray.setIcon({QStringLiteral(":/no/such/picture.png")}));
    }
};

QUOVEN_TEST(PngPicturesTest)
#include "PngPicturesTest.moc"
