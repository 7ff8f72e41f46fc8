#include "RootTestKit.h"

#include "attendance/ui/AttendanceHubScreen.h"
#include "attendance/ui/LeaveScreen.h"
#include "core/texts/AppTexts.h"
#include "menu/ui/MenuScreen.h"
#include "payroll/ui/TaskBoard.h"
#include "reports/ui/CustomerRatingsPage.h"
#include "staff/requests/ui/DeletionRequestsPage.h"
#include "staff/requests/ui/StaffTicketsPage.h"
#include "support/ui/MarketingEventsScreen.h"
#include "payroll/ui/EmployeePayTable.h"
#include "payroll/ui/PayConfigTab.h"
#include "payroll/ui/PayPeriodsTab.h"
#include "payroll/ui/PayrollScreen.h"
#include "shell/home/HomeShell.h"
#include "staff/ui/EmployeesScreen.h"
#include "store/ui/StoreSetupWizard.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/ChoicePill.h"
#include "ui/HrSectionScaffold.h"
#include "ui/select/FilterSelect.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// A language switch builds the page on screen again (or re-texts it), and
// what the user picked or typed on it stays: the payroll page's period, the
// employees page's tab and departments, the store set-up wizard's fields.
class LanguageSwitchKeepsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

    HomeShell *signInAndOpen(const QString &path, const QString &email = {})
    {
        AppRoot &root = f->start();
        root.resize(1280, 900);
        if (!QTest::qWaitForWindowExposed(&root))
            return nullptr;
        if (email.isEmpty())
            signInSampleOwner(*f->net, *store);
        else
            signInSampleAccount(*f->net, *store, email);
        if (!QTest::qWaitFor([this] { return f->root->findChild<HomeShell *>() != nullptr; }, 20000))
            return nullptr;
        root.router().go(path);
        auto *shell = f->root->findChild<HomeShell *>();
        if (!QTest::qWaitFor([shell, path] { return shell->location() == path && shell->page(); }, 20000))
            return nullptr;
        return shell;
    }
    template<class T>
    T *onPage(HomeShell *shell, const QString &name = {}) const
    {
        QWidget *page = shell->page();
        if (!page)
            return nullptr;
        if (auto *itself = qobject_cast<T *>(page); itself && (name.isEmpty() || page->objectName() == name))
            return itself;
        return page->findChild<T *>(name);
    }

    // The choice a page on `route` shows: its tab's index or its filter's key.
    QString chosenOn(HomeShell *shell, const QString &route) const
    {
        if (route == u"/hr/attendance")
            if (auto *page = onPage<AttendanceHubScreen>(shell))
                return QString::number(page->tab());
        if (route == u"/hr/leave")
            if (auto *page = onPage<LeaveScreen>(shell))
                return QString::number(page->selectedTab());
        if (route == u"/menu")
            if (auto *page = onPage<MenuScreen>(shell))
                return QString::number(static_cast<int>(page->currentTab()));
        if (route == u"/hr/reviews")
            if (auto *page = onPage<CustomerRatingsPage>(shell))
                return QString::number(page->tab());
        if (route == u"/tasks")
            if (auto *page = onPage<TaskBoard>(shell))
                return QStringLiteral("filter:") + page->filter();
        if (route == u"/tickets")
            if (auto *page = onPage<StaffTicketsPage>(shell))
                return QStringLiteral("filter:") + page->filter();
        if (route == u"/hr/account-deletion")
            if (auto *page = onPage<DeletionRequestsPage>(shell))
                return QStringLiteral("filter:") + page->filter();
        if (route == u"/marketing/events")
            if (auto *page = onPage<MarketingEventsScreen>(shell))
                return QStringLiteral("filter:") + page->filter();
        return QStringLiteral("no page");
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<RootFixture>();
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        f.reset();
        store.reset();
    }

    void thePayrollPageKeepsTheChosenPeriod()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/hr/payroll"));
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell) && !onPage<PayPeriodsTab>(shell)->shownPeriodId().isEmpty(),
                                 20000);
        const QString first = onPage<PayPeriodsTab>(shell)->shownPeriodId();
        // The owner picks the next period with the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect")), 20000);
        QComboBox *select = onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect"))->comboBox();
        const QString picked = select->itemData(1).toString();
        QVERIFY(!picked.isEmpty() && picked != first);
        select->setFocus();
        QTest::keyClick(select, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell)->shownPeriodId(), picked, 20000);
        const QPointer<PayPeriodsTab> before(onPage<PayPeriodsTab>(shell));

        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        // A new page, in English, on the same period.
        QTRY_VERIFY_WITH_TIMEOUT(!before && onPage<PayPeriodsTab>(shell), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell)->shownPeriodId(), picked, 20000);
        QCOMPARE(onPage<PayPeriodsTab>(shell)->chosenPeriodId(), std::optional<QString>(picked));
        // Opened again later, the page starts on the first period.
        f->root->router().go(QStringLiteral("/dashboard"));
        QTRY_COMPARE_WITH_TIMEOUT(shell->location(), QStringLiteral("/dashboard"), 20000);
        f->root->router().go(QStringLiteral("/hr/payroll"));
        QTRY_VERIFY_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell) && !onPage<PayPeriodsTab>(shell)->shownPeriodId().isEmpty(),
                                 20000);
        QCOMPARE(onPage<PayPeriodsTab>(shell)->shownPeriodId(), first);
    }

    // The owner picks the next period, opens "Cấu hình" by its pill and
    // chooses an employee under "Lương từng nhân viên"; every switch in a row
    // (vi→en→vi→en) builds the page again on the same tab, period and
    // employee, though nothing is picked again in between.
    void thePayrollPageKeepsItsChoicesOverEverySwitch()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/hr/payroll"));
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect")), 20000);
        QComboBox *periods = onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect"))->comboBox();
        const QString picked = periods->itemData(1).toString();
        QVERIFY(!picked.isEmpty());
        periods->setFocus();
        QTest::keyClick(periods, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell)->shownPeriodId(), picked, 20000);

        const auto pill = [this, shell](const char *name) { return onPage<ChoicePill>(shell, QString::fromLatin1(name)); };
        QTRY_VERIFY_WITH_TIMEOUT(pill("payrollPill-config") && pill("payrollPill-config")->isVisible(), 20000);
        click(pill("payrollPill-config"));
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayrollScreen>(shell)->selectedTab(), 1, 20000);
        const auto payTable = [this, shell]() -> EmployeePayTable * {
            auto *screen = onPage<PayrollScreen>(shell);
            return screen ? screen->configTab()->payTable() : nullptr;
        };
        const auto employeeSelect = [&payTable]() -> QComboBox * {
            EmployeePayTable *table = payTable();
            auto *select = table ? table->findChild<AppComboBox *>(QStringLiteral("employeePaySelect")) : nullptr;
            return select && select->isVisible() && select->comboBox()->findData(QStringLiteral("emp-003")) >= 0
                ? select->comboBox()
                : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(employeeSelect(), 20000);
        // Down the list with the keyboard until "emp-003" is the one chosen.
        QComboBox *employees = employeeSelect();
        employees->setFocus();
        for (int i = 0; i < employees->count() && payTable()->chosenEmployeeId() != u"emp-003"; ++i)
            QTest::keyClick(employees, Qt::Key_Down);
        QCOMPARE(payTable()->chosenEmployeeId(), QStringLiteral("emp-003"));

        for (const char *language : {"en", "vi", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            const QPointer<PayrollScreen> before(onPage<PayrollScreen>(shell));
            runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
            // A new page, in the new language, on the same choices.
            QTRY_VERIFY2_WITH_TIMEOUT(!before && onPage<PayrollScreen>(shell), language, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(pill("payrollPill-config")->label(),
                                      english ? QStringLiteral("Config") : QStringLiteral("Cấu hình"), 20000);
            auto *screen = onPage<PayrollScreen>(shell);
            QCOMPARE(screen->selectedTab(), 1);
            QVERIFY(pill("payrollPill-config")->isSelected());
            QVERIFY(screen->configTab()->isVisible());
            QVERIFY(!screen->periodsTab()->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(screen->periodsTab()->shownPeriodId(), picked, 20000);
            QCOMPARE(screen->periodsTab()->chosenPeriodId(), std::optional<QString>(picked));
            QTRY_VERIFY2_WITH_TIMEOUT(employeeSelect(), language, 20000);
            QCOMPARE(payTable()->chosenEmployeeId(), QStringLiteral("emp-003"));
            QTRY_COMPARE_WITH_TIMEOUT(employeeSelect()->currentData().toString(), QStringLiteral("emp-003"), 20000);
            QCOMPARE(f->location(), QStringLiteral("/hr/payroll"));
        }
    }

    // A tab or a filter picked by its pill on each page: every switch in a
    // row (vi→en→vi→en) builds the page again with the same pill chosen.
    void aPickedTabOrFilterStaysOverEverySwitch_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("picked");
        QTest::newRow("attendance history") << QStringLiteral("/hr/attendance") << QStringLiteral("attendanceTabHistory")
                                            << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("leave types") << QStringLiteral("/hr/leave") << QStringLiteral("leavePill-types")
                                     << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("menu categories") << QStringLiteral("/menu") << QStringLiteral("menu-tab-0") << QStringLiteral("1")
                                         << QStringLiteral("0");
        QTest::newRow("reviews performance") << QStringLiteral("/hr/reviews") << QStringLiteral("ratings-tab-performance")
                                             << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("tasks done") << QStringLiteral("/tasks") << QStringLiteral("task-filter-XONG")
                                    << QStringLiteral("filter:") << QStringLiteral("filter:XONG");
        QTest::newRow("tickets all") << QStringLiteral("/tickets") << QStringLiteral("ticketsFilter-ALL")
                                     << QStringLiteral("filter:PENDING") << QStringLiteral("filter:");
        QTest::newRow("deletion requests all") << QStringLiteral("/hr/account-deletion") << QStringLiteral("deletionFilter-ALL")
                                               << QStringLiteral("filter:PENDING") << QStringLiteral("filter:");
        QTest::newRow("marketing ended") << QStringLiteral("/marketing/events") << QStringLiteral("marketing-filter-ENDED")
                                         << QStringLiteral("filter:ALL") << QStringLiteral("filter:ENDED");
    }
    void aPickedTabOrFilterStaysOverEverySwitch()
    {
        QFETCH(QString, route);
        QFETCH(QString, pill);
        QFETCH(QString, before);
        QFETCH(QString, picked);
        HomeShell *shell = signInAndOpen(route);
        QVERIFY(shell);
        const auto pillOnPage = [this, shell, &pill]() -> ChoicePill * {
            auto *found = onPage<ChoicePill>(shell, pill);
            return found && found->isVisible() ? found : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pillOnPage(), 20000);
        QCOMPARE(chosenOn(shell, route), before);
        QVERIFY(!pillOnPage()->isSelected());
        click(pillOnPage());
        QTRY_COMPARE_WITH_TIMEOUT(chosenOn(shell, route), picked, 20000);
        // A page may build its pills again on a pick: the chosen one's.
        QTRY_VERIFY_WITH_TIMEOUT(pillOnPage() && pillOnPage()->isSelected(), 20000);
        const QString vietnamese = pillOnPage()->label();

        for (const char *language : {"en", "vi", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            const QPointer<QWidget> old(shell->page());
            runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
            // A new page, in the new language, on the same choice.
            QTRY_VERIFY2_WITH_TIMEOUT(!old && shell->page() && pillOnPage(), language, 20000);
            QCOMPARE(appTextsOf(f->container()).localeName(), QString::fromLatin1(language));
            QCOMPARE(chosenOn(shell, route), picked);
            QTRY_VERIFY2_WITH_TIMEOUT(pillOnPage() && pillOnPage()->isSelected(), language, 20000);
            QCOMPARE(pillOnPage()->label() == vietnamese, !english);
            QCOMPARE(f->location(), route);
        }
    }

    // The owner filters the list by a department, opens the organisation tab
    // and picks another department there; every switch in a row (vi→en→vi→en)
    // re-texts the page and leaves all three choices as they were.
    void theEmployeesPageKeepsItsChoicesOverEverySwitch()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/hr/employees"));
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(onPage<EmployeesScreen>(shell), 20000);
        const QPointer<EmployeesScreen> page(onPage<EmployeesScreen>(shell));
        const auto departmentFilter = [&page]() -> FilterSelect * {
            return page ? page->employeeList()->findChild<FilterSelect *>(QStringLiteral("employee-department-filter"))
                        : nullptr;
        };
        // The list's department select, once the departments came.
        QTRY_VERIFY_WITH_TIMEOUT(departmentFilter() && departmentFilter()->isVisible()
                                     && !page->employeeList()->findChildren<QWidget *>(QStringLiteral("employee-row")).isEmpty(),
                                 20000);
        QMenu *menu = nullptr;
        QAction *kitchen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (!departmentFilter()->menu())
                click(departmentFilter());
            menu = departmentFilter()->menu();
            kitchen = nullptr;
            if (menu)
                for (QAction *action : menu->actions())
                    if (action->text() == u"Bếp")
                        kitchen = action;
            if (menu && !kitchen)
                menu->close();  // opened before the departments came: again
            return kitchen && menu->isVisible();
        }()), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(kitchen).center());
        QTRY_COMPARE_WITH_TIMEOUT(page->employeeList()->currentKey(), QStringLiteral("|dep-bep|"), 20000);

        // The organisation tab by its pill, then a department by its row.
        const auto pillNamed = [this, shell](const QString &label) -> ChoicePill * {
            if (auto *bar = onPage<HrSectionScaffold>(shell))
                for (ChoicePill *pill : bar->pills())
                    if (pill && pill->label() == label && pill->isVisible())
                        return pill;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pillNamed(QStringLiteral("Phòng ban & Vị trí")), 20000);
        click(pillNamed(QStringLiteral("Phòng ban & Vị trí")));
        QTRY_COMPARE_WITH_TIMEOUT(page->tab(), 1, 20000);
        const auto serviceRow = [&page]() {
            return page ? page->organisationTab()->findChild<QWidget *>(QStringLiteral("org-dept-dep-phuc-vu")) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(serviceRow() && serviceRow()->isVisible(), 20000);
        click(serviceRow(), QPoint(20, 10));
        QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->selectedDepartment(), DepartmentChoice(QStringLiteral("dep-phuc-vu")),
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->shownPositionsFilter(),
                                  DepartmentChoice(QStringLiteral("dep-phuc-vu")), 20000);

        for (const char *language : {"en", "vi", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
            // The page re-texted: its pills in the new language.
            QTRY_VERIFY2_WITH_TIMEOUT(
                pillNamed(english ? QStringLiteral("Departments & positions") : QStringLiteral("Phòng ban & Vị trí")),
                language, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(departmentFilter()
                                         && departmentFilter()->shownLabel() == u"Bếp"
                                         && departmentFilter()->value() == u"dep-bep",
                                     20000);
            QVERIFY(page);
            QCOMPARE(onPage<EmployeesScreen>(shell), page.data());
            QCOMPARE(page->tab(), 1);
            QCOMPARE(page->employeeList()->currentKey(), QStringLiteral("|dep-bep|"));
            QCOMPARE(page->organisationTab()->selectedDepartment(), DepartmentChoice(QStringLiteral("dep-phuc-vu")));
            QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->shownPositionsFilter(),
                                      DepartmentChoice(QStringLiteral("dep-phuc-vu")), 20000);
            // The "all departments" entry of the list's select speaks the new language.
            QTRY_VERIFY_WITH_TIMEOUT(([&] {
                QMenu *opened = nullptr;
                departmentFilter()->openMenu();
                opened = departmentFilter()->menu();
                const bool right = opened && !opened->actions().isEmpty()
                    && opened->actions().first()->text()
                        == (english ? QStringLiteral("All departments") : QStringLiteral("Tất cả phòng ban"));
                if (opened)
                    opened->close();
                return right;
            }()), 20000);
            QCOMPARE(f->location(), QStringLiteral("/hr/employees"));
        }
    }

    // The new store's owner fills the Wi-Fi step and reads the location
    // step's failure; the switch re-texts the wizard where it stands.
    void theSetUpWizardReTextsInPlace()
    {
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), SampleStore::newStoreOwnerEmail());
        QVERIFY(shell);
        QPointer<StoreSetupWizard> wizard;
        QTRY_VERIFY_WITH_TIMEOUT((wizard = shell->findChild<StoreSetupWizard *>()) && wizard->isVisible(), 20000);
        auto *name = wizard->findChild<AppTextField *>(QStringLiteral("wifiName"));
        auto *password = wizard->findChild<AppTextField *>(QStringLiteral("wifiPassword"));
        QVERIFY(name && password);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Quan Moi 5G"));
        QTest::keyClicks(password->lineEdit(), QStringLiteral("matkhau123"));
        QVERIFY(wizard->findChild<QLabel *>(QStringLiteral("stepTitle")));

        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            for (QLabel *title : wizard->findChildren<QLabel *>(QStringLiteral("stepTitle")))
                if (title->text() == u"Store Wi-Fi")
                    return true;
            return false;
        }()), 20000);
        // The same wizard, with what was typed.
        QVERIFY(wizard);
        QCOMPARE(shell->findChild<StoreSetupWizard *>(), wizard.data());
        QCOMPARE(name->text(), QStringLiteral("Quan Moi 5G"));
        QCOMPARE(password->text(), QStringLiteral("matkhau123"));
        QStringList shown;
        for (QLabel *label : wizard->findChildren<QLabel *>())
            if (label->isVisible())
                shown << label->text();
        const QString all = shown.join(u'|');
        QVERIFY2(all.contains(QStringLiteral("Set up your store")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Wi-Fi name")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Store location")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("Thiết lập quán của bạn")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("Tên Wi-Fi")), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("Vị trí quán")), qPrintable(all));
    }
};

QUOVEN_TEST(LanguageSwitchKeepsTest)
#include "LanguageSwitchKeepsTest.moc"
