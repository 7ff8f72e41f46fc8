/*
 * Compares a frame drawn by CardFramePainter with the same rounded rectangle drawn by QPainter
 * itself. Each data row gives a cell, radius, device pixel ratio, scroll offset and hover state.
 * Both pictures start from an equal canvas and the same translation, so what differs is how the
 * frame was drawn. One painter object serves both rounds of a row, which brings its kept state
 * into the picture compared.
 */
#include "menu/ui/CardFramePainter.h"
#include "support/ImageDifference.h"
#include "support/TestRegistry.h"
#include "ui/theme/Palette.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace quoven;

namespace {

// A canvas of the given scale with the app's page colour under the card.
QImage canvas(QSize size, qreal ratio)
{
    // The image is measured in device pixels, and the ratio set on it lets the painter keep
    // logical coordinates: at 1.5 the wide card's 358 by 387 canvas becomes 537 by 581, the half
    // pixel rounded up.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0xF6, 0xF8, 0xF7));
    return image;
}

}  // namespace

// The frame drawn from its corner piece and fills looks as the rounded
// rectangle drawn whole, at every scale, offset and look of the dishes tab.
class CardFramePainterTest : public QObject
{
    Q_OBJECT
private slots:
    void paintsAsTheRoundedRectangle_data()
    {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<int>("radius");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("wide card") << QRect(32, 16, 287, 332) << 16 << 1.0 << QPoint() << false;
        QTest::newRow("compact card, scrolled") << QRect(24, 300, 238, 242) << 16 << 1.0 << QPoint(0, -211) << false;
        QTest::newRow("row, hovered") << QRect(16, 16, 568, 78) << 12 << 1.0 << QPoint() << true;
        QTest::newRow("wide card at 2 x") << QRect(32, 16, 287, 332) << 16 << 2.0 << QPoint(0, -37) << false;
        QTest::newRow("fractional scale") << QRect(32, 16, 287, 332) << 16 << 1.5 << QPoint() << false;
        // Two corners of radius 16 need 32 units, more than the cell's 30 by 20 has either way.
        QTest::newRow("smaller than its corners") << QRect(10, 10, 30, 20) << 16 << 1.0 << QPoint() << false;
    }
    void paintsAsTheRoundedRectangle()
    {
        QFETCH(QRect, cell);
        QFETCH(int, radius);
        QFETCH(qreal, ratio);
        QFETCH(QPoint, offset);
        QFETCH(bool, hovered);
        const QColor face = hovered ? palette::hoverFill : palette::white;
        const QSize size(cell.right() + 40, cell.bottom() + offset.y() + 40);
        QImage expected = canvas(size, ratio);
        {
            QPainter p(&expected);
            p.translate(offset);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(palette::border, 1));
            p.setBrush(face);
            // The 1 wide pen is centred on the path, so the half unit inset keeps the whole stroke
            // inside the cell.
            p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        CardFramePainter frames;
        QImage painted;
        // Twice: the second card comes from the kept piece.
        for (int round = 0; round < 2; ++round) {
            // A fresh canvas each round: painting over the first card would blend its antialiased
            // edges twice. Only the second round's picture is left to compare.
            painted = canvas(size, ratio);
            QPainter p(&painted);
            p.translate(offset);
            frames.paint(p, cell, radius, palette::border, face);
        }
        const int off = test::largestChannelDifference(expected, painted);
        QVERIFY2(off <= 2, qPrintable(QStringLiteral("off by %1").arg(off)));
    }
};

QUOVEN_TEST(CardFramePainterTest)
#include "CardFramePainterTest.moc"
