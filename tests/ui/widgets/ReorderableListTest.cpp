/*
 * Drives the reorderable list without a real drag session. A press on a handle or a held row makes
 * the list create a QDrag, which it passes to a replaceable runner, and the runner in each test
 * decides what happens, usually by sending drop events straight to the list. Reported moves and
 * started drags are collected in members that the tests compare afterwards. The runner and the app
 * clock are global state, so they have to be put back before the objects they refer to go away.
 */
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/WidgetTestKit.h"
#include "ui/AsyncValueView.h"
#include "ui/DragHandle.h"
#include "ui/ReorderableList.h"

#include <QDrag>
#include <QDropEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;

// The kit's reorderable list: where a dropped row lands, which drags it
// takes, and the two ways a drag starts.
class ReorderableListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Not owned: it belongs to the current window's widget tree and dangles once that window is
    // reset.
    ReorderableList *list = nullptr;
    // Reported moves as (from, to) pairs, where `to` is the row's index after it has been taken
    // out of its old place.
    QList<std::pair<int, int>> moves;
    QList<int> started;

    // Builds a fresh window of 50 px rows with 10 px between them, so row i starts at y = 60 * i.
    // The records are cleared first because one test object serves every data row.
    void build(int rows, bool hold)
    {
        moves.clear();
        started.clear();
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        ReorderableList::Settings s;
        s.spacing = 10;
        s.pressAndHold = hold;
        s.onMoved = [this](int from, int to) { moves.append({from, to}); };
        list = new ReorderableList(s);
        QList<ReorderableRow> entries;
        for (int i = 0; i < rows; ++i) {
            auto *row = new QWidget;
            row->setFixedHeight(50);
            auto *line = new QHBoxLayout(row);
            auto *handle = new DragHandle;
            line->addWidget(handle);
            line->addWidget(new QLabel(QString::number(i)));
            entries.append({row, handle});
        }
        list->setRows(entries);
        box->addWidget(list);
        connect(list, &ReorderableList::dragStarted, this, [this](int index) { started.append(index); });
        QVERIFY(showWindow(*window, QSize(300, 400)));
    }
    // Plays the end of a drag at a point in the list's coordinates. The enter event goes first, as
    // in a real drag. Both events only point to the drag's mime data, so the drag has to be alive
    // for the whole call.
    void drop(QDrag *drag, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list, &enter);
        QDropEvent dropped(at, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(list, &dropped);
    }

private slots:
    void cleanup()
    {
        // The runner is static and its lambdas capture test locals by reference, so it is cleared
        // after each test before anything could call it again.
        ReorderableList::setDragRunner({});
        window.reset();
    }

    void dropPositions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("to");  // -1: no move
        QTest::newRow("last to the top") << 3 << 5 << 0;
        QTest::newRow("first below the last") << 0 << 390 << 3;
        // The second row spans 60 to 110 with its middle at 85, so 90 is past it. The first row
        // then lands at index 1, not 2, because its own removal shifts the rest up by one.
        QTest::newRow("first just past the second's middle") << 0 << 90 << 1;
        QTest::newRow("onto its own place") << 1 << 70 << -1;
    }
    void dropPositions()
    {
        QFETCH(int, from);
        QFETCH(int, y);
        QFETCH(int, to);
        build(4, false);
        // Stands in for the blocking exec call, so it has to be set before the press. The drag is
        // released with deleteLater because the list's code that started it is still on the stack.
        ReorderableList::setDragRunner([this, y](QDrag *drag) {
            drop(drag, QPoint(20, y));
            drag->deleteLater();
        });
        // Without press-and-hold the drag starts on the press itself, and the runner finishes
        // inside this call, so the records can be read straight afterwards.
        QTest::mousePress(list->row(from)->findChild<DragHandle *>(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(started, QList<int>{from});
        if (to < 0)
            QVERIFY(moves.isEmpty());
        else
            QCOMPARE(moves, (QList<std::pair<int, int>>{{from, to}}));
    }

    void refusesForeignAndDisabledDrops()
    {
        build(3, false);
        QMimeData foreign;
        // The data carries the list's own mime type, so the type alone must not be enough to have
        // a drop accepted.
        foreign.setData(ReorderableList::mimeType(), "12345 0");
        QDropEvent dropped(QPoint(20, 5), Qt::MoveAction, &foreign, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list, &dropped);
        QVERIFY(moves.isEmpty());
        list->setReorderEnabled(false);
        // Set even though no drag is expected: if one did start, the test would fail on the record
        // instead of blocking in a real drag.
        ReorderableList::setDragRunner([](QDrag *drag) { drag->deleteLater(); });
        QTest::mousePress(list->row(2)->findChild<DragHandle *>(), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(started.isEmpty());
    }

    // A reload that lands while a row is carried (the app-wide reload after
    // any write can arrive inside QDrag::exec's nested loop) waits for the
    // drop: the list and its drag live through it, the drop is reported, and
    // the reloaded rows show afterwards.
    void aReloadDuringADragWaitsForTheDrop()
    {
        moves.clear();
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        // Makes a new list for each value the view shows, so a reload means a different list
        // object and not an update of the old one.
        const auto rowsOf = [this](int count) -> QWidget * {
            ReorderableList::Settings s;
            s.onMoved = [this](int from, int to) { moves.append({from, to}); };
            auto *built = new ReorderableList(s);
            QList<ReorderableRow> entries;
            for (int i = 0; i < count; ++i) {
                auto *row = new QWidget;
                row->setFixedHeight(50);
                auto *line = new QHBoxLayout(row);
                auto *handle = new DragHandle;
                line->addWidget(handle);
                entries.append({row, handle});
            }
            built->setRows(entries);
            return built;
        };
        auto *view = asyncValueView<int>(AsyncValue<int>{3, nullptr, false}, [rowsOf](int count, bool) { return rowsOf(count); },
                                         QStringLiteral("Retry"), QStringLiteral("Retrying"));
        box->addWidget(view);
        QVERIFY(showWindow(*window, QSize(300, 400)));
        // A QPointer turns null when its object is deleted, which is how the test sees whether the
        // carried list survives the reload.
        QPointer<ReorderableList> carried(qobject_cast<ReorderableList *>(view->face()));
        QVERIFY(carried);
        // drop() sends its events to this member, so it has to name the list being carried.
        list = carried;
        QPointer<QDrag> running;
        ReorderableList::setDragRunner([&](QDrag *drag) {
            running = drag;
            // The reload arrives in the middle of the drag: the value goes from 3 to 4 while the
            // first list is still handling the press.
            view->setValue(AsyncValue<int>{4, nullptr, false});
            // What exec's nested loop does with the deferred deletes: a pass
            // of its own over the posted work.
            QEventLoop nested;
            QTimer::singleShot(0, &nested, &QEventLoop::quit);
            nested.exec();
            // Asking for this event type by name also delivers deletes posted at the current loop
            // level, which an ordinary pass holds back.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(carried && running);
            drop(drag, QPoint(20, 5));
        });
        QTest::mousePress(carried->row(2)->findChild<DragHandle *>(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(moves, (QList<std::pair<int, int>>{{2, 0}}));
        QTRY_VERIFY(!running);
        // Only after the drop may the face change to the four-row list, so the event loop is given
        // time to make the swap.
        QTRY_VERIFY(qobject_cast<ReorderableList *>(view->face())
                    && qobject_cast<ReorderableList *>(view->face())->rowCount() == 4);
    }

    void pressAndHoldStartsADrag()
    {
        VirtualClock clock;
        // Installed before the list is built, and taken out at the end because the clock is a
        // local of this test.
        setAppClock(&clock);
        build(3, true);
        ReorderableList::setDragRunner([](QDrag *drag) { drag->deleteLater(); });
        // Presses the row itself, away from the handle at its left. No drag has begun at 400 ms
        // and one has by 550 ms, so the hold time lies between them.
        QTest::mousePress(list->row(1), Qt::LeftButton, {}, QPoint(150, 25));
        clock.advance(std::chrono::milliseconds(400));
        QVERIFY(started.isEmpty());
        clock.advance(std::chrono::milliseconds(150));
        QCOMPARE(started, QList<int>{1});
        // A press that lifts before the hold time starts nothing.
        QTest::mouseRelease(list->row(1), Qt::LeftButton, {}, QPoint(150, 25));
        QTest::mousePress(list->row(2), Qt::LeftButton, {}, QPoint(150, 25));
        QTest::mouseRelease(list->row(2), Qt::LeftButton, {}, QPoint(150, 25));
        // 600 ms is longer than the hold that started the earlier drag, so a timer left running
        // after the release would show up here.
        clock.advance(std::chrono::milliseconds(600));
        QCOMPARE(started, QList<int>{1});
        setAppClock(nullptr);
    }
};

QUOVEN_TEST(ReorderableListTest)
#include "ReorderableListTest.moc"
