/*
 * Runs the employee profile widgets and their confirmation flows against a sample store installed
 * on the fixture's server, then checks what is drawn and which requests went out. Where rights
 * matter, a test signs in as the owner or a manager; it then builds a card, a tab or the whole
 * profile, and presses its buttons or starts a flow directly. Results are read back through object
 * names, visible texts and the server's request log. The fixture and the store live in two members
 * that init builds and cleanup tears down around each test run, so a sign-in has to happen inside
 * the test that relies on it.
 */
#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "staff/HrProviders.h"
#include "staff/ui/EmployeeActionFlows.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/ui/EmployeeProfileTabs.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/StatusChip.h"

#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Builds a record in memory that the account card can be given without asking the server. hasLogin
// is set to true here, so a case without a login has to clear it afterwards.
Employee withLogin(const QString &role, const QString &status, bool active, const QString &state)
{
    Employee e;
    e.id = QStringLiteral("emp-x");
    e.fullName = QStringLiteral("Người Thử");
    e.status = status;
    e.hasLogin = true;
    e.accountActive = active;
    e.accountRole = role;
    e.accountState = state;
    return e;
}

// The label/value pairs of the profile rows, top to bottom.
QList<QPair<QString, QString>> fieldRows(const QWidget &root)
{
    QList<QPair<QString, QString>> rows;
    // Goes by object names, so renaming a row or one of its two labels in the widgets empties this
    // list. A row lacking either label is skipped, which shows up as a smaller row count in the
    // tests.
    for (QWidget *row : root.findChildren<QWidget *>(QStringLiteral("profile-field-row"))) {
        auto *label = row->findChild<QLabel *>(QStringLiteral("profile-field-label"));
        auto *value = row->findChild<QLabel *>(QStringLiteral("profile-field-value"));
        if (label && value)
            rows.append({label->text(), value->text()});
    }
    return rows;
}

// Returns the first row with this label. The "<absent>" marker keeps a missing row apart from a
// row whose value is empty or a dash, so a test can tell "not drawn" from "drawn without a value".
QString valueOf(const QList<QPair<QString, QString>> &rows, const QString &label)
{
    for (const auto &row : rows)
        if (row.first == label)
            return row.second;
    return QStringLiteral("<absent>");
}

// Finds a button by its visible text, for dialogs whose buttons the tests don't reach by object
// name. The text must match exactly and in the language on screen. Null means no open dialog or no
// such button, which lets callers poll it inside qWaitFor.
ContentButton *dialogButton(const QString &text)
{
    // Only the last card in the list is searched, so when several dialogs are open a button of an
    // earlier one is not found.
    const QList<QWidget *> cards = openDialogCards();
    if (cards.isEmpty())
        return nullptr;
    for (ContentButton *button : cards.last()->findChildren<ContentButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

// One employee's profile: the title row, the profile rows, the account card
// by state and viewer, and how its writes behave around their confirmations
// and while a request is out.
class EmployeeProfileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on a reference to f's server, so it must go before f does. Declared after f, it is
    // also destroyed first if cleanup never ran.
    std::unique_ptr<SampleStore> store;

    // Builds a path under the sample store's hr root; rest must bring its own leading slash, as in
    // "/employees".
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Counts GETs of the employee list so far. Tests compare it before and after an action to see
    // whether the list was reloaded.
    qsizetype listRequestCount() const
    {
        return f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/employees"))).size();
    }
    // Counts requests of any method but GET, whatever their path. Signing in may add to such a
    // total, so it is useful only as a difference from a count taken after the profile has
    // settled.
    qsizetype writeCount() const
    {
        qsizetype count = 0;
        for (const RecordedRequest &request : f->server.requests())
            if (request.method != u"GET")
                ++count;
        return count;
    }
    // Shows the profile in a window but does not wait for its record. Callers wait for shown() to
    // hold a value, or for a button they need, before touching the view. The hooks are left at
    // their defaults and the last callback does nothing.
    std::unique_ptr<EmployeeDetailView> profileOf(const QString &id)
    {
        auto view = std::make_unique<EmployeeDetailView>(*f->container, id, EmployeeProfileHooks{}, [] {});
        showWindow(*view, QSize(700, 700));
        return view;
    }
    // Signs in first and then replaces the permission set, so the test's own list is what the
    // widgets see. It changes the client's side only: serverRefuses relies on the server making up
    // its own mind.
    void signInManager(const QStringList &permissions)
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        f->container->notifier(permissionSetProvider).set(permissions);
    }

private Q_SLOTS:
    // QtTest calls this before each test function, and before each data row of one, so requests
    // counted in one row never include those of another.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Some tests end with a dialog still open, such as lockPressedTwiceAsksOnce, and a failed
        // check returns from the middle of a test. Dialogs are therefore removed here, while the
        // fixture they work with still exists.
        deleteDialogRoutes();
        store.reset();
        f.reset();
        // Lets events posted during the teardown be handled now instead of inside the next test.
        QCoreApplication::processEvents();
    }

    void headerLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("hired");
        QTest::addColumn<QString>("line");  // "" when the line is absent
        QTest::newRow("every fact") << "NV003" << "Thu ngân" << "2024-03-07" << "NV003 · Thu ngân · vào làm 03/2024";
        QTest::newRow("no facts") << "" << "" << "" << "";
        // "soon" can't be read as a date, so the hire part disappears along with its separator and
        // only the code "NV009" remains.
        QTest::newRow("an unreadable hire date is left out") << "NV009" << "" << "soon" << "NV009";
        QTest::newRow("only the hire month") << "" << "" << "2023-11-30" << "vào làm 11/2023";
    }
    void headerLine()
    {
        QFETCH(QString, code);
        QFETCH(QString, position);
        QFETCH(QString, hired);
        QFETCH(QString, line);
        Employee e;
        e.fullName = QStringLiteral("Nguyễn Thu Hà");
        e.employeeCode = code;
        e.positionName = position;
        e.hireDate = hired;
        e.status = QStringLiteral("ON_LEAVE");
        // Called directly with the Vietnamese texts, so this test needs no sign-in and no locale
        // change; the status chip is expected in Vietnamese for the same reason.
        std::unique_ptr<QWidget> header(employeeProfileHeader(e, AppLocalizationsVi()));
        auto *facts = header->findChild<QLabel *>(QStringLiteral("employee-profile-facts"));
        // A missing facts label counts as an empty line, which is how the "no facts" row matches
        // its "".
        QCOMPARE(facts ? facts->text() : QString(), line);
        QCOMPARE(header->findChild<QLabel *>(QStringLiteral("employee-profile-name"))->text(), e.fullName);
        auto *chip = header->findChild<StatusChip *>(QStringLiteral("employee-status-chip"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), QStringLiteral("Nghỉ phép"));
    }

    void profileRowsOfAnEmptyRecord()
    {
        Employee e;
        e.id = QStringLiteral("emp-x");
        EmployeeProfileTab tab(*f->container, e);
        const auto rows = fieldRows(tab);
        // Items 1 to 8 and 10 to 13, every one a dash; the optional ones absent.
        QCOMPARE(rows.size(), 12);
        for (const auto &row : rows)
            QCOMPARE(row.second, QStringLiteral("—"));
        // These labels are found by their Vietnamese text, and a reworded label would read as
        // absent too. The exact count of 12 above is what proves that no optional row was drawn.
        QCOMPARE(valueOf(rows, QStringLiteral("Đã nghỉ việc")), QStringLiteral("<absent>"));
        QCOMPARE(valueOf(rows, QStringLiteral("Liên hệ khẩn cấp")), QStringLiteral("<absent>"));
        QCOMPARE(valueOf(rows, QStringLiteral("Ghi chú")), QStringLiteral("<absent>"));
    }

    void profileRowsOfAFullRecord()
    {
        // Must come before the tab is built, since the rows are looked up by their English labels
        // below.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        Employee e;
        e.id = QStringLiteral("emp-x");
        e.fullName = QStringLiteral("Lê Văn C");
        // Neither this date nor the gender below is a known value. Both must come out as a dash,
        // not as the raw text.
        e.dob = QStringLiteral("not a day");
        e.gender = QStringLiteral("UNSAID");
        e.hireDate = QStringLiteral("2024-03-07");
        e.terminationDate = QStringLiteral("2025-01-31");
        e.emergencyPhone = QStringLiteral("0901 234 567");
        e.note = QStringLiteral("Ca tối");
        EmployeeProfileTab tab(*f->container, e);
        const auto rows = fieldRows(tab);
        QCOMPARE(valueOf(rows, QStringLiteral("Full name")), e.fullName);
        QCOMPARE(valueOf(rows, QStringLiteral("Date of birth")), QStringLiteral("—"));
        QCOMPARE(valueOf(rows, QStringLiteral("Gender")), QStringLiteral("—"));
        QCOMPARE(valueOf(rows, QStringLiteral("Hire date")), QStringLiteral("07/03/2024"));
        QCOMPARE(valueOf(rows, QStringLiteral("Left")), QStringLiteral("31/01/2025"));
        // Only a phone: no leading space.
        QCOMPARE(valueOf(rows, QStringLiteral("Emergency contact")), QStringLiteral("0901 234 567"));
        QCOMPARE(valueOf(rows, QStringLiteral("Note")), e.note);
        // The 12 rows that an empty record has, plus the three optional ones: leaving date,
        // emergency contact and note.
        QCOMPARE(rows.size(), 15);
    }

    // The card's face by the record and the viewer: the login value or
    // chip, the note, and the one button (or none).
    void accountCard_data()
    {
        QTest::addColumn<QString>("viewer");  // owner, manager, manager+write
        QTest::addColumn<Employee>("employee");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("button");
        // Starts from a working login and clears only hasLogin. accountActive stays true, which is
        // the point of the case: the card must not call this login active.
        Employee noLogin = withLogin(QStringLiteral("STAFF"), QStringLiteral("ACTIVE"), true, QString());
        noLogin.hasLogin = false;
        const auto staff = [](const char *status, bool active, const char *state) {
            return withLogin(QStringLiteral("STAFF"), QString::fromLatin1(status), active, QString::fromLatin1(state));
        };
        QTest::newRow("no login, whatever active says") << "owner" << noLogin << "Chưa có tài khoản" << "" << "";
        QTest::newRow("erased wins over active") << "owner" << staff("ACTIVE", true, "ERASED") << "Đã xoá tài khoản Quoven"
                                                 << "account-erased-note" << "";
        QTest::newRow("the owner's record") << "owner" << withLogin(QStringLiteral("OWNER"), QStringLiteral("ACTIVE"), true, QString())
                                            << "Đang hoạt động" << "owner-profile-note" << "";
        // The chip describes the login and not the employment, so a TERMINATED employee still
        // reads as active here; what the status takes away is the button.
        QTest::newRow("left with a working login") << "owner" << staff("TERMINATED", true, "") << "Đang hoạt động" << "" << "";
        QTest::newRow("working login") << "owner" << staff("ACTIVE", true, "") << "Đang hoạt động" << "" << "account-disable";
        QTest::newRow("locked login") << "owner" << staff("ON_LEAVE", false, "") << "Đã khoá" << "" << "account-reactivate";
        // "HELD" is no state the card treats specially, so accountActive decides: false gives the
        // locked chip and the reactivate button, just as with an empty state.
        QTest::newRow("unknown state follows active") << "owner" << staff("ACTIVE", false, "HELD") << "Đã khoá" << ""
                                                      << "account-reactivate";
        QTest::newRow("manager without hr.write") << "manager" << staff("ACTIVE", true, "") << "Đang hoạt động" << "" << "";
        QTest::newRow("manager with hr.write") << "manager+write" << staff("ACTIVE", true, "") << "Đang hoạt động" << ""
                                               << "account-disable";
    }
    void accountCard()
    {
        QFETCH(QString, viewer);
        QFETCH(Employee, employee);
        QFETCH(QString, login);
        QFETCH(QString, note);
        QFETCH(QString, button);
        // Signing in comes before the card is built, so the card's first drawing already has the
        // viewer's rights. A viewer other than "owner" or "manager" gets hr.write as well.
        if (viewer == u"owner")
            signInSampleOwner(*f, *store);
        else
            signInManager(viewer == u"manager" ? QStringList{QStringLiteral("hr.read")}
                                               : QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        EmployeeAccountCard card(*f->container, employee);
        QVERIFY(showWindow(card, QSize(500, 300)));
        auto *chip = card.findChild<StatusChip *>(QStringLiteral("login-status-chip"));
        // With a login the status is a chip; without one it is a plain text row and the chip must
        // be missing. The login column holds the expected text for either form.
        if (employee.hasLogin) {
            QVERIFY(chip);
            QCOMPARE(chip->text(), login);
        } else {
            QVERIFY(!chip);
            QCOMPARE(valueOf(fieldRows(card), QStringLiteral("Tài khoản")), login);
        }
        // Both keys are checked in each row, so a note that should not be there fails as well as
        // one that is missing. An empty expected note matches neither key and thus demands that
        // both be absent. The buttons below work the same way.
        const QStringList notes{QStringLiteral("account-erased-note"), QStringLiteral("owner-profile-note")};
        for (const QString &key : notes)
            QCOMPARE(card.findChild<QLabel *>(key) != nullptr, key == note);
        const QStringList buttons{QStringLiteral("account-disable"), QStringLiteral("account-reactivate")};
        for (const QString &key : buttons)
            QCOMPARE(card.findChild<QWidget *>(key) != nullptr, key == button);
    }

    void cardFollowsTheViewersRights()
    {
        signInManager({QStringLiteral("hr.read")});
        EmployeeAccountCard card(*f->container, withLogin(QStringLiteral("STAFF"), QStringLiteral("ACTIVE"), true, QString()));
        QVERIFY(showWindow(card, QSize(500, 300)));
        QVERIFY(!card.findChild<QWidget *>(QStringLiteral("account-disable")));
        // The card is already on screen and is not rebuilt by the test, so the button can appear
        // only if the card follows the permission set. The wait allows for a redraw that comes
        // later than the change.
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(QTest::qWaitFor([&] { return card.findChild<QWidget *>(QStringLiteral("account-disable")) != nullptr; }));
    }

    void ownersRecordSeenByAManagerHasCloseOnly()
    {
        signInManager({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        auto view = profileOf(QStringLiteral("emp-001"));
        QVERIFY(QTest::qWaitFor([&] { return view->shown().has_value(); }));
        auto *actions = view->findChild<QWidget *>(QStringLiteral("employee-profile-actions"));
        QVERIFY(actions);
        // Even with hr.write, a manager gets no way to act on the owner's record. Counting the
        // buttons, not just looking for the known ones, also catches an action added later.
        const QList<ContentButton *> buttons = actions->findChildren<ContentButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->objectName(), QStringLiteral("employee-profile-close"));
    }

    // Cancelling any of the three confirmations sends nothing and reloads
    // nothing.
    void cancelSendsNothing_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("heading");
        QTest::newRow("end employment") << "end" << "Cho nghỉ việc";
        QTest::newRow("lock a login") << "lock" << "Vô hiệu hoá đăng nhập";
        QTest::newRow("reset a password") << "reset" << "Cấp lại mật khẩu";
    }
    void cancelSendsNothing()
    {
        QFETCH(QString, flow);
        QFETCH(QString, heading);
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-003"));
        QVERIFY(QTest::qWaitFor([&] { return view->shown().has_value(); }));
        // The record can be shown while other requests of the profile are still out. Taking the
        // two counts before those end would make them look like the result of cancelling.
        QVERIFY(settleRequests(*f));
        const qsizetype lists = listRequestCount();
        const qsizetype writes = writeCount();
        ProviderContainer *c = f->container.get();
        QWidget *context = view.get();
        const Employee employee = *view->shown();
        // Starts the flow without its button, so one body serves three flows. The lambda only
        // returns the flow's task and awaits nothing itself; it captures by value, except that the
        // view and the container are raw pointers and must outlive the flow.
        runDetached(
            [flow, context, c, employee]() -> QCoro::Task<> {
                if (flow == u"end")
                    return confirmEndEmployment(context, *c, employee, {});
                if (flow == u"lock")
                    return confirmDisableStaffLogin(context, *c, employee);
                return confirmStaffPasswordReset(context, *c, employee.id, employee.fullName);
            },
            QStringLiteral("test"));
        // Waits for the heading as well as the button: "Huỷ" is shared by the dialogs, so alone it
        // would not show that the right one opened.
        QVERIFY(QTest::qWaitFor([&] { return dialogButton(QStringLiteral("Huỷ")) != nullptr && openDialogShows(heading); }));
        click(dialogButton(QStringLiteral("Huỷ")));
        QVERIFY(QTest::qWaitFor([] { return openDialogRoutes().isEmpty(); }));
        // A closed dialog does not yet mean a finished flow. Only when the running mark has gone
        // and a round trip has passed are the counts read, so that a request sent late would still
        // be seen.
        QVERIFY(QTest::qWaitFor([&] { return !isEmployeeActionRunning(employee.id); }));
        QVERIFY(roundTrip(*f));
        QCOMPARE(writeCount(), writes);
        QCOMPARE(listRequestCount(), lists);
    }

    // A second press while a write is out sends nothing more: a reopening
    // asks nothing first, so both presses would reach the server.
    void reactivatePressedTwiceSendsOnce()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-004"));
        QVERIFY(QTest::qWaitFor([&] { return view->findChild<QWidget *>(QStringLiteral("account-reactivate")) != nullptr; }));
        const QString path = hr(QStringLiteral("/employees/emp-004/reactivate-account"));
        // The queued reply is a success despite the method's name, and the test later expects the
        // "Thành công" dialog. Reply and hold are both in place before the first click, so the
        // first POST can't be answered too early.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}), path);
        // The answer is held back, so the second press meets the write out.
        f->server.holdAnswers(path);
        // The button is found in the view before its tab is selected; the tab is brought forward
        // so that the clicks land on a visible button.
        view->selectTab(1);
        auto *button = view->findChild<QWidget *>(QStringLiteral("account-reactivate"));
        click(button);
        QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("POST"), path).size() == 1; }));
        click(button);
        // Gives a wrongly sent second POST time to arrive. Checked straight after the click, the
        // count would be 1 either way.
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Thành công")); }));
        // Counted again after the release, since a second press that had merely been queued would
        // send its POST once the first was answered.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
    }

    // The counterpart to the reactivate test: locking asks first, so the second press must be
    // stopped while the question is open, before any request exists. The count of open dialogs is
    // checked, not the server's log.
    void lockPressedTwiceAsksOnce()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-003"));
        QVERIFY(QTest::qWaitFor([&] { return view->findChild<QWidget *>(QStringLiteral("account-disable")) != nullptr; }));
        view->selectTab(1);
        auto *button = view->findChild<QWidget *>(QStringLiteral("account-disable"));
        click(button);
        QVERIFY(QTest::qWaitFor([] { return openDialogRoutes().size() == 1; }));
        click(button);
        QCoreApplication::processEvents();
        QCOMPARE(openDialogRoutes().size(), 1);
    }

    // The end-of-employment dialog stays up with its buttons held while the
    // DELETE is out, and a second press sends nothing more; then it closes.
    void endEmploymentHoldsItsDialogWhileItRuns()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-005"));
        QVERIFY(QTest::qWaitFor([&] { return view->findChild<QWidget *>(QStringLiteral("employee-end-employment")) != nullptr; }));
        const QString path = hr(QStringLiteral("/employees/emp-005"));
        // This reply and the hold below name only the path, not a method. They are set once the
        // profile's button is up and before the click that leads to the DELETE.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}), path);
        f->server.holdAnswers(path);
        click(view->findChild<QWidget *>(QStringLiteral("employee-end-employment")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("end-employment-confirm")) != nullptr; }));
        auto *confirm = inOpenDialogs(QStringLiteral("end-employment-confirm"));
        click(confirm);
        QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("DELETE"), path).size() == 1; }));
        // Proves that the dialog is still up before confirm is used again. The pointer was taken
        // before the first press and is good only as long as that dialog keeps its button.
        QVERIFY(inOpenDialogs(QStringLiteral("endEmploymentDialog")));
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!inOpenDialogs(QStringLiteral("end-employment-cancel"))->isEnabled());
        click(confirm);
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([] { return openDialogRoutes().isEmpty(); }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        // The running mark is looked up by employee id alone, not through the view or the fixture.
        // Waiting for it to clear keeps this test from ending with emp-005 still marked as busy.
        QVERIFY(QTest::qWaitFor([] { return !isEmployeeActionRunning(QStringLiteral("emp-005")); }));
    }

    // The server decides: without "hr.write", and for the owner's own
    // record, the write is refused and the refusal shown; the record stays.
    void serverRefuses_data()
    {
        QTest::addColumn<bool>("asOwner");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("employeeId");
        // Either an object name or a button's text: ending a job is confirmed by the button named
        // "end-employment-confirm", locking a login by the one that reads "Vô hiệu hoá đăng nhập".
        QTest::addColumn<QString>("confirm");
        QTest::newRow("manager ends a job") << false << "end" << "emp-003" << "end-employment-confirm";
        QTest::newRow("manager locks a login") << false << "lock" << "emp-003" << "Vô hiệu hoá đăng nhập";
        QTest::newRow("owner ends the owner's job") << true << "end" << "emp-001" << "end-employment-confirm";
        QTest::newRow("owner locks the owner's login") << true << "lock" << "emp-001" << "Vô hiệu hoá đăng nhập";
    }
    void serverRefuses()
    {
        QFETCH(bool, asOwner);
        QFETCH(QString, flow);
        QFETCH(QString, employeeId);
        QFETCH(QString, confirm);
        if (asOwner)
            signInSampleOwner(*f, *store);
        else
            signInManager({QStringLiteral("hr.read")});
        auto view = profileOf(employeeId);
        QVERIFY(QTest::qWaitFor([&] { return view->shown().has_value(); }));
        // A copy taken before the flow runs; the last two checks compare the view's record with
        // it.
        const Employee employee = *view->shown();
        ProviderContainer *c = f->container.get();
        QWidget *context = view.get();
        // The account card gives these viewers no lock button, as accountCard shows, so the flow
        // is started directly to get the request as far as the server.
        runDetached(
            [flow, context, c, employee]() -> QCoro::Task<> {
                if (flow == u"end")
                    return confirmEndEmployment(context, *c, employee, {});
                return confirmDisableStaffLogin(context, *c, employee);
            },
            QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([&] {
            return inOpenDialogs(confirm) != nullptr || dialogButton(confirm) != nullptr;
        }));
        // Tries the object name first and falls back to the button's text, in the same order as
        // the wait above, so one of the two is there to click.
        click(inOpenDialogs(confirm) ? inOpenDialogs(confirm) : dialogButton(confirm));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Thất bại")); }));
        // Any reload set off by the refusal has to finish first; otherwise the checks below would
        // only see the record as it was before the write.
        QVERIFY(settleRequests(*f));
        QCOMPARE(view->shown()->status, employee.status);
        QCOMPARE(view->shown()->accountActive, employee.accountActive);
    }

    void openPeriodsNoteIsTheOutlinedWarning()
    {
        signInSampleOwner(*f, *store);
        Employee employee = withLogin(QStringLiteral("STAFF"), QStringLiteral("ACTIVE"), true, QString());
        employee.id = QStringLiteral("emp-003");
        QWidget host;
        QVERIFY(showWindow(host));
        ProviderContainer *c = f->container.get();
        QWidget *context = &host;
        // Supplies two fixed pay periods in place of a real read. The lambda is a coroutine, and a
        // coroutine lambda reaches its captures through the closure, which may be gone when it
        // resumes; this one captures nothing, so it has no such tie.
        const PayPeriodsReader periods = [](ProviderContainer &) -> QCoro::Task<QList<PayPeriodFacts>> {
            co_return QList<PayPeriodFacts>{{3, 2025, QStringLiteral("DRAFT")}, {2, 2025, QStringLiteral("PAID")}};
        };
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        runDetached([context, c, employee, periods]() { return confirmEndEmployment(context, *c, employee, periods); },
                    QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("end-employment-open-periods")) != nullptr; }));
        auto *note = inOpenDialogs<AppNoticeBanner>(QStringLiteral("end-employment-open-periods"));
        QVERIFY(note);
        QCOMPARE(note->tone(), AppNoticeTone::warning);
        // Of the two periods only the DRAFT one is named: 3 and 2025 become "3/2025", while the
        // PAID 2/2025 is left out. Only the start is compared, so the advice that follows may
        // change freely.
        QVERIFY(note->messageLabel()->text().startsWith(QStringLiteral("Unlocked pay period(s): 3/2025. ")));
        QVERIFY(note->findChild<QLabel *>(QStringLiteral("notice-icon")));
        // Ends the flow through its own cancel button. host is a local that the flow holds as a
        // raw pointer, so the dialog must be gone before this function returns.
        click(inOpenDialogs(QStringLiteral("end-employment-cancel")));
        QVERIFY(QTest::qWaitFor([] { return openDialogRoutes().isEmpty(); }));
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so its moc file must be included below,
// after the class is complete; without it the test's meta-object would be undefined at link time.
QUOVEN_TEST(EmployeeProfileTest)
#include "EmployeeProfileTest.moc"
