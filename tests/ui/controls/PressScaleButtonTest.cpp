/*
 * Drives a PressScaleButton with mouse, keyboard, hover and focus input and reads back its state
 * flags, its shrink and how often its action ran. Apart from the deletion test, the tests work on
 * a Fixture, whose second widget gives the pointer a place off the button. The button's delays run
 * on a virtual clock, so the tests cross them by advancing it instead of waiting. The animation
 * override outlives a single test, so it is set before each one and dropped after it.
 */
#include "ControlsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/PressScaleButton.h"
#include "ui/ScaleOnPress.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// The layout reparents both widgets to the window member, so the raw pointers are valid only as
// long as the fixture. The action captures this, so the fixture has to stay where it was built;
// the non-copyable QWidget member enforces that.
struct Fixture
{
    QWidget window;
    PressScaleButton *button;
    QWidget *elsewhere;
    int calls = 0;

    explicit Fixture(bool withAction = true)
    {
        auto *layout = new QVBoxLayout(&window);
        button = new PressScaleButton;
        button->setMinimumSize(120, 44);
        layout->addWidget(button);
        elsewhere = new QWidget;
        elsewhere->setMinimumHeight(100);
        layout->addWidget(elsewhere);
        if (withAction)
            button->setOnPressed([this] { ++calls; });
    }
};

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. Because a Q_OBJECT class is defined in a source file, the .moc include at the end
// is required.
class PressScaleButtonTest : public QObject
{
    Q_OBJECT

    test::VirtualClock m_clock;

private Q_SLOTS:
    void initTestCase() { m_clock.install(); }
    // Forces animations on whatever the machine's own setting is, since the shrink checks need
    // them; std::nullopt in cleanup() removes the override.
    void init() { overrideAnimationsDisabled(false); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void withoutActionItIsDisabled()
    {
        Fixture f(false);
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        QCOMPARE(b->states(), InteractionStates(InteractionState::disabled));
        QTest::mouseMove(b, b->rect().center());
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        QVERIFY(!b->isScaled());
        // Compares the whole flag set, so a stray hovered or pressed flag fails here too, not just
        // a missing disabled one.
        QCOMPARE(b->states(), InteractionStates(InteractionState::disabled));
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(f.calls, 0);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QVERIFY(a->state().disabled);
        QCOMPARE(a->role(), QAccessible::Button);
    }

    void tapReportsPressedUntil100msAfterRelease()
    {
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        const QPoint at = b->rect().center();
        // Attached before the press, so that change is counted as well.
        QSignalSpy changes(b, &PressScaleButton::statesChanged);
        QTest::mousePress(b, Qt::LeftButton, {}, at);
        QVERIFY(b->states().testFlag(InteractionState::pressed));
        QVERIFY(b->isScaled());
        QCOMPARE(b->targetScale(), 0.97);
        QTest::mouseRelease(b, Qt::LeftButton, {}, at);
        // The action has run by the time the release returns: the clock has not moved, so it does
        // not wait for the pressed look to end.
        QCOMPARE(f.calls, 1);
        // The shrink springs back at once, the pressed look stays a moment.
        QVERIFY(!b->isScaled());
        QCOMPARE(b->targetScale(), 1.0);
        QVERIFY(b->states().testFlag(InteractionState::pressed));
        // 99 ms and then 1 ms pin the delay from both sides: still pressed at 99, cleared at
        // exactly 100.
        m_clock.advance(99ms);
        QVERIFY(b->states().testFlag(InteractionState::pressed));
        m_clock.advance(1ms);
        QVERIFY(!b->states().testFlag(InteractionState::pressed));
        // One change for pressed going on and one for it going off; hover may add more, hence no
        // exact count.
        QVERIFY(changes.count() >= 2);
    }

    void dragCancelsThePressAtOnce()
    {
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        const QPoint start(10, b->height() / 2);
        QTest::mousePress(b, Qt::LeftButton, {}, start);
        // With a drag distance of 10 the pointer goes from x = 10 to x = 40, still inside a button
        // at least 120 wide. So it is the distance that cancels the press, not leaving the button.
        QTest::mouseMove(b, start + QPoint(QApplication::startDragDistance() + 20, 0));
        QVERIFY(!b->states().testFlag(InteractionState::pressed));
        QVERIFY(b->isScaled());  // the pointer is still down
        QTest::mouseRelease(b, Qt::LeftButton, {}, start + QPoint(QApplication::startDragDistance() + 20, 0));
        QCOMPARE(f.calls, 0);
        QVERIFY(!b->isScaled());
    }

    void keyboardActivation_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        // Qt gives the main Return key and the keypad's Enter different codes, so each needs its
        // own row.
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }
    void keyboardActivation()
    {
        QFETCH(int, key);
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        // Activating the window may already have focused the button, and setFocus() does nothing
        // on a widget that has focus. Without clearing first, the Tab reason could be lost and no
        // ring shown.
        b->clearFocus();
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->states().testFlag(InteractionState::focused));
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(f.calls, 1);
        QVERIFY(b->states().testFlag(InteractionState::pressed));
        QVERIFY(!b->isScaled());  // keys do not shrink
        // A key click keeps the pressed look for 167 ms, against 100 ms for a tap. Press and
        // release fall at the same virtual time, so the count starts at both.
        m_clock.advance(166ms);
        QVERIFY(b->states().testFlag(InteractionState::pressed));
        m_clock.advance(1ms);
        QVERIFY(!b->states().testFlag(InteractionState::pressed));
    }

    void hoverAndFocusStates()
    {
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        // Parks the pointer off the button first, as it may have been left over it by an earlier
        // test.
        QTest::mouseMove(f.elsewhere, f.elsewhere->rect().center());
        QVERIFY(!b->states().testFlag(InteractionState::hovered));
        QTest::mouseMove(b, b->rect().center());
        QTRY_VERIFY(b->states().testFlag(InteractionState::hovered));
        QTest::mouseMove(f.elsewhere, f.elsewhere->rect().center());
        QTRY_VERIFY(!b->states().testFlag(InteractionState::hovered));
        // Focus handed over by the window's activation is not shown; a click
        // does not take focus; keyboard focus is shown.
        QCOMPARE(b->focusPolicy(), Qt::TabFocus);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QVERIFY(!b->states().testFlag(InteractionState::focused));
        b->clearFocus();
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->states().testFlag(InteractionState::focused));
        b->clearFocus();
        QVERIFY(!b->states().testFlag(InteractionState::focused));
    }

    // When the focused control hides (a bar rebuilt for a narrower window),
    // the window hands focus to the next one as if Tab were pressed: no key
    // was, so the button takes it without a ring. A real Tab still shows it.
    void focusHandedOnByAHiddenControlIsNotShown()
    {
        Fixture f;
        auto *field = new QLineEdit;
        f.window.layout()->addWidget(field);
        // Comes after addWidget() because setTabOrder() needs both widgets in the same window. The
        // button is now the field's successor, both for hiding and for a real Tab.
        QWidget::setTabOrder(field, f.button);
        QVERIFY(test::showForInput(f.window));
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        field->hide();
        QTRY_VERIFY(f.button->hasFocus());
        QVERIFY(!f.button->states().testFlag(InteractionState::focused));
        field->show();
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(f.button->hasFocus());
        QVERIFY(f.button->states().testFlag(InteractionState::focused));
    }

    void losingTheActionClearsTheStates()
    {
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        PressScaleButton *b = f.button;
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        b->setOnPressed({});
        // The press is still held here, yet exactly the disabled flag remains: pressed and hovered
        // go at once, without waiting for the release or the clock.
        QCOMPARE(b->states(), InteractionStates(InteractionState::disabled));
        QVERIFY(!b->isScaled());
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
        QCOMPARE(f.calls, 0);
    }

    void reducedMotionNeverScales()
    {
        // Replaces the value init() set; it has to be in place before the press.
        overrideAnimationsDisabled(true);
        Fixture f;
        QVERIFY(test::showForInput(f.window));
        QTest::mousePress(f.button, Qt::LeftButton, {}, f.button->rect().center());
        QVERIFY(!f.button->isScaled());
        QCOMPARE(f.button->targetScale(), 1.0);
        QCOMPARE(f.button->currentScale(), 1.0);
        QTest::mouseRelease(f.button, Qt::LeftButton, {}, f.button->rect().center());
        QCOMPARE(f.calls, 1);
    }

    void scaleOnPressAddsNoSecondShrink()
    {
        Fixture f;
        auto *inner = new ScaleOnPress(new QWidget);
        f.button->setContent(inner);
        inner->setPressed(true);
        // The button around it already shrinks on a press. If both did, the content would end at
        // 0.97 * 0.97 = 0.9409.
        QCOMPARE(inner->targetScale(), 1.0);

        QWidget loose;
        auto *alone = new ScaleOnPress(new QWidget, &loose);
        alone->setPressed(true);
        QCOMPARE(alone->targetScale(), 0.97);
        alone->setPressed(false);
        QCOMPARE(alone->targetScale(), 1.0);
        // The widget already exists, so this shows the setting is looked up at the press and not
        // kept from construction.
        overrideAnimationsDisabled(true);
        alone->setPressed(true);
        QCOMPARE(alone->targetScale(), 1.0);
    }

    void deletedDuringTheActionIsLeftAlone()
    {
        // On the heap because the action schedules its deletion; a window on the stack would be
        // destroyed twice.
        auto *window = new QWidget;
        auto *b = new PressScaleButton(window);
        b->resize(100, 44);
        b->setOnPressed([window] { window->deleteLater(); });
        QVERIFY(test::showForInput(*window));
        QPointer<PressScaleButton> guard(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 22));
        // The test function does not go back to an event loop, so the deferred deletion has to be
        // delivered by hand before the guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        m_clock.advance(200ms);  // the delayed release finds nothing to touch
    }
};

QUOVEN_TEST(PressScaleButtonTest)
#include "PressScaleButtonTest.moc"
