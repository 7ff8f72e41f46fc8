/*
 * Runs the roster page against an in-process fixture server and compares what it draws and sends
 * with the sample data behind that server. Each test gets a fresh fixture and store from init(),
 * may alter the sample data or arm canned replies, then calls open() to sign in and show the page.
 * Expected shift counts are worked out from the store's own records, not from the widgets, so the
 * two sides can disagree. Taps go through named widgets, dialogs are found among the open routes,
 * and requests are read back from the server's record. Loading is asynchronous, so checks wait on
 * a condition, and checks that nothing happened first let pending work finish.
 */
#include "attendance/RosterWeek.h"
#include "attendance/ui/RosterChip.h"
#include "attendance/ui/RosterScreen.h"
#include "attendance/ui/RosterTapArea.h"
#include "attendance/ui/RosterWeekBody.h"
#include "attendance/ui/RosterWeekView.h"
#include "attendance/ui/ShiftTile.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/AppComboBox.h"
#include "ui/Brand.h"
#include "ui/AppCheckbox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/IconTextButton.h"
#include "ui/PageRefresh.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"

#include <QApplication>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The roster page over the stand-in's sample store: the grid and the list,
// what each tap opens, the requests each dialog sends, and what the page
// offers without "hr.operate".
class RosterScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it must go before the fixture does. Members are destroyed in reverse
    // order of declaration, which gives screen, store, fixture even without cleanup().
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<RosterScreen> screen;

    // Prefixes a path with the sample store's HR root, so "/shifts" becomes
    // "/stores/<id>/hr/shifts". The same text arms replies and looks up recorded requests, which
    // keeps both on one spelling of the path.
    static QString hrPathOf(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Signs in, builds the page and returns once it has data and its layout. Anything that must
    // affect the first load, such as changed sample data or an armed failure, has to be set up
    // before this call. The rights are applied only for a manager; for the owner they are ignored.
    void open(int width = 1000, bool manager = false, QStringList rights = {})
    {
        if (manager) {
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
            // Set after signing in and before the page is built, so the page's very first build
            // already sees exactly these rights.
            f->container->notifier(permissionSetProvider).set(rights);
        } else {
            signInSampleOwner(*f, *store);
        }
        screen = std::make_unique<RosterScreen>(*f->container, [](const QString &) {});
        // The window has to be shown at its final width, since the layout checked below follows
        // from it.
        QVERIFY(showWindow(*screen, QSize(width, 800)));
        // The row for emp-002 serves as the sign that the staff list has arrived and been drawn.
        // Tests that look for a missing row straight after open() depend on this wait.
        QVERIFY(QTest::qWaitFor([this] { return named(QStringLiteral("roster-row-emp-002")) != nullptr; }));
        // Laid out at the window's width: the grid from 900.
        QVERIFY(QTest::qWaitFor([this, width] { return body() && body()->showsGrid() == (width >= 900); }));
    }
    // Searches under the page only and gives null when nothing matches. Widgets inside dialogs are
    // reached through inOpenDialogs() instead.
    QWidget *named(const QString &name) const { return screen->findChild<QWidget *>(name); }
    // Looked up on each call because a change of week or of layout can replace the body. It may be
    // null in between, so waiting code tests it before using it.
    RosterWeekBody *body() const { return screen->findChild<RosterWeekBody *>(); }
    // The sample week's shifts (not called off) of one employee's day.
    int shiftsOn(const QString &employeeId, const QDate &day) const
    {
        // Counts straight from the store's records at the time of the call. All three tests must
        // hold: same employee, same work date in the query format, and a status other than
        // CANCELLED.
        int n = 0;
        for (const QJsonValue &value : standin::sampleTimePayOf(*store).assignments) {
            const QJsonObject a = value.toObject();
            if (a.value(QStringLiteral("employee_id")).toString() == employeeId
                && a.value(QStringLiteral("work_date")).toString() == formatQueryDate(day)
                && a.value(QStringLiteral("status")).toString() != u"CANCELLED")
                ++n;
        }
        return n;
    }
    // The first day of the shown week on which `employeeId` has `count` shifts.
    QDate dayWith(const QString &employeeId, int count) const
    {
        // Looks for exactly `count` shifts, not at least that many, going through offsets 0 to 6
        // from the week the page shows now. The result therefore depends on which week is open
        // when it is called.
        for (int i = 0; i < 7; ++i)
            if (shiftsOn(employeeId, screen->weekStart().addDays(i)) == count)
                return screen->weekStart().addDays(i);
        // A null date means no day matched; callers test isValid() before tapping.
        return {};
    }
    // Someone still on the staff with `count` shifts on a day of the shown
    // week, and that day.
    std::pair<QString, QDate> someoneWith(int count) const
    {
        // Tries emp-002 to emp-012 in order and takes the first employee with a matching day. The
        // number is padded to three digits, so 2 gives "emp-002" and 12 gives "emp-012". emp-007
        // is passed over because that person has left and has no row to tap.
        for (int n = 2; n <= 12; ++n) {
            const QString id = QStringLiteral("emp-%1").arg(n, 3, 10, QLatin1Char('0'));
            if (id == u"emp-007")
                continue;
            const QDate day = dayWith(id, count);
            if (day.isValid())
                return {id, day};
        }
        // An empty id with a null date, so checking the date alone tells the caller that nobody
        // fitted.
        return {};
    }
    void tapDay(const QString &employeeId, const QDate &day, bool grid = true)
    {
        // The grid and the list name their tap areas differently: "roster-cell-" in the grid,
        // "roster-day-" in the list, each followed by the employee id, a dash and the date. Asking
        // for the wrong layout finds no widget, and the failure message then shows the full name.
        const QString name = (grid ? QStringLiteral("roster-cell-") : QStringLiteral("roster-day-")) + employeeId + u'-'
            + formatQueryDate(day);
        auto *cell = screen->findChild<RosterTapArea *>(name);
        QVERIFY2(cell, qPrintable(name));
        click(cell);
    }
    // The open dialog holding the widget named `name`, or a label reading
    // `name` (the window list has no stacking order).
    static DialogRoute *routeOf(const QString &name)
    {
        // Tries the object name of the card and its descendants first, then an exact match on
        // label text, and returns null if no route fits. The text match is how a confirmation is
        // found by its title.
        for (DialogRoute *route : openDialogRoutes()) {
            QWidget *card = route->card();
            // A route that is closing can still be in the list, and acting on it would not reach
            // the dialog meant by the test.
            if (!card || route->isClosing())
                continue;
            if (card->objectName() == name || card->findChild<QWidget *>(name))
                return route;
            for (QLabel *label : card->findChildren<QLabel *>())
                if (label->text() == name)
                    return route;
        }
        return nullptr;
    }
    // The date dialog over the bulk dialog (which is not one itself).
    static DialogRoute *pickerRoute()
    {
        // Picks the first route that is not closing and for which datePickerOf() finds a date
        // editor. Null therefore also serves as the sign that no date dialog is left open.
        for (DialogRoute *route : openDialogRoutes())
            if (!route->isClosing() && route->card() && !route->card()->findChild<QWidget *>(QStringLiteral("bulk-assign"))
                && datePickerOf(route))
                return route;
        return nullptr;
    }
    static void closeResult()
    {
        // Needs the result dialog to be open already, so callers wait for resultShown() first.
        DialogRoute *route = routeOf(QStringLiteral("resultDialog"));
        QVERIFY(route);
        route->dismiss();
    }
    static void press(const QString &name)
    {
        // Looks the button up at the moment of the click, so no pointer into a dialog is kept over
        // a wait. When it is not there, the failure names it.
        auto *button = inOpenDialogs<QWidget>(name);
        QVERIFY2(button, qPrintable(name));
        click(button);
    }
    static bool resultShown() { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }
    void resize(int width)
    {
        // Only the width changes; the height stays at the 800 used by open(). The events are run
        // at once because the toolbar checks that follow some resizes do not wait.
        screen->resize(width, 800);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. Sample data edited
    // by one run, such as retired templates, therefore does not carry over into the next.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // The store takes the fixture's server, so the fixture has to exist first. Its routes are
        // installed before any test signs in.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Runs after failed tests too, when dialogs may still be open. They are dismissed while
        // the page and the container still exist.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *route = qobject_cast<DialogRoute *>(top))
                route->dismiss();
        // The page was built on the fixture's container and the store on its server, so the users
        // go first and the fixture last. The events run afterwards keep leftover posted work from
        // spilling into the next test.
        screen.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // Checks the current week cell by cell against the store, after the rows, the staff who must
    // be missing and today's heading.
    void theWeekGridShowsTheStaffAndTheirShifts()
    {
        open();
        QCOMPARE(screen->weekStart(), rosterWeekStart(storeToday()));
        QVERIFY(body()->showsGrid());
        QVERIFY(named(QStringLiteral("roster-row-emp-004")));   // on leave: still rostered
        QVERIFY(!named(QStringLiteral("roster-row-emp-007")));  // left
        auto *head = screen->findChild<QLabel *>(QStringLiteral("roster-head-") + formatQueryDate(storeToday()));
        QVERIFY(head && head->property("today").toBool());
        // Every cell: at most two chips, the rest in "+N ca"; called-off
        // shifts count nowhere.
        for (const QString &employee : {QStringLiteral("emp-002"), QStringLiteral("emp-003"), QStringLiteral("emp-005")}) {
            // The employees and days are fixed but the counts are not: whatever the sample data
            // holds for a cell decides what is expected there.
            for (int i = 0; i < 7; ++i) {
                const QDate day = screen->weekStart().addDays(i);
                QWidget *cell = named(QStringLiteral("roster-cell-") + employee + u'-' + formatQueryDate(day));
                QVERIFY(cell);
                // With three shifts the cell must hold two chips and "+1 ca"; with two it holds
                // two chips and no overflow; with none it holds only the blank marker.
                const int n = shiftsOn(employee, day);
                QCOMPARE(cell->findChildren<RosterChip *>(QStringLiteral("roster-chip")).size(), qMin(n, 2));
                const QList<RosterChip *> more = cell->findChildren<RosterChip *>(QStringLiteral("roster-overflow"));
                QCOMPARE(more.size(), n > 2 ? 1 : 0);
                if (n > 2)
                    QCOMPARE(more.first()->text(), QStringLiteral("+%1 ca").arg(n - 2));
                // Compared in both directions: the blank must be there on an empty day and must be
                // absent as soon as there is one shift.
                QCOMPARE(bool(cell->findChild<QWidget *>(QStringLiteral("roster-blank"))), n == 0);
            }
        }
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("roster-range"))->text(), rosterWeekLabel(screen->weekStart()));
    }

    void pastShiftsCarryTheirDotAndTemplateColour()
    {
        open();
        // Every day of the previous week lies before today, whatever weekday the test runs on, so
        // the shifts shown there are past ones.
        click(named(QStringLiteral("roster-previous")));
        const QDate previous = rosterWeekStart(storeToday()).addDays(-7);
        QVERIFY(QTest::qWaitFor([this, previous] { return screen->weekStart() == previous && body() != nullptr; }));
        // The dots come with the statuses.
        QVERIFY(QTest::qWaitFor([this] {
            // One dot is enough to show that the statuses have arrived. The colour loop below runs
            // only after that, so it reads chips that are fully loaded.
            int dots = 0;
            for (RosterChip *chip : screen->findChildren<RosterChip *>(QStringLiteral("roster-chip")))
                dots += chip->dot().has_value();
            return dots > 0;
        }));
        // Ca sáng's template is #2563EB: its names are drawn in entry 0's text colour.
        for (RosterChip *chip : screen->findChildren<RosterChip *>(QStringLiteral("roster-chip")))
            if (chip->text() == u"Ca sáng")
                QCOMPARE(chip->textColour(), QColor::fromRgb(shiftPaletteAt(0).text));
    }

    void missingTemplatesLeaveANoteAndNameColours()
    {
        // Refused outright (a 5xx would be retried first).
        f->server.failNext(50, Reply::error(400, QStringLiteral("BAD_REQUEST")), hrPathOf(QStringLiteral("/shifts")));
        // Opened after the refusals are armed, so the first load of the templates already fails.
        // The count of 50 makes repeated loads fail as well. The shifts themselves still load,
        // which is why open() can finish.
        open();
        QVERIFY(QTest::qWaitFor([this] {
            auto *note = screen->findChild<QLabel *>(QStringLiteral("roster-note"));
            return note && note->isVisible() && note->text() == u"Không tải được danh sách";
        }));
        // Without this flag the loop would also pass on a week with no morning shift, having
        // compared no colour at all.
        bool sawMorning = false;
        for (RosterChip *chip : screen->findChildren<RosterChip *>(QStringLiteral("roster-chip"))) {
            QVERIFY(!chip->dot());
            if (chip->text() == u"Ca sáng") {
                sawMorning = true;
                // No template means no stored colour, so the expected entry is the one derived
                // from the shift's name with std::nullopt as its colour.
                QCOMPARE(chip->textColour(), QColor::fromRgb(shiftPaletteEntry(QStringLiteral("Ca sáng"), std::nullopt).text));
            }
        }
        QVERIFY(sawMorning);
    }

    // Tests both limits from each side: 900 is the narrowest grid and 899 the widest list, while
    // 680 is the narrowest width with the toolbar in one row and 679 already breaks it.
    void widthsDecideTheLayout()
    {
        open(1000);
        // This pointer is kept over all the resizes, unlike body(), which is looked up afresh
        // because the switch between list and grid changes it.
        auto *view = screen->findChild<RosterWeekView *>();
        resize(899);
        QVERIFY(QTest::qWaitFor([this] { return body() && !body()->showsGrid(); }));
        QVERIFY(view->toolbarInOneRow());
        // The list: a day line per day with its first shift and "+N ca" for
        // the rest, "Nghỉ" on a free day, today's label in teal.
        for (const QString &employee : {QStringLiteral("emp-002"), QStringLiteral("emp-003"), QStringLiteral("emp-005")}) {
            for (int i = 0; i < 7; ++i) {
                const QDate day = screen->weekStart().addDays(i);
                QWidget *line = named(QStringLiteral("roster-day-") + employee + u'-' + formatQueryDate(day));
                QVERIFY(line);
                // The list shows one chip where the grid shows two, so three shifts give one chip
                // and "+2 ca" here, against "+1 ca" in the grid.
                const int n = shiftsOn(employee, day);
                QCOMPARE(line->findChildren<RosterChip *>(QStringLiteral("roster-chip")).size(), qMin(n, 1));
                const QList<RosterChip *> more = line->findChildren<RosterChip *>(QStringLiteral("roster-overflow"));
                QCOMPARE(more.size(), n > 1 ? 1 : 0);
                if (n > 1)
                    QCOMPARE(more.first()->text(), QStringLiteral("+%1 ca").arg(n - 1));
                QCOMPARE(bool(line->findChild<QLabel *>(QStringLiteral("roster-off"))), n == 0);
                QCOMPARE(line->findChild<QLabel *>(QStringLiteral("roster-day-label"))->property("today").toBool(),
                         day == storeToday());
            }
        }
        resize(680);
        QVERIFY(view->toolbarInOneRow());
        resize(679);
        QVERIFY(!view->toolbarInOneRow());
        // Widening again must bring the grid back, so the switch is tested in both directions and
        // not just on the way down.
        resize(900);
        QVERIFY(QTest::qWaitFor([this] { return body() && body()->showsGrid(); }));
        QVERIFY(view->toolbarInOneRow());
    }

    // Walks this week, one and two weeks ahead, back to this week in one jump, then one week
    // behind. Each step waits for the previous one to show before the next click.
    void theWeekStepsAndThisWeek()
    {
        open();
        const QDate current = rosterWeekStart(storeToday());
        // The old week's view leaves later: only what is shown counts.
        const auto shows = [this](const QDate &week) {
            // Two range labels can exist while one view replaces the other, so all of them are
            // searched and only a visible one with the right text counts. Visibility is measured
            // relative to the page.
            bool labelled = false;
            for (QLabel *range : screen->findChildren<QLabel *>(QStringLiteral("roster-range")))
                labelled = labelled || (range->isVisibleTo(screen.get()) && range->text() == rosterWeekLabel(week));
            return screen->weekStart() == week && labelled && body() != nullptr;
        };
        // Shown on the current week too, where it changes nothing.
        click(named(QStringLiteral("roster-this-week")));
        QVERIFY(QTest::qWaitFor([&] { return shows(current); }));
        click(named(QStringLiteral("roster-next")));
        QVERIFY(QTest::qWaitFor([&] { return shows(current.addDays(7)); }));
        // Another week has no teal day.
        const QString nextMonday = QStringLiteral("roster-head-") + formatQueryDate(current.addDays(7));
        // Waits for a visible heading of the new week first. Otherwise the check for a marked day
        // could run before there are any new headings and prove nothing.
        QVERIFY(QTest::qWaitFor([&] {
            for (QLabel *head : screen->findChildren<QLabel *>(nextMonday))
                if (head->isVisibleTo(screen.get()))
                    return true;
            return false;
        }));
        for (QLabel *head : screen->findChildren<QLabel *>())
            if (head->objectName().startsWith(QStringLiteral("roster-head-")) && head->isVisibleTo(screen.get()))
                QVERIFY(!head->property("today").toBool());
        click(named(QStringLiteral("roster-next")));
        QVERIFY(QTest::qWaitFor([&] { return shows(current.addDays(14)); }));
        // The key joins the first and last day of the range with '|', so the recorded from and to
        // values are joined the same way. This shows that the week's shifts were asked for, not
        // just that the label moved.
        const QString key = rosterRangeKey(current.addDays(14));
        QVERIFY(QTest::qWaitFor([&] {
            for (const RecordedRequest &r : f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/assignments"))))
                if (r.queryValue(QStringLiteral("from")) + u'|' + r.queryValue(QStringLiteral("to")) == key)
                    return true;
            return false;
        }));
        // Two weeks ahead at this point, so the button has to jump straight to the current week
        // and not step back by one.
        click(named(QStringLiteral("roster-this-week")));
        QVERIFY(QTest::qWaitFor([&] { return shows(current); }));
        click(named(QStringLiteral("roster-previous")));
        QVERIFY(QTest::qWaitFor([&] { return shows(current.addDays(-7)); }));
    }

    // Both ways into rostering must stop at the same message, so the test runs once for each
    // button.
    void withoutActiveTemplatesNothingOpens_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("assign") << QStringLiteral("roster-assign");
        QTest::newRow("bulk assign") << QStringLiteral("roster-bulk");
    }
    void withoutActiveTemplatesNothingOpens()
    {
        QFETCH(QString, opener);
        // Every template retired: listed in the templates dialog, offered
        // nowhere for rostering.
        QJsonArray &shifts = standin::sampleTimePayOf(*store).shifts;
        // `shifts` refers to the store's own array, so the edits reach the server's answers.
        // QJsonArray::at() hands back a value, so changing the object alone would do nothing;
        // replace() writes it back.
        for (qsizetype i = 0; i < shifts.size(); ++i) {
            QJsonObject shift = shifts.at(i).toObject();
            shift.insert(QStringLiteral("is_active"), false);
            shifts.replace(i, shift);
        }
        // Opened only after the templates are retired, so the page never loads an active one.
        open();
        click(named(opener));
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        QVERIFY(openDialogShows(QStringLiteral("Chưa có mẫu ca. Thêm mẫu (Sáng/Chiều/Tối) rồi mới xếp được lịch.")));
        // The message takes the place of both forms, and no assignment request may have gone out
        // either.
        QVERIFY(!inOpenDialogs(QStringLiteral("assign-shift")));
        QVERIFY(!inOpenDialogs(QStringLiteral("bulk-assign")));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), hrPathOf(QStringLiteral("/assignments/bulk"))).isEmpty());
    }

    void anEmptyDayOpensAssignForThatEmployeeAndWeekday()
    {
        open();
        // Taken from the store after open(), because the search runs over the week the page shows.
        const auto [who, free] = someoneWith(0);
        QVERIFY(free.isValid());
        tapDay(who, free);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("assign-shift")) != nullptr; }));
        QCOMPARE(inOpenDialogs<AppComboBox>(QStringLiteral("assign-employee"))->selected().toString(), who);
        // The pills are numbered 1 to 7 like QDate::dayOfWeek(), so a tapped Wednesday must leave
        // only pill 3 selected.
        for (int d = 1; d <= 7; ++d)
            QCOMPARE(inOpenDialogs<ChoicePill>(QStringLiteral("assign-day-%1").arg(d))->isSelected(), d == free.dayOfWeek());
        auto *submit = inOpenDialogs<AccentButton>(QStringLiteral("assign-submit"));
        // One employee and one weekday within a single week make one shift, which is the number on
        // the button.
        QCOMPARE(submit->text(), QStringLiteral("Xếp 1 ca"));
        // Every weekday off: nothing to send.
        click(inOpenDialogs<ChoicePill>(QStringLiteral("assign-day-%1").arg(free.dayOfWeek())));
        QVERIFY(!submit->isEnabled());
        // The second click turns the same weekday on again; without it the submit would stay
        // disabled and no request would follow.
        click(inOpenDialogs<ChoicePill>(QStringLiteral("assign-day-%1").arg(free.dayOfWeek())));
        click(inOpenDialogs<ShiftTile>(QStringLiteral("assign-tile-sh-chieu")));
        click(submit);
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        QVERIFY(openDialogShows(QStringLiteral("Đã xếp 1 ca")));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), hrPathOf(QStringLiteral("/assignments/bulk")));
        QCOMPARE(posts.size(), 1);
        const QJsonObject sent = posts.first().jsonObject();
        QCOMPARE(sent.value(QStringLiteral("employee_ids")).toArray(), QJsonArray{who});
        QCOMPARE(sent.value(QStringLiteral("shift_id")).toString(), QStringLiteral("sh-chieu"));
        // The range covers the whole shown week, from its start to six days later, and the weekday
        // list narrows it to the tapped day. For a Wednesday that is seven days with [3], hence
        // one shift.
        QCOMPARE(sent.value(QStringLiteral("from_date")).toString(), formatQueryDate(screen->weekStart()));
        QCOMPARE(sent.value(QStringLiteral("to_date")).toString(), formatQueryDate(screen->weekStart().addDays(6)));
        QCOMPARE(sent.value(QStringLiteral("weekdays")).toArray(), QJsonArray{free.dayOfWeek()});
        closeResult();
        // The new shift shows in the rebuilt grid.
        const QString cell = QStringLiteral("roster-cell-") + who + u'-' + formatQueryDate(free);
        // The cell is found again on each poll because the grid is rebuilt after the save. The day
        // was empty before, so exactly one chip means the new shift and nothing else.
        QVERIFY(QTest::qWaitFor([this, cell] {
            QWidget *c = named(cell);
            return c && c->findChildren<RosterChip *>(QStringLiteral("roster-chip")).size() == 1;
        }));
    }

    void removingAShiftAsksAndReloadsEvenAfterAFailure()
    {
        open();
        // A day with exactly one shift, so the button numbered 0 can only mean that shift and the
        // heading below has a single match.
        const auto [who, busy] = someoneWith(1);
        QVERIFY(busy.isValid());
        tapDay(who, busy);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("roster-day-dialog")) != nullptr; }));
        QVERIFY(inOpenDialogs(QStringLiteral("roster-day-add")));
        press(QStringLiteral("roster-day-remove-0"));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Bỏ ca này?")); }));
        // Built from the store's record as "<employee name> · <shift name>", so the confirmation
        // must name the very shift about to be removed.
        QString heading;
        for (const QJsonValue &value : standin::sampleTimePayOf(*store).assignments) {
            const QJsonObject a = value.toObject();
            if (a.value(QStringLiteral("employee_id")).toString() == who
                && a.value(QStringLiteral("work_date")).toString() == formatQueryDate(busy)
                && a.value(QStringLiteral("status")).toString() != u"CANCELLED")
                heading = a.value(QStringLiteral("employee_name")).toString() + QStringLiteral(" · ")
                    + a.value(QStringLiteral("shift_name")).toString();
        }
        QVERIFY(openDialogShows(heading));
        // Cancelled: nothing sent.
        routeOf(QStringLiteral("Bỏ ca này?"))->closeWith(false);
        // An unwanted request could still be on its way, so traffic has to settle before its
        // absence means anything. The lookup uses the route pattern with {id}, which covers a
        // removal of any assignment.
        QVERIFY(settleRequests(f->server));
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), hrPathOf(QStringLiteral("/assignments/{id}"))).isEmpty());

        tapDay(who, busy);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("roster-day-remove-0")) != nullptr; }));
        press(QStringLiteral("roster-day-remove-0"));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Bỏ ca này?")); }));
        // Armed only when the confirmation is open, so that no earlier load uses up the single
        // failure. One 500 must be enough to show "Thất bại", so the removal may not be quietly
        // tried again and succeed.
        f->server.failNext(1, Reply::error(500, QStringLiteral("BOOM")), QString());
        // Counted before confirming, so any later increase is a reload caused by the failed
        // removal. The page has to ask again because it cannot know what the server kept.
        const qsizetype loads = f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/assignments"))).size();
        routeOf(QStringLiteral("Bỏ ca này?"))->closeWith(true);
        QVERIFY(QTest::qWaitFor([] { return resultShown() && openDialogShows(QStringLiteral("Thất bại")); }));
        closeResult();
        QVERIFY(QTest::qWaitFor([this, loads] {
            return f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/assignments"))).size() > loads;
        }));
    }

    void withoutOperateTheRosterIsReadOnly()
    {
        // Signs in as the manager with the read right alone; the owner's sign-in would not apply
        // the list.
        open(1000, true, {QStringLiteral("hr.read")});
        QVERIFY(!named(QStringLiteral("roster-assign")));
        QVERIFY(!named(QStringLiteral("roster-bulk")));
        QVERIFY(named(QStringLiteral("roster-templates")));
        const auto [idle, free] = someoneWith(0);
        QVERIFY(free.isValid());
        tapDay(idle, free);
        // Tapping a free day must do nothing here, and that can be checked only after anything it
        // might have started has had time to run.
        QVERIFY(settleRequests(f->server));
        QVERIFY(openDialogRoutes().isEmpty());
        const auto [who, busy] = someoneWith(1);
        QVERIFY(busy.isValid());
        tapDay(who, busy);
        // A day with shifts still opens for reading, but without its add and remove buttons.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("roster-day-dialog")) != nullptr; }));
        QVERIFY(!inOpenDialogs(QStringLiteral("roster-day-add")));
        QVERIFY(!inOpenDialogs(QStringLiteral("roster-day-remove-0")));
        routeOf(QStringLiteral("roster-day-dialog"))->dismiss();
        click(named(QStringLiteral("roster-templates")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("template-row-sh-dem")) != nullptr; }));
        QVERIFY(!inOpenDialogs(QStringLiteral("template-add")));
        QVERIFY(!inOpenDialogs(QStringLiteral("template-edit")));
        // With the right granted, the page offers its writes at once.
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.operate")});
        // The templates dialog is still open when the right arrives, so both the page and that
        // dialog must pick up the change without being reopened.
        QVERIFY(QTest::qWaitFor([this] { return named(QStringLiteral("roster-bulk")) != nullptr; }));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("template-add")) != nullptr; }));
    }

    void bulkAssignKeepsTheRangeRuleAndTickingOrder()
    {
        open();
        click(named(QStringLiteral("roster-bulk")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("bulk-assign")) != nullptr; }));
        // Looked up at each step: nothing of an open dialog is held across a wait.
        const auto submitOn = [] {
            auto *submit = inOpenDialogs<AccentButton>(QStringLiteral("bulk-submit"));
            return submit && submit->isEnabled();
        };
        const auto errorShown = [] {
            auto *error = inOpenDialogs<QLabel>(QStringLiteral("bulk-range-error"));
            return error && error->isVisible()
                && error->text() == u"Ngày kết thúc phải bằng hoặc sau ngày bắt đầu";
        };
        QVERIFY(!submitOn());
        // Ticked as 005 then 003, against their number order, so the request can show that the
        // ticking order is kept.
        click(inOpenDialogs<AppCheckbox>(QStringLiteral("bulk-staff-emp-005")));
        click(inOpenDialogs<AppCheckbox>(QStringLiteral("bulk-staff-emp-003")));
        QVERIFY(openDialogShows(QStringLiteral("Nhân viên (2 đã chọn)")));
        // Submit is already enabled although no weekday pill has been clicked. A weekday is thus
        // no condition here, unlike in the single assign dialog, where turning the last one off
        // disables the button.
        QVERIFY(submitOn());
        // The end picker: a year either side of today; an end before the
        // start is kept, named, and blocks the submit.
        press(QStringLiteral("bulk-end"));
        QVERIFY(QTest::qWaitFor([] { return pickerRoute() != nullptr; }));
        QDateEdit *picker = datePickerOf(pickerRoute());
        QVERIFY(picker);
        QCOMPARE(picker->minimumDate(), storeToday().addDays(-365));
        QCOMPARE(picker->maximumDate(), storeToday().addDays(365));
        // The day before the shown week, and so before the start date the dialog opened with. It
        // later becomes the end of a valid range.
        const QDate before = screen->weekStart().addDays(-1);
        // Closing the route with a date stands for picking that date, without going through the
        // calendar's own controls.
        pickerRoute()->closeWith(before);
        QVERIFY(QTest::qWaitFor([errorShown] { return errorShown(); }));
        QVERIFY(!submitOn());
        // The first date dialog must be gone before the next opens, or the following wait could be
        // met by the old one.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("bulk-start")) != nullptr && pickerRoute() == nullptr; }));
        press(QStringLiteral("bulk-start"));
        QVERIFY(QTest::qWaitFor([] { return pickerRoute() != nullptr; }));
        // Six days before the end, so the range becomes the full previous week: week start minus 7
        // to week start minus 1. With the order right again the error must go and the submit
        // return.
        pickerRoute()->closeWith(before.addDays(-6));
        QVERIFY(QTest::qWaitFor([errorShown] { return !errorShown(); }));
        QVERIFY(submitOn());
        // Clicked as 6 then 2, yet the request must carry [2, 6]: weekdays are sent in order,
        // while employees keep the order of ticking. That exactly these two arrive also shows that
        // none were selected at first.
        click(inOpenDialogs<ChoicePill>(QStringLiteral("bulk-day-6")));
        click(inOpenDialogs<ChoicePill>(QStringLiteral("bulk-day-2")));
        press(QStringLiteral("bulk-submit"));
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), hrPathOf(QStringLiteral("/assignments/bulk")));
        QCOMPARE(posts.size(), 1);
        const QJsonObject sent = posts.first().jsonObject();
        // The extra parentheses around the array are needed because the preprocessor would take
        // the comma inside the braces as a separator between macro arguments.
        QCOMPARE(sent.value(QStringLiteral("employee_ids")).toArray(),
                 (QJsonArray{QStringLiteral("emp-005"), QStringLiteral("emp-003")}));
        QCOMPARE(sent.value(QStringLiteral("from_date")).toString(), formatQueryDate(before.addDays(-6)));
        QCOMPARE(sent.value(QStringLiteral("to_date")).toString(), formatQueryDate(before));
        QCOMPARE(sent.value(QStringLiteral("weekdays")).toArray(), (QJsonArray{2, 6}));
    }

    void resultsShowOnlyWhileThePageIsOpen()
    {
        // Created before the page, so it covers the traffic of the whole test, including the
        // answer that arrives after the page has gone.
        TrafficCapture traffic;
        open();
        const QString path = hrPathOf(QStringLiteral("/assignments/bulk"));
        // failNext() supplies a canned reply of any kind; this one is a success with two shifts
        // created. An answer like this would normally bring up the result dialog.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("created"), 2}}), path);
        // The answer is held back until the page has gone, however slow the
        // machine, so it lands on a closed page.
        f->server.holdAnswers(path);
        click(named(QStringLiteral("roster-assign")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("assign-submit")) != nullptr; }));
        press(QStringLiteral("assign-submit"));
        // The request has to reach the server before the page is destroyed. Otherwise the test
        // could pass simply because nothing was sent.
        QVERIFY(QTest::qWaitFor([this] {
            return !f->server.requestsTo(QStringLiteral("POST"), hrPathOf(QStringLiteral("/assignments/bulk"))).isEmpty();
        }));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        // The order matters: the answer is confirmed as held, the page is destroyed, and only then
        // is the answer let go.
        screen.reset();
        f->server.releaseHeldAnswers();
        // The late answer reaches the app, which would show its result now.
        QTRY_VERIFY_WITH_TIMEOUT(endsSeenByClient(QStringLiteral("/assignments/bulk")) >= 1, 20000);
        // Runs whatever the late answer queued, so that a result dialog would have had its chance
        // to appear before the check.
        runPostedWork();
        QVERIFY(!resultShown());
    }

    void templatesAreListedAddedAndEditedKeepingTheirFlag()
    {
        open();
        click(named(QStringLiteral("roster-templates")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("template-row-sh-dem")) != nullptr; }));
        // Overnight marked; 06:00-14:00 not.
        QVERIFY(inOpenDialogs(QStringLiteral("template-row-sh-dem"))->findChild<ElidedLabel *>(QStringLiteral("template-text"))->text().endsWith(
            QStringLiteral(" (Qua đêm)")));
        QVERIFY(!inOpenDialogs(QStringLiteral("template-row-sh-sang"))->findChild<ElidedLabel *>(QStringLiteral("template-text"))->text().contains(
            QStringLiteral("Qua đêm")));
        // Only its Close closes it.
        QTest::keyClick(routeOf(QStringLiteral("shift-templates")), Qt::Key_Escape);
        // The key press may act through posted events, so these run before the dialog is checked
        // to be still open.
        runPostedWork();
        QVERIFY(inOpenDialogs(QStringLiteral("shift-templates")));

        // Edit the retired template: saved with its own flag, times as HH:mm.
        QWidget *retired = inOpenDialogs(QStringLiteral("template-row-sh-cu"));
        // Searched within the row, because the edit buttons share one name and a search over the
        // dialog could hit another template.
        click(retired->findChild<IconTextButton *>(QStringLiteral("template-edit")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("shift-template-form")) != nullptr; }));
        // Typed without the leading zero on purpose; the request must carry it as "07:30".
        inOpenDialogs<AppTextField>(QStringLiteral("template-start"))->setText(QStringLiteral("7:30"));
        press(QStringLiteral("template-save"));
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        const QList<RecordedRequest> patches = f->server.requestsTo(QStringLiteral("PATCH"), hrPathOf(QStringLiteral("/shifts/sh-cu")));
        QCOMPARE(patches.size(), 1);
        // Editing must not bring a retired template back into use, so the flag goes out as it was
        // stored.
        QCOMPARE(patches.first().jsonObject().value(QStringLiteral("is_active")), QJsonValue(false));
        QCOMPARE(patches.first().jsonObject().value(QStringLiteral("start_time")).toString(), QStringLiteral("07:30"));
        closeResult();

        // A new one starts on the next free colour (0, 1, 3 and the overnight's
        // name colour are taken by the active ones).
        QVERIFY(QTest::qWaitFor([] { return openDialogRoutes().size() == 1; }));
        press(QStringLiteral("template-add"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("shift-template-form")) != nullptr; }));
        // Filled from all the stored shifts, whatever their is_active flag, and read after the
        // edit above. The expected colour is computed from them and not written as a number, so it
        // follows changes in the sample data.
        QList<ShiftTemplate> active;
        for (const QJsonValue &v : standin::sampleTimePayOf(*store).shifts)
            active.append(ShiftTemplate::fromJson(v.toObject()));
        const int next = nextFreeShiftColour(active);
        // The form must have this colour picked before anything is typed, and the same index must
        // reach the request as its colour text.
        QVERIFY(inOpenDialogs(QStringLiteral("template-colour-%1").arg(next))->property("picked").toBool());
        inOpenDialogs<AppTextField>(QStringLiteral("template-name"))->setText(QStringLiteral("Ca tối"));
        inOpenDialogs<AppTextField>(QStringLiteral("template-start"))->setText(QStringLiteral("18:00"));
        inOpenDialogs<AppTextField>(QStringLiteral("template-end"))->setText(QStringLiteral("23:00"));
        const qsizetype loads = f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/shifts"))).size();
        press(QStringLiteral("template-save"));
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        const QList<RecordedRequest> posts = f->server.requestsTo(QStringLiteral("POST"), hrPathOf(QStringLiteral("/shifts")));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().jsonObject().value(QStringLiteral("color")).toString(), paletteColourText(next));
        QCOMPARE(posts.first().jsonObject().value(QStringLiteral("is_active")), QJsonValue(true));
        // The key must be present with an explicit null. For a missing key QJsonObject::value()
        // gives Undefined, which does not equal Null, so leaving the field out would fail here.
        QCOMPARE(posts.first().jsonObject().value(QStringLiteral("late_grace_minutes")), QJsonValue(QJsonValue::Null));
        closeResult();
        QVERIFY(QTest::qWaitFor([this, loads] {
            return f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/shifts"))).size() > loads;
        }));
        // The templates dialog stays open during the save, so its list must take in the new row by
        // itself. The text has to match exactly, with two spaces after the name and an en dash
        // between the times.
        QVERIFY(QTest::qWaitFor([] {
            for (QWidget *card : openDialogCards())
                for (ElidedLabel *label : card->findChildren<ElidedLabel *>(QStringLiteral("template-text")))
                    if (label->text() == u"Ca tối  18:00–23:00")
                        return true;
            return false;
        }));
    }

    void aCreateReplyThatIsNoObjectStillSucceeds()
    {
        open();
        click(named(QStringLiteral("roster-templates")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("template-add")) != nullptr; }));
        press(QStringLiteral("template-add"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("shift-template-form")) != nullptr; }));
        // Only the name is filled in; the times stay as the form set them, which must be enough to
        // save.
        inOpenDialogs<AppTextField>(QStringLiteral("template-name"))->setText(QStringLiteral("Ca x"));
        // Stored, with a reply that is no template: still a success, so the
        // owner does not save it twice.
        f->server.failNext(1, Reply::raw("OK", "text/plain", 201), hrPathOf(QStringLiteral("/shifts")));
        // The reply is armed just before this press and not earlier, because the page loads its
        // templates from the same path and could have used it up.
        press(QStringLiteral("template-save"));
        QVERIFY(QTest::qWaitFor([] { return resultShown(); }));
        QVERIFY(openDialogShows(QStringLiteral("Thành công")));
    }

    void theRefreshReloadsShiftsAndTemplates()
    {
        open();
        // Found by type and triggered directly, so the test covers what a refresh reloads and not
        // the gesture that starts it.
        auto *refresh = screen->findChild<PageRefresh *>();
        QVERIFY(refresh);
        // Both counts are taken after open() has made its own loads. Each must then grow, so a
        // refresh that reloads only the shifts or only the templates does not pass.
        const qsizetype shifts = f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/shifts"))).size();
        const qsizetype roster = f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/assignments"))).size();
        refresh->refresh();
        QVERIFY(QTest::qWaitFor([&] {
            return f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/shifts"))).size() > shifts
                && f->server.requestsTo(QStringLiteral("GET"), hrPathOf(QStringLiteral("/assignments"))).size() > roster;
        }));
    }
};

// The class declares Q_OBJECT inside a .cpp file, so moc's output has to be included here, after
// the full class definition, for its slots to be found and linked.
QUOVEN_TEST(RosterScreenTest)
#include "RosterScreenTest.moc"
