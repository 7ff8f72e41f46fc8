#include "ui/theme/PaintStrips.h"
#include "ui/theme/Palette.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <functional>

using namespace quoven;

namespace {

QImage painted(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

}  // namespace

// Painting in strips keeps the raster engine's fills on the painting thread
// and must not change a pixel: the strips meet without a gap or an overlap
// that would blend a translucent fill twice.
class PaintStripsTest : public QObject
{
    Q_OBJECT

private slots:
    void stripsPaintTheSamePixels_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gradient page, 64 lines") << 64 << QSize(300, 797);
        QTest::newRow("translucent corners, 8 lines") << 8 << QSize(80, 80);
        QTest::newRow("one strip taller than the area") << 500 << QSize(40, 120);
    }
    void stripsPaintTheSamePixels()
    {
        QFETCH(int, lines);
        QFETCH(QSize, size);
        const QRect area(QPoint(0, 0), size);
        const auto paint = [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(area, brandGradient(area));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 31));
            painter.drawRoundedRect(QRectF(area).adjusted(3.5, 3.5, -3.5, -3.5), 20, 20);
        };
        const QImage whole = painted(size, paint);
        const QImage strips = painted(size, [&](QPainter &painter) {
            paintInStrips(painter, area, lines, [&] { paint(painter); });
        });
        QCOMPARE(strips, whole);
    }
};

QUOVEN_TEST(PaintStripsTest)
#include "PaintStripsTest.moc"
