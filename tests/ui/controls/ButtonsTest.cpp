/*
 * Tests the buttons, the link and the checkbox with real pointer and key events, checking the
 * colours they report, the calls they make and what they tell accessibility tools. Most tests put
 * one control into a Host window, wait until it is exposed, and then move, click or type. A
 * control whose callback is missing or taken away counts as disabled, and several tests switch to
 * that state halfway. Animations are forced on before each test and the override is dropped after
 * it, while one virtual clock serves the whole class.
 */
#include "ControlsSupport.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/AppCheckbox.h"
#include "ui/Buttons.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// A window holding one control and a spot elsewhere for the pointer.
struct Host
{
    // Held by value: the layout makes the control a child of this window, so a control created
    // with new is deleted together with the Host.
    QWidget window;
    QWidget *elsewhere;

    explicit Host(QWidget *control)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(control, 0, Qt::AlignLeft);
        elsewhere = new QWidget;
        elsewhere->setMinimumHeight(80);
        layout->addWidget(elsewhere);
    }
};

// Moves the pointer to the middle of the widget. The hovered state may arrive later through the
// event loop, so callers wait for it with QTRY_VERIFY.
void hover(QWidget *w)
{
    QTest::mouseMove(w, w->rect().center());
}

}  // namespace

// The app's buttons, checkbox and link, each a PressScaleButton.
class ButtonsTest : public QObject
{
    Q_OBJECT

    test::VirtualClock m_clock;

private Q_SLOTS:
    void initTestCase() { m_clock.install(); }
    void init() { overrideAnimationsDisabled(false); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void secondaryButtonStates()
    {
        int calls = 0;
        auto *button = new SecondaryButton(QStringLiteral("Huỷ"), [&] { ++calls; });
        Host host(button);
        QVERIFY(test::showForInput(host.window));
        QVERIFY(button->height() >= 44);  // a 44 px target around the 40 px body
        QCOMPARE(button->bodyRect().height(), 40.0);
        QCOMPARE(button->shownBackground(), QColor(Qt::white));
        hover(button);
        QTRY_VERIFY(button->states().testFlag(InteractionState::hovered));
        // The hover colour is translucent, with alpha 230, and the button reports it already
        // blended over its white body.
        QCOMPARE(button->shownBackground(), palette::blend(Qt::white, QColor(0xEE, 0xF3, 0xF1, 230)));
        QCOMPARE(button->shownTextColour(), QColor(0x0F211D));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(calls, 1);

        // An empty callback disables the button. The pointer is still over it, so this also checks
        // that being disabled beats being hovered.
        button->setOnPressed({});
        QCOMPARE(button->shownTextColour(), QColor(0x5D6F6A));
        QCOMPARE(button->shownBackground(), QColor(Qt::white));  // no hover look
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(calls, 1);
    }

    void accentButtonStates()
    {
        auto *button = new AccentButton(QStringLiteral("Lưu"), [] {});
        Host host(button);
        QVERIFY(test::showForInput(host.window));
        QCOMPARE(button->shownFill(), QColor(0x067A82));
        QCOMPARE(button->shownTextColour(), QColor(Qt::white));
        hover(button);
        QTRY_VERIFY(button->states().testFlag(InteractionState::hovered));
        QCOMPARE(button->shownFill(), palette::blend(QColor(0x067A82), QColor(0, 0, 0, 26)));
        button->setColour(QColor(0xB23325));
        // The hover shade is worked out from the current colour, so a colour changed under the
        // pointer shows at once with the same black at alpha 26.
        QCOMPARE(button->shownFill(), palette::blend(QColor(0xB23325), QColor(0, 0, 0, 26)));
        button->setOnPressed({});
        QCOMPARE(button->shownFill(), QColor(0xEEF3F1));
        QCOMPARE(button->shownTextColour(), QColor(0x5D6F6A));
    }

    void primaryButtonOverlays()
    {
        auto *button = new PrimaryButton(QStringLiteral("Đăng nhập"), [] {}, 999, true);
        Host host(button);
        QVERIFY(test::showForInput(host.window));
        QCOMPARE(button->bodyRect().height(), 44.0);
        QCOMPARE(button->shownOverlay().alpha(), 0);
        hover(button);
        QTRY_VERIFY(button->states().testFlag(InteractionState::hovered));
        // Hover and press use one colour in two strengths: alpha 0 at rest, 20 when hovered and 38
        // when pressed.
        QCOMPARE(button->shownOverlay(), QColor(0x0F, 0x17, 0x2A, 20));
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(button->shownOverlay(), QColor(0x0F, 0x17, 0x2A, 38));
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        // Lets 100 ms pass on the virtual clock after the release, without a real wait.
        m_clock.advance(100ms);
        button->setOnPressed({});
        QCOMPARE(button->shownOverlay().alpha(), 0);
        QCOMPARE(button->shownContentColour(), QColor(0x5D6F6A));
        // The gradient gives way to the flat disabled fill.
        const QImage image = button->grab().toImage();
        // 14 px above the middle is clear of the text's centre line yet inside the body, which
        // reaches 22 px up from the middle.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2 - 14), QColor(0xEEF3F1));
    }

    void iconLabelActionIsAPillPrimaryButton()
    {
        int calls = 0;
        auto *action = new IconLabelAction(QStringLiteral("Thêm món"), AppIcon::check, [&] { ++calls; });
        Host host(action);
        QVERIFY(test::showForInput(host.window));
        QCOMPARE(action->bodyRect().height(), 40.0);
        action->setFocus(Qt::TabFocusReason);
        QTest::keyClick(action, Qt::Key_Return);
        QCOMPARE(calls, 1);
    }

    void linkButtonActsOnClick()
    {
        int calls = 0;
        auto *link = linkButton([&] { ++calls; }, QFont(), QColor(0x0B5C61), QStringLiteral("Quên mật khẩu?"));
        Host host(link);
        QVERIFY(test::showForInput(host.window));
        QVERIFY(link->height() >= 44);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(calls, 1);
        // The link's visible text must also be its accessible name, or a screen reader would have
        // nothing to announce.
        QCOMPARE(QAccessible::queryAccessibleInterface(link)->text(QAccessible::Name), QStringLiteral("Quên mật khẩu?"));
    }

    void checkboxAsksItsOwner()
    {
        auto *box = new AppCheckbox;
        // The label holds markup on purpose: the plain text format checked below means the tags
        // are shown as they are, not applied.
        box->setLabelText(QStringLiteral("Tôi đồng ý với điều khoản <b>sử dụng</b>"));
        QList<bool> asked;
        box->setOnChanged([&](bool v) { asked << v; });
        Host host(box);
        QVERIFY(test::showForInput(host.window));
        QVERIFY(box->height() >= 44);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // The box asks for the opposite of its current value but does not tick itself; the new
        // value shows once the owner calls setValue.
        QCOMPARE(asked, QList<bool>{true});
        QVERIFY(!box->value());  // the owner decides
        box->setValue(true);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        // There is no entry for setValue(true) itself: a value set by the owner does not call
        // back. The second entry, false, comes from Space on the ticked box.
        QCOMPARE(asked, (QList<bool>{true, false}));
        auto *label = qobject_cast<QLabel *>(box->label());
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);

        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(a->role(), QAccessible::CheckBox);
        QVERIFY(a->state().checkable);
        QVERIFY(a->state().checked);
    }

    void checkboxLook_data()
    {
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        // A tick wins over an error: the box is filled as usual and has no border, and an invalid
        // QColor stands for none.
        QTest::newRow("ticked in error") << true << true << QColor(0x067A82) << QColor();
        QTest::newRow("ticked") << true << false << QColor(0x067A82) << QColor();
        QTest::newRow("error") << false << true << QColor(Qt::white) << QColor(0xB23325);
        QTest::newRow("plain") << false << false << QColor(Qt::white) << QColor(0x5D6F6A);
    }
    void checkboxLook()
    {
        QFETCH(bool, value);
        QFETCH(bool, error);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        AppCheckbox box;
        box.setValue(value);
        box.setError(error);
        QCOMPARE(box.boxFill(), fill);
        QCOMPARE(box.boxBorder().value_or(QColor()), border);
        // The 20 px box sits 12 px from the top of a 44 px target: 12 + 20 + 12 = 44.
        QCOMPARE(box.boxRect(), QRectF(0, 12, 20, 20));
    }

    void disabledCheckboxDimsItsLabel()
    {
        // Without a callback the checkbox starts out disabled.
        auto *box = new AppCheckbox;
        box->setLabelText(QStringLiteral("Nhớ tài khoản"));
        Host host(box);
        QVERIFY(test::showForInput(host.window));
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(box->label()->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.5);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // The click must leave no trace: no hovered, pressed or focused state next to the disabled
        // one.
        QCOMPARE(box->states(), InteractionStates(InteractionState::disabled));
        box->setOnChanged([](bool) {});
        // Enabling the box takes the effect off the label altogether instead of setting its
        // opacity to 1.
        QVERIFY(!box->label()->graphicsEffect());
    }
};

QUOVEN_TEST(ButtonsTest)
#include "ButtonsTest.moc"
