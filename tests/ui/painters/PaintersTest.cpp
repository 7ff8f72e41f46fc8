/*
 * Draws each painter onto an image in memory and reads single pixels back, so most checks come
 * down to a colour or an alpha at a point worked out from the expected geometry. On the
 * transparent canvases an alpha of 0 means nothing was painted there. The QR tests follow a text
 * through encodeQr and renderQrPng, then hold the decoded PNG against the module matrix, or let
 * the zbarimg program read it back. Painters live in an inner block, so that painting has ended
 * before the pixels are read.
 */
#include "support/TestRegistry.h"
#include "ui/Icons.h"
#include "ui/Painters.h"
#include "ui/QrCode.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quoven;

namespace {

// The fill is required: a new QImage holds uninitialised memory, and stray alpha would count as
// paint.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool anyPainted(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

// Blocks until the render coroutine is done. Bytes that are not a PNG give a null image, which the
// caller notices as a wrong size.
QImage pngImage(const QString &text)
{
    const QByteArray png = QCoro::waitFor(renderQrPng(text));
    return QImage::fromData(png, "PNG");
}

}  // namespace

// Qt Test runs every private slot as one test, except that a slot ending in _data supplies the
// rows for the slot it is named after.
class PaintersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rendered icons are kept for reuse: a colour or size asked for later
    // must never get an earlier one's pixels.
    void iconRendersKeepColoursAndSizesApart()
    {
        // The colour of the most opaque pixel, alpha left out.
        auto tint = [](const QPixmap &pixmap) {
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            // Starts at alpha 0, so a blank pixmap ends up as opaque black and matches neither red
            // nor blue.
            QColor best(Qt::transparent);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > best.alpha())
                        best = image.pixelColor(x, y);
            best.setAlpha(255);
            return best.rgb();
        };
        const QPixmap red = appIconPixmap(AppIcon::eye, 16, Qt::red);
        const QPixmap blue = appIconPixmap(AppIcon::eye, 16, Qt::blue);
        QCOMPARE(tint(red), QColor(Qt::red).rgb());
        QCOMPARE(tint(blue), QColor(Qt::blue).rgb());
        // Red is asked for a second time after blue, to show that the later colour did not take
        // the place of the earlier one.
        QCOMPARE(tint(appIconPixmap(AppIcon::eye, 16, Qt::red)), QColor(Qt::red).rgb());
        QCOMPARE(appIconPixmap(AppIcon::eye, 24, Qt::red).size(), QSize(24, 24));
        // The pixmap's size is in device pixels: 16 logical pixels at ratio 2.0 make 32.
        const QPixmap sharp = appIconPixmap(AppIcon::eye, 16, Qt::red, 2.0);
        QCOMPARE(sharp.size(), QSize(32, 32));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
    }

    void sparklineNeedsTwoValues()
    {
        QImage one = canvas(72, 26);
        {
            QPainter p(&one);
            paintSparkline(p, QSizeF(72, 26), {5.0});
        }
        QVERIFY(!anyPainted(one));
    }

    void sparklineOfEqualValuesLiesOnTheBottom()
    {
        QImage image = canvas(72, 26);
        {
            QPainter p(&image);
            // Equal values have a range of 3.0 - 3.0 = 0, so scaling by the range alone would
            // divide by zero.
            paintSparkline(p, QSizeF(72, 26), {3.0, 3.0});
        }
        // The line runs along the bottom edge; nothing is drawn up top.
        QVERIFY(image.pixelColor(36, 25).alpha() > 0);
        for (int x = 0; x < 72; ++x)
            QCOMPARE(image.pixelColor(x, 5).alpha(), 0);
        // The 3.2 px dot sits at the bottom right corner.
        QVERIFY(image.pixelColor(70, 23).alpha() > 0);
        // Left of the dot and above the line, so neither may reach this pixel.
        QVERIFY(image.pixelColor(60, 21).alpha() == 0);
    }

    void sparklineSpansLowestToHighest()
    {
        QImage image = canvas(72, 26);
        {
            QPainter p(&image);
            // Three values spread over 72 px put the second one, the highest, at x = 36.
            paintSparkline(p, QSizeF(72, 26), {0.0, 10.0, 5.0});
        }
        // The highest value touches the top edge in the middle; the tint fills
        // the area under the line.
        QVERIFY(image.pixelColor(36, 0).alpha() > 0);
        // Well below the peak at the same x, so only the fill is hit. The alpha bounds tell a
        // faint tint from both the solid line and an empty area.
        const QColor tint = image.pixelColor(36, 20);
        QVERIFY(tint.alpha() > 20 && tint.alpha() < 70);
    }

    void checkMarkIsWhite()
    {
        QImage image = canvas(20, 20);
        {
            QPainter p(&image);
            paintCheckMark(p, QSizeF(20, 20));
        }
        // The point is given as fractions of the side and cut to whole pixels: 0.43 * 20 = 8.6
        // becomes x = 8.
        const QColor middle = image.pixelColor(int(0.43 * 20), int(0.70 * 20));
        QVERIFY(middle.alpha() > 200);
        QCOMPARE(middle.rgb(), QColor(Qt::white).rgb());
        QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
    }

    void googleMarkHasItsFourColours()
    {
        QImage image = canvas(96, 96);
        {
            QPainter p(&image);
            paintGoogleMark(p, QSizeF(96, 96));
        }
        // Each channel may be off by up to 11, but the pixel must be almost opaque, so a
        // half-covered edge does not pass.
        auto near = [&](int x, int y, QColor c) {
            const QColor got = image.pixelColor(x, y);
            return std::abs(got.red() - c.red()) < 12 && std::abs(got.green() - c.green()) < 12
                   && std::abs(got.blue() - c.blue()) < 12 && got.alpha() > 240;
        };
        QVERIFY(near(88, 52, QColor(0x4285F4)));  // the bar on the right
        QVERIFY(near(48, 92, QColor(0x34A853)));  // the bottom
        QVERIFY(near(4, 48, QColor(0xFBBC04)));   // the left
        QVERIFY(near(48, 4, QColor(0xE94235)));   // the top
        QCOMPARE(image.pixelColor(40, 40).alpha(), 0);  // the hole of the G
    }

    void brandMarkOnDarkPaintsOnlyWhite()
    {
        QImage image = canvas(96, 96);
        {
            QPainter p(&image);
            paintBrandMark(p, QSizeF(96, 96), true);
        }
        bool sawOpaque = false;
        bool sawTranslucent = false;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Untouched pixels read as transparent black and would fail the test for white.
                if (c.alpha() == 0)
                    continue;
                // Holds for soft edges too: the format keeps colour apart from alpha, so a
                // half-covered white pixel still reads 255 in each channel. The first wrong pixel
                // ends the test and is named with its alpha.
                QVERIFY2(c.red() == 255 && c.green() == 255 && c.blue() == 255, qPrintable(c.name(QColor::HexArgb)));
                sawOpaque |= c.alpha() == 255;
            }
        }
        // The fourth square (51..63) at alpha 140.
        QCOMPARE(image.pixelColor(57, 57).alpha(), 140);
        sawTranslucent = true;
        QVERIFY(sawOpaque && sawTranslucent);
        // The frame at (20, 20) with a 7-unit stroke, the first square at 33.
        QCOMPARE(image.pixelColor(20, 48).alpha(), 255);
        QCOMPARE(image.pixelColor(39, 39).alpha(), 255);
    }

    void brandMarkOnLightUsesGradientAndInk()
    {
        QImage image = canvas(96, 96);
        {
            QPainter p(&image);
            paintBrandMark(p, QSizeF(96, 96), false);
        }
        // Comparing whole QColor values includes the alpha, so the ink must be fully opaque.
        QCOMPARE(image.pixelColor(39, 39), QColor(0x0F211D));
        const QColor frame = image.pixelColor(20, 48);
        // Only the order of the channels is checked, which leaves the exact shade open.
        QVERIFY(frame.green() > frame.red() && frame.blue() > frame.red());
    }

    void qrPngBorderAndModulesMatchTheCode()
    {
        const QString text = QStringLiteral("https://order.quoven.example/t/12?s=abc");
        const QImage image = pngImage(text);
        QCOMPARE(image.size(), QSize(512, 512));
        const QrMatrix qr = encodeQr(text);
        // The image spans the code plus four modules on each side. A code of 29 modules gives 512
        // / 37, about 13.84 px each; the border is then 55.35 px wide and quiet is 55 - 1 = 54,
        // one pixel clear of the first module.
        const double module = 512.0 / (qr.size + 8);
        // Four modules of white on every side.
        const int quiet = int(4 * module) - 1;
        for (int i = 0; i < 512; i += 3) {
            // Samples the outermost and innermost line of the border on all four sides, at every
            // third pixel.
            for (int d : {0, quiet}) {
                QCOMPARE(image.pixelColor(i, d), QColor(Qt::white));
                QCOMPARE(image.pixelColor(d, i), QColor(Qt::white));
                QCOMPARE(image.pixelColor(i, 511 - d), QColor(Qt::white));
                QCOMPARE(image.pixelColor(511 - d, i), QColor(Qt::white));
            }
        }
        // Every module, sampled at its centre.
        for (int y = 0; y < qr.size; ++y) {
            for (int x = 0; x < qr.size; ++x) {
                // Adds four modules of border and half a module to reach the centre: with 13.84 px
                // modules, x = 0 is sampled at 4.5 * 13.84 = 62.
                const QColor c = image.pixelColor(int((x + 4.5) * module), int((y + 4.5) * module));
                QCOMPARE(c == QColor(Qt::black), qr.dark(x, y));
            }
        }
        // The top-left finder pattern: dark ring, light ring, dark core.
        QVERIFY(qr.dark(0, 0) && qr.dark(6, 6) && !qr.dark(1, 1) && qr.dark(3, 3));
    }

    void qrPngDecodesToItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << QStringLiteral("https://order.quoven.example/t/12?s=abc");
        QTest::newRow("wifi") << QStringLiteral("WIFI:T:WPA;S:Quan Ca Phe;P:mat-khau 2024;;");
        // Letters outside ASCII must come back unchanged when the reader's output is taken as
        // UTF-8.
        QTest::newRow("vietnamese") << QStringLiteral("Bàn 12 · Quán Cà Phê Sữa Đá");
    }
    void qrPngDecodesToItsText()
    {
        QFETCH(QString, text);
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // Skips the current row only; the comparison with the matrix above needs no outside
        // program.
        if (zbar.isEmpty())
            QSKIP("zbarimg is not installed (scripts/install-deps.sh installs zbar-tools)");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        {
            // The file is closed at the end of this block, so all bytes are written before zbarimg
            // opens it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QCoro::waitFor(renderQrPng(text)));
        }
        QProcess process;
        // With --raw the program prints the bare text, without the name of the code type in front.
        process.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // The reader ends its output with a line break, which trimmed() removes. The row texts
        // must therefore not begin or end with white space.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), text);
    }

    void qrPaintsIntoTheShorterSide()
    {
        // The red ground shows where nothing was painted. In 300 x 200 the code is a square of 200
        // at the left edge: x = 199 is still its white border, x = 201 is untouched.
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        {
            QPainter p(&image);
            paintQrCode(p, QRectF(0, 0, 300, 200), QStringLiteral("x"));
        }
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(199, 199), QColor(Qt::white));
        QCOMPARE(image.pixelColor(201, 100), QColor(Qt::red));
    }

    void qrTooLongFails()
    {
        // Lower-case letters need byte mode, where the largest QR code holds 2953 bytes, so 3000
        // cannot fit.
        const QString tooLong(3000, u'x');
        QVERIFY_THROWS_EXCEPTION(QrCodeFailure, encodeQr(tooLong));
        // Awaited inside a coroutine: the failure reaches the awaiting code.
        auto failedAsExpected = [](QString text) -> QCoro::Task<bool> {
            // The text is a parameter by value, so the coroutine keeps its own copy while
            // suspended. An exception of another type is not caught here and leaves through
            // waitFor.
            try {
                co_await renderQrPng(text);
            } catch (const QrCodeFailure &) {
                co_return true;
            }
            // Reached only when rendering succeeded, which makes the check below fail.
            co_return false;
        };
        QVERIFY(QCoro::waitFor(failedAsExpected(tooLong)));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end.
QUOVEN_TEST(PaintersTest)
#include "PaintersTest.moc"
