#include "ui/theme/AppStyle.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/PaintStrips.h"
#include "ui/theme/Palette.h"
#include "support/TestRegistry.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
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

    // The strips cover the area once, top to bottom, and a band that must
    // stay whole is one strip even where it is taller than the others.
    void stripsCoverTheAreaOnce_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("whole");
        QTest::addColumn<QList<int>>("tops");
        const QRect bar(0, 0, 15, 100);
        QTest::newRow("no bands") << bar << QList<QRect>{} << QList<int>{0, 32, 64, 96};
        QTest::newRow("buttons at both ends")
            << bar << QList<QRect>{QRect(0, 0, 15, 16), QRect(0, 84, 15, 16)} << QList<int>{0, 16, 48, 80, 84};
        QTest::newRow("a band taller than a strip, meeting another")
            << bar << QList<QRect>{QRect(0, 40, 15, 40), QRect(0, 80, 15, 5)} << QList<int>{0, 32, 40, 85};
        QTest::newRow("a band outside the area is left out")
            << QRect(0, 10, 15, 50) << QList<QRect>{QRect(0, 200, 15, 16)} << QList<int>{10, 42};
    }
    void stripsCoverTheAreaOnce()
    {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, whole);
        QFETCH(QList<int>, tops);
        const QList<QRect> strips = stripsOf(area, 32, whole);
        QList<int> seen;
        int next = area.top();
        for (const QRect &strip : strips) {
            QCOMPARE(strip.top(), next);
            QCOMPARE(strip.left(), area.left());
            QCOMPARE(strip.width(), area.width());
            seen << strip.top();
            next = strip.bottom() + 1;
        }
        QCOMPARE(next, area.bottom() + 1);
        QCOMPARE(seen, tops);
    }

    // The app's style paints a tall scroll bar in strips: the pixels are
    // those of the style it builds on, in each state that draws differently.
    void scrollBarPaintsTheStandardPixels_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("top") << 0 << false;
        QTest::newRow("middle, hovered") << 450 << true;
        QTest::newRow("bottom") << 1000 << false;
    }
    void scrollBarPaintsTheStandardPixels()
    {
        QFETCH(int, value);
        QFETCH(bool, hovered);
        QScrollBar bar(Qt::Vertical);
        bar.resize(15, 597);
        bar.setRange(0, 1000);
        bar.setPageStep(400);
        bar.setValue(value);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        option.upsideDown = false;
        option.subControls = QStyle::SC_All;
        option.state |= QStyle::State_Enabled;
        if (hovered) {
            option.state |= QStyle::State_MouseOver;
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
        }
        // The base style, asked directly, paints as the app's style would
        // without strips (it still asks the app's style for its hints).
        AppStyle appStyle(buildAppTheme());
        const QImage standard = painted(bar.size(), [&](QPainter &painter) {
            appStyle.baseStyle()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        });
        const QImage app = painted(bar.size(), [&](QPainter &painter) {
            appStyle.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        });
        QCOMPARE(app, standard);
    }
};

QUOVEN_TEST(PaintStripsTest)
#include "PaintStripsTest.moc"
