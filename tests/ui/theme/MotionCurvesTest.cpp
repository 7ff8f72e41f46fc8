/*
 * Checks the motion curves at sample points against fixed numbers, and checks how the
 * reduced-motion setting shortens durations. The curves are pure functions of progress from 0 to
 * 1; the setting is state shared by the process, so its test resets it before and after.
 */
#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/SpringCurve.h"

#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

class MotionCurvesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void springCurve_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter") << 0.25 << 0.510;
        QTest::newRow("half") << 0.5 << 0.900;
        // The spring overshoots its target by about 0.002 here and comes back to exactly 1 at the
        // end.
        QTest::newRow("peak") << 0.88 << 1.00204;
        QTest::newRow("0.9") << 0.9 << 1.00196;
        QTest::newRow("end") << 1.0 << 1.0;
    }
    void springCurve()
    {
        QFETCH(double, t);
        QFETCH(double, expected);
        // The tolerance is smaller than the overshoot: a curve cut off at 1 would miss the peak by
        // 0.00204, more than 0.0005, and fail.
        QVERIFY2(std::abs(quoven::springCurve().transform(t) - expected) < 5e-4,
                 qPrintable(QString::number(quoven::springCurve().transform(t), 'f', 6)));
        // The Qt easing curve follows the same values.
        QVERIFY(std::abs(SpringCurve::easing().valueForProgress(t) - expected) < 5e-4);
    }

    void springNormaliserAndSettleEnds()
    {
        QVERIFY(std::abs(quoven::springCurve().spring().position(0.32) - 1.009039) < 1e-6);
        // The settle curves are not scaled to end at 1 as springCurve is: this one stops short,
        // and the snappy one ends past it, at 1.00904, where the raw spring above stands at 0.32.
        QVERIFY(std::abs(rowSettleSpring().transform(1.0) - 0.98135) < 1e-5);
        QVERIFY(std::abs(snappySettleSpring().transform(1.0) - 1.00904) < 1e-5);
        QCOMPARE(rowSettleSpring().duration(), 320ms);
        QCOMPARE(snappySettleSpring().transform(0.0), 0.0);
    }

    void cubicCurves()
    {
        QCOMPARE(curves::easeOutCubic.transform(0.0), 0.0);
        QCOMPARE(curves::easeOutCubic.transform(1.0), 1.0);
        // Ease-out runs ahead of linear, ease-in behind.
        QVERIFY(curves::easeOutCubic.transform(0.3) > 0.5);
        QVERIFY(curves::easeInCubic.transform(0.3) < 0.1);
        QVERIFY(std::abs(curves::easeOutCubic.transform(0.5) - curves::easeOutCubic.easing().valueForProgress(0.5)) < 1e-3);
        // The fade is complete by 0.4 of the progress and holds at 1 from there on.
        QCOMPARE(curves::pageFade(0.4), 1.0);
        QCOMPARE(curves::pageFade(0.9), 1.0);
        QVERIFY(curves::pageFade(0.2) > 0.5 && curves::pageFade(0.2) < 1.0);
    }

    void reducedMotionZeroesEveryDuration()
    {
        // An override takes precedence over the source, so it is lifted first; otherwise the
        // source set below would have no effect.
        overrideAnimationsDisabled(std::nullopt);
        setReducedMotionSource({});
        QVERIFY(!animationsDisabled());
        QCOMPARE(motionDuration(220ms), 220ms);
        setReducedMotionSource([] { return true; });
        QVERIFY(animationsDisabled());
        QCOMPARE(motionDuration(220ms), 0ms);
        {
            // Forces animations on while the source still asks for reduced motion, so 320 comes
            // through in full. When the scope ends the source counts again and the same call gives
            // 0.
            ScopedAnimationsDisabled forced(false);
            QCOMPARE(motionMs(320ms), 320);
        }
        QCOMPARE(motionMs(320ms), 0);
        setReducedMotionSource({});
    }
};

QUOVEN_TEST(MotionCurvesTest)
#include "MotionCurvesTest.moc"
