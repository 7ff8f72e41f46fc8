/*
 * Drives the strip widgets in real shown windows with synthetic mouse and scroll input, then reads
 * their state back. Window tests follow one order: build the widget in a layout, show it, wait
 * where layout or hover arrives through the event loop, then act and compare. The monogram and
 * rating tag checks need no window, since they look at plain functions and at a chip built from a
 * code.
 */
#include "ControlsSupport.h"

#include "support/TestRegistry.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/DishMonogram.h"
#include "ui/EdgeFade.h"
#include "ui/LabeledSwitch.h"
#include "ui/RatingTagChip.h"
#include "ui/StatusChip.h"
#include "ui/TextLinkButton.h"
#include "ui/theme/Motion.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// Builds a row with no parent, so the caller has to hand it to an owner, here a ChipBar. The
// layout makes the pills children of the row, and the first pill alone gets true as its second
// argument.
QWidget *chipRow(int chips)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (int i = 0; i < chips; ++i)
        layout->addWidget(new ChoicePill(QStringLiteral("Mục số %1").arg(i), i == 0, nullptr));
    return row;
}

}  // namespace

class KitStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipBarFadesFollowTheScroll()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new ChipBar(chipRow(12));
        layout->addWidget(bar);
        QVERIFY(showForInput(window, QSize(300, 80)));
        // The viewport gets its width from a layout pass, so the fades mean nothing until this
        // holds.
        QTRY_VERIFY(bar->viewportWidth() > 0);
        QVERIFY(!bar->showStartFade());
        QVERIFY(bar->showEndFade());
        QScrollBar *scroll = bar->scrollView()->horizontalScrollBar();
        // Halfway along, content is hidden on both sides, so both fades show; at either end the
        // fade on that side goes.
        scroll->setValue(scroll->maximum() / 2);
        QVERIFY(bar->showStartFade());
        QVERIFY(bar->showEndFade());
        scroll->setValue(scroll->maximum());
        QVERIFY(bar->showStartFade());
        QVERIFY(!bar->showEndFade());
        QVERIFY(bar->startFade()->isFadeVisible());
        QVERIFY(!bar->endFade()->isFadeVisible());
        QVERIFY(bar->startFade()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Dragged back with the mouse.
        QWidget *viewport = bar->scrollView()->viewport();
        // Pressing at 20 and moving to 220 drags the content 200 px to the right, so the scroll
        // value drops by 200 from its maximum. The row must overflow by at least 200 px, or the
        // value would stop at 0 and the comparison fail.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 20));
        // A move names no button as its cause but lists the left one as held, which is what tells
        // a drag from a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(220, 20), viewport->mapToGlobal(QPointF(220, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(220, 20));
        QCOMPARE(scroll->value(), scroll->maximum() - 200);
    }

    void chipBarWhoseChipsFitShowsNoFade()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new ChipBar(chipRow(2));
        layout->addWidget(bar);
        QVERIFY(showForInput(window, QSize(600, 80)));
        QTRY_VERIFY(bar->viewportWidth() > 0);
        QVERIFY(!bar->showStartFade());
        QVERIFY(!bar->showEndFade());
    }

    void chipBarFadeWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fade");
        // The fade is no fixed share of the bar: 18 of 40 is 45 %, while 24 of 100 is 24 %.
        QTest::newRow("40 wide") << 40 << 18;
        QTest::newRow("100 wide") << 100 << 24;
    }
    void chipBarFadeWidth()
    {
        QFETCH(int, width);
        QFETCH(int, fade);
        ChipBar bar(chipRow(6));
        bar.resize(width, 40);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The viewport has to span the full bar before the fade is compared, as the expected fade
        // belongs to exactly this width.
        QTRY_COMPARE(bar.viewportWidth(), width);
        QCOMPARE(bar.fadeWidth(), fade);
        QCOMPARE(bar.endFade()->width(), fade);
    }

    void monogramLetterAndColours()
    {
        QCOMPARE(dishMonogramLetter(QString()), QStringLiteral("?"));
        // An empty name still gets a usable monogram: a question mark and entry 0.
        QCOMPARE(dishMonogramEntry(QString()), 0);
        QCOMPARE(dishMonogramLetter(QStringLiteral("ăn vặt")), QStringLiteral("Ă"));
        // A code point outside the basic plane counts once.
        QCOMPARE(dishMonogramLetter(QStringLiteral("😀 kem")), QStringLiteral("😀"));
        // The entry is a base-31 hash over the characters, reduced to 8 entries: 97 * 31 + 98 =
        // 3105, and 3105 % 8 = 1. Changing the formula would give existing dishes other colours.
        QCOMPARE(dishMonogramEntry(QStringLiteral("ab")), int(((97u * 31u) + 98u) % 8u));
        QCOMPARE(dishMonogramColours(QStringLiteral("Phở bò")), dishMonogramColours(QStringLiteral("Phở bò")));
    }

    void ratingTagTones_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("label");
        QTest::newRow("positive") << QStringLiteral("FOOD_GOOD") << int(ChipTone::success) << QStringLiteral("Món ngon");
        QTest::newRow("severe") << QStringLiteral("WRONG_ITEM") << int(ChipTone::destructive) << QStringLiteral("Giao sai món");
        QTest::newRow("negative") << QStringLiteral("FOOD_COLD") << int(ChipTone::warning) << QStringLiteral("Món nguội");
        // A code with no known label falls back to the neutral tone and shows the code itself.
        QTest::newRow("unknown") << QStringLiteral("NOISY") << int(ChipTone::neutral) << QStringLiteral("NOISY");
    }
    void ratingTagTones()
    {
        QFETCH(QString, code);
        QFETCH(int, tone);
        QFETCH(QString, label);
        const AppLocalizationsVi vi;
        // The chip is made without a parent, so the unique_ptr has to delete it.
        std::unique_ptr<QWidget> chip(makeRatingTagChip(code, vi));
        auto *status = qobject_cast<StatusChip *>(chip.get());
        QVERIFY(status);
        QCOMPARE(int(status->tone()), tone);
        QCOMPARE(status->text(), label);
    }

    void labeledSwitchFlipsAndUsesTheTrackColours()
    {
        // With animations off the knob stands at its end position right after the click, so it can
        // be read without waiting.
        ScopedAnimationsDisabled still(true);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        QList<bool> reported;
        auto *toggle = new LabeledSwitch(true, [&](bool v) { reported << v; }, QStringLiteral("Nhận đơn"));
        layout->addWidget(toggle);
        layout->addStretch(1);
        QVERIFY(showForInput(window));
        QCOMPARE(toggle->trackColour(), QColor(0x1E, 0x9E, 0x6A));
        QTest::mouseMove(toggle, toggle->rect().center());
        // The hover colour depends on an enter event, so it is polled; the pointer then stays over
        // the switch for the click.
        QTRY_COMPARE(toggle->trackColour(), QColor(0x1B, 0x8E, 0x5F));
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The callback receives the new value. The switch starts at true, so one click reports a
        // single false, and the hover before it reports nothing.
        QCOMPARE(reported, QList<bool>{false});
        QVERIFY(!toggle->value());
        QCOMPARE(toggle->knobPosition(), 0.0);
        // Without a callback it is shown disabled.
        LabeledSwitch off(false, nullptr, QStringLiteral("x"));
        QVERIFY(!off.isPressEnabled());
    }

    void textLinkRunsOncePerClick()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        int taps = 0;
        auto *link = new TextLinkButton(QStringLiteral("Quên mật khẩu?"), [&] { ++taps; });
        layout->addWidget(link);
        QVERIFY(showForInput(window));
        QVERIFY(link->height() >= 44);
        QTest::mouseClick(link, Qt::LeftButton);
        // Press and release together count as one tap.
        QCOMPARE(taps, 1);
    }
};

QUOVEN_TEST(KitStripTest)
#include "KitStripTest.moc"
