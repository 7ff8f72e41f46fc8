#include "ui/router/PageTransition.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"

#include <QGraphicsOpacityEffect>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace quoven;

namespace {

const QColor windowColour(0x20, 0x40, 0x60);
const QColor badgeColour(0x20, 0xA0, 0x40);
const QColor lastPageColour(0xC0, 0x20, 0x20);
const QColor contentColour(0xF0, 0xE0, 0xC0);

QWidget *filled(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    return widget;
}

bool near(QRgb painted, const QColor &expected)
{
    const QColor c(painted);
    return qAbs(c.red() - expected.red()) <= 2 && qAbs(c.green() - expected.green()) <= 2
        && qAbs(c.blue() - expected.blue()) <= 2;
}

QString named(QRgb painted)
{
    return QColor(painted).name();
}

// A window whose background is its own, a badge below the page's place, the
// page left behind, and the entering page: a scroll area whose content fills
// its own background, as QScrollArea::setWidget makes it.
struct FadeFixture
{
    QWidget window;
    QWidget *badge = nullptr;
    QWidget *lastPage = nullptr;
    QScrollArea *page = nullptr;

    FadeFixture()
    {
        filled(&window, windowColour);
        window.resize(300, 200);
        badge = filled(new QWidget(&window), badgeColour);
        badge->setGeometry(0, 0, 300, 40);
        lastPage = filled(new QWidget(&window), lastPageColour);
        lastPage->setGeometry(0, 0, 300, 200);
        page = new QScrollArea(&window);
        page->setFrameShape(QFrame::NoFrame);
        page->setWidgetResizable(true);
        page->setGeometry(0, 0, 300, 200);
        page->setWidget(filled(new QWidget, contentColour));
        page->hide();
    }

    // The page takes the last page's place and begins its entrance; the
    // window is painted once, as at the entrance's first frame.
    QImage enter(const PageTransitionSpec &spec)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return {};
        window.repaint();
        lastPage->hide();
        page->show();
        playPageTransition(page, spec);
        return paintedNow();
    }

    QImage paintedNow()
    {
        window.repaint();
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

class PageFadeEffectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    // From nothing, the page's place shows what lies behind the page (the
    // window's background, the badge below it), never the page left behind.
    void aFadingPageIsBlendedOverWhatLiesBehindIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("fade") << int(PageTransition::fade);
        QTest::newRow("scale") << int(PageTransition::scale);
        QTest::newRow("section") << int(PageTransition::directional);
    }
    void aFadingPageIsBlendedOverWhatLiesBehindIt()
    {
        QFETCH(int, kind);
        overrideAnimationsDisabled(false);
        FadeFixture f;
        const NavDirectionExtra after{true};
        const QImage first = f.enter(transitionSpecFor(PageTransition(kind), false, &after));
        QVERIFY(!first.isNull());
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(f.page->graphicsEffect());
        QVERIFY(fade);
        QCOMPARE(fade->opacity(), 0.0);
        QVERIFY2(near(first.pixel(150, 150), windowColour), qPrintable(named(first.pixel(150, 150))));
        QVERIFY2(near(first.pixel(150, 20), badgeColour), qPrintable(named(first.pixel(150, 20))));

        // Half-way (in a render of the window): half the page's content over
        // the window's background.
        fade->setOpacity(0.5);
        const QImage half = f.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor mixed(0x88, 0x90, 0x90);
        QVERIFY2(near(half.pixel(150, 150), mixed), qPrintable(named(half.pixel(150, 150))));
    }

    // Without motion the page has no fade and is painted whole at once.
    void withoutMotionThePageIsPaintedAtOnce()
    {
        overrideAnimationsDisabled(true);
        FadeFixture f;
        const QImage first = f.enter(transitionSpecFor(PageTransition::fade, false, nullptr));
        QVERIFY(!first.isNull());
        QVERIFY(!f.page->graphicsEffect());
        QVERIFY2(near(first.pixel(150, 150), contentColour), qPrintable(named(first.pixel(150, 150))));
        QVERIFY2(near(first.pixel(150, 20), contentColour), qPrintable(named(first.pixel(150, 20))));
    }
};

QUOVEN_TEST(PageFadeEffectTest)
#include "PageFadeEffectTest.moc"
