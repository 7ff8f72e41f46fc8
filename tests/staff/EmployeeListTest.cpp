/*
 * Tests the employee list, the profile dialog, the flows that end employment, lock a login or
 * reset a password, and the activity tab, all against a server filled with sample staff. A test
 * signs in, replaces server replies or permissions where it needs to, builds the widget, and then
 * compares its texts with the requests recorded by the server. Waits inside the widgets are driven
 * by advancing the fixture's clock by hand, while answers from the server are polled for. Replies
 * and search text that should count from the first load have to be set before the widget is built.
 */
#include "core/net/NetTestKit.h"
#include "core/refresh/DetachedTask.h"
#include "core/state/AwaitProviderData.h"
#include "core/session/SessionHolder.h"
#include "staff/HrProviders.h"
#include "reports/ui/EmployeeActivityTab.h"
#include "staff/ui/EmployeeActionFlows.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/ui/EmployeeList.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/SearchField.h"
#include "ui/select/FilterSelect.h"
#include "core/texts/AppTexts.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QTimeZone>
#include <ctime>

#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Plays the part of a search box outside the list. The list gets its address through Settings, and
// tests change the text through the container.
const StateProvider<QString> listTestSearchText("employeeListTestSearch", [](Ref &) { return QString(); });

// Two draft periods and one locked one, so a warning built from them has to name 3/2025 and 4/2025
// and leave out 2/2025.
QCoro::Task<QList<PayPeriodFacts>> twoDraftPeriods(ProviderContainer &)
{
    co_return QList<PayPeriodFacts>{{3, 2025, QStringLiteral("DRAFT")}, {4, 2025, QStringLiteral("DRAFT")},
                                    {2, 2025, QStringLiteral("LOCKED")}};
}

QCoro::Task<QList<PayPeriodFacts>> failingPeriods(ProviderContainer &)
{
    throw std::runtime_error("periods unreachable");
    // Not reached, but a co_return makes this function a coroutine. The exception then travels
    // inside the task to whoever awaits it, instead of leaving the call itself.
    co_return QList<PayPeriodFacts>{};
}

// Looks for a piece of text in the labels of the open dialogs, for sentences with a part the test
// does not spell out. The match is case-sensitive.
bool dialogMentions(const QString &piece)
{
    for (QWidget *card : openDialogCards())
        for (QLabel *label : card->findChildren<QLabel *>())
            if (label->text().contains(piece))
                return true;
    return false;
}

}  // namespace

// The employee list, the profile dialog and its three writes, driven by
// real events against the stand-in's sample staff.
class EmployeeListTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Uses the server inside f, so it is created after f and reset before it.
    std::unique_ptr<SampleStore> store;

    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // The reads of the employee list so far, in order of arrival; tests take last() as the newest.
    // The list is a copy, so call this again to see later requests.
    QList<RecordedRequest> listRequests() const
    {
        return f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/employees")));
    }
    // Returns without waiting for the record, so a caller can still look at the loading face. Keep
    // the result in a local variable: it is then destroyed before cleanup() resets the container
    // it uses. Without a periods reader the hook stays empty.
    std::unique_ptr<EmployeeDetailView> profileOf(const QString &id, PayPeriodsReader periods = {})
    {
        EmployeeProfileHooks hooks;
        hooks.payPeriods = std::move(periods);
        auto view = std::make_unique<EmployeeDetailView>(*f->container, id, hooks, [] {});
        showWindow(*view, QSize(700, 700));
        return view;
    }
    // Waits until a child of this type and name exists, whether visible or not. Gives false after
    // Qt's default timeout of five seconds, so wrap the call in QVERIFY.
    template<class T = QWidget>
    static bool waitFor(QWidget &root, const QString &name)
    {
        return QTest::qWaitFor([&] { return root.findChild<T *>(name) != nullptr; });
    }

private Q_SLOTS:
    // Runs before each test and each data row, giving it its own server, container and sample
    // data. Tests that depend on a certain day move the clock again themselves.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Lists, tabs and profiles are locals of the tests and are already gone when this runs. Open
    // dialogs are removed first, and the fixture goes after the store that uses it.
    void cleanup()
    {
        deleteDialogRoutes();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The key joins status, department and trimmed search text with bars, leaving a part empty
    // when it is not set: "  Thu " alone gives "||Thu". The test follows the key through changes
    // and checks that the request carries the same values.
    void keyFollowsFiltersAndSearch()
    {
        signInSampleOwner(*f, *store);
        // A name already standing in the shell's box filters from the start.
        f->container->notifier(listTestSearchText).set(QStringLiteral("  Thu "));
        EmployeeList list(*f->container, EmployeeList::Settings{&listTestSearchText, {}});
        QVERIFY(showWindow(list, QSize(1000, 700)));
        QCOMPARE(list.currentKey(), QStringLiteral("||Thu"));
        list.setStatusFilter(QStringLiteral("ACTIVE"));
        QCOMPARE(list.currentKey(), QStringLiteral("ACTIVE||Thu"));
        list.setDepartmentFilter(QStringLiteral("dep-pha-che"));
        QCOMPARE(list.currentKey(), QStringLiteral("ACTIVE|dep-pha-che|Thu"));
        // Looks at the newest request alone, because each filter change may have sent one of its
        // own. Parts that are not set are left out of the query, as "q=An" further down shows.
        QVERIFY(QTest::qWaitFor([&] {
            const QList<RecordedRequest> sent = listRequests();
            return !sent.isEmpty()
                && sent.last().query.toString(QUrl::FullyEncoded) == u"status=ACTIVE&department_id=dep-pha-che&q=Thu";
        }));
        // Both filters are cleared first, so the next key differs by the search text alone.
        list.setDepartmentFilter(QString());
        list.setStatusFilter(QString());
        f->container->notifier(listTestSearchText).set(QStringLiteral(" An"));
        // A new text takes effect after 300 ms on the fixture's clock. At 299 ms the key is still
        // "||Thu", and one more millisecond turns it into "||An". No real time has to pass.
        f->clock.advance(std::chrono::milliseconds(299));
        QCOMPARE(list.currentKey(), QStringLiteral("||Thu"));
        f->clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(list.currentKey(), QStringLiteral("||An"));
        QVERIFY(QTest::qWaitFor([&] {
            const QList<RecordedRequest> sent = listRequests();
            return !sent.isEmpty() && sent.last().query.toString(QUrl::FullyEncoded) == u"q=An";
        }));
        // A change that trims to the text in use asks nothing new.
        const qsizetype before = listRequests().size();
        f->container->notifier(listTestSearchText).set(QStringLiteral("An  "));
        f->clock.advance(std::chrono::milliseconds(400));
        // Gives a request sent by mistake time to arrive before the count is compared.
        QVERIFY(roundTrip(*f));
        QCOMPARE(listRequests().size(), before);
    }

    // At 500 pixels the list shows cards instead of cells and uses its own search field. The outer
    // text "Thu" must be ignored there, which the key "||" proves.
    void narrowWindowSearchesWithItsOwnField()
    {
        signInSampleOwner(*f, *store);
        f->container->notifier(listTestSearchText).set(QStringLiteral("Thu"));
        EmployeeList list(*f->container, EmployeeList::Settings{&listTestSearchText, {}});
        QVERIFY(showWindow(list, QSize(500, 700)));
        QCOMPARE(list.shownCells(), 0);
        QCOMPARE(list.currentKey(), QStringLiteral("||"));
        auto *field = list.findChild<SearchField *>(QStringLiteral("employee-search"));
        QVERIFY(field);
        // Typed with spaces and in lower case: the key must hold the trimmed text, and three of
        // the twelve sample employees are expected to match.
        field->setText(QStringLiteral(" nv01 "));
        f->clock.advance(std::chrono::milliseconds(300));
        QVERIFY(QTest::qWaitFor([&] { return list.currentKey() == u"||nv01"; }));
        QVERIFY(QTest::qWaitFor([&] { return list.findChildren<QWidget *>(QStringLiteral("employee-card")).size() == 3; }));
    }

    // Pins where the columns change: 600 and 899 pixels give 4 cells, 900 gives 7. The twelve rows
    // must survive the switch to the wider layout.
    void cellsPerWidth()
    {
        signInSampleOwner(*f, *store);
        EmployeeList list(*f->container, EmployeeList::Settings{});
        QVERIFY(showWindow(list, QSize(600, 700)));
        QCOMPARE(list.shownCells(), 4);
        QVERIFY(QTest::qWaitFor([&] { return list.findChildren<QWidget *>(QStringLiteral("employee-row")).size() == 12; }));
        // The new layout follows from events after the resize, so the checks wait for it instead
        // of reading it at once.
        list.resize(900, 700);
        QVERIFY(QTest::qWaitFor([&] { return list.shownCells() == 7; }));
        QVERIFY(QTest::qWaitFor([&] { return list.findChildren<QWidget *>(QStringLiteral("employee-row")).size() == 12; }));
        list.resize(899, 700);
        QVERIFY(QTest::qWaitFor([&] { return list.shownCells() == 4; }));
    }

    // The department filter and the employees load separately. When the departments fail, all
    // twelve rows must still appear and the failure must show up in the filter's menu alone.
    void failedDepartmentsOnlyChangeTheirSelect()
    {
        signInSampleOwner(*f, *store);
        // Replaces the route before the list is built, so its first load of departments already
        // fails.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/departments"),
                     Reply::error(400, QStringLiteral("VALIDATION_ERROR")));
        EmployeeList list(*f->container, EmployeeList::Settings{});
        QVERIFY(showWindow(list, QSize(1000, 700)));
        QVERIFY(QTest::qWaitFor([&] { return list.findChildren<QWidget *>(QStringLiteral("employee-row")).size() == 12; }));
        // Opens the menu, copies its texts and closes it again, so the function can be called
        // repeatedly while polling. It returns an empty list while the filter does not exist yet.
        const auto menuTexts = [&] {
            QStringList texts;
            auto *select = list.findChild<FilterSelect *>(QStringLiteral("employee-department-filter"));
            if (!select)
                return texts;
            select->openMenu();
            if (select->menu()) {
                for (QAction *action : select->menu()->actions())
                    texts << action->text();
                select->menu()->close();
            }
            return texts;
        };
        QVERIFY(QTest::qWaitFor([&] { return menuTexts().contains(QStringLiteral("Không tải được danh sách")); }));
        // The entry for all departments stays first even though the real ones could not be loaded,
        // so the filter can still be cleared.
        QCOMPARE(menuTexts().first(), QStringLiteral("Tất cả phòng ban"));
    }

    // An empty answer has two faces. With a search text the list says nothing was found; with a
    // status filter and no text it says there are no employees yet. So the search text decides
    // between them, not the filter.
    void emptyFaces()
    {
        signInSampleOwner(*f, *store);
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees"), Reply::json(QJsonArray()));
        f->container->notifier(listTestSearchText).set(QStringLiteral("zz"));
        EmployeeList list(*f->container, EmployeeList::Settings{&listTestSearchText, {}});
        QVERIFY(showWindow(list, QSize(1000, 700)));
        QVERIFY(waitFor(list, QStringLiteral("employee-list-empty")));
        // Counts a label only if it would be visible inside the list, since a hidden face may
        // still exist as a child.
        const auto shows = [&](const QString &text) {
            for (QLabel *label : list.findChildren<QLabel *>())
                if (label->text() == text && label->isVisibleTo(&list))
                    return true;
            return false;
        };
        QVERIFY(QTest::qWaitFor([&] { return shows(QStringLiteral("Không tìm thấy kết quả")); }));
        f->container->notifier(listTestSearchText).set(QString());
        list.setStatusFilter(QStringLiteral("ON_LEAVE"));
        // Carries the cleared search text past its 300 ms wait; until then the key would still
        // hold "zz".
        f->clock.advance(std::chrono::milliseconds(300));
        QVERIFY(QTest::qWaitFor([&] { return shows(QStringLiteral("Chưa có nhân viên")); }));
    }

    // An id that is not in the loaded list leaves the profile on its loading face. It can still be
    // closed, but offers no action that would need a record.
    void profileWaitsForAMissingId()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-nobody"));
        QVERIFY(QTest::qWaitFor([&] { return !listRequests().isEmpty(); }));
        // Waits until the answers are in, so the loading face seen below is the final state and
        // not just an early moment.
        QVERIFY(settleRequests(*f));
        QVERIFY(!view->shown());
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("employee-profile-loading")));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("employee-profile-close")));
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("employee-end-employment")));
    }

    // Follows one profile from its loading face to the loaded one, then checks that the chosen tab
    // outlasts a reload.
    void profileTabsKeepTheirPlace()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-003"));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("employee-profile-loading")));
        QVERIFY(QTest::qWaitFor([&] { return view->shown().has_value(); }));
        // The loading face's Close goes with it: one Close, in the action row.
        const auto visibleCloses = [&] {
            QList<QWidget *> closes;
            for (QWidget *close : view->findChildren<QWidget *>(QStringLiteral("employee-profile-close")))
                if (close->isVisibleTo(view.get()))
                    closes << close;
            return closes;
        };
        // Waits until the last visible Close sits inside the action row; being loaded is not
        // enough, as the faces may change a little later. After that, exactly one may be visible.
        QVERIFY(QTest::qWaitFor([&] {
            auto *actions = view->findChild<QWidget *>(QStringLiteral("employee-profile-actions"));
            return actions && !visibleCloses().isEmpty() && actions->isAncestorOf(visibleCloses().last());
        }));
        QCOMPARE(visibleCloses().size(), 1);
        click(view->findChild<QWidget *>(QStringLiteral("employee-tab-1")));
        QCOMPARE(view->selectedTab(), 1);
        auto *card = view->findChild<QWidget *>(QStringLiteral("employee-account-card"));
        QVERIFY(card);
        auto *disable = card->findChild<QWidget *>(QStringLiteral("account-disable"));
        QVERIFY(disable);
        // The button has to span the whole card. Its width is polled because the layout may settle
        // after the tab is shown.
        QVERIFY(QTest::qWaitFor([&] { return disable->width() == card->width(); }));
        // A reload that changes the record keeps the chosen tab.
        f->container->invalidate(employeesProvider);
        // Lets the reload finish first; checking at once would test the old state.
        QVERIFY(settleRequests(*f));
        QCOMPARE(view->selectedTab(), 1);
    }

    // The rows differ in whether the pay periods can be read. A failure there must leave out the
    // warning but not stop the flow.
    void endEmploymentWarnsThenEnds_data()
    {
        QTest::addColumn<bool>("periodsFail");
        QTest::newRow("two drafts") << false;
        QTest::newRow("periods unreadable") << true;
    }
    // Goes from the button through the confirmation to the DELETE and the reloaded record, and
    // presses the button a second time on the way.
    void endEmploymentWarnsThenEnds()
    {
        QFETCH(bool, periodsFail);
        signInSampleOwner(*f, *store);
        // Both branches are wrapped in PayPeriodsReader to give the conditional one common type.
        auto view = profileOf(QStringLiteral("emp-003"), periodsFail ? PayPeriodsReader(&failingPeriods)
                                                                     : PayPeriodsReader(&twoDraftPeriods));
        QVERIFY(waitFor(*view, QStringLiteral("employee-end-employment")));
        click(view->findChild<QWidget *>(QStringLiteral("employee-end-employment")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("end-employment-confirm")) != nullptr; }));
        // A second press while the flow runs opens nothing more.
        click(view->findChild<QWidget *>(QStringLiteral("employee-end-employment")));
        // Gives a second dialog time to open before the dialogs are counted.
        QVERIFY(settleRequests(*f));
        QCOMPARE(openDialogRoutes().size(), 1);
        // The sentence must list the two draft periods in this order, without the locked one. When
        // the periods cannot be read, it must be missing.
        QCOMPARE(dialogMentions(QStringLiteral("Còn kỳ lương chưa chốt: Kỳ 3/2025, Kỳ 4/2025. ")), !periodsFail);
        click(inOpenDialogs(QStringLiteral("end-employment-confirm")));
        // The button disappears once the profile shows the ended record, so the status can be read
        // right after this wait.
        QVERIFY(QTest::qWaitFor([&] { return !view->findChild<QWidget *>(QStringLiteral("employee-end-employment")); }));
        QCOMPARE(view->shown()->status, QStringLiteral("TERMINATED"));
        const QList<RecordedRequest> deletes = f->server.requestsTo(QStringLiteral("DELETE"), hr(QStringLiteral("/employees/emp-003")));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().body, QByteArray("{}"));
        // The running mark is looked up by employee id alone, without a container, so it lives
        // outside the fixture. Waiting for it to clear keeps it from blocking a later test that
        // uses emp-003 too.
        QVERIFY(QTest::qWaitFor([] { return !isEmployeeActionRunning(QStringLiteral("emp-003")); }));
    }

    // A refused end of employment must report the failure and still read the list again. The
    // profile then goes on showing the employee as ACTIVE.
    void failedEndStillRefreshesAndSays()
    {
        signInSampleOwner(*f, *store);
        auto view = profileOf(QStringLiteral("emp-003"));
        QVERIFY(waitFor(*view, QStringLiteral("employee-end-employment")));
        // Counted after the action button has appeared, so the load that filled the profile is not
        // mistaken for the refresh.
        const qsizetype before = listRequests().size();
        // A refusal the client does not send again.
        f->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")), hr(QStringLiteral("/employees/emp-003")));
        click(view->findChild<QWidget *>(QStringLiteral("employee-end-employment")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("end-employment-confirm")) != nullptr; }));
        click(inOpenDialogs(QStringLiteral("end-employment-confirm")));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Thất bại")); }));
        QVERIFY(QTest::qWaitFor([&] { return listRequests().size() > before; }));
        QCOMPARE(view->shown()->status, QStringLiteral("ACTIVE"));
    }

    // "asks" says whether a confirmation comes first: locking asks, reopening does not. The last
    // row expects a message that the login cannot be reopened because its owner erased the
    // account, instead of the success title.
    void lockAndReopen_data()
    {
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("lock a working login") << "emp-003" << true << "Thành công";
        QTest::newRow("reopen a locked one") << "emp-004" << false << "Thành công";
        QTest::newRow("reopen an erased one") << "emp-008" << false
                                              << "Không mở lại được: người này đã xoá tài khoản Quoven của họ. Hồ sơ "
                                                 "và chứng từ ở quán vẫn còn nguyên.";
    }
    // The same function locks or reopens, depending on the state of the employee's login. It is
    // started directly with a bare window as its parent, so no profile is involved.
    void lockAndReopen()
    {
        QFETCH(QString, employeeId);
        QFETCH(bool, asks);
        QFETCH(QString, outcome);
        signInSampleOwner(*f, *store);
        // Reads the whole list with an empty search, so the record handed to the flow comes from
        // the server as it would in the app.
        const auto list = settle(awaitProviderData(*f->container, employeesProvider(employeesKey(QString()))));
        QVERIFY(list);
        // A copy of the found record, which can be changed below without touching the list.
        std::optional<Employee> employee;
        for (const Employee &e : *list)
            if (e.id == employeeId)
                employee = e;
        QVERIFY(employee);
        if (employeeId == u"emp-008") {
            // The stand-in's record says locked; its login was erased since.
            employee->accountState.clear();
            // Together with the cleared state this describes a login that is gone. The flow must
            // still try to reopen it, and the request is counted at the end.
            employee->accountActive = false;
        }
        QWidget host;
        QVERIFY(showWindow(host));
        ProviderContainer *c = f->container.get();
        QWidget *context = &host;
        // The task keeps running after the call that starts it, so the employee is captured as a
        // copy and the other two as pointers. The window and the container must outlive it, which
        // holds because the test waits for the result dialog.
        const Employee shown = *employee;
        runDetached([context, c, shown]() { return confirmDisableStaffLogin(context, *c, shown); }, QStringLiteral("test"));
        if (asks) {
            QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Vô hiệu hoá đăng nhập")); }));
            // Nothing may be sent while the question is still open.
            QVERIFY(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/employees/{e}/disable-account"))).isEmpty());
            // The button is found by its text in the last open dialog. The dialog's title uses the
            // same words, which is why buttons are searched and not labels.
            for (ContentButton *button : openDialogCards().last()->findChildren<ContentButton *>())
                if (button->text() == u"Vô hiệu hoá đăng nhập")
                    click(button);
        }
        QVERIFY(QTest::qWaitFor([&] { return openDialogShows(outcome); }));
        const QString path = asks ? QStringLiteral("/employees/{e}/disable-account")
                                  : QStringLiteral("/employees/{e}/reactivate-account");
        // One POST to the path that fits the login's state: disable for the working one,
        // reactivate for the other two, including the one that cannot be reopened.
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), hr(path)).size(), 1);
    }

    // The result of a password reset must say where the mail went. The test checks the text before
    // and after the address, without spelling out the full address.
    void resetNamesTheAddress()
    {
        signInSampleOwner(*f, *store);
        QWidget host;
        QVERIFY(showWindow(host));
        ProviderContainer *c = f->container.get();
        QWidget *context = &host;
        runDetached([context, c]() {
            return confirmStaffPasswordReset(context, *c, QStringLiteral("emp-003"), QStringLiteral("Lê Văn C"));
        }, QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Cấp lại mật khẩu")); }));
        for (ContentButton *button : openDialogCards().last()->findChildren<ContentButton *>())
            if (button->text() == u"Cấp lại mật khẩu")
                click(button);
        QVERIFY(QTest::qWaitFor([] { return dialogMentions(QStringLiteral("Đã gửi thư đặt lại mật khẩu tới ")); }));
        QVERIFY(dialogMentions(QStringLiteral("@demo.local. Nhân viên tự chọn mật khẩu mới")));
    }

    // Checks both layers for a manager without hr.write: the profile hides the reset and lock
    // buttons, and the server refuses the reset even when the flow is started without a button.
    void managerWithoutHrWriteIsRefusedByTheServer()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        // Set after signing in, so that these permissions replace the ones the account came with.
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.operate")});
        auto view = profileOf(QStringLiteral("emp-003"));
        // Waits for the record first; on the loading face the buttons would be missing for another
        // reason.
        QVERIFY(QTest::qWaitFor([&] { return view->shown().has_value(); }));
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("employee-reset-password")));
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("account-disable")));
        ProviderContainer *c = f->container.get();
        QWidget *context = view.get();
        // Starts the flow directly, since the button for it is hidden. The question still appears,
        // and the failure comes after it is confirmed.
        runDetached([context, c]() {
            return confirmStaffPasswordReset(context, *c, QStringLiteral("emp-003"), QStringLiteral("x"));
        }, QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Cấp lại mật khẩu")); }));
        for (ContentButton *button : openDialogCards().last()->findChildren<ContentButton *>())
            if (button->text() == u"Cấp lại mật khẩu")
                click(button);
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Thất bại")); }));
    }

    // An employee without a staffId has no login to look up. The tab shows a note for that, still
    // loads the milestones, and sends no request for activities.
    void activityTabWithoutLoginAsksNothing()
    {
        signInSampleOwner(*f, *store);
        Employee noLogin;
        noLogin.id = QStringLiteral("emp-010");
        EmployeeActivityTab tab(*f->container, noLogin);
        QVERIFY(showWindow(tab));
        QVERIFY(tab.findChild<QLabel *>(QStringLiteral("activity-no-login")));
        // Milestones on screen mean the tab has finished a load, so an activity request would have
        // had time to be sent before the check for none.
        QVERIFY(QTest::qWaitFor([&] { return tab.findChild<QLabel *>(QStringLiteral("milestone-title")) != nullptr; }));
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/staff-activities")).isEmpty());
    }

    // Whether the recent activity shows, by viewer: the note instead of the
    // rows, and no request behind a note.
    void activityTabByViewer_data()
    {
        // Activities need the "orders" permission in addition to either one's own login or
        // hr.read. The last row has hr.read and the viewer's own login, but without "orders" it
        // still gets the note.
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<bool>("shows");
        const QStringList ordersOnly{QStringLiteral("orders")};
        QTest::newRow("orders, own login") << ordersOnly << "acc-manager-1" << true;
        QTest::newRow("orders, someone else's") << ordersOnly << "acc-staff-1" << false;
        QTest::newRow("orders and hr.read") << QStringList{QStringLiteral("orders"), QStringLiteral("hr.read")}
                                            << "acc-staff-1" << true;
        QTest::newRow("no orders, own login") << QStringList{QStringLiteral("hr.read")} << "acc-manager-1" << false;
    }
    void activityTabByViewer()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, staffId);
        QFETCH(bool, shows);
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        // Set after signing in and before the tab is built, so the tab decides on the row's
        // permissions and not on the account's own.
        f->container->notifier(permissionSetProvider).set(permissions);
        Employee employee;
        employee.id = QStringLiteral("emp-002");
        employee.staffId = staffId;
        EmployeeActivityTab tab(*f->container, employee);
        QVERIFY(showWindow(tab));
        // The milestones must load for every row, whether or not the activities may be seen. This
        // also gives a forbidden request time to appear.
        QVERIFY(QTest::qWaitFor([&] { return tab.findChild<QLabel *>(QStringLiteral("milestone-title")) != nullptr; }));
        // The note and the activities exclude each other, so the note must be missing exactly when
        // the row expects activities.
        QCOMPARE(tab.findChild<QLabel *>(QStringLiteral("activity-no-permission")) == nullptr, shows);
        const QString path = QStringLiteral("/stores/{s}/staff-activities");
        if (shows)
            QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("GET"), path).size() == 1; }));
        else
            QVERIFY(f->server.requestsTo(QStringLiteral("GET"), path).isEmpty());
    }

    // The 30 days end on the store's today, whatever the PC's zone says.
    void activityRangeIsTheStoresThirtyDays()
    {
        const QByteArray before = qgetenv("TZ");
        // Moves the process to a zone ten hours behind UTC; tzset makes the C library read the
        // variable again. At 20:00 UTC it is 10:00 on the 10th there.
        qputenv("TZ", "Pacific/Honolulu");
        tzset();
        // 20:00 UTC: already the 11th at the store, still the 10th on the PC.
        f->clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(20, 0), Qt::UTC));
        const QString key = employeeActivityKey(QStringLiteral("acc-staff-1"));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in the wrong zone.
        qputenv("TZ", before);
        tzset();
        // Both ends count: 19 days from 10 to 28 February plus 11 in March make 30.
        QCOMPARE(key, QStringLiteral("acc-staff-1|2026-02-10|2026-03-11"));
    }

    // A tab left open past the store's midnight asks for the new day's 30
    // days at its next load (here a retry after a failed one), not the old.
    void activityWindowFollowsMidnight()
    {
        // The store is seven hours ahead of UTC here, so 16:58 UTC is 23:58 and 17:01 is one
        // minute past midnight. The first load fails on purpose, which leaves a retry button to
        // press on the new day.
        signInSampleOwner(*f, *store);
        const QString path = QStringLiteral("/stores/{s}/staff-activities");
        // 23:58 on the 10th in the store.
        f->clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(16, 58), Qt::UTC));
        // Refused without a retry of the client's own, which would wait on the
        // clock.
        f->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")), path);
        Employee employee;
        employee.id = QStringLiteral("emp-003");
        employee.staffId = QStringLiteral("acc-staff-1");
        EmployeeActivityTab tab(*f->container, employee);
        QVERIFY(showWindow(tab));
        // Returns the visible retry button, or null if there is none, so it works both as a
        // condition to poll and as the target of a click.
        const auto retryButton = [&tab]() -> ContentButton * {
            for (ContentButton *b : tab.findChildren<ContentButton *>())
                if (b->isVisibleTo(&tab) && b->text() == u"Thử lại")
                    return b;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(retryButton(), 20000);
        // A copy of the requests so far; its size stays fixed while the wait below compares it
        // with a growing list.
        const QList<RecordedRequest> before = f->server.requestsTo(QStringLiteral("GET"), path);
        QVERIFY(!before.isEmpty());
        QCOMPARE(before.last().queryValue(QStringLiteral("to")), QStringLiteral("2026-03-10"));
        // 00:01 on the 11th in the store.
        f->clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(17, 1), Qt::UTC));
        // The button is looked up again here, because the tab may have rebuilt it since the wait.
        click(retryButton());
        QTRY_VERIFY_WITH_TIMEOUT(f->server.requestsTo(QStringLiteral("GET"), path).size() > before.size(), 20000);
        // The newest request must use the new day at both ends. The start moves to 10 February
        // along with the end, which keeps the range at 30 days.
        const RecordedRequest after = f->server.requestsTo(QStringLiteral("GET"), path).last();
        QCOMPARE(after.queryValue(QStringLiteral("from")), QStringLiteral("2026-02-10"));
        QCOMPARE(after.queryValue(QStringLiteral("to")), QStringLiteral("2026-03-11"));
        // Just one refusal was set up, so the second load succeeds and the retry button has to go.
        QTRY_VERIFY_WITH_TIMEOUT(!retryButton(), 20000);
    }

    // Covers events with missing or unfamiliar fields, using two hand-made events in place of the
    // sample ones. The route is replaced before the tab is built.
    void milestoneRows()
    {
        signInSampleOwner(*f, *store);
        // Has no date and no earlier value, so the title ends in a dash and the detail line starts
        // with the arrow: " → Pha chế".
        const QJsonObject hired{{QStringLiteral("type"), QStringLiteral("HIRE")}, {QStringLiteral("to_value"), QStringLiteral("Pha chế")}};
        // This type has no title of its own and falls back to "Status changed". The date
        // 2025-04-02 is shown as 02/04/2025, and the name and the note are joined by a dot.
        const QJsonObject other{{QStringLiteral("type"), QStringLiteral("PROFILE_UPDATE")},
                                {QStringLiteral("effective_date"), QStringLiteral("2025-04-02")},
                                {QStringLiteral("created_by_name"), QStringLiteral("Chủ Quán Mẫu")},
                                {QStringLiteral("note"), QStringLiteral("Cập nhật hồ sơ")}};
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees/{e}/events"),
                     Reply::json(QJsonArray{hired, other}));
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        Employee employee;
        employee.id = QStringLiteral("emp-004");
        EmployeeActivityTab tab(*f->container, employee);
        QVERIFY(showWindow(tab));
        QVERIFY(QTest::qWaitFor([&] { return tab.findChildren<QLabel *>(QStringLiteral("milestone-title")).size() == 2; }));
        // Titles and details are matched by position, which relies on the rows being created in
        // the order the server sent them.
        const QList<QLabel *> titles = tab.findChildren<QLabel *>(QStringLiteral("milestone-title"));
        const QList<QLabel *> details = tab.findChildren<QLabel *>(QStringLiteral("milestone-detail"));
        QCOMPARE(titles.at(0)->text(), QStringLiteral("Hired · —"));
        QCOMPARE(titles.at(1)->text(), QStringLiteral("Status changed · 02/04/2025"));
        QCOMPARE(details.size(), 2);
        QCOMPARE(details.at(0)->text(), QStringLiteral(" → Pha chế"));
        QCOMPARE(details.at(1)->text(), QStringLiteral("Chủ Quán Mẫu · Cập nhật hồ sơ"));
    }

    // The server sends 80 activities and the tab must show 50 of them, so the cut is made on the
    // app's side even though the answer is not marked as truncated.
    void activityTabShowsFiftyAtMost()
    {
        signInSampleOwner(*f, *store);
        QJsonArray rows;
        for (int n = 0; n < 80; ++n)
            rows.append(QJsonObject{{QStringLiteral("action"), QStringLiteral("CANCEL_ORDER")},
                                    {QStringLiteral("created_at"), QStringLiteral("2026-01-05T03:04:00Z")}});
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/staff-activities"),
                     Reply::json(QJsonObject{{QStringLiteral("activities"), rows}, {QStringLiteral("truncated"), false}}));
        Employee withLogin;
        withLogin.id = QStringLiteral("emp-003");
        withLogin.staffId = QStringLiteral("acc-staff-1");
        EmployeeActivityTab tab(*f->container, withLogin);
        QVERIFY(showWindow(tab));
        QVERIFY(QTest::qWaitFor([&] { return tab.findChildren<QWidget *>(QStringLiteral("activity-row")).size() == 50; }));
        const QList<RecordedRequest> sent =
            f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/{s}/staff-activities"));
        // One request is enough for the 50 rows, so they are not collected page by page. It must
        // ask by the login's staffId and not by the employee's id.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().query.toString().contains(QStringLiteral("staff_id=acc-staff-1")));
    }
};

// As in the other test file, the moc output has to come after the class, because the class is
// defined in a .cpp.
QUOVEN_TEST(EmployeeListTest)
#include "EmployeeListTest.moc"
