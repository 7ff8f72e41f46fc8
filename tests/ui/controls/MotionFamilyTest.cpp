/*
 * Checks the motion widgets by moving their controllers to chosen positions instead of waiting for
 * real time. A controller runs from 0.0 to 1.0; setting its value by hand also ends a run, so a
 * test can stop at an exact moment and read offsets, opacities and visibility. Tests that depend
 * on a widget appearing show a window first, because several effects start or are decided at that
 * point. The animation override is global state, set before each test and removed after it.
 */
#include "ControlsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/EntranceReveal.h"
#include "ui/FadeSwitcher.h"
#include "ui/IndexedSlideSwitcher.h"
#include "ui/MotionController.h"
#include "ui/MotionScopes.h"
#include "ui/NewRowsTracker.h"
#include "ui/ValueMotion.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace quoven;

namespace {

// Makes a parentless placeholder of fixed height; the width is left to the layout, and whoever
// takes the widget owns it.
QWidget *row(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// A row painted with a stripe at its left edge, so a picture moved
// sideways differs from a fresh one.
class StripedPaintRow final : public QWidget
{
public:
    explicit StripedPaintRow(int index)
        : m_index(index)
    {
        setFixedHeight(60);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Neighbouring rows differ in colour, so a vertical shift shows up in a picture as well as
        // a sideways one.
        p.fillRect(rect().adjusted(8, 4, -8, -4), m_index % 2 ? QColor(0x2E7D6B) : QColor(0xC75B39));
        p.fillRect(QRect(8, 4, 3, height() - 8), Qt::black);
    }

private:
    int m_index;
};

// What the window shows: its backing store as last painted, not a fresh
// render, so a region nobody repainted shows as it was.
QImage shownWindowImage(QWidget *window)
{
    // Both picture helpers convert to RGB32, so format and alpha cannot make equal pictures look
    // different.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Asks the window and its children to paint afresh, which gives the picture the screen ought to
// show.
QImage renderedWindowImage(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first row of pixels where the two pictures differ, -1 if none.
int firstDifferingLine(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y;
    return -1;
}

}  // namespace

class MotionFamilyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function and data row. Forcing
    // animations on keeps a reduced-motion setting on the machine from changing the results.
    void init() { overrideAnimationsDisabled(false); }
    // Runs after a failed test too, so a test that switches animations off midway leaves nothing
    // behind for the next.
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    // A page slid in and come to rest is painted where it stands, also
    // after its list scrolls: no part of a moving frame stays on screen.
    void slidPageRepaintsAtRest_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("from the right") << 0 << 1;
        QTest::newRow("from the left") << 2 << 1;
    }
    void slidPageRepaintsAtRest()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // The middle slot is filled with the scroll area below, before the switcher receives the
        // list.
        QList<QWidget *> pages{new QWidget, nullptr, new QWidget};
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // Without a background fill of its own, the viewport relies on what lies beneath being
        // repainted, so remains of a moving frame would stay visible in the gaps between rows.
        scroll->viewport()->setAutoFillBackground(false);
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        for (int i = 0; i < 20; ++i)
            column->addWidget(new StripedPaintRow(i));
        scroll->setWidget(holder);
        pages[1] = scroll;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *switcher = new IndexedSlideSwitcher(pages);
        layout->addWidget(switcher);
        window.resize(480, 400);
        switcher->setIndex(from);
        // setIndex may start a run, so it is taken to its end here and the window opens with the
        // starting page at rest.
        switcher->controller()->setValue(1.0);
        switcher->applyLayers();
        QVERIFY(test::showForInput(window));
        // Screen and fresh render must agree before anything moves, or a later difference would
        // prove nothing about the slide.
        QTRY_COMPARE(firstDifferingLine(shownWindowImage(&window), renderedWindowImage(&window)), -1);
        switcher->setIndex(to);
        // The run's frames as they are painted, then its end.
        for (const double v : {0.1, 0.4, 0.7, 0.9, 0.97}) {
            // Fixed positions make the painted frames the same in each run, and processEvents lets
            // each one reach the screen before the next.
            switcher->controller()->setValue(v);
            switcher->applyLayers();
            QCoreApplication::processEvents();
        }
        switcher->controller()->setValue(1.0);
        switcher->applyLayers();
        QCoreApplication::processEvents();
        QCOMPARE(switcher->currentOffset(), 0.0);
        QTRY_COMPARE(firstDifferingLine(shownWindowImage(&window), renderedWindowImage(&window)), -1);
        // Scrolling can move pixels that are already painted, so a stale region would be carried
        // along with the rows instead of being replaced.
        scroll->verticalScrollBar()->setValue(130);
        QCoreApplication::processEvents();
        QTRY_COMPARE(firstDifferingLine(shownWindowImage(&window), renderedWindowImage(&window)), -1);
    }

    // The second argument is a position on a 440 ms timeline, from 0 to 1. Each index starts 30 ms
    // after the one before and runs for 200 ms, with the delay capped at index 8: index 0 ends at
    // 200 ms, index 1 starts at 30 ms, and index 8 runs from 240 to 440 ms.
    void staggerTimeline()
    {
        // Index 20 moves with index 8, which starts at 240 ms.
        for (double v : {0.3, 0.55, 0.6, 0.9})
            QCOMPARE(staggerProgress(20, v), staggerProgress(8, v));
        QCOMPARE(staggerProgress(8, 240.0 / 440.0), 0.0);
        QVERIFY(staggerProgress(8, 250.0 / 440.0) > 0.0);
        QCOMPARE(staggerProgress(0, 200.0 / 440.0), 1.0);
        QCOMPARE(staggerProgress(1, 30.0 / 440.0), 0.0);
    }

    void entranceWaitsThenRuns()
    {
        QWidget page;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *first = new StaggeredEntrance(0, row(20));
        auto *ninth = new StaggeredEntrance(8, row(20));
        layout->addWidget(first);
        layout->addWidget(ninth);
        auto *reveal = new EntranceReveal(column, false, &page);
        QVERIFY(test::showForInput(page));
        // Before the timeline starts, items sit 8 px low and invisible.
        QCOMPARE(first->shownOffset(), 8.0);
        QCOMPARE(first->shownOpacity(), 0.0);
        // A slow machine may finish the run before this check, so a completed controller is
        // accepted as well.
        QTRY_VERIFY(reveal->controller()->isRunning() || reveal->controller()->isCompleted());
        // At 300 ms the first item, done at 200 ms, is fully opaque. The ninth started at 240 ms
        // and is 60 ms into its 200, so it must be partly transparent.
        reveal->controller()->setValue(300.0 / 440.0);
        QCOMPARE(first->shownOpacity(), 1.0);
        QVERIFY(ninth->shownOpacity() > 0.0 && ninth->shownOpacity() < 1.0);
        reveal->controller()->setValue(1.0);
        QCOMPARE(ninth->shownOffset(), 0.0);
        QCOMPARE(ninth->shownOpacity(), 1.0);
    }

    void entranceShowsAtOnce_data()
    {
        QTest::addColumn<int>("why");
        // The number picks the branch in the test body that sets up the reason for skipping the
        // entrance.
        QTest::newRow("directional page") << 0;
        QTest::newRow("skip scope") << 1;
        QTest::newRow("reduced motion") << 2;
    }
    void entranceShowsAtOnce()
    {
        QFETCH(int, why);
        QWidget page;
        // The reason is put in place before the reveal is built and the page shown; the item must
        // then stand at its end state with no waiting.
        if (why == 0)
            setDirectionalPageScope(&page);
        if (why == 1)
            setSkipEntranceScope(&page);
        if (why == 2)
            overrideAnimationsDisabled(true);
        auto *item = new StaggeredEntrance(3, row(20));
        new EntranceReveal(item, false, &page);
        QVERIFY(test::showForInput(page));
        QCOMPARE(item->shownOpacity(), 1.0);
        QCOMPARE(item->shownOffset(), 0.0);
    }

    void slideSwitcherGoingBackComesFromTheLeft()
    {
        QList<QWidget *> pages;
        for (int i = 0; i < 4; ++i)
            pages << row(50);
        IndexedSlideSwitcher switcher(pages);
        QVERIFY(test::showForInput(switcher));
        switcher.setIndex(3);
        // The first switch is brought to its end so that page 3 is at rest when the next one
        // begins.
        switcher.controller()->setValue(1.0);
        switcher.applyLayers();
        switcher.setIndex(1);
        // Going from 3 to a lower index gives -1, so the incoming page starts 30 px to the left
        // and fully transparent.
        QCOMPARE(switcher.direction(), -1);
        QCOMPARE(switcher.previousIndex().value_or(-1), 3);
        switcher.controller()->setValue(0.0);
        switcher.applyLayers();
        QCOMPARE(switcher.currentOffset(), -30.0);
        QCOMPARE(switcher.currentOpacity(), 0.0);
        switcher.controller()->setValue(0.3);
        switcher.applyLayers();
        QVERIFY(pages[3]->isVisible());  // the old page stays beneath for 40 %
        QVERIFY(pages[1]->isVisible());
        // Page 2 lies between the two indexes but is passed over: only the old and the new page
        // take part.
        QVERIFY(!pages[0]->isVisible() && !pages[2]->isVisible());
        // The leaving page must not take clicks meant for the page above it.
        QVERIFY(pages[3]->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Halfway is past the 40 % mark, so the old page is hidden, and the new one is already
        // opaque although the run has not ended.
        switcher.controller()->setValue(0.5);
        switcher.applyLayers();
        QVERIFY(!pages[3]->isVisible());
        QCOMPARE(switcher.currentOpacity(), 1.0);

        overrideAnimationsDisabled(true);
        // With reduced motion setIndex alone reaches the final state; no previous page is kept and
        // no applyLayers call is needed.
        switcher.setIndex(2);
        QVERIFY(!switcher.previousIndex());
        QCOMPARE(switcher.currentOffset(), 0.0);
        QVERIFY(pages[2]->isVisible() && !pages[1]->isVisible());
    }

    void fadeSwitcherSwapsByKey()
    {
        KeyedFadeSwitcher switcher;
        switcher.resize(200, 40);
        auto *open = new QLabel(QStringLiteral("Mở"));
        switcher.setChild(QStringLiteral("true"), open);
        QVERIFY(!switcher.outgoing());  // the first child just appears
        auto *closed = new QLabel(QStringLiteral("Đóng"));
        // The changed key is what makes this a swap: the old child is kept as outgoing while it
        // fades, and child() already returns the new one.
        switcher.setChild(QStringLiteral("false"), closed);
        QCOMPARE(switcher.outgoing(), open);
        QCOMPARE(switcher.child(), closed);

        overrideAnimationsDisabled(true);
        StatusChipSwitcher chips;
        chips.setChild(QStringLiteral("PENDING"), new QLabel);
        // The key changes here too, but with reduced motion the old chip is dropped at once.
        chips.setChild(QStringLiteral("DONE"), new QLabel);
        QVERIFY(!chips.outgoing());
    }

    void pulseWaitsForTheWidgetToBeShown()
    {
        QWidget window;
        auto *pulse = new PulseOnChange(row(20), &window);
        pulse->setValue(100);
        QVERIFY(!pulse->isPending());  // the first value is no change
        pulse->setValue(120);
        QVERIFY(pulse->isPending());  // hidden: kept for later
        QVERIFY(!pulse->controller()->isRunning());
        QVERIFY(test::showForInput(window));
        QVERIFY(!pulse->isPending());
        QVERIFY(pulse->controller()->isRunning());
        // Ends the run started by showing the window, so the next check can tell that setting 120
        // again starts no new one.
        pulse->controller()->setValue(1.0);
        pulse->setValue(120);
        QVERIFY(!pulse->controller()->isRunning());
        QCOMPARE(pulseOpacity(0.2), 1.0);
        // The dip is deepest midway between 0.4074 and 1.0, at about 0.704, where opacity is 0.55;
        // at 0.2 it is still 1.0 and at the end it is back there.
        QVERIFY(std::abs(pulseOpacity(0.4074 + 0.5926 / 2) - 0.55) < 1e-6);
        QVERIFY(std::abs(pulseOpacity(1.0) - 1.0) < 1e-6);
    }

    void countUpPlaysOnce()
    {
        QWidget window;
        // The formatter turns the counted number into the shown text, so the suffix is part of
        // what text() returns.
        auto *number = new CountUpNumber(1500, true, [](qint64 v) { return QString::number(v) + u'đ'; }, &window);
        QVERIFY(test::showForInput(window));
        QVERIFY(number->hasPlayed());
        QVERIFY(number->controller()->isRunning());
        QCOMPARE(countUpValue(1500, 0.0), 0);
        QCOMPARE(countUpValue(1500, 1.0), 1500);
        number->controller()->setValue(1.0);
        // Once played, a new target is shown straight away, even though the flag passed here is
        // the same true that let the first count run.
        number->setTarget(2000, true);
        QVERIFY(!number->controller()->isRunning());  // never replayed
        QCOMPARE(number->text(), QStringLiteral("2000đ"));

        overrideAnimationsDisabled(true);
        QWidget other;
        // An empty formatter falls back to the plain number, and with reduced motion the final
        // value is there from the start.
        auto *still = new CountUpNumber(42, true, {}, &other);
        QVERIFY(test::showForInput(other));
        QVERIFY(!still->controller()->isRunning());
        QCOMPARE(still->text(), QStringLiteral("42"));
    }

    void chartRevealPhases()
    {
        QCOMPARE(chartRevealFraction(0.0), 0.0);
        // The timeline lasts 920 ms and the chart is fully uncovered at 600 ms, which leaves the
        // last 320 ms to the tail.
        QCOMPARE(chartRevealFraction(600.0 / 920.0), 1.0);
        // Position 0.3 is 276 ms, before the 600 ms mark, so the tail still waits at 0.6. It ends
        // at 0.6 + 0.4 * 1.00904, about 1.0036, slightly past full size.
        QCOMPARE(chartTailValue(0.3), 0.6);
        QVERIFY(std::abs(chartTailValue(1.0) - (0.6 + 0.4 * 1.00904)) < 1e-4);
        QWidget window;
        auto *reveal = new ChartReveal(row(100), true, &window);
        QVERIFY(test::showForInput(window));
        QVERIFY(reveal->hasPlayed());
        QVERIFY(reveal->tailValue().has_value());
        QVERIFY(reveal->clipper()->fraction().has_value());
        reveal->controller()->setValue(1.0);
        // A finished reveal reports no tail value rather than a last one, so callers have to
        // handle the empty optional.
        QVERIFY(!reveal->tailValue());
    }

    void newRowsBookkeeping()
    {
        NewRowsState state({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("PENDING"));
        QCOMPARE(state.generation(), 0);
        state.update({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("PENDING"));
        QCOMPARE(state.generation(), 0);  // nothing changed
        // The generation rises when the order of ids changes, even if the set of ids is the same.
        state.update({QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("PENDING"));
        QCOMPARE(state.generation(), 1);  // re-ordered: rows glide, nothing is new
        QVERIFY(state.newIds().isEmpty());
        state.update({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("PENDING"));
        QCOMPARE(state.newIds(), QSet<QString>{QStringLiteral("c")});
        // A position is put in by hand so the key change below has something to clear.
        state.positions().insert(QStringLiteral("c"), {10, 2});
        // A changed key starts afresh: x was not in the previous list, yet it does not count as
        // new, and the old positions go because they belong to other rows.
        state.update({QStringLiteral("x")}, QStringLiteral("DONE"));  // another filter
        QVERIFY(state.newIds().isEmpty());
        QVERIFY(state.positions().isEmpty());

        NewRowsState empty({}, QStringLiteral("k"));
        // Going from no rows to some under the same key is treated as loading, not as an arrival.
        empty.update({QStringLiteral("first")}, QStringLiteral("k"));
        QVERIFY(empty.newIds().isEmpty());  // the first data animates nothing
    }

    void arrivingRowFlashesAndSettles()
    {
        QWidget window;
        auto *list = new QWidget;
        auto *layout = new QVBoxLayout(list);
        layout->setSpacing(0);
        auto *tracker = new NewRowsTracker({QStringLiteral("1")}, QStringLiteral("all"), list, &window);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(tracker);
        auto *old = new SettleInRow(QStringLiteral("1"), row(40));
        layout->addWidget(old);
        layout->addStretch(1);
        QVERIFY(test::showForInput(window));
        // The old row glides from its recorded position, so the list must not change before that
        // position is known.
        QTRY_VERIFY(tracker->state().positions().contains(QStringLiteral("1")));

        // The tracker learns the ids before the new row is shown, because the row has to find its
        // id marked as new at that moment.
        tracker->setRows({QStringLiteral("2"), QStringLiteral("1")}, QStringLiteral("all"));
        auto *fresh = new SettleInRow(QStringLiteral("2"), row(40));
        // Inserting at the top pushes the old row down by 40 px, which is what sets off its move.
        layout->insertWidget(0, fresh);
        fresh->show();
        QVERIFY(fresh->hasPlayed());
        QVERIFY(fresh->flashController()->isRunning());
        QVERIFY(fresh->growController()->isRunning());
        QVERIFY(fresh->settleController()->isRunning());
        // The old row changes place but is no arrival, so it must not flash.
        QVERIFY(!old->hasPlayed());
        // The move begins after a layout pass, so it is polled; either a running controller or a
        // remaining offset proves it.
        QTRY_VERIFY(old->moveController()->isRunning() || old->moveOffset() != 0.0);

        // Removed and back within the same tracker: no second flash.
        QTRY_VERIFY(tracker->state().positions().contains(QStringLiteral("2")));
        layout->removeWidget(fresh);
        delete fresh;
        tracker->setRows({QStringLiteral("1")}, QStringLiteral("all"));
        // By comparison with the list just before, id 2 is an arrival again. The tracker has to
        // remember that it already played, or a row that drops out briefly would flash each time
        // it returns.
        tracker->setRows({QStringLiteral("2"), QStringLiteral("1")}, QStringLiteral("all"));
        auto *back = new SettleInRow(QStringLiteral("2"), row(40));
        layout->insertWidget(0, back);
        back->show();
        QVERIFY(!back->hasPlayed());
    }

    void reducedMotionRowOnlyFlashes()
    {
        overrideAnimationsDisabled(true);
        QWidget window;
        auto *list = new QWidget;
        auto *layout = new QVBoxLayout(list);
        auto *tracker = new NewRowsTracker({QStringLiteral("1")}, QStringLiteral("all"), list, &window);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(tracker);
        QVERIFY(test::showForInput(window));
        // The new id goes last, so the existing row keeps its place and the check concerns the
        // arriving row alone.
        tracker->setRows({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("all"));
        auto *fresh = new SettleInRow(QStringLiteral("2"), row(40));
        layout->addWidget(fresh);
        fresh->show();
        QVERIFY(fresh->hasPlayed());
        // The flash is a colour, not motion; it completes at once with
        // reduced motion, and nothing grows or settles.
        QVERIFY(!fresh->growController()->isRunning());
        QVERIFY(!fresh->settleController()->isRunning());
        // The row has its full height and its final place from the start, as neither controller
        // will run to bring it there.
        QCOMPARE(fresh->heightFactor(), 1.0);
        QCOMPARE(fresh->settleOffset(), 0.0);
    }
};

QUOVEN_TEST(MotionFamilyTest)
#include "MotionFamilyTest.moc"
