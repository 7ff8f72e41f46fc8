#include "payroll/TaskRepository.h"
#include "payroll/ui/TaskBoard.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleAreas.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTasks.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ClampedLabel.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The task board over the stand-in's sample tasks: its requests by status,
// the table and card faces by width, cancelling (asked first, off while it
// runs, whatever the server answers) and giving a new task.
class TaskBoardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Uses the fixture's server, so it is declared after the fixture and is destroyed before it.
    std::unique_ptr<SampleStore> store;

    static QString tasksPath() { return QStringLiteral("/stores/%1/tasks").arg(SampleStore::storeId()); }
    static QString cancelPathOf(const QString &id) { return tasksPath() + u'/' + id + QStringLiteral("/cancel"); }
    // Counts the loads of the list whatever their status filter. Tests note the size before an
    // action and wait for it to grow.
    QList<RecordedRequest> taskGets() const { return f->server.requestsTo(QStringLiteral("GET"), tasksPath()); }

    // The button of that task now: a reload rebuilds the rows.
    static ContentButton *cancelOf(TaskBoard &board, const QString &id)
    {
        for (ContentButton *b : board.findChildren<ContentButton *>(QStringLiteral("task-cancel"))) {
            // Hidden buttons are skipped. A null result means that the task offers no Cancel at
            // the moment, so tests that wait for the button call this again instead of keeping the
            // pointer.
            if (b->property("taskId").toString() == id && b->isVisibleTo(&board))
                return b;
        }
        return nullptr;
    }
    // The texts come in the order in which findChildren meets the chips, and callers compare the
    // whole list, so that order counts.
    static QStringList chipTextsOf(QWidget *row)
    {
        QStringList texts;
        for (StatusChip *chip : row->findChildren<StatusChip *>(QStringLiteral("task-chip")))
            texts << chip->text();
        return texts;
    }

    bool showBoard(TaskBoard &board, int width)
    {
        if (!showWindow(board, QSize(width, 700)))
            return false;
        // Until the face for this width is in place and shown.
        return QTest::qWaitFor([&] {
            // Before the first list request has gone out there is nothing worth looking at.
            // Returning false makes qWaitFor ask again until its time runs out.
            if (taskGets().isEmpty())
                return false;
            auto *face = board.findChild<QWidget *>(QStringLiteral("task-view"))->findChild<QScrollArea *>();
            // From 600 wide the table is expected, below that the cards: 599 waits for
            // "task-cards" and 600 for "task-table-scroll". Checking the name as well keeps a face
            // meant for another width from passing.
            return face && face->isVisibleTo(&board) && face->objectName() == (width >= 600 ? u"task-table-scroll" : u"task-cards");
        });
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // The sign-in needs the installed store. A test that wants another account signs in again
        // on top of this.
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // Done first, while the store and the fixture still exist, so that a dialog left over from
        // a failed test does not outlive them.
        deleteDialogRoutes();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void statusFilterSendsItsQuery()
    {
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 1000));
        // All: no status at all.
        QCOMPARE(taskGets().size(), 1);
        QVERIFY(!taskGets().first().hasQueryItem(QStringLiteral("status")));
        QVERIFY(board.findChild<QWidget *>(QStringLiteral("task-row-task-001")));
        auto *all = board.findChild<ChoicePill *>(QStringLiteral("task-filter-ALL"));
        QVERIFY(all->isSelected());
        // The chosen filter can't be pressed again, so it can't send the same request twice.
        QVERIFY(!all->isPressEnabled());
        click(board.findChild<ChoicePill *>(QStringLiteral("task-filter-KHONG_LAM_DUOC")));
        QTRY_COMPARE(taskGets().size(), 2);
        QCOMPARE(taskGets().last().queryValue(QStringLiteral("status")), QStringLiteral("KHONG_LAM_DUOC"));
        QCOMPARE(board.filter(), QStringLiteral("KHONG_LAM_DUOC"));
        // The request is recorded before its answer is drawn, so the row has to be waited for.
        // Once it is there, the rows of the old filter must be gone.
        QTRY_VERIFY(board.findChild<QWidget *>(QStringLiteral("task-row-task-007")));
        QVERIFY(!board.findChild<QWidget *>(QStringLiteral("task-row-task-001")));
        // A not-doable task can no longer be cancelled; its reason shows.
        QVERIFY(!cancelOf(board, QStringLiteral("task-007")));
        auto *row = board.findChild<QWidget *>(QStringLiteral("task-row-task-007"));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("task-result"))->text(),
                 QStringLiteral("Lý do: Cần thợ ống nước, không có đồ nghề."));
    }

    void facesFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("doneBy");
        // The rows sit on both sides of the two limits: 599 and 600 for cards or table, 839 and
        // 840 for the extra column.
        QTest::newRow("599: cards") << 599 << false << false;
        QTest::newRow("600: table") << 600 << true << false;
        QTest::newRow("839: no Done by") << 839 << true << false;
        QTest::newRow("840: Done by") << 840 << true << true;
    }
    void facesFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(bool, doneBy);
        TaskBoard board(*f->container);
        // Opened at another face, then resized to the width under test.
        QVERIFY(showBoard(board, table ? 500 : 1000));
        board.resize(width, 700);
        // The switch is waited for once, here. The two checks after it are plain compares and rely
        // on the new face being complete by then.
        QTRY_COMPARE(bool(board.findChild<QWidget *>(QStringLiteral("task-table"))), table);
        QCOMPARE(bool(board.findChild<QWidget *>(QStringLiteral("task-cards"))), !table);
        QCOMPARE(bool(board.findChild<QLabel *>(QStringLiteral("task-head-done-by"))), doneBy);
        // The cancelled task names its canceller: in its column when wide,
        // under the chips in a narrower table, on the card below 600.
        QWidget *holder = table ? board.findChild<QWidget *>(QStringLiteral("task-table"))
                                : board.findChild<QWidget *>(QStringLiteral("task-card-task-009"));
        QVERIFY(holder);
        bool named = false;
        // Many rows can carry a label of this name, so one match anywhere in the holder is enough.
        for (QLabel *people : holder->findChildren<QLabel *>(QStringLiteral("task-people")))
            named = named || people->text() == QStringLiteral("Đã huỷ bởi Trần Văn Quản");
        QVERIFY(named);
        if (!table) {
            // Overdue cards have a red border, the others a light one.
            auto *overdue = board.findChild<QWidget *>(QStringLiteral("task-card-task-004"));
            QCOMPARE(overdue->property("borderColour").value<QColor>(), palette::errorRed);
            // Status first, then overdue, then urgent: the list is compared in that order.
            QCOMPARE(chipTextsOf(overdue), (QStringList{QStringLiteral("Đang làm"), QStringLiteral("Quá hạn"), QStringLiteral("Gấp")}));
            QCOMPARE(board.findChild<QWidget *>(QStringLiteral("task-card-task-001"))->property("borderColour").value<QColor>(),
                     palette::border);
        }
    }

    void tableTextsAreCutAfterTwoLines()
    {
        // Replaces the sample list with a single task whose title and note are each a nine-letter
        // phrase, spaces counted, repeated 30 times. That makes 270 characters, far more than two
        // lines at this width.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tasks"),
                     Reply::json(QJsonObject{{QStringLiteral("tasks"),
                                              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("t-1")},
                                                                     {QStringLiteral("title"), QString(30, u'x').replace(u'x', QStringLiteral("Lau kính "))},
                                                                     {QStringLiteral("result_note"), QString(30, u'x').replace(u'x', QStringLiteral("Xong rồi "))}}}}}));
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 700));
        QTRY_VERIFY(board.findChild<QWidget *>(QStringLiteral("task-row-t-1")));
        auto *row = board.findChild<QWidget *>(QStringLiteral("task-row-t-1"));
        auto *title = row->findChild<ClampedLabel *>(QStringLiteral("task-title"));
        // Asks for the lines at the width the label really has in the table, so the board must be
        // laid out before this.
        const QStringList lines = title->linesFor(title->width());
        QCOMPARE(lines.size(), 2);
        // U+2026 is the ellipsis, the mark that text was cut off.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // The result note is not cut.
        auto *note = row->findChild<QLabel *>(QStringLiteral("task-result"));
        // The search by QLabel would also accept a clamped label, so the cast makes sure that this
        // one is a plain label. With word wrap on, it grows instead of being cut.
        QVERIFY(!qobject_cast<ClampedLabel *>(note));
        QVERIFY(note->wordWrap());
    }

    void cancelAsksAndIsOffWhileItRuns()
    {
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 1000));
        const qsizetype gets = taskGets().size();
        // The server cancels, but answers with something that is no task: a
        // 2xx is the task cancelled all the same.
        Reply odd = Reply::json(QJsonArray{QStringLiteral("ok")});
        // Holds the answer back for 400 ms, so that the time in which the cancel is running is
        // long enough to be seen by the checks below.
        odd.delayMs = 400;
        // Despite its name, the call is used here to give one prepared answer, which is a success
        // with an unexpected body.
        f->server.failNext(1, odd, QStringLiteral("/stores/{id}/tasks/{taskId}/cancel"));
        click(cancelOf(board, QStringLiteral("task-001")));
        QTRY_VERIFY(inOpenDialogs<QLabel>(QStringLiteral("confirmTitle")));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Huỷ việc này?"));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("Huỷ \"Kiểm kê kho sữa tươi\"? Người được giao sẽ không nhận / báo xong được nữa."));
        click(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept")));
        // cancelling() holds the ids whose cancel is still under way; it is filled after the
        // dialog is accepted and must be empty again at the end.
        QTRY_VERIFY(board.cancelling().contains(QStringLiteral("task-001")));
        QTRY_VERIFY(cancelOf(board, QStringLiteral("task-001")));
        QVERIFY(!cancelOf(board, QStringLiteral("task-001"))->isPressEnabled());
        // Just the task being cancelled is locked; its neighbour can still be pressed.
        QVERIFY(cancelOf(board, QStringLiteral("task-002"))->isPressEnabled());
        QTRY_VERIFY(openDialogShows(QStringLiteral("Đã huỷ việc.")));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), cancelPathOf(QStringLiteral("task-001"))).size(), 1);
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), cancelPathOf(QStringLiteral("task-001"))).first().body.isEmpty());
        // Compared with the count taken before the click, so the first load does not pass for the
        // reload.
        QTRY_VERIFY(taskGets().size() > gets);
        QVERIFY(board.cancelling().isEmpty());
    }

    void cancellingAFinishedTaskSaysSoAndReloads()
    {
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 1000));
        // The staff member reports it done while the board still shows it open.
        QVERIFY(standin::finishSampleTask(*store, QStringLiteral("task-002"), true, QStringLiteral("Sạch rồi")));
        click(cancelOf(board, QStringLiteral("task-002")));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept")));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Việc này đã kết thúc — không huỷ được nữa.")));
        // The reload shows it finished, with nothing left to cancel.
        QTRY_COMPARE(chipTextsOf(board.findChild<QWidget *>(QStringLiteral("task-chips-task-002"))),
                     QStringList{QStringLiteral("Đã xong")});
        // Without this the loop below would also pass on a board with no Cancel buttons at all.
        QVERIFY(!board.findChildren<ContentButton *>(QStringLiteral("task-cancel")).isEmpty());
        // Goes through hidden buttons as well, which cancelOf would skip, so a stale one for this
        // task can't hide here.
        for (ContentButton *b : board.findChildren<ContentButton *>(QStringLiteral("task-cancel")))
            QVERIFY(b->property("taskId").toString() != u"task-002");
        QVERIFY(board.cancelling().isEmpty());
    }

    void aTaskWithoutIdIsRefusedUnsent()
    {
        // The one task has a title and nothing else. Its id is read as an empty text, which is why
        // cancelOf is called with an empty string below.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tasks"),
                     Reply::json(QJsonObject{{QStringLiteral("tasks"),
                                              QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Không mã")}}}}}));
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 1000));
        // Without a status it waits to be taken and offers Cancel.
        QTRY_VERIFY(cancelOf(board, QString()));
        const qsizetype gets = taskGets().size();
        click(cancelOf(board, QString()));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("confirmAccept")));
        // Not the HTTP client's failure: caught, said, the list reloaded and
        // the button back on.
        QTRY_VERIFY(openDialogShows(QStringLiteral("Đã có lỗi xảy ra")));
        // Looks through the requests to any path, because a cancel path built from an empty id
        // need not look like the usual one.
        for (const RecordedRequest &request : f->server.requests())
            QVERIFY2(request.method != u"POST", qPrintable(request.path));
        QTRY_VERIFY(taskGets().size() > gets);
        // The button may be missing for a moment while the rows are rebuilt, so its presence is
        // tested before it is asked anything.
        QTRY_VERIFY(cancelOf(board, QString()) && cancelOf(board, QString())->isPressEnabled());
    }

    void emptyAndFailedLists()
    {
        // An answer without a "tasks" key counts as an empty list, not as a failure.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tasks"), Reply::json(QJsonObject()));
        TaskBoard board(*f->container);
        // showBoard waits for a table or card face, so the window is shown directly here and the
        // empty state is awaited instead.
        QVERIFY(showWindow(board, QSize(1000, 700)));
        QTRY_VERIFY(board.findChild<EmptyState *>(QStringLiteral("task-empty")));
        QCOMPARE(board.findChild<EmptyState *>(QStringLiteral("task-empty"))->messageLabel()->text(),
                 QStringLiteral("Chưa có việc nào."));
        // A refusal shows its sentence with Retry, which reloads this filter.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tasks"),
                     Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Không có quyền giao việc")));
        // Picking a filter other than the first one sends a new request, which meets the refusal,
        // and lets the end of the test see whether Retry kept that filter.
        click(board.findChild<ChoicePill *>(QStringLiteral("task-filter-XONG")));
        QVERIFY(QTest::qWaitFor([&] {
            // Moves the fixture's clock on by five seconds at each look, so that waits measured on
            // that clock pass without the test having to sit through them.
            f->clock.advance(std::chrono::seconds(5));
            return board.findChild<QWidget *>(QStringLiteral("failedFace")) != nullptr;
        }));
        auto *face = board.findChild<QWidget *>(QStringLiteral("failedFace"));
        bool said = false;
        for (QLabel *label : face->findChildren<QLabel *>())
            said = said || label->text() == QStringLiteral("Không có quyền giao việc");
        QVERIFY(said);
        // Puts the sample tasks back in place of the refusal before Retry is pressed, so that the
        // second try can succeed.
        standin::installTasksArea(*store);
        click(face->findChild<SecondaryButton *>());
        QTRY_VERIFY(board.findChild<QWidget *>(QStringLiteral("task-row-task-005")));
        QCOMPARE(taskGets().last().queryValue(QStringLiteral("status")), QStringLiteral("XONG"));
    }

    // The sample manager holds "tasks.manage" and sees the board; without
    // it the server refuses (its check, not the app's).
    void theManagerNeedsTheTaskRight_data()
    {
        QTest::addColumn<bool>("holdsRight");
        QTest::newRow("with the right") << true;
        QTest::newRow("without it") << false;
    }
    void theManagerNeedsTheTaskRight()
    {
        QFETCH(bool, holdsRight);
        const QString manager = SampleStore::managerEmail();
        // Makes sure that the sample account starts with the right; otherwise removing it below
        // would prove nothing.
        QVERIFY(store->account(manager)->permissions.contains(QStringLiteral("tasks.manage")));
        if (!holdsRight)
            store->account(manager)->permissions.removeAll(QStringLiteral("tasks.manage"));
        // Signs in after the permissions are settled and takes over from the owner signed in by
        // init.
        signInSampleAccount(*f, *store, manager);
        const std::shared_ptr<TaskRepository> repository = f->container->read(taskRepositoryProvider);
        int status = 200;
        qsizetype listed = 0;
        try {
            // Asks the repository directly, without a board. The empty status means no filter, so
            // a manager with the right gets tasks of any status.
            listed = runTask(repository->fetchTasks(SampleStore::storeId(), QString())).size();
        } catch (const HttpFailure &failure) {
            status = failure.status;
        }
        QCOMPARE(status, holdsRight ? 200 : 403);
        // Without the right the list stays at its starting 0, since the exception skips the
        // assignment.
        QCOMPARE(listed > 0, holdsRight);
    }

    void aNewTaskReloadsAndSaysSo()
    {
        TaskBoard board(*f->container);
        QVERIFY(showBoard(board, 1000));
        const qsizetype gets = taskGets().size();
        click(board.findChild<ContentButton *>(QStringLiteral("task-new")));
        QTRY_VERIFY(inOpenDialogs<AppTextField>(QStringLiteral("task-title-field")));
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("Lau quầy bar"));
        QTRY_VERIFY(inOpenDialogs<AppComboBox>(QStringLiteral("task-target-select")));
        auto *select = inOpenDialogs<AppComboBox>(QStringLiteral("task-target-select"));
        // findText gives -1 for a name that is not in the list, which would clear the choice, so
        // the sample staff must include this name.
        select->comboBox()->setCurrentIndex(select->comboBox()->findText(QStringLiteral("Nguyễn Thu Hà")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("task-form-assign")));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Đã giao việc.")));
        // The form must be closed by the time the message is up.
        QVERIFY(!inOpenDialogs(QStringLiteral("new-task-form")));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), tasksPath());
        QCOMPARE(posts.size(), 1);
        // The name picked in the list has to be sent as that person's id, not as text.
        QCOMPARE(posts.first().jsonObject().value(QStringLiteral("target_staff_id")).toString(), QStringLiteral("acc-staff-1"));
        QTRY_VERIFY(taskGets().size() > gets);
        QTRY_VERIFY(board.findChild<QWidget *>(QStringLiteral("task-row-task-016")));
    }
};

QUOVEN_TEST(TaskBoardTest)
#include "TaskBoardTest.moc"
