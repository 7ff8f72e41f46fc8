/*
 * Paints the same gradient twice, once with fillCornerGradient and once with QPainter::fillRect,
 * and compares the two images. Both runs go through painted() with the same size and painter
 * setup, so a difference can come only from the way of filling. Plain opaque fills may differ by
 * one step in a channel; translucent or rotated ones must be identical.
 */
#include "ui/theme/CornerGradient.h"
#include "ui/theme/Palette.h"
#include "support/ImageDifference.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <functional>

using namespace quoven;

namespace {

// The size is in logical pixels and is scaled up for the image: 400 by 300 at ratio 2 gives 800 by
// 600 device pixels, while the painter still works in logical ones. A new QImage has undefined
// contents, so it is cleared first; pixels outside the fill then match unless one run paints
// there.
QImage painted(QSize size, double ratio, const std::function<void(QPainter &)> &paint)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

}  // namespace

// The page gradient copied line by line paints what the raster engine's own
// fill paints: every pixel of the area, within one step of a channel, and
// none outside the area or the clip.
class CornerGradientTest : public QObject
{
    Q_OBJECT

private slots:
    void paintsTheEnginesPixels_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("clip");  // empty: none
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<double>("ratio");
        QTest::newRow("square window") << QSize(800, 800) << QRect(0, 0, 800, 800) << QRect() << QPoint() << 1.0;
        QTest::newRow("wide page") << QSize(1280, 720) << QRect(0, 0, 1280, 720) << QRect() << QPoint() << 1.0;
        QTest::newRow("tall side panel, placed")
            << QSize(500, 900) << QRect(20, 10, 400, 850) << QRect() << QPoint() << 1.0;
        // Only the 90 by 33 pixels inside the clip may change, although the gradient's colours are
        // still laid out over the whole 600 by 600 area.
        QTest::newRow("a field's repaint, clipped")
            << QSize(600, 600) << QRect(0, 0, 600, 600) << QRect(130, 217, 90, 33) << QPoint() << 1.0;
        // The offset moves the 500 by 400 area to end at x 650 and y 460, inside the canvas, with
        // unpainted margins on all sides.
        QTest::newRow("widget in a backing store")
            << QSize(700, 500) << QRect(0, 0, 500, 400) << QRect() << QPoint(150, 60) << 1.0;
        QTest::newRow("high-DPI screen") << QSize(400, 300) << QRect(0, 0, 400, 300) << QRect() << QPoint() << 2.0;
        QTest::newRow("one line") << QSize(300, 1) << QRect(0, 0, 300, 1) << QRect() << QPoint() << 1.0;
    }
    void paintsTheEnginesPixels()
    {
        QFETCH(QSize, canvas);
        QFETCH(QRect, area);
        QFETCH(QRect, clip);
        QFETCH(QPoint, offset);
        QFETCH(double, ratio);
        // The painter is moved before the clip is set, so the clip is given in the same
        // coordinates as the area. An empty rectangle is skipped because setting it as the clip
        // would hide everything.
        const auto prepare = [&](QPainter &painter) {
            painter.translate(offset);
            if (!clip.isEmpty())
                painter.setClipRect(clip);
        };
        const QImage engine = painted(canvas, ratio, [&](QPainter &painter) {
            prepare(painter);
            painter.fillRect(area, brandGradient(area));
        });
        const QImage copied = painted(canvas, ratio, [&](QPainter &painter) {
            prepare(painter);
            fillCornerGradient(painter, area, brandGradient(area));
        });
        QCOMPARE(copied.size(), engine.size());
        const int step = test::largestChannelDifference(copied, engine);
        QVERIFY2(step <= 1, qPrintable(QString::number(step)));
    }

    // What a copy cannot do alike is left to the engine: a translucent stop
    // blends with what lies under it, a rotated painter's lines are not rows.
    void otherFillsGoToTheEngine_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<double>("rotation");
        QTest::newRow("translucent stop") << true << 0.0;
        QTest::newRow("rotated painter") << false << 7.0;
    }
    void otherFillsGoToTheEngine()
    {
        QFETCH(bool, translucent);
        QFETCH(double, rotation);
        const QRect area(0, 0, 200, 160);
        // The gradient is a copy, so the stop added below with alpha 90 of 255 changes this test's
        // gradient alone.
        QLinearGradient gradient = brandGradient(area);
        if (translucent)
            gradient.setColorAt(1.0, QColor(10, 126, 179, 90));
        const auto paint = [&](bool copy) {
            return painted(QSize(260, 260), 1.0, [&](QPainter &painter) {
                // The opaque red ground makes blending visible: a translucent stop written over it
                // without blending would lose the red.
                painter.fillRect(QRect(0, 0, 260, 260), QColor(200, 30, 30));
                // The margin keeps the turned area on the canvas. At 7 degrees its corners reach
                // from about x 10.5 to 228.5 and down to about y 213, within 260.
                painter.translate(30, 30);
                painter.rotate(rotation);
                if (copy)
                    fillCornerGradient(painter, area, gradient);
                else
                    painter.fillRect(area, gradient);
            });
        };
        // No tolerance here: when the fill is left to the engine, both calls must give the same
        // pixels.
        QCOMPARE(paint(true), paint(false));
    }
};

QUOVEN_TEST(CornerGradientTest)
#include "CornerGradientTest.moc"
