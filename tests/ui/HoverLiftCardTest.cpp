/*
 * Drives a HoverLiftCard through hover and leave and checks the card's position, the lift value
 * and the shadow. Enter and leave events are sent by hand, and the running animation is moved to
 * chosen times, so these checks wait for no real time. Each test sets the animation override
 * first, because the widget behaves differently with animations off, and cleanup takes it back.
 * The last test uses a real exposed window to show that clicks still arrive at the inner card.
 */
#include "ui/HoverLiftCard.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"

#include <QEnterEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace quoven;

namespace {

// sendEvent delivers before it returns, so the caller can check the hover state on its next line.
// The real pointer is not involved.
void hoverLiftEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget, &enter);
}

void hoverLiftLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

}  // namespace

class HoverLiftCardTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, also after a failed one, so an override cannot leak into the
    // next test.
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void hoverLiftsAndShadesTheCard()
    {
        overrideAnimationsDisabled(false);
        auto *card = new QPushButton(QStringLiteral("card"));
        HoverLiftCard lift(card, 16);
        lift.resize(200, 102);
        lift.show();
        // At rest the card leaves 2 px free at the top: a wrapper 102 px high holds a card of 100
        // at y 2. Lifting uses up that gap, so the card ends at y 0.
        QCOMPARE(card->geometry(), QRect(0, 2, 200, 100));
        hoverLiftEnter(&lift);
        QVERIFY(lift.isHovered());
        QVariantAnimation *rise = lift.animation();
        QVERIFY(rise);
        QCOMPARE(rise->duration(), 140);
        QCOMPARE(rise->endValue().toDouble(), 1.0);
        // Jumps to the end of the 140 ms; the value change is handled within this call.
        rise->setCurrentTime(140);
        QCOMPARE(lift.liftValue(), 1.0);
        QCOMPARE(card->y(), 0);
        QCOMPARE(lift.shadowOpacity(), 1.0);
    }

    void leavingHalfWayTurnsBackFromTheValueReached()
    {
        overrideAnimationsDisabled(false);
        HoverLiftCard lift(new QWidget, 12);
        lift.resize(100, 52);
        hoverLiftEnter(&lift);
        lift.animation()->setCurrentTime(40);
        const double reached = lift.liftValue();
        QVERIFY(reached > 0.0 && reached < 1.0);
        hoverLiftLeave(&lift);
        QVariantAnimation *back = lift.animation();
        // The way back must start where the rise was broken off, not at 1.0, or the card would
        // jump.
        QCOMPARE(back->startValue().toDouble(), reached);
        QCOMPARE(back->endValue().toDouble(), 0.0);
        // Ease-in back down: slow at first.
        back->setCurrentTime(70);
        // Half of the 140 ms has passed. A linear return would stand at exactly reached / 2, so a
        // larger value proves the slow start.
        QVERIFY(lift.liftValue() > reached / 2);
        back->setCurrentTime(140);
        QCOMPARE(lift.liftValue(), 0.0);
        QCOMPARE(lift.shadowOpacity(), 0.0);
    }

    void withAnimationsDisabledHoverChangesNothing()
    {
        overrideAnimationsDisabled(true);
        auto *card = new QWidget;
        HoverLiftCard lift(card, 12);
        lift.resize(100, 52);
        hoverLiftEnter(&lift);
        QVERIFY(!lift.animation());
        QCOMPARE(lift.liftValue(), 0.0);
        QCOMPARE(card->y(), 2);
    }

    // The shadow falls past the card's sides and bottom: a layer under the
    // wrapper, in the wrapper's parent, shows it while the card is up and
    // never takes the pointer.
    void theShadowLiesUnderTheCardInItsParent()
    {
        overrideAnimationsDisabled(false);
        QWidget parent;
        parent.resize(300, 200);
        auto *lift = new HoverLiftCard(new QWidget, 16, &parent);
        lift->setGeometry(40, 40, 200, 102);
        parent.show();
        QVERIFY(!lift->shadowLayer());
        hoverLiftEnter(lift);
        lift->animation()->setCurrentTime(140);
        QWidget *layer = lift->shadowLayer();
        QVERIFY(layer);
        QCOMPARE(layer->parentWidget(), &parent);
        QVERIFY(layer->isVisible());
        QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Around the lifted card (40, 40, 200 × 100), further below than beside.
        QVERIFY(layer->geometry().contains(QRect(40, 40, 200, 100)));
        // The lifted card's last row is 40 + 100 - 1 = 139 and its left edge is 40, so this
        // compares the overhang below with the overhang at the left.
        QVERIFY(layer->geometry().bottom() - 139 > 40 - layer->geometry().left());
        // Drawn before the wrapper: the card covers it.
        QVERIFY(parent.children().indexOf(layer) < parent.children().indexOf(lift));
        hoverLiftLeave(lift);
        lift->animation()->setCurrentTime(140);
        QVERIFY(!layer->isVisible());
        // The layer is a child of the parent, not of the wrapper, so Qt would not delete it along
        // with the wrapper by itself. The wrapper has to remove it, or the search below would
        // still find it.
        delete lift;
        QVERIFY(parent.findChildren<QWidget *>().isEmpty());
    }

    void aClickReachesTheCardItself()
    {
        overrideAnimationsDisabled(false);
        auto *card = new QPushButton(QStringLiteral("card"));
        HoverLiftCard lift(card, 16);
        lift.resize(200, 102);
        lift.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lift));
        QSignalSpy clicked(card, &QPushButton::clicked);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

QUOVEN_TEST(HoverLiftCardTest)
#include "HoverLiftCardTest.moc"
