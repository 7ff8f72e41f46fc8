#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/BonusRules.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/ui/ViolationCountsDialog.h"
#include "staff/Employee.h"
#include "staff/HrProviders.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"

#include <QApplication>
#include <chrono>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The counts dialog of this month's draft over the stand-in: the period's
// counts, the employee select with one's own record, the Save check and
// body, and a failed delete.
class ViolationCountsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f's server, so it has to be gone before f is; cleanup and the order of these
    // members both see to that.
    std::unique_ptr<SampleStore> store;
    // The window the dialog is opened from. It has to outlive the dialog routes, which cleanup
    // deletes first.
    std::unique_ptr<QWidget> host;

    // The id of the current month's period, for example pp-2026-12 in December 2026. It follows
    // the real date, so init sets the fixture's clock to the real time as well.
    static QString draftId() { return QStringLiteral("pp-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }
    // The store id is filled in before rest is appended, so a percent sign in rest is left alone.
    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Signs in as the owner, or as a manager with the two hr permissions, and waits until the
    // dialog is up. The period has this month's id but fixed December 2026 dates, which keeps the
    // title the same whenever the test runs. A QVERIFY that fails in a helper like this one
    // returns from the helper, not from the test that called it.
    void open(bool manager = false, bool english = false)
    {
        if (manager) {
            store->account(SampleStore::managerEmail())->permissions = {QStringLiteral("hr.read"), QStringLiteral("hr.write")};
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
        } else {
            signInSampleOwner(*f, *store);
        }
        // Done before the dialog is opened, so its texts are in English from the start.
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        host = std::make_unique<QWidget>();
        QVERIFY(showWindow(*host, QSize(900, 900)));
        PayrollPeriod period;
        period.id = draftId();
        period.periodStart = QStringLiteral("2026-12-01");
        period.periodEnd = QStringLiteral("2026-12-31");
        openViolationCountsDialog(host.get(), *f->container, period);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("violationCountsDialog")) != nullptr; }));
    }
    static ViolationCountsDialog *dialog()
    {
        return inOpenDialogs<ViolationCountsDialog>(QStringLiteral("violationCountsDialog"));
    }
    // Finds a widget of the open dialogs by object name, as a plain QWidget unless a type is
    // given. It looks again at each call, so a test needn't hold a pointer while the list changes.
    template<class T = QWidget>
    static T *part(const QString &name)
    {
        return inOpenDialogs<T>(name);
    }
    // Waits for three things in turn: a row known to be in the sample data, the employee list, and
    // the end of running requests. The rows and the employee select have separate sources, so
    // seeing a row does not mean that the select can be used yet.
    void waitForRows()
    {
        QVERIFY(QTest::qWaitFor([] { return part(QStringLiteral("countRow-vc-") + draftId() + QStringLiteral("-emp-003-vr-khen")) != nullptr; }));
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(employeesProvider(QString())).hasFreshData(); }));
        QVERIFY(settleRequests(*f));
    }
    // Rows are named after their count's id, such as countRow-vc-pp-2026-12-emp-003-vr-khen.
    // Returns null when there is no such row, which tests use both to wait for a row and to wait
    // for its removal.
    static QWidget *countRow(const char *employee, const char *rule)
    {
        return part(QStringLiteral("countRow-vc-%1-%2-%3").arg(draftId(), QLatin1String(employee), QLatin1String(rule)));
    }
    // Selects by the item's data, not its text, so it works in both languages. A value that isn't
    // offered gives index -1, which clears the selection. Setting the index from code emits
    // currentIndexChanged but not activated.
    static void choose(const char *select, const char *value)
    {
        auto *box = part<AppComboBox>(QLatin1String(select));
        box->comboBox()->setCurrentIndex(box->comboBox()->findData(QString::fromLatin1(value)));
    }
    // The result dialog's own route (the window order says nothing of
    // which dialog is on top).
    static void dismissResultRoute()
    {
        // The result dialog may be the route's card itself or sit somewhere inside it, so both are
        // looked at. Other routes, the counts dialog's among them, stay open.
        for (DialogRoute *route : openDialogRoutes()) {
            QWidget *card = route->card();
            if (card && (card->objectName() == u"resultDialog" || card->findChild<QWidget *>(QStringLiteral("resultDialog"))))
                route->dismiss();
        }
    }
    // Waits for the result dialog to appear before closing it, since the reply comes in later than
    // the click, and then for it to be gone. Used for successes and failures alike.
    static void dismissResult()
    {
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        dismissResultRoute();
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) == nullptr; }));
    }

private Q_SLOTS:
    // Runs before each test, and before each row of a table. The store needs f's server, so the
    // fixture comes first.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Takes things down in the reverse of the order they were made: dialogs, their host, the
    // store, then the fixture they all rest on. The last line lets events still queued run before
    // the next test sets up its own.
    void cleanup()
    {
        deleteDialogRoutes();
        host.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void listsThePeriodsCounts()
    {
        open();
        waitForRows();
        // The first date goes without its year because the title gives it once, at the end:
        // 2026-12-01 and 2026-12-31 become 01/12 – 31/12/2026.
        QVERIFY(openDialogShows(QStringLiteral("Ghi số lần thưởng/phạt — 01/12 – 31/12/2026")));
        QVERIFY(countRow("emp-007", "vr-dong-phuc"));
        QVERIFY(countRow("emp-002", "vr-khen"));
        // The owner may edit emp-002's row; the manager in aManagersOwnRecordIsMarked, whose own
        // record this is, may not.
        QVERIFY(countRow("emp-002", "vr-khen")->findChild<QWidget *>(QStringLiteral("countRowEdit")));
        // The times label carries its meaning in colour too: a count under the praise rule and one
        // under the penalty rule must have these two different text colours.
        auto *times = countRow("emp-003", "vr-khen")->findChild<QLabel *>(QStringLiteral("countRowTimes"));
        QCOMPARE(times->text(), QStringLiteral("2 lần"));
        QCOMPARE(times->palette().color(QPalette::WindowText), QColor(0x14, 0x6B, 0x48));
        auto *penalty = countRow("emp-005", "vr-dong-phuc")->findChild<QLabel *>(QStringLiteral("countRowTimes"));
        QCOMPARE(penalty->palette().color(QPalette::WindowText), QColor(0xB2, 0x33, 0x25));
        // NV007 has left: listed, not offered.
        QCOMPARE(part<AppComboBox>(QStringLiteral("violationCountsEmployee"))->comboBox()->findData(QStringLiteral("emp-007")), -1);
    }

    void aManagersOwnRecordIsMarked_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("mark");
        QTest::newRow("vi") << false << " · chính bạn";
        QTest::newRow("en") << true << " · you";
    }
    // A manager sees their own record in the list and the select, marked, but can neither change
    // it nor pick it. The record here is emp-002.
    void aManagersOwnRecordIsMarked()
    {
        QFETCH(bool, english);
        QFETCH(QString, mark);
        open(true, english);
        waitForRows();
        QCOMPARE(dialog()->ownEmployeeIdsNow(), QSet<QString>{QStringLiteral("emp-002")});
        auto *select = part<AppComboBox>(QStringLiteral("violationCountsEmployee"));
        const int own = select->comboBox()->findData(QStringLiteral("emp-002"));
        QCOMPARE(select->comboBox()->itemText(own), QStringLiteral("Trần Văn Quản") + mark);
        // The row is there without its edit and delete buttons, while another employee's row keeps
        // them, so the buttons are not simply missing for managers.
        QWidget *ownRow = countRow("emp-002", "vr-khen");
        QVERIFY(!ownRow->findChild<QWidget *>(QStringLiteral("countRowEdit")));
        QVERIFY(!ownRow->findChild<QWidget *>(QStringLiteral("countRowDelete")));
        QVERIFY(countRow("emp-003", "vr-khen")->findChild<QWidget *>(QStringLiteral("countRowDelete")));
        // A valid choice is made first so there is something to fall back to. Picking one's own
        // record must leave both the dialog's state and the visible select on emp-003, not on
        // emp-002 and not empty.
        choose("violationCountsEmployee", "emp-003");
        choose("violationCountsEmployee", "emp-002");
        QCOMPARE(dialog()->selectedEmployee(), std::optional<QString>(QStringLiteral("emp-003")));
        QCOMPARE(select->selected().toString(), QStringLiteral("emp-003"));
    }

    // Whole numbers from zero up pass, with spaces around them ignored. The empty row types
    // nothing and so checks the field as it first appears.
    void theTimesCheck_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<bool>("valid");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("spaces around") << " 3 " << true;
        QTest::newRow("a fraction") << "2.5" << false;
        QTest::newRow("a word") << "two" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theTimesCheck()
    {
        QFETCH(QString, times);
        QFETCH(bool, valid);
        open();
        waitForRows();
        // Employee and rule are chosen first, which leaves the times as the one thing that decides
        // whether Save is enabled.
        choose("violationCountsEmployee", "emp-003");
        choose("violationCountsRule", "vr-dong-phuc");
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsTimes"))->lineEdit(), times);
        QCOMPARE(part(QStringLiteral("violationCountsSave"))->isEnabled(), valid);
    }

    // Save sends one number for the employee, rule and period; the times and
    // note empty afterwards, the choices stay.
    void saveSendsTheCountAndKeepsTheChoices()
    {
        open();
        waitForRows();
        QVERIFY(!part(QStringLiteral("violationCountsSave"))->isEnabled());
        choose("violationCountsEmployee", "emp-009");
        choose("violationCountsRule", "vr-dong-phuc");
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsTimes"))->lineEdit(), QStringLiteral(" 3 "));
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsNote"))->lineEdit(), QStringLiteral(" twice on Monday "));
        click(part(QStringLiteral("violationCountsSave")));
        // Checked straight after the click, before the reply: the dialog must be busy at once and
        // Save off, so a second click can't send the count again.
        QVERIFY(dialog()->isBusy());
        QVERIFY(!part(QStringLiteral("violationCountsSave"))->isEnabled());
        // Busy lasts until the result has been closed, so the wait for it to end has to come after
        // this call.
        dismissResult();
        QVERIFY(QTest::qWaitFor([] { return !dialog()->isBusy(); }));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/violation-counts")));
        QCOMPARE(sent.size(), 1);
        // Compared byte for byte, which fixes the order of the fields, the count as the number 3
        // and not the string "3", and the note without the spaces typed around it.
        QCOMPARE(sent.first().body, QByteArray(R"({"employee_id":"emp-009","rule_id":"vr-dong-phuc","period_id":")")
                                        + draftId().toUtf8()
                                        + QByteArray(R"(","count":3,"note":"twice on Monday"})"));
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsTimes"))->text(), QString());
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsNote"))->text(), QString());
        QCOMPARE(dialog()->selectedEmployee(), std::optional<QString>(QStringLiteral("emp-009")));
        QCOMPARE(dialog()->selectedRule(), std::optional<QString>(QStringLiteral("vr-dong-phuc")));
        // The new row is accepted under either id, one put together from period, employee and rule
        // or one numbered as new. What matters is that the list shows the count without the dialog
        // being reopened.
        QVERIFY(QTest::qWaitFor([] { return countRow("emp-009", "vr-dong-phuc") != nullptr || part(QStringLiteral("countRow-vc-new-1")); }));
    }

    // A refused save keeps everything as typed and says why; busy stays on
    // until the failure has been closed.
    void aFailedSaveKeepsTheFields()
    {
        open();
        waitForRows();
        // Set up after the rows are in: the failure is tied to a path and not to a method, so a
        // request made while loading could otherwise use it up.
        f->server.failNext(1, Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("Kỳ lương đã chốt")),
                           hr(QStringLiteral("/violation-counts")));
        choose("violationCountsEmployee", "emp-009");
        choose("violationCountsRule", "vr-dong-phuc");
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsTimes"))->lineEdit(), QStringLiteral("4"));
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsNote"))->lineEdit(), QStringLiteral("late again"));
        click(part(QStringLiteral("violationCountsSave")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        QVERIFY(openDialogShows(QStringLiteral("Kỳ lương đã chốt")));
        QVERIFY(dialog()->isBusy());
        // The fields are read after the failure is closed and busy has ended, so this also covers
        // anything the dialog might clear at that point.
        dismissResult();
        QVERIFY(QTest::qWaitFor([] { return !dialog()->isBusy(); }));
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsTimes"))->text(), QStringLiteral("4"));
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsNote"))->text(), QStringLiteral("late again"));
        QCOMPARE(dialog()->selectedEmployee(), std::optional<QString>(QStringLiteral("emp-009")));
        QVERIFY(part(QStringLiteral("violationCountsSave"))->isEnabled());
    }

    // Without the employee list the select says so and offers nobody.
    void aFailedEmployeeListOffersNobody()
    {
        // Set before the dialog opens, as the list is requested while it loads. The high number
        // makes repeated tries fail as well, not just the first.
        f->server.failNext(50, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/employees")));
        open();
        // waitForRows can't be used here, since it waits for an employee list that will not come.
        // Each poll moves the fixture's clock on by a second, so delays timed by it pass quickly,
        // until the list has an error and is no longer loading.
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            const AsyncValue<QList<Employee>> employees = f->container->read(employeesProvider(QString()));
            return employees.hasError() && !employees.isLoading && part<AppComboBox>(QStringLiteral("violationCountsEmployee"));
        }));
        auto *select = part<AppComboBox>(QStringLiteral("violationCountsEmployee"));
        QVERIFY(QTest::qWaitFor([select] {
            return select->comboBox()->placeholderText() == QStringLiteral("Không tải được danh sách");
        }));
        QCOMPARE(select->comboBox()->count(), 0);
        // Rule and times are both valid, so the missing employee is what keeps Save off.
        choose("violationCountsRule", "vr-dong-phuc");
        QTest::keyClicks(part<AppTextField>(QStringLiteral("violationCountsTimes"))->lineEdit(), QStringLiteral("1"));
        QVERIFY(!part(QStringLiteral("violationCountsSave"))->isEnabled());
    }

    // Edit fills the same form that a new count uses. The times arrive as the bare number 2, where
    // the row shows "2 lần", so the text can be saved again as it is.
    void editPutsTheCountInTheForm()
    {
        open();
        waitForRows();
        click(countRow("emp-003", "vr-khen")->findChild<QWidget *>(QStringLiteral("countRowEdit")));
        QCOMPARE(dialog()->selectedEmployee(), std::optional<QString>(QStringLiteral("emp-003")));
        QCOMPARE(part<AppComboBox>(QStringLiteral("violationCountsRule"))->selected().toString(), QStringLiteral("vr-khen"));
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsTimes"))->text(), QStringLiteral("2"));
        QCOMPARE(part<AppTextField>(QStringLiteral("violationCountsNote"))->text(), QStringLiteral("Khách để lại lời khen trên Google"));
    }

    // A failed delete used to show nothing: the failure dialog with its
    // sentence now, the row kept, and a second tap while it runs sends
    // nothing.
    void aFailedDeleteIsShown()
    {
        open();
        waitForRows();
        const QString path = hr(QStringLiteral("/violation-counts/vc-%1-emp-003-vr-khen").arg(draftId()));
        f->server.failNext(1, Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("Period locked")), path);
        QWidget *remove = countRow("emp-003", "vr-khen")->findChild<QWidget *>(QStringLiteral("countRowDelete"));
        // Two clicks on the same button, the second while the first request is still out. The
        // count of DELETE requests below shows that one was sent.
        click(remove);
        click(remove);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        QVERIFY(!openDialogShows(QStringLiteral("Thành công")));
        dismissResult();
        // The row is looked up again instead of reusing the earlier pointer, as the list may have
        // been rebuilt in the meantime. The prepared failure was for one request, so this delete
        // goes through and the row disappears.
        QVERIFY(countRow("emp-003", "vr-khen"));
        click(countRow("emp-003", "vr-khen")->findChild<QWidget *>(QStringLiteral("countRowDelete")));
        QVERIFY(QTest::qWaitFor([] { return countRow("emp-003", "vr-khen") == nullptr; }));
        // Two in all, since requests are counted from the start of the test: the refused one and
        // this one.
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 2);
    }

    void withoutManualRulesOnlyTheHint()
    {
        QJsonArray systemOnly;
        systemOnly.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("vr-tre")},
                                      {QStringLiteral("code"), QStringLiteral("LATE")},
                                      {QStringLiteral("is_system"), true}});
        // Queued before the dialog opens, so its first load of the rules gets this reply. The path
        // is written with {id}, as a route pattern, where failNext above is given the store's real
        // path.
        f->server.enqueue(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/violation-rules"),
                          {Reply::json(QJsonObject{{QStringLiteral("rules"), systemOnly}})});
        open();
        // With system rules alone there is nothing to count by hand: the hint appears and the
        // employee select is absent. Save is still there but disabled, so the test can look it up.
        QVERIFY(QTest::qWaitFor([] { return part(QStringLiteral("violationCountsNoManual")) != nullptr; }));
        QVERIFY(!part(QStringLiteral("violationCountsEmployee")));
        QVERIFY(!part(QStringLiteral("violationCountsSave"))->isEnabled());
    }
};

// As with any Q_OBJECT class defined in a .cpp file, the moc output is included after the class.
QUOVEN_TEST(ViolationCountsDialogTest)
#include "ViolationCountsDialogTest.moc"
