#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "core/upload/TestImages.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/ui/EmployeeEditForm.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/HrProviders.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/standin/SamplePositions.h"
#include "support/standin/SampleStore.h"

#include "core/texts/AppTexts.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/IconTextButton.h"
#include "ui/StoreImageField.h"
#include "ui/dates/DatePickDialog.h"

#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The employee edit form over the stand-in's sample staff: what it shows,
// what Save sends and in which order, and how it reports failures.
class EmployeeEditFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f's server, so it is created after f and released before it.
    std::unique_ptr<SampleStore> store;
    // The window the dialogs open over; it has to outlive the detached task that was given a
    // pointer to it.
    std::unique_ptr<QWidget> host;
    // Employee ids the form asked to have opened as profiles, in order. It stays empty unless the
    // form calls the opener that open() hands it.
    QStringList opened;

    // The server path under the sample store's HR root: "/positions" becomes "/stores/<store
    // id>/hr/positions". The store id is filled in before rest is appended, so a percent sign in
    // rest is not taken as a placeholder.
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Needed by tests that compare message texts, which are written here in English. It is called
    // before the form opens, so the form is built in that language.
    void english() { settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en"))); }

    // Waits for the staff list as the signed-in account gets it and picks one record. A failed
    // load and an unknown id both give a default Employee, so a caller that depends on the record
    // checks that a field of it is not empty.
    Employee employee(const QString &id)
    {
        const std::optional<QList<Employee>> list =
            settle(awaitProviderData(*f->container, employeesProvider(employeesKey(QString()))));
        for (const Employee &e : list.value_or(QList<Employee>()))
            if (e.id == id)
                return e;
        return {};
    }
    // Looked up anew on each call, because the dialog can close at any wait. A null result is how
    // the tests see that the form has closed, so a pointer kept from before a Save should not be
    // used after it.
    EmployeeEditForm *form() const { return inOpenDialogs<EmployeeEditForm>(QStringLiteral("employee-edit-form")); }
    // Shows a window, starts the form over it and returns the form, or null when a step fails or
    // times out. With waitForPay it also waits until the pay read has ended, which includes ending
    // in failure: loadEnded() can be true while state().loaded is false. Tests that hold or
    // inspect the pay read pass false; with the answer held, the wait would run out.
    EmployeeEditForm *open(const QString &id, bool waitForPay = true, int windowHeight = 900)
    {
        const Employee record = employee(id);
        host = std::make_unique<QWidget>();
        if (!showWindow(*host, QSize(900, windowHeight)))
            return nullptr;
        QWidget *context = host.get();
        ProviderContainer *c = f->container.get();
        // The opener gets a pointer to the member, not a copy of the list, so ids logged long
        // after open() has returned still reach the test.
        QStringList *log = &opened;
        const EmployeeEditForm::ProfileOpener opener = [log](QWidget *, const QString &other) { log->append(other); };
        // Started without waiting for its result, since the test has to act on the dialog while it
        // is open. The lambda copies the record and the opener, because both are locals that are
        // gone once open() returns.
        runDetached([context, c, record, opener]() { return showEmployeeEditForm(context, *c, record, opener); },
                    QStringLiteral("test"));
        // The dialog appears some time after the task starts, so it is polled for; qWaitFor keeps
        // the event loop running meanwhile.
        if (!QTest::qWaitFor([this] { return form() != nullptr; }))
            return nullptr;
        if (waitForPay && !QTest::qWaitFor([this] { return form()->pay()->loadEnded(); }))
            return nullptr;
        return form();
    }
    // Finds a form child by object name and type, AppTextField unless stated. The result is null
    // when the form is closed or the name or type does not match, and most callers use it
    // directly, so the form must be open.
    template<class T = AppTextField>
    T *field(const QString &name) const
    {
        return form() ? form()->findChild<T *>(name) : nullptr;
    }
    // Selects by the item's data, not its label, so it works in any language. An id the list does
    // not hold gives index -1, which clears the selection instead of failing here; the checks that
    // follow have to catch that.
    void choose(const QString &select, const QString &value)
    {
        auto *combo = field<AppComboBox>(select)->comboBox();
        combo->setCurrentIndex(combo->findData(value));
    }
    // The ids behind the position select in list order, including the empty id of the "None" entry
    // at the top.
    QStringList positionChoices() const
    {
        QStringList ids;
        auto *combo = field<AppComboBox>(QStringLiteral("edit-position"))->comboBox();
        for (int i = 0; i < combo->count(); ++i)
            ids << combo->itemData(i).toString();
        return ids;
    }
    // The date editor of the first open dialog that has one, or null. The edit form is an open
    // dialog too, so the loop passes over routes without a picker.
    static QDateEdit *openPicker()
    {
        for (DialogRoute *route : openDialogRoutes())
            if (QDateEdit *picker = datePickerOf(route))
                return picker;
        return nullptr;
    }
    // Record saves the server received for this employee, counted whether they were accepted or
    // refused. A size of 1 therefore shows that a save was sent, not that it succeeded.
    QList<RecordedRequest> patches(const QString &id) const
    {
        return f->server.requestsTo(QStringLiteral("PATCH"), hr(QStringLiteral("/employees/") + id));
    }
    // Writes of the employee's own pay, kept apart from the reads of the same path, which are GET
    // requests.
    QList<RecordedRequest> payPuts(const QString &id) const
    {
        return f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/employees/%1/salary-components").arg(id)));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // Some tests work out expected dates from the real current day, so the fixture's clock has
        // to stand at the same moment.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // Qt Test runs all test functions on one object, so members keep their values from the
        // test before unless they are reset.
        opened.clear();
    }
    // Takes things down in reverse order of dependence: dialogs before the window they lie over,
    // the store before the fixture whose server it uses. The last processEvents() lets work still
    // queued by the teardown run now and not inside the next test.
    void cleanup()
    {
        deleteDialogRoutes();
        host.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The form opens with the record's data at once and reads the pay afterwards. Until that
    // answer arrives the rate field is closed; then it opens with a value.
    void opensFilledAndReadsPayAfterOpening()
    {
        signInSampleOwner(*f, *store);
        english();
        // Positions are loaded first because the expected rate comes from the position, not from
        // the pay answer.
        QVERIFY(settle(awaitProviderData(*f->container, positionsProvider)));
        const QString payPath = hr(QStringLiteral("/employees/emp-003/salary-components"));
        // Despite the name, failNext() can script a success as well. A salary_rate of 0 stands for
        // no own rate, so the field is expected to show the position's 27.000 and not 0.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("salary_rate"), 0}}), payPath);
        // The pay's answer is held back, so that the form is seen before its
        // pay arrives.
        f->server.holdAnswers(payPath);
        EmployeeEditForm *edit = open(QStringLiteral("emp-003"), false);
        QVERIFY(edit);
        // Wait until the pay request has reached the server and is being held; only then does a
        // closed rate field show the state before the answer.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QCOMPARE(field(QStringLiteral("edit-full-name"))->text(), QStringLiteral("Nguyễn Thu Hà"));
        QCOMPARE(field(QStringLiteral("edit-late-grace"))->text(), QStringLiteral("10"));
        QVERIFY(!field(QStringLiteral("edit-agreed-salary"))->isFieldEnabled());
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(edit->pay()->state().loaded);
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QStringLiteral("27.000"));
        QVERIFY(field(QStringLiteral("edit-agreed-salary"))->isFieldEnabled());
        QVERIFY(!edit->findChild<QLabel *>(QStringLiteral("edit-pay-note"))->isVisible());
        // The lock note belongs to a user's own record; the owner is looking at someone else's
        // here.
        QVERIFY(!edit->findChild<QLabel *>(QStringLiteral("employee-own-profile-locked")));
    }

    // A refused pay read must not block saving the rest, nor let an unknown rate be written over
    // the real one: the pay fields stay closed and Save sends the PATCH without a PUT.
    void failedPayReadKeepsPayClosedAndSavesOnlyTheRecord()
    {
        signInSampleOwner(*f, *store);
        english();
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN")),
                           hr(QStringLiteral("/employees/emp-005/salary-components")));
        EmployeeEditForm *edit = open(QStringLiteral("emp-005"), false);
        QVERIFY(edit);
        QTRY_VERIFY(edit->pay()->loadEnded());
        QVERIFY(!edit->pay()->state().loaded);
        QVERIFY(edit->findChild<QLabel *>(QStringLiteral("edit-pay-note"))->isVisible());
        QVERIFY(!field(QStringLiteral("edit-agreed-salary"))->isFieldEnabled());
        QVERIFY(!field<AppComboBox>(QStringLiteral("edit-pay-unit"))->comboBox()->isEnabled());
        click(edit->saveButton());
        QTRY_COMPARE(patches(QStringLiteral("emp-005")).size(), 1);
        // The form closes after the whole save is done, so a pay write would have been recorded by
        // now and the empty check below means something.
        QTRY_VERIFY(!form());
        QVERIFY(payPuts(QStringLiteral("emp-005")).isEmpty());
    }

    // The sample manager (no "hr.write") opens the form from the profile's
    // Edit: the stand-in refuses the pay set-up, so the pay fields stay
    // closed and empty under the note, and Save sends the record alone.
    void theSampleManagersFormShowsNoPay()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        english();
        // Confirms that the manager can see this employee; otherwise a missing Edit button later
        // would be hard to tell from a missing record.
        QVERIFY(!employee(QStringLiteral("emp-005")).id.isEmpty());
        host = std::make_unique<QWidget>();
        QVERIFY(showWindow(*host, QSize(900, 900)));
        QWidget *context = host.get();
        ProviderContainer *c = f->container.get();
        EmployeeProfileHooks hooks;
        // The profile opens the form through this hook, so the test takes the same way in as the
        // user, not the shortcut of open().
        hooks.editForm = &showEmployeeEditForm;
        runDetached([context, c, hooks]() { return showEmployeeDetailDialog(context, *c, QStringLiteral("emp-005"), hooks); },
                    QStringLiteral("test"));
        QTRY_VERIFY_WITH_TIMEOUT(inOpenDialogs<SecondaryButton>(QStringLiteral("employee-edit")), 20000);
        click(inOpenDialogs<SecondaryButton>(QStringLiteral("employee-edit")));
        QTRY_VERIFY_WITH_TIMEOUT(form() && form()->pay()->loadEnded(), 20000);
        // One read in total: the refusal is not retried, and opening the profile first does not
        // add a second request for the same pay.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/employees/emp-005/salary-components"))).size(),
                 1);
        QVERIFY(!form()->pay()->state().loaded);
        auto *note = form()->findChild<QLabel *>(QStringLiteral("edit-pay-note"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Could not load the current rate — edit it in the profile Salary tab."));
        QVERIFY(!field(QStringLiteral("edit-agreed-salary"))->isFieldEnabled());
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QString());
        QVERIFY(!field<AppComboBox>(QStringLiteral("edit-pay-unit"))->comboBox()->isEnabled());

        field(QStringLiteral("edit-address"))->setText(QStringLiteral("12 Lê Lợi"));
        click(form()->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(patches(QStringLiteral("emp-005")).size(), 1, 20000);
        // The record itself is an "hr.write" matter too: refused, and the
        // form stays open with the reason.
        QTRY_VERIFY_WITH_TIMEOUT(form() && form()->errorText().has_value(), 20000);
        QVERIFY(payPuts(QStringLiteral("emp-005")).isEmpty());
    }

    // Letters never reach the late-grace field, so they cannot go out as -1.
    void lateGraceKeepsDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("number") << "10" << qint64(10);
        QTest::newRow("letters among digits") << "1a0b" << qint64(10);
        QTest::newRow("letters only") << "abc" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void lateGraceKeepsDigits()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, sent);
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("emp-005")));
        QLineEdit *edit = field(QStringLiteral("edit-late-grace"))->lineEdit();
        edit->clear();
        // Sent as key presses because input filtering is what is tested; QLineEdit::setText()
        // would pass by a validator.
        QTest::keyClicks(edit, typed);
        QCOMPARE(form()->draft().lateGraceMinutes, std::optional<qint64>(sent));
        click(form()->saveButton());
        QTRY_COMPARE(patches(QStringLiteral("emp-005")).size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(patches(QStringLiteral("emp-005")).first().body).object();
        // JSON numbers are read as doubles, hence the conversion. A missing key would read as 0,
        // which matches neither 10 nor -1, so leaving the field out of the body also fails.
        QCOMPARE(qint64(body.value(QStringLiteral("late_grace_minutes")).toDouble()), sent);
    }

    // Positions follow the department; a follower's rate follows the
    // position, and a move that leaves no rate empties the fields.
    void positionsByDepartmentAndTheFollowersRate()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(open(QStringLiteral("emp-003")));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QStringLiteral("27.000"));
        // The old position does not belong to the new department, so it is dropped to "None", and
        // the 27.000 that came from it goes as well.
        choose(QStringLiteral("edit-department"), QStringLiteral("dep-bep"));
        QCOMPARE(positionChoices(),
                 (QStringList{QString(), QStringLiteral("pos-bep"), QStringLiteral("pos-phu-bep"), QStringLiteral("pos-tap-vu")}));
        QCOMPARE(form()->positionId(), QString());
        QCOMPARE(field<AppComboBox>(QStringLiteral("edit-position"))->comboBox()->currentText(), QStringLiteral("— None —"));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QString());
        // This position pays 450.000 by the day, so both the rate and the unit have to follow it.
        choose(QStringLiteral("edit-position"), QStringLiteral("pos-bep"));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QStringLiteral("450.000"));
        QCOMPARE(field<AppComboBox>(QStringLiteral("edit-pay-unit"))->selected().toString(), QStringLiteral("DAY"));
        // A position without a rate. The 450.000 was pre-filled and not typed, so it must not stay
        // behind as if it were this employee's own.
        choose(QStringLiteral("edit-position"), QStringLiteral("pos-phu-bep"));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QString());
        // A typed rate stays when the next position pays nothing.
        field(QStringLiteral("edit-agreed-salary"))->lineEdit()->clear();
        // Typed without separators; the field groups the thousands itself, so 31000 reads back as
        // 31.000.
        QTest::keyClicks(field(QStringLiteral("edit-agreed-salary"))->lineEdit(), QStringLiteral("31000"));
        choose(QStringLiteral("edit-position"), QStringLiteral("pos-tap-vu"));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), QStringLiteral("31.000"));
        // Saving without a rate nobody typed writes no own rate.
        field(QStringLiteral("edit-agreed-salary"))->lineEdit()->clear();
        click(form()->saveButton());
        QTRY_COMPARE(patches(QStringLiteral("emp-003")).size(), 1);
        QTRY_VERIFY(!form());
        QVERIFY(payPuts(QStringLiteral("emp-003")).isEmpty());
    }

    // Save first reads the positions again, then sends the record, then the pay. The order
    // matters: the rate is judged against current positions, and the pay is written after the
    // record it belongs to.
    void saveSequenceWithFreshPositions()
    {
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("emp-007")));
        // Opening the form may have read positions too. Clearing the log here makes the GET found
        // below one that came after the form was open.
        f->server.clearRequests();
        field(QStringLiteral("edit-full-name"))->setText(QStringLiteral("  Đặng Văn Lực Mới "));
        choose(QStringLiteral("edit-pay-unit"), QStringLiteral("SHIFT"));
        click(form()->saveButton());
        QTRY_VERIFY(!form());
        QStringList order;
        // Cuts the store prefix: in "/stores/<id>/hr/employees/emp-007" the part before the first
        // slash is section 0 and "hr" is section 3, so sections 4 onward give "employees/emp-007".
        for (const RecordedRequest &request : f->server.requests())
            order << request.method + u' ' + request.path.section(u'/', 4, -1);
        const qsizetype positions = order.indexOf(QStringLiteral("GET positions"));
        const qsizetype patch = order.indexOf(QStringLiteral("PATCH employees/emp-007"));
        const qsizetype put = order.indexOf(QStringLiteral("PUT employees/emp-007/salary-components"));
        // indexOf() gives -1 for a request that was not sent. A missing PATCH then fails positions
        // < patch, and a missing PUT fails patch < put, so presence and order are checked
        // together.
        QVERIFY2(positions >= 0 && positions < patch && patch < put, qPrintable(order.join(u", ")));
        const QJsonObject body = QJsonDocument::fromJson(patches(QStringLiteral("emp-007")).first().body).object();
        // Pins the number of keys in the body, so a field added to or dropped from the save has to
        // be dealt with here on purpose. The name typed with spaces around it goes out trimmed.
        QCOMPARE(body.size(), 18);
        QCOMPARE(body.value(QStringLiteral("full_name")).toString(), QStringLiteral("Đặng Văn Lực Mới"));
        // A terminated employee keeps the status the select does not offer.
        QCOMPARE(body.value(QStringLiteral("status")).toString(), QStringLiteral("TERMINATED"));
        // The sample data places this date 20 days before today; it must come through a save that
        // did not touch it.
        QCOMPARE(body.value(QStringLiteral("termination_date")).toString(), QDate::currentDate().addDays(-20).toString(Qt::ISODate));
        const QJsonObject pay = QJsonDocument::fromJson(payPuts(QStringLiteral("emp-007")).first().body).object();
        // Changing the unit alone still sends the rate: the PUT carries both, with the rate as it
        // was before.
        QCOMPARE(pay.value(QStringLiteral("salary_rate")).toInt(), 450000);
        QCOMPARE(pay.value(QStringLiteral("salary_mode")).toString(), QStringLiteral("SHIFT"));
    }

    // Length limits are checked before anything is sent. Two fields are overfilled, the note with
    // 2001 characters and the phone with 33, and the one message shown is the phone's, with its
    // limit of 32.
    void tooLongFieldStopsSave()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(open(QStringLiteral("emp-005")));
        field(QStringLiteral("edit-note"))->setText(QString(2001, u'x'));
        field(QStringLiteral("edit-phone"))->setText(QString(33, u'9'));
        click(form()->saveButton());
        QTRY_COMPARE(form()->errorText().value_or(QString()),
                     QStringLiteral("Too long: at most 32 characters (you have 33)."));
        QVERIFY(patches(QStringLiteral("emp-005")).isEmpty());
        // A name of blanks counts as empty, and that case holds the Save button itself instead of
        // giving an error after the click.
        field(QStringLiteral("edit-full-name"))->setText(QStringLiteral("   "));
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    // Save needs the positions to judge the rate, so when they cannot be read it stops before the
    // PATCH, gives a reason and is free for another try.
    void positionsThatCannotLoadStopSave()
    {
        signInSampleOwner(*f, *store);
        english();
        // Far more refusals than one read uses up, so the read when the form opens and the fresh
        // one made by Save both fail.
        f->server.failNext(20, Reply::error(403, QStringLiteral("FORBIDDEN")), hr(QStringLiteral("/positions")));
        QVERIFY(open(QStringLiteral("emp-005"), false));
        QTRY_COMPARE(field<AppComboBox>(QStringLiteral("edit-position"))->comboBox()->itemText(0),
                     QStringLiteral("Couldn't load the list"));
        click(form()->saveButton());
        QTRY_COMPARE(form()->errorText().value_or(QString()),
                     QStringLiteral("The data needed to save this correctly hasn't loaded — check your connection and "
                                    "try again."));
        QVERIFY(!form()->isBusy());
        QVERIFY(patches(QStringLiteral("emp-005")).isEmpty());
    }

    // An ID number that belongs to another employee closes the form, shows a notice and then leads
    // to the holder's profile. The steps are checked one by one because the profile must wait
    // until the notice is dismissed.
    void duplicateNationalIdOpensTheHolder()
    {
        signInSampleOwner(*f, *store);
        english();
        const QString taken = employee(QStringLiteral("emp-004")).nationalId;
        QVERIFY(!taken.isEmpty());
        QVERIFY(open(QStringLiteral("emp-005")));
        field(QStringLiteral("edit-national-id"))->setText(taken);
        click(form()->saveButton());
        QTRY_VERIFY(!form());
        QTRY_VERIFY(openDialogShows(QStringLiteral("This ID number already belongs to a current employee of this store — "
                                                   "no new profile was created. Opening that profile.")));
        // The notice is still open at this point, so no profile may have been asked for yet.
        QVERIFY(opened.isEmpty());
        // The form has closed by now, so the last open dialog is the notice.
        openDialogRoutes().last()->dismiss();
        QTRY_COMPARE(opened, QStringList{QStringLiteral("emp-004")});
    }

    // "friendly" marks a refusal that must get some text other than the general one, without
    // fixing its wording. For ALREADY_WORKS_HERE the flag is not consulted, since the test
    // compares that code's exact text first.
    void refusedSaveStaysOpenWithTheReason_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("friendly");
        QTest::newRow("409 without a holder") << 409 << "CONFLICT" << true;
        QTest::newRow("already works here") << 409 << "ALREADY_WORKS_HERE" << false;
        QTest::newRow("400 too long") << 400 << "VALIDATION_ERROR" << false;
    }
    void refusedSaveStaysOpenWithTheReason()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, friendly);
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(open(QStringLiteral("emp-005")));
        // Set after the form has opened, so the one scripted refusal is still there for the save.
        // None of these answers names a holder, so the opener must stay unused.
        f->server.failNext(1, Reply::error(status, code), hr(QStringLiteral("/employees/emp-005")));
        click(form()->saveButton());
        QTRY_VERIFY(form()->errorText().has_value());
        QVERIFY(form());
        QVERIFY(!form()->isBusy());
        QVERIFY(form()->cancelButton()->isEnabled());
        const QString error = *form()->errorText();
        if (code == u"ALREADY_WORKS_HERE")
            QCOMPARE(error, QStringLiteral("This person already works at your store. Find them in your staff list."));
        else if (!friendly)
            QCOMPARE(error, QStringLiteral("Something went wrong"));
        else
            QVERIFY(error != u"Something went wrong");
        QVERIFY(opened.isEmpty());
    }

    // The sample manager (no "hr.write") may open the form, and the server
    // refuses the save: the reason at the form's foot is brought into view,
    // in a window too short for the whole form.
    void aRefusedSaveShowsItsReasonInView()
    {
        signInSampleAccount(*f, *store, QStringLiteral("manager@demo.local"));
        QVERIFY(open(QStringLiteral("emp-005"), true, 600));
        auto *error = form()->findChild<QLabel *>(QStringLiteral("edit-error"));
        QScrollArea *scroll = nullptr;
        // Climbs from the error label to the nearest scroll area around it, so the test does not
        // depend on how many containers lie between.
        for (QWidget *w = error->parentWidget(); w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea *>(w);
        QVERIFY(scroll);
        // The range is 0 until the layout has settled. It has to be above 0 and the position at
        // the top, or the final check would pass without the form having scrolled.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        field(QStringLiteral("edit-address"))->setText(QStringLiteral("12 Lê Lợi"));
        click(form()->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(patches(QStringLiteral("emp-005")).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(form()->errorText().has_value(), 10000);
        // Maps the label's top-left corner into the viewport's coordinates and asks for the whole
        // label to fit inside. isVisible() alone is not enough: a widget scrolled out of sight
        // still counts as visible to Qt.
        const auto inView = [&] {
            const QRect box(error->mapTo(scroll->viewport(), QPoint()), error->size());
            return error->isVisible() && scroll->viewport()->rect().contains(box);
        };
        QTRY_VERIFY_WITH_TIMEOUT(inView(), 10000);
        QVERIFY(form());
    }

    // A manager on their own record cannot change position, department,
    // pay or late allowance; Save still sends them as they were.
    void ownRecordIsLocked()
    {
        // With "hr.write" the server accepts the save, so the closed fields come from the
        // own-record lock and not from a missing permission. It is added before signing in, so
        // that the session starts with it.
        store->account(QStringLiteral("manager@demo.local"))->permissions.append(QStringLiteral("hr.write"));
        signInSampleAccount(*f, *store, QStringLiteral("manager@demo.local"));
        english();
        // Taken before the form opens, to compare the locked values in the request with what the
        // record held.
        const Employee before = employee(QStringLiteral("emp-002"));
        QVERIFY(open(QStringLiteral("emp-002")));
        QVERIFY(form()->ownRecordLocked());
        QVERIFY(form()->findChild<QLabel *>(QStringLiteral("employee-own-profile-locked")));
        QVERIFY(!field<AppComboBox>(QStringLiteral("edit-position"))->comboBox()->isEnabled());
        QVERIFY(!field<AppComboBox>(QStringLiteral("edit-department"))->comboBox()->isEnabled());
        QVERIFY(!field(QStringLiteral("edit-agreed-salary"))->isFieldEnabled());
        QVERIFY(!field(QStringLiteral("edit-late-grace"))->isFieldEnabled());
        field(QStringLiteral("edit-address"))->setText(QStringLiteral("12 Lê Lợi"));
        click(form()->saveButton());
        QTRY_VERIFY(!form());
        const QJsonObject body = QJsonDocument::fromJson(patches(QStringLiteral("emp-002")).first().body).object();
        QCOMPARE(body.value(QStringLiteral("position_id")).toString(), before.positionId);
        QCOMPARE(body.value(QStringLiteral("department_id")).toString(), before.departmentId);
        QCOMPARE(body.value(QStringLiteral("address")).toString(), QStringLiteral("12 Lê Lợi"));
        QVERIFY(payPuts(QStringLiteral("emp-002")).isEmpty());
    }

    // The position's rate changed elsewhere after the form pre-filled it:
    // a follower nobody touched keeps following (no pay write), and on the
    // user's own record no refused write turns a saved record into an error.
    void untouchedPrefillWritesNoPay_data()
    {
        QTest::addColumn<QString>("account");  // "" for the owner
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<QString>("positionId");
        QTest::addColumn<QString>("prefill");
        QTest::newRow("follower") << "" << "emp-003" << "pos-thu-ngan" << "27.000";
        QTest::newRow("own record") << "manager@demo.local" << "emp-002" << "pos-quan-ly-ca" << "9.000.000";
    }
    void untouchedPrefillWritesNoPay()
    {
        QFETCH(QString, account);
        QFETCH(QString, employeeId);
        QFETCH(QString, positionId);
        QFETCH(QString, prefill);
        if (account.isEmpty()) {
            signInSampleOwner(*f, *store);
        } else {
            store->account(account)->permissions.append(QStringLiteral("hr.write"));
            signInSampleAccount(*f, *store, account);
        }
        english();
        // Loads the positions while they still hold the old rate, so the form pre-fills from that.
        QVERIFY(settle(awaitProviderData(*f->container, positionsProvider)));
        QVERIFY(open(employeeId));
        QCOMPARE(field(QStringLiteral("edit-agreed-salary"))->text(), prefill);
        // Has to fall between the pre-fill and Save. For the follower the position goes from
        // 27.000 to 30.000 while the field still shows 27.000; a save that only compared the two
        // would take the difference for an own rate and send a PUT.
        standin::samplePositionById(*store, positionId)->salaryRate += 3000;
        field(QStringLiteral("edit-address"))->setText(QStringLiteral("12 Lê Lợi"));
        click(form()->saveButton());
        QTRY_VERIFY_WITH_TIMEOUT(!form(), 10000);
        QCOMPARE(patches(employeeId).size(), 1);
        QVERIFY(payPuts(employeeId).isEmpty());
    }

    // A pay write refused after the record was saved: the form stays open
    // with the reason, busy meanwhile with Cancel and Save held.
    void failedPaySaveAfterTheRecordStaysOpen()
    {
        signInSampleOwner(*f, *store);
        english();
        QVERIFY(open(QStringLiteral("emp-005")));
        const QString payPath = hr(QStringLiteral("/employees/emp-005/salary-components"));
        // By now open() has waited for the pay read to end, so the one scripted failure on this
        // path is left for the PUT.
        f->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), payPath);
        // The pay write's refusal is held back while the form is looked at.
        f->server.holdAnswers(payPath);
        // Changes the pay, since an untouched pay set-up sends no PUT and the scripted refusal
        // would not be met.
        choose(QStringLiteral("edit-pay-unit"), QStringLiteral("MONTH"));
        click(form()->saveButton());
        QTRY_COMPARE(payPuts(QStringLiteral("emp-005")).size(), 1);
        // The PUT is recorded on arrival, but the busy state is looked at once its answer is known
        // to be held, so the form cannot finish in between.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(form()->isBusy());
        QVERIFY(!form()->cancelButton()->isEnabled());
        QVERIFY(!form()->saveButton()->isEnabled());
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(form()->errorText().has_value());
        QCOMPARE(*form()->errorText(), QStringLiteral("Something went wrong"));
        QVERIFY(!form()->isBusy());
        QVERIFY(form()->cancelButton()->isEnabled());
        // The record went out once and is not sent again because of the pay failure.
        QCOMPARE(patches(QStringLiteral("emp-005")).size(), 1);
        QVERIFY(form()->findChild<QLabel *>(QStringLiteral("edit-error"))->isVisible());
    }

    // Save waits for the photo: held while the upload runs; the new
    // address goes out with the record.
    void saveWaitsForThePhotoUpload()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("anh.png"));
        QVERIFY(photoImage(64, 64).save(file));
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("emp-005")));
        const QString uploaded = f->server.url(QStringLiteral("/uploaded/employee-1.png")).toString();
        // Written with the placeholders {s} and {k}, so the scripted reply and the hold are set
        // for the route and not for one concrete address.
        const QString uploads = QStringLiteral("/stores/{s}/uploads/{k}");
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("image_url"), uploaded}}), uploads);
        // The upload's answer is held back while Save is looked at.
        f->server.holdAnswers(uploads);
        // The fake selector answers at once with this file, so it must be set before the button is
        // clicked; no system dialog opens.
        f->platform->fileSelector->openAnswer = file;
        auto *photo = form()->findChild<StoreImageField *>(QStringLiteral("edit-photo"));
        QVERIFY(photo);
        click(photo->chooseButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(photo->isBusy());
        QVERIFY(!form()->saveButton()->isEnabled());
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(!photo->isBusy());
        QVERIFY(form()->saveButton()->isEnabled());
        click(form()->saveButton());
        QTRY_COMPARE(patches(QStringLiteral("emp-005")).size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(patches(QStringLiteral("emp-005")).first().body).object();
        QCOMPARE(body.value(QStringLiteral("photo_url")).toString(), uploaded);
    }

    // Each date field's picker starts at its text when that is a date, else
    // its own first guess, held within its bounds; the pick is written in.
    void datesArePickedIntoTheirFields_data()
    {
        // Found from UTC and turned to local time, in line with the clock set in init(), because
        // the expected bounds are counted from this day.
        const QDate today = QDateTime::currentDateTimeUtc().toLocalTime().date();
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("birth, empty") << "edit-dob" << "" << QDate(today.year() - 25, 1, 1) << QDate(1940, 1, 1) << today;
        QTest::newRow("birth, typed") << "edit-dob" << "1990-02-03" << QDate(1990, 2, 3) << QDate(1940, 1, 1) << today;
        QTest::newRow("hire, empty") << "edit-hire-date" << "" << today << QDate(2000, 1, 1) << today.addDays(365);
        // 1999-05-05 is a valid date but lies before the first allowed day, so the picker starts
        // at 2000-01-01 and not at the fallback, which would be today.
        QTest::newRow("hire, too early") << "edit-hire-date" << "1999-05-05" << QDate(2000, 1, 1) << QDate(2000, 1, 1)
                                         << today.addDays(365);
        QTest::newRow("probation, empty") << "edit-probation-end" << "" << today.addDays(60) << QDate(2000, 1, 1)
                                          << today.addDays(730);
        QTest::newRow("probation, too late") << "edit-probation-end" << "2999-01-01" << today.addDays(730)
                                             << QDate(2000, 1, 1) << today.addDays(730);
        // There is no month 13, so the text does not parse and the picker starts at its own guess
        // of 60 days ahead, as with an empty field.
        QTest::newRow("probation, not a date") << "edit-probation-end" << "2026-13-40" << today.addDays(60)
                                               << QDate(2000, 1, 1) << today.addDays(730);
    }
    void datesArePickedIntoTheirFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QDate, start);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("emp-005")));
        field(key)->setText(typed);
        // A date field's pick button is named after the field: "edit-dob" has "edit-dob-pick".
        click(form()->findChild<IconTextButton *>(key + QStringLiteral("-pick")));
        QTRY_VERIFY(openPicker());
        QDateEdit *picker = openPicker();
        QCOMPARE(picker->date(), start);
        QCOMPARE(picker->minimumDate(), first);
        QCOMPARE(picker->maximumDate(), last);
        // Three days after the lower bound is inside the range in all rows and differs from the
        // start date, so finding it in the field shows that the pick was written and not the date
        // the picker opened with.
        picker->setDate(first.addDays(3));
        click(inOpenDialogs<ContentButton>(QStringLiteral("datePickSelect")));
        QTRY_COMPARE(field(key)->text(), first.addDays(3).toString(Qt::ISODate));
    }

    // Checks both sides of the width limit: at 380 pixels the two fields stand side by side, at
    // 379 they stack.
    void narrowRowsStack()
    {
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("emp-005")));
        const QList<TwoFieldRow *> rows = form()->findChildren<TwoFieldRow *>();
        QVERIFY(!rows.isEmpty());
        TwoFieldRow *row = rows.first();
        row->resize(380, row->height());
        QTRY_VERIFY(row->sideBySide());
        row->resize(379, row->height());
        QTRY_VERIFY(!row->sideBySide());
    }
};

// A Q_OBJECT class declared in a .cpp file needs its .moc include after the class; without it the
// meta-object code is missing when the test is linked.
QUOVEN_TEST(EmployeeEditFormTest)
#include "EmployeeEditFormTest.moc"
