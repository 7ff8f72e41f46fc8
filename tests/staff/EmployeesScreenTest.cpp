#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "staff/HrProviders.h"
#include "staff/ui/EmployeesScreen.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/HrSectionScaffold.h"

#include <QStackedWidget>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// An empty optional means the page asks for no title of its own, which is what the employees tab
// leaves behind.
const StateProvider<std::optional<QString>> peopleTestTitle("peopleTestTitle",
                                                            [](Ref &) { return std::optional<QString>(); });
// Starts as true, the state the employees tab keeps and the one that must return when the page
// goes. The organisation tab turns it off.
const StateProvider<bool> peopleTestSearch("peopleTestSearch", [](Ref &) { return true; });
const StateProvider<QString> peopleTestSearchText("peopleTestSearchText", [](Ref &) { return QString(); });

}  // namespace

// The people page: its two tabs switched in place, what it tells the shell
// one frame later and when it goes, its main action by tab and permission,
// and its refresh.
class EmployeesScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it is released before the fixture.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Locations the page asked to navigate to. Empty after a pill click means the tab was switched
    // in place.
    QStringList replaced;
    int searchSwitches = 0;
    int addEmployeeOpened = 0;
    // The page's callback from the last "add employee" call. Tests call it themselves to play the
    // dialog's outcome: true for created, false for cancelled.
    std::function<void(bool)> addDone;

    // Builds the window and the page in it, and returns null if the window can't be shown, which
    // is why callers wrap it in QVERIFY. Sign-in and permissions come first, so that the page
    // starts out with them. An empty query opens the employees tab, "org" the organisation tab.
    EmployeesScreen *open(const QString &tabQuery = {})
    {
        window = std::make_unique<QWidget>();
        EmployeesScreen::Settings settings;
        settings.list.searchText = &peopleTestSearchText;
        settings.title = &peopleTestTitle;
        // The callbacks below keep this raw pointer. It stays valid because the window, and the
        // page with it, is destroyed before the fixture that owns the container.
        ProviderContainer *c = f->container.get();
        settings.pageSearchActive = [c] { return c->read(peopleTestSearch); };
        settings.setPageSearchActive = [this, c](bool active) {
            ++searchSwitches;
            c->notifier(peopleTestSearch).set(active);
        };
        settings.replaceLocation = [this](const QString &location) { replaced.append(location); };
        settings.tabQuery = tabQuery;
        settings.addEmployee = [this](QWidget *, std::function<void(bool)> done) {
            ++addEmployeeOpened;
            addDone = std::move(done);
        };
        // The window is the parent and owns the page, so resetting the window is how a test leaves
        // the page.
        auto *page = new EmployeesScreen(*f->container, settings, window.get());
        page->resize(1100, 760);
        if (!showWindow(*window, QSize(1100, 800)))
            return nullptr;
        return page;
    }
    // Looked up on each call and not stored, so it gives null once the window is gone.
    EmployeesScreen *page() const { return window ? window->findChild<EmployeesScreen *>() : nullptr; }
    // Finds the pill in the bar that isn't hidden, since two bars can exist for a moment during a
    // switch. A pill pointer shouldn't be kept across a click for the same reason.
    ChoicePill *pill(int index) const
    {
        // A switched tab replaces its bar; the old one goes after the event.
        for (HrSectionScaffold *bar : window->findChildren<HrSectionScaffold *>())
            if (!bar->isHidden())
                return bar->pills().value(index);
        return nullptr;
    }
    std::optional<QString> title() const { return f->container->read(peopleTestTitle); }
    bool search() const { return f->container->read(peopleTestSearch); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // One test object serves all the tests and rows, so the recorded calls have to be cleared
        // before each of them.
        replaced.clear();
        searchSwitches = 0;
        addEmployeeOpened = 0;
    }
    void cleanup()
    {
        // Dialogs go first, then the page's window, then the server data and the fixture they were
        // using. Another order would leave widgets alive without the container they read from.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        // Lets events queued by the teardown run now, not in the middle of the next test.
        QCoreApplication::processEvents();
    }

    void orgQueryOpensTheSecondTabAndPillsSwitchInPlace()
    {
        signInSampleOwner(*f, *store);
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(open(QStringLiteral("org")));
        QCOMPARE(page()->tab(), 1);
        QVERIFY(QTest::qWaitFor([this] { return title() == std::optional<QString>(QString::fromUtf8("Phòng ban & Vị trí")); }));
        QVERIFY(!search());
        // A stacked widget is the parent of its pages, which is what this cast relies on. The
        // check proves that the tab is the one in front, not merely that it exists.
        QCOMPARE(static_cast<QStackedWidget *>(page()->organisationTab()->parentWidget())->currentWidget(),
                 page()->organisationTab());
        QCOMPARE(qobject_cast<ContentButton *>(page()->mainAction())->text(), QString::fromUtf8("Thêm phòng ban"));
        QVERIFY(pill(1)->isSelected());
        // Picks a filter now so that the end of the test can tell a hidden tab from one that was
        // built again.
        page()->organisationTab()->selectDepartmentFilter(QStringLiteral("dep-bep"));
        click(pill(0));
        // The shell follows a frame later, not within the press.
        QVERIFY(title().has_value());
        QVERIFY(!search());
        // The tab, the search and the title have to settle together; waiting for one alone could
        // pass halfway through the switch.
        QVERIFY(QTest::qWaitFor([this] { return page()->tab() == 0 && search() && !title(); }));
        QVERIFY(replaced.isEmpty());
        QCOMPARE(qobject_cast<ContentButton *>(page()->mainAction())->text(), QString::fromUtf8("Thêm nhân viên"));
        click(pill(1));
        QVERIFY(QTest::qWaitFor([this] { return page()->tab() == 1 && !search(); }));
        // The organisation tab kept its pick while hidden.
        QCOMPARE(page()->organisationTab()->selectedDepartment(), std::optional<QString>(QStringLiteral("dep-bep")));
        // Another section's pill navigates.
        click(pill(2));
        QVERIFY(QTest::qWaitFor([this] { return !replaced.isEmpty(); }));
    }

    void leavingGivesTheShellItsTitleAndSearchBack()
    {
        signInSampleOwner(*f, *store);
        QVERIFY(open(QStringLiteral("org")));
        QVERIFY(QTest::qWaitFor([this] { return title().has_value() && !search(); }));
        // Destroys the page while the container lives on, so the title and search can still be
        // read afterwards. They are restored with a delay, hence the wait.
        window.reset();
        QVERIFY(QTest::qWaitFor([this] { return !title() && search(); }));
    }

    void mainActionByPermission_data()
    {
        QTest::addColumn<bool>("mayWrite");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("label");
        QTest::newRow("owner, employees") << true << QString() << QString::fromUtf8("Thêm nhân viên");
        // The label is the same with and without the permission. What changes is whether the
        // button is enabled and whether a tooltip names the missing right.
        QTest::newRow("manager without hr.write, employees") << false << QString() << QString::fromUtf8("Thêm nhân viên");
        QTest::newRow("owner, organisation") << true << QStringLiteral("org") << QString::fromUtf8("Thêm phòng ban");
        QTest::newRow("manager without hr.write, organisation")
            << false << QStringLiteral("org") << QString::fromUtf8("Thêm phòng ban");
    }
    void mainActionByPermission()
    {
        QFETCH(bool, mayWrite);
        QFETCH(QString, tab);
        QFETCH(QString, label);
        if (mayWrite) {
            signInSampleOwner(*f, *store);
            f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        } else {
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
            // The manager gets hr.operate in place of hr.write, which shows that this right isn't
            // enough to add people or departments.
            f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.operate")});
        }
        QVERIFY(open(tab));
        QWidget *action = page()->mainAction();
        QCOMPARE(qobject_cast<ContentButton *>(action)->text(), label);
        QCOMPARE(action->isEnabled(), mayWrite);
        QCOMPARE(action->toolTip(), mayWrite ? QString() : QString::fromUtf8("Cần quyền \"Thêm/sửa hồ sơ & lương\""));
        // Clicked in the disabled case too: the checks below then expect that nothing opened.
        click(action);
        if (tab.isEmpty()) {
            QCOMPARE(addEmployeeOpened, mayWrite ? 1 : 0);
        } else {
            // On the second tab it adds a department, never an employee.
            if (mayWrite)
                QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("department-dialog")) != nullptr; }));
            else
                QCoreApplication::processEvents();
            QCOMPARE(inOpenDialogs<QWidget>(QStringLiteral("department-dialog")) != nullptr, mayWrite);
            QCOMPARE(addEmployeeOpened, 0);
        }
    }

    void createdInviteReloadsTheEmployeesCancelDoesNot()
    {
        signInSampleOwner(*f, *store);
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(open());
        const QString path = QStringLiteral("/stores/%1/hr/employees").arg(SampleStore::storeId());
        QVERIFY(QTest::qWaitFor([this, path] { return !f->server.requestsTo(QStringLiteral("GET"), path).isEmpty(); }));
        // Waits until the first load has been read, not merely sent, so that it can't be mistaken
        // for the reload counted below.
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(employeesProvider(employeesKey(QString()))).hasFreshData(); }));
        const qsizetype before = f->server.requestsTo(QStringLiteral("GET"), path).size();
        click(page()->mainAction());
        addDone(false);
        // Gives an unwanted reload time to reach the server; without it the unchanged count would
        // prove little.
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), path).size(), before);
        // A second click is needed because the page hands over a new callback each time it opens
        // the dialog.
        click(page()->mainAction());
        addDone(true);
        QVERIFY(QTest::qWaitFor([this, path, before] { return f->server.requestsTo(QStringLiteral("GET"), path).size() > before; }));
    }

    void orgTabActionAddsADepartmentAndRefreshReloadsAll()
    {
        signInSampleOwner(*f, *store);
        f->container->notifier(permissionSetProvider).set({QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        QVERIFY(open(QStringLiteral("org")));
        click(page()->mainAction());
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("department-save")) != nullptr; }));
        QCOMPARE(addEmployeeOpened, 0);
        click(inOpenDialogs<QWidget>(QStringLiteral("department-cancel")));
        QVERIFY(QTest::qWaitFor([] { return openDialogCards().isEmpty(); }));
        const QString base = QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId());
        // Both lists must have arrived before the counts are taken, or their first loads could
        // pass for the refresh.
        QVERIFY(QTest::qWaitFor([this] { return f->container->read(positionsProvider).hasFreshData()
                                              && f->container->read(departmentsProvider).hasFreshData(); }));
        const auto count = [this, base](const char *tail) {
            return f->server.requestsTo(QStringLiteral("GET"), base + QLatin1String(tail)).size();
        };
        const qsizetype employees = count("/employees");
        const qsizetype departments = count("/departments");
        const qsizetype positions = count("/positions");
        // Called with the organisation tab in front, yet the employees list has to be requested
        // again as well.
        page()->refresh();
        QVERIFY(QTest::qWaitFor([&] {
            return count("/employees") > employees && count("/departments") > departments && count("/positions") > positions;
        }));
    }
};

QUOVEN_TEST(EmployeesScreenTest)
#include "EmployeesScreenTest.moc"
