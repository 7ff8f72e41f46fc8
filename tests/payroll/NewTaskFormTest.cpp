#include "payroll/ui/NewTaskForm.h"
#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleOrdersArea.h"
#include "support/standin/SamplePositions.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/LocalZone.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The new task form over the stand-in: its pickers, kinds, due time, checks
// and what it sends; the dialog closes only once the server took the task.
class NewTaskFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to be created after the fixture and destroyed
    // before it.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Not owned here: open() sets it, and it is valid only until cleanup() deletes the dialog
    // routes.
    DialogRoute *route = nullptr;

    static QString tasksPath() { return QStringLiteral("/stores/%1/tasks").arg(SampleStore::storeId()); }
    // Searched anew on each call and null once the dialog has closed, so the tests also use it to
    // ask whether the form is still open.
    static NewTaskForm *form() { return inOpenDialogs<NewTaskForm>(QStringLiteral("new-task-form")); }
    static AppComboBox *targetSelect() { return inOpenDialogs<AppComboBox>(QStringLiteral("task-target-select")); }
    // Picks by the text the user reads. A text that is not in the list gives index -1, which
    // leaves the select with no choice.
    static void choose(AppComboBox *select, const QString &text)
    {
        select->comboBox()->setCurrentIndex(select->comboBox()->findText(text));
    }
    // Gives the empty string for a label that is missing and also for one that is hidden, so a
    // hidden error line counts as no error even if it still holds old text.
    static QString labelText(const char *name)
    {
        QLabel *label = inOpenDialogs<QLabel>(QLatin1String(name));
        return label && label->isVisibleTo(form()) ? label->text() : QString();
    }
    // Returns a bool instead of checking by itself, because a QVERIFY in a helper would leave only
    // the helper and not the test. The window is shown first since the dialog opens over it, and
    // the size decides how much room the dialog has.
    bool open(QSize size = QSize(1000, 800))
    {
        window = std::make_unique<QWidget>();
        if (!showWindow(*window, size))
            return false;
        route = openNewTaskFormDialog(window.get(), *f->container);
        return QTest::qWaitFor([] { return form() != nullptr; });
    }
    // Sees only posts to the sample store's own task path; a post to another path has to be looked
    // for in the full request list.
    QList<RecordedRequest> posts() const { return f->server.requestsTo(QStringLiteral("POST"), tasksPath()); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // 10:00 on the PC's clock (TZ is pinned to UTC+7).
        f->clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(3, 0), Qt::UTC));
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // Goes from the outside in: the dialogs belong to the window and use the fixture's
        // container, and the store uses the fixture's server. Dropping the fixture earlier would
        // leave the others pointing at freed objects.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        // Runs what is still queued now, so that it does not land in the middle of the next test.
        QCoreApplication::processEvents();
    }

    void staffPickerKeepsActiveLoginsOnly()
    {
        QVERIFY(open());
        // The form is there before its staff list is, so the select has to be waited for.
        QTRY_VERIFY(targetSelect());
        QStringList names;
        for (int i = 0; i < targetSelect()->comboBox()->count(); ++i)
            names << targetSelect()->comboBox()->itemText(i);
        // NV008's login is gone: not offered.
        QVERIFY(names.contains(QStringLiteral("Nguyễn Thu Hà")));
        QVERIFY(!names.contains(QStringLiteral("Hoàng Anh Thư")));
        // Nobody is chosen in advance; a task cannot go to the first name in the list just because
        // the user skipped the select.
        QVERIFY(!targetSelect()->selected().isValid());
    }

    void switchingKindsClearsTheTargetAndKeepsTheDay()
    {
        QVERIFY(open());
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-SHIFT")));
        QTRY_VERIFY(targetSelect());
        QStringList shifts;
        for (int i = 0; i < targetSelect()->comboBox()->count(); ++i)
            shifts << targetSelect()->comboBox()->itemText(i);
        // The retired template is not offered; each reads with its start.
        QCOMPARE(shifts.first(), QStringLiteral("Ca sáng (06:00)"));
        QVERIFY(!shifts.contains(QStringLiteral("Ca hành chính (cũ) (08:00)")));
        // The select shows a name with its start time, while the draft keeps the shift's id, here
        // sh-chieu.
        choose(targetSelect(), QStringLiteral("Ca chiều (14:00)"));
        QCOMPARE(form()->draft().targetId, QStringLiteral("sh-chieu"));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-shift-date"))->text(), QStringLiteral("Ngày: 16/12/2026"));
        // The 20th differs from the default 16th, so a switch of kind that reset the day would be
        // seen below.
        form()->setWorkDate(QDate(2026, 12, 20));
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-STAFF")));
        // An id belongs to one kind only. If sh-chieu stayed after the switch, a shift's id could
        // go out as a staff member's.
        QCOMPARE(form()->draft().targetId, QString());
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-SHIFT")));
        // The select is waited for again after the switch, then checked to be empty: going back to
        // shifts does not bring the old choice back, although the day is kept.
        QTRY_VERIFY(targetSelect());
        QVERIFY(!targetSelect()->selected().isValid());
        QCOMPARE(form()->draft().targetId, QString());
        QCOMPARE(form()->draft().workDate, QDate(2026, 12, 20));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-shift-date"))->text(), QStringLiteral("Ngày: 20/12/2026"));
        // The selected pill is inert.
        QVERIFY(!inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-SHIFT"))->isPressEnabled());
    }

    void dueHourRuleOnThePinnedClock()
    {
        QVERIFY(open());
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick"))->text(), QStringLiteral("Đặt hạn chót"));
        // Without a day there is no hour to set, so the hour select does not exist yet.
        QVERIFY(!inOpenDialogs(QStringLiteral("task-due-hour")));
        // The picker starts today, at today.
        click(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick")));
        QDateEdit *picker = nullptr;
        // Assigns inside the polled expression, so the wait that finds the picker also stores it.
        // Both returns must have the same type for the lambda's result to be deduced, hence the
        // cast on the null.
        QTRY_VERIFY((picker = [] {
            for (DialogRoute *r : openDialogRoutes())
                if (QDateEdit *e = datePickerOf(r))
                    return e;
            return static_cast<QDateEdit *>(nullptr);
        }()));
        QCOMPARE(picker->minimumDate(), QDate(2026, 12, 16));
        QCOMPARE(picker->date(), QDate(2026, 12, 16));
        picker->setDate(QDate(2026, 12, 16));
        click(inOpenDialogs<ContentButton>(QStringLiteral("datePickSelect")));
        // The first pick of a day gives 18:00.
        QTRY_COMPARE(form()->draft().due, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 16), QTime(18, 0))));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick"))->text(), QStringLiteral("Hạn 18:00 16/12"));
        auto *hours = inOpenDialogs<AppComboBox>(QStringLiteral("task-due-hour"));
        // One entry for each hour of the day in order from 00:00, so the index is the hour: entry
        // 9 reads 09:00.
        QCOMPARE(hours->comboBox()->count(), 24);
        QCOMPARE(hours->comboBox()->itemText(9), QStringLiteral("09:00"));
        // The entry's value is the hour as a number, apart from the text shown.
        QCOMPARE(hours->selected().toInt(), 18);
        choose(hours, QStringLiteral("09:00"));
        QCOMPARE(form()->draft().due->time(), QTime(9, 0));
        // Another day keeps the hour chosen.
        form()->pickDueDay(QDate(2026, 12, 18));
        // The expected time is in the PC's zone. That matches the store's hour here because the PC
        // is pinned to UTC+7; the test with other zones compares in UTC instead.
        QCOMPARE(*form()->draft().due, QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        // 09:00 today has passed at 10:00.
        form()->pickDueDay(QDate(2026, 12, 16));
        // Title and target are filled in because those checks come first; with either missing, the
        // press would report that and never reach the due time.
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("Lau kính"));
        QTRY_VERIFY(targetSelect());
        choose(targetSelect(), QStringLiteral("Nguyễn Thu Hà"));
        click(form()->assignButton());
        // The past time is refused only when Assign is pressed. Picking the 16th kept the hour 9
        // without complaint, so the draft can hold a time that has gone by.
        QCOMPARE(labelText("task-form-error"), QStringLiteral("Hạn chót đã qua — chọn giờ muộn hơn."));
        QVERIFY(posts().isEmpty());
        click(inOpenDialogs<ContentButton>(QStringLiteral("task-due-clear")));
        QVERIFY(!form()->draft().due);
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick"))->text(), QStringLiteral("Đặt hạn chót"));
    }

    // The day pickers count from the store's day, whatever the PC's zone: on
    // a PC already on the 17th while the store is still on the 16th, today's
    // shift can be chosen, and a due hour is the store's hour.
    void daysAreTheStoresWithThePcZoneApart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // Kiritimati is 14 hours ahead of UTC and New York 5 behind in December. At 12:00 UTC the
        // first PC is a calendar day ahead of the store, while the second shares its day but reads
        // 07:00, so one row catches a wrong day and the other a wrong hour.
        QTest::newRow("PC ahead of the store") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("PC behind the store") << QByteArray("America/New_York");
    }
    void daysAreTheStoresWithThePcZoneApart()
    {
        QFETCH(QByteArray, zone);
        // Kept in a named variable so that it lives to the end of the test; a temporary would be
        // gone before the form opened.
        const LocalZone pinned(zone.constData());
        // 19:00 on the 16th in the store; 02:00 on the 17th in Kiritimati.
        f->clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC));
        QVERIFY(open());
        // The written return type lets the lambda return either a picker or a plain nullptr.
        const auto openPicker = []() -> QDateEdit * {
            for (DialogRoute *r : openDialogRoutes())
                if (QDateEdit *e = datePickerOf(r))
                    return e;
            return nullptr;
        };
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-SHIFT")));
        QTRY_VERIFY(inOpenDialogs<ContentButton>(QStringLiteral("task-shift-date")));
        QCOMPARE(form()->draft().workDate, QDate(2026, 12, 16));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-shift-date"))->text(), QStringLiteral("Ngày: 16/12/2026"));
        click(inOpenDialogs<ContentButton>(QStringLiteral("task-shift-date")));
        QDateEdit *shiftDay = nullptr;
        QTRY_VERIFY((shiftDay = openPicker()));
        // Counted from the PC's day, the earliest day in Kiritimati would be the 17th and today's
        // shift could not be picked.
        QCOMPARE(shiftDay->minimumDate(), QDate(2026, 12, 16));
        click(inOpenDialogs<ContentButton>(QStringLiteral("datePickSelect")));
        // openPicker() returns the first picker it finds, so the shift's picker must be gone
        // before the due picker is looked for, or the old one could be taken for it.
        QTRY_VERIFY(!openPicker());
        QCOMPARE(form()->draft().workDate, QDate(2026, 12, 16));
        click(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick")));
        QDateEdit *dueDay = nullptr;
        QTRY_VERIFY((dueDay = openPicker()));
        QCOMPARE(dueDay->minimumDate(), QDate(2026, 12, 16));
        QCOMPARE(dueDay->date(), QDate(2026, 12, 16));
        click(inOpenDialogs<ContentButton>(QStringLiteral("datePickSelect")));
        // The hour select appears only with a due day, so the draft has to hold one before the
        // next line uses the select.
        QTRY_VERIFY(form()->draft().due);
        choose(inOpenDialogs<AppComboBox>(QStringLiteral("task-due-hour")), QStringLiteral("22:00"));
        // 22:00 in the store is 15:00 UTC.
        QCOMPARE(*form()->draft().due, QDateTime(QDate(2026, 12, 16), QTime(15, 0), Qt::UTC));
        QCOMPARE(inOpenDialogs<ContentButton>(QStringLiteral("task-due-pick"))->text(), QStringLiteral("Hạn 22:00 16/12"));
    }

    void pickersShowEmptyAndFailedLists()
    {
        // No active login, every position gone, and the shifts failing.
        for (QJsonObject &account : standin::sampleOrdersOf(*store)->staff)
            account.insert(QStringLiteral("is_active"), false);
        // The sample data is changed before open(), because the form loads its lists from it once
        // it is up.
        standin::samplePositionsOf(*store).clear();
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/shifts"),
                     Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom")));
        QVERIFY(open());
        QTRY_COMPARE(labelText("task-target-empty"), QStringLiteral("Quán chưa có nhân viên nào đang hoạt động."));
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-POSITION")));
        QTRY_COMPARE(labelText("task-target-empty"), QStringLiteral("Chưa có vị trí nào — tạo ở Nhân sự."));
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-SHIFT")));
        // Each poll moves the fixture's clock on by two seconds, so waits measured on that clock
        // run out without taking real time.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::seconds(2));
            return labelText("task-target-error") == QStringLiteral("Đã có lỗi xảy ra");
        }));
        // A list that failed to load offers no select at all, which keeps it apart from a list
        // that loaded and is empty.
        QVERIFY(!targetSelect());
    }

    void checksRunInOrderAndTheBodyGoesOut()
    {
        QVERIFY(open());
        // Nothing typed: the title first, though no target is chosen either.
        click(form()->assignButton());
        QCOMPARE(labelText("task-form-error"), QStringLiteral("Nhập tiêu đề (tối đa 120 ký tự; mô tả tối đa 2000)."));
        // The spaces at both ends are there to show that the title is trimmed: the body further
        // down must hold it without them.
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("  Đếm tiền két  "));
        click(form()->assignButton());
        QCOMPARE(labelText("task-form-error"), QStringLiteral("Chọn người / ca / vị trí nhận việc."));
        QVERIFY(posts().isEmpty());
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-kind-POSITION")));
        QTRY_VERIFY(targetSelect());
        choose(targetSelect(), QStringLiteral("Thu ngân"));
        click(inOpenDialogs<ChoicePill>(QStringLiteral("task-priority-urgent")));
        QVERIFY(form()->draft().urgent);
        click(form()->assignButton());
        // Off while it sends, the error line cleared.
        QVERIFY(form()->isBusy());
        QVERIFY(!form()->assignButton()->isPressEnabled());
        QCOMPARE(labelText("task-form-error"), QString());
        // The form going away is the sign that the server has answered, so the requests can be
        // counted from here on.
        QTRY_VERIFY(!form());
        // Assign was pressed three times, but the first two presses stopped at the checks.
        QCOMPARE(posts().size(), 1);
        const QJsonObject body = posts().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Đếm tiền két"));
        QCOMPARE(body.value(QStringLiteral("priority")).toString(), QStringLiteral("GAP"));
        QCOMPARE(body.value(QStringLiteral("target_kind")).toString(), QStringLiteral("POSITION"));
        // The target goes under a key that depends on its kind. The keys that do not apply, and
        // the due time when none was set, are left out of the body altogether.
        QCOMPARE(body.value(QStringLiteral("target_position_id")).toString(), QStringLiteral("pos-thu-ngan"));
        QVERIFY(!body.contains(QStringLiteral("due_at")));
        QVERIFY(!body.contains(QStringLiteral("target_staff_id")));
    }

    void aRefusedTargetStaysInTheForm()
    {
        QVERIFY(open());
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("Nhận hàng"));
        // A login that went inactive after the list loaded.
        form()->setTargetId(QStringLiteral("acc-staff-6"));
        click(form()->assignButton());
        // This refusal comes from the server, not from the form's own checks, so the line appears
        // only after the answer and must be waited for.
        QTRY_COMPARE(labelText("task-form-error"),
                     QStringLiteral("Không giao được cho đích này (đã nghỉ, đã tắt hoặc không thuộc quán)."));
        QVERIFY(form());
        QVERIFY(!form()->isBusy());
        QVERIFY(form()->assignButton()->isPressEnabled());
        // What the user typed has to survive the refusal, so that another target can be chosen
        // without starting over.
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->text(), QStringLiteral("Nhận hàng"));
    }

    // The reply has status 201 but holds an array where a task is expected. The status alone has
    // to count as success, whatever the body looks like.
    void anOddSuccessReplyStillCloses()
    {
        // The server took the task but answered with no task: it must not
        // be sent a second time.
        f->server.failNext(1, Reply::json(QJsonArray{1, 2}, 201), tasksPath());
        QVERIFY(open());
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("Nhận hàng"));
        form()->setTargetId(QStringLiteral("acc-staff-1"));
        click(form()->assignButton());
        // Closing is what prevents a second task: a form left open with an error would invite
        // another press on Assign.
        QTRY_VERIFY(!form());
        QCOMPARE(posts().size(), 1);
    }

    // A title far over the limit: the field says so under itself and the
    // form's error line appears under the pickers. The dialog grows to hold
    // both while the window has room, and scrolls its body to the line in a
    // short window: the line is whole and on screen, the buttons in view.
    void anErrorAfterALongTitleIsShownWhole_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("scrolls");
        // Two languages times two heights give four rows. The texts differ in length, so they may
        // wrap into a different number of lines.
        for (const bool english : {false, true}) {
            QTest::addRow("%s tall window", english ? "en" : "vi") << english << 1000 << false;
            QTest::addRow("%s short window", english ? "en" : "vi") << english << 560 << true;
        }
    }
    void anErrorAfterALongTitleIsShownWhole()
    {
        QFETCH(bool, english);
        QFETCH(int, windowHeight);
        QFETCH(bool, scrolls);
        // The language is set before the form opens, so the form is built with it from the start.
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        QVERIFY(open(QSize(1000, windowHeight)));
        auto *title = inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"));
        // Sent as key presses to the inner editor, so the field reacts as it does to real typing
        // and not as to a value set by code.
        QTest::keyClicks(title->editor(), QString(300, QLatin1Char('a')));
        // The field does not cut the text at 120, so the limit has to be reported rather than
        // silently applied.
        QCOMPARE(title->text().size(), 300);
        click(form()->assignButton());
        QCOMPARE(labelText("task-form-error"),
                 english ? QStringLiteral("Enter a title (up to 120 characters; description up to 2000).")
                         : QStringLiteral("Nhập tiêu đề (tối đa 120 ký tự; mô tả tối đa 2000)."));
        QLabel *error = inOpenDialogs<QLabel>(QStringLiteral("task-form-error"));
        auto *dialog = inOpenDialogs<AppDialog>(QStringLiteral("new-task-dialog"));
        QVERIFY(dialog);
        QWidget *viewport = dialog->bodyLayout()->viewport();
        // True only if the whole widget lies within the frame. Visibility alone is not enough,
        // since a widget scrolled out of view still counts as visible.
        const auto inside = [](QWidget *w, QWidget *frame) {
            return w->isVisible() && frame->rect().contains(QRect(w->mapTo(frame, QPoint()), w->size()));
        };
        // The first part compares the line's height with what its wrapped text needs at the
        // current width, so a clipped line fails. All parts are polled together, because growing,
        // wrapping and scrolling do not settle in one step.
        QTRY_VERIFY_WITH_TIMEOUT(error->height() >= error->heightForWidth(error->width()) && inside(error, viewport)
                                     && inside(dialog, route) && inside(form()->assignButton(), dialog)
                                     && inside(form()->cancelButton(), dialog),
                                 20000);
        // With room the whole form is on screen; without it the rest is
        // reached through the scroll bar.
        QCOMPARE(dialog->bodyLayout()->verticalScrollBar()->isVisible(), scrolls);
        if (!scrolls)
            QVERIFY(inside(form(), viewport));
        QVERIFY(form());
    }

    void aFailureOfAnotherKindIsShownAndClearsBusy()
    {
        // Without a store the path cannot be built: no HTTP failure, yet it
        // must be caught, said and leave Assign usable.
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        // Opened after the second sign-in, which gives the owner an empty store id in place of the
        // one from init().
        QVERIFY(open());
        inOpenDialogs<AppTextField>(QStringLiteral("task-title-field"))->setText(QStringLiteral("Nhận hàng"));
        // Set directly, so the test does not depend on a staff list loading without a store.
        form()->setTargetId(QStringLiteral("acc-staff-1"));
        click(form()->assignButton());
        QTRY_COMPARE(labelText("task-form-error"), QStringLiteral("Đã có lỗi xảy ra"));
        QVERIFY(!form()->isBusy());
        QVERIFY(form()->assignButton()->isPressEnabled());
        // Looks through all the requests and not just posts(), because a path built without a
        // store would not match the sample store's path and would go unnoticed.
        for (const RecordedRequest &request : f->server.requests())
            QVERIFY2(request.method != u"POST", qPrintable(request.path));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QUOVEN_TEST(NewTaskFormTest)
#include "NewTaskFormTest.moc"
