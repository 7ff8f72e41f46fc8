/*
 * Signs in to a sample store, makes a choice on a page as a user would, switches the language and
 * checks that the choice is still there. Most tests expect a new page object, which they notice by
 * a QPointer to the old page turning null; the employees page and the set-up wizard must stay the
 * same object and only change their texts. The helpers turn a page's state into one string, so a
 * single comparison covers choice and language. Widgets of a rebuilt page have to be looked up
 * again after each switch, since the old pointers die with it.
 */
#include "RootTestKit.h"

#include "attendance/ui/AttendanceHubScreen.h"
#include "attendance/ui/AttendanceWeekGrid.h"
#include "attendance/ui/LeaveScreen.h"
#include "attendance/ui/RosterScreen.h"
#include "attendance/ui/ShiftHistoryView.h"
#include "core/texts/AppTexts.h"
#include "menu/ui/MenuItemsTab.h"
#include "menu/ui/MenuItemsView.h"
#include "menu/ui/MenuScreen.h"
#include "menu/ui/StockForecastScreen.h"
#include "payroll/ui/TaskBoard.h"
#include "reports/ui/AnalyticsReportScreen.h"
#include "reports/ui/CustomerRatingsPage.h"
#include "reports/ui/SalesReportScreen.h"
#include "reports/ui/StaffActivityPage.h"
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
#include "ui/SearchField.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/DateRangePresetMenu.h"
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
    // Built on the server that f owns, so init has to make f first; cleanup lets go of f before
    // this.
    std::unique_ptr<SampleStore> store;

    // Starts the app, signs in and goes to `path`; an empty email means the sample owner. Returns
    // null when the window, the shell or the page does not come in time, so each caller checks the
    // result with QVERIFY before using it.
    HomeShell *signInAndOpen(const QString &path, const QString &email = {})
    {
        AppRoot &root = f->start();
        root.resize(1280, 900);
        // The tests click, type and ask isVisible, all of which need a window that is really on
        // screen.
        if (!QTest::qWaitForWindowExposed(&root))
            return nullptr;
        if (email.isEmpty())
            signInSampleOwner(*f->net, *store);
        else
            signInSampleAccount(*f->net, *store, email);
        // The shell exists only some time after the sign-in, and the lookup below takes it without
        // a null check, so this wait has to come first.
        if (!QTest::qWaitFor([this] { return f->root->findChild<HomeShell *>() != nullptr; }, 20000))
            return nullptr;
        root.router().go(path);
        auto *shell = f->root->findChild<HomeShell *>();
        // Both conditions are needed: the location alone does not say that a page is there to look
        // at.
        if (!QTest::qWaitFor([shell, path] { return shell->location() == path && shell->page(); }, 20000))
            return nullptr;
        return shell;
    }
    // Finds a T that is the page itself or lies anywhere inside it. Without a name the first T
    // found is taken, and hidden widgets count too, so callers that need a visible one check that
    // themselves or use shownOnPage.
    template<class T>
    T *onPage(HomeShell *shell, const QString &name = {}) const
    {
        QWidget *page = shell->page();
        if (!page)
            return nullptr;
        // findChild looks only at descendants, so the page has to be tested on its own. A page of
        // the right type but another name does not count.
        if (auto *itself = qobject_cast<T *>(page); itself && (name.isEmpty() || page->objectName() == name))
            return itself;
        return page->findChild<T *>(name);
    }

    // The choice a page on `route` shows: its tab's index or its filter's key.
    QString chosenOn(HomeShell *shell, const QString &route) const
    {
        // A branch returns only if its widget is found. Otherwise control runs past the other
        // routes to "no page", so a missing page shows up as a readable mismatch and not as a null
        // pointer.
        if (route == u"/hr/attendance")
            if (auto *page = onPage<AttendanceHubScreen>(shell))
                return QString::number(page->tab());
        if (route == u"/hr/leave")
            if (auto *page = onPage<LeaveScreen>(shell))
                return QString::number(page->selectedTab());
        // The tab is an enum, written here as its number: the menu rows of the tests expect "1" at
        // first and "0" after the pick.
        if (route == u"/menu")
            if (auto *page = onPage<MenuScreen>(shell))
                return QString::number(static_cast<int>(page->currentTab()));
        if (route == u"/hr/reviews")
            if (auto *page = onPage<CustomerRatingsPage>(shell))
                return QString::number(page->tab());
        // The prefix keeps an empty filter key visible: no filter reads "filter:", which differs
        // from a tab number and from "no page".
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

    // The shown widget on the page named `name`, or the ticket item whose
    // id it is (the tickets' items all share one name).
    template<class T = QWidget>
    T *shownOnPage(HomeShell *shell, const QString &name) const
    {
        QWidget *page = shell->page();
        if (!page)
            return nullptr;
        // All widgets of the type are collected first because the match may be on the ticketId
        // property, which findChildren cannot search by. The name must not be empty: a widget
        // without that property yields an empty string and would match it.
        for (T *found : page->findChildren<T *>())
            if (found->isVisible() && (found->objectName() == name || found->property("ticketId").toString() == name))
                return found;
        return nullptr;
    }

    // Builds the page again in `language` and waits for the new one.
    bool switchTo(HomeShell *shell, const char *language)
    {
        // Turns null when the page is deleted, which is how a rebuilt page is told from one that
        // only changed its texts. On a page that stays alive this function waits out its 20
        // seconds and returns false.
        const QPointer<QWidget> old(shell->page());
        runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
        // The locale is compared only once the new page is there, so true means both that the page
        // was rebuilt and that the app's texts are in the language asked for.
        return QTest::qWaitFor([shell, &old] { return !old && shell->page(); }, 20000)
            && appTextsOf(f->container()).localeName() == QString::fromLatin1(language);
    }

    // The week a page shows: its label, the week's first day, and the
    // tooltip of the week bar's `button`.
    QString weekOn(HomeShell *shell, const QString &route, const QString &label, const QString &button) const
    {
        // The three parts are joined with bars, as in "Tuần 21–27/12|2026-12-21|Tuần sau". The
        // date in the middle does not depend on the language, so a lost week and a wrong language
        // can be told apart in a failure.
        const QLabel *text = shownOnPage<QLabel>(shell, label);
        const QWidget *move = shownOnPage(shell, button);
        // Stays invalid if the page is not found and then prints as nothing between the bars,
        // which matches no expected string.
        QDate start;
        if (route == u"/hr/attendance")
            if (auto *hub = onPage<AttendanceHubScreen>(shell))
                start = hub->weekGrid()->week();
        if (route == u"/hr/schedule")
            if (auto *page = onPage<RosterScreen>(shell))
                start = page->weekStart();
        return (text ? text->text() : QStringLiteral("no label")) + u'|' + start.toString(Qt::ISODate) + u'|'
            + (move ? move->toolTip() : QStringLiteral("no button"));
    }

    // The range a page loads, "from|to".
    QString rangeOn(HomeShell *shell, const QString &route) const
    {
        // Generic, so the same lambda serves every page type below that has from() and to().
        const auto of = [](const auto *page) { return page->from() + u'|' + page->to(); };
        if (route == u"/reports")
            if (auto *page = onPage<SalesReportScreen>(shell))
                return of(page);
        if (route == u"/staff-activity")
            if (auto *page = onPage<StaffActivityPage>(shell))
                return of(page);
        if (route == u"/reports/analytics")
            if (auto *page = onPage<AnalyticsReportScreen>(shell))
                return of(page);
        // The attendance page's range belongs to its history view, so the row for this route first
        // opens the history tab.
        if (route == u"/hr/attendance")
            if (auto *page = onPage<ShiftHistoryView>(shell))
                return of(page);
        if (route == u"/hr/reviews")
            if (auto *page = onPage<CustomerRatingsPage>(shell))
                return of(page);
        return QStringLiteral("no page");
    }

    // What the user picked on a page, with a text that shows the language.
    QString pickedOn(HomeShell *shell, const QString &route) const
    {
        // Gives "-" for a label that is missing or hidden, so the comparison fails with a text one
        // can read.
        const auto textOf = [this, shell](const QString &name) {
            const QLabel *label = shownOnPage<QLabel>(shell, name);
            return label ? label->text() : QStringLiteral("-");
        };
        // Compares the list's selection, the ticket the detail panel belongs to and the title it
        // shows. A page that kept the id but did not open the panel falls through to "no page".
        if (route == u"/tickets") {
            auto *page = onPage<StaffTicketsPage>(shell);
            auto *panel = shownOnPage(shell, QStringLiteral("ticketDetail"));
            const QLabel *title = panel ? panel->findChild<QLabel *>(QStringLiteral("ticketTitle")) : nullptr;
            if (page && panel && title)
                return page->selectedId() + u'|' + panel->property("ticketId").toString() + u'|' + title->text();
        }
        // Reads both the search field and the view's own search term, because they differ: typing
        // "Binh" must leave "Binh" in the field and "binh" in the view. A field refilled without
        // the view filtering by it would show here.
        if (route == u"/hr/attendance") {
            auto *view = onPage<ShiftHistoryView>(shell);
            auto *pill = shownOnPage<ChoicePill>(shell, QStringLiteral("history-auto-closed-pending"));
            auto *search = shownOnPage<SearchField>(shell, QStringLiteral("historySearch"));
            if (view && pill && search)
                return QString::fromLatin1(view->autoClosedOnly() ? "auto" : "all") + u'|' + pill->label() + u'|'
                    + QString::fromLatin1(pill->isSelected() ? "selected" : "-") + u'|' + search->text() + u'|'
                    + view->searchText();
        }
        if (route == u"/reports/inventory-runway") {
            auto *page = onPage<StockForecastScreen>(shell);
            // The pill is looked up by the page's current status, so for LOW it is "loc-muc-LOW".
            // The string then says "selected" only if the filter and the highlighted pill agree.
            auto *pill = shownOnPage<ChoicePill>(shell, QStringLiteral("loc-muc-") + (page ? page->statusFilter() : QString()));
            if (page)
                return QString::number(page->leadDays()) + u'|' + page->statusFilter() + u'|'
                    + textOf(QStringLiteral("lead-nhan")) + u'|'
                    + QString::fromLatin1(pill && pill->isSelected() ? "selected" : "-");
        }
        // Holds the month twice, once as a date that is the same in each language and once as the
        // title the user reads.
        if (route == u"/marketing/events")
            if (auto *page = onPage<MarketingEventsScreen>(shell))
                return page->focusedMonth().toString(Qt::ISODate) + u'|' + textOf(QStringLiteral("marketing-calendar-title"));
        if (route == u"/menu") {
            auto *page = onPage<MenuScreen>(shell);
            MenuItemsTab *tab = page ? page->itemsTab() : nullptr;
            // Gives the category id, the labels of some pills and the number of dishes in the
            // grid, as in "cat-banh-ngot|Tất cả · 60|Bánh ngọt · 7 (selected)|7". The last 7 shows
            // that the grid itself is filtered and not just the pill marked.
            if (tab && tab->grid()) {
                QStringList pills;
                // Keeps the selected pill and the one without a category id, which is the entry
                // for all dishes. The latter is the part that changes with the language.
                for (const ChoicePill *pill : tab->railPills())
                    if (pill->isSelected() || pill->property("categoryId").toString().isEmpty())
                        pills << pill->label() + (pill->isSelected() ? QStringLiteral(" (selected)") : QString());
                return tab->selectedCategoryId() + u'|' + pills.join(u'|') + u'|'
                    + QString::number(tab->grid()->count());
            }
        }
        return QStringLiteral("no page");
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no row sees what another picked. The sample
    // answers are installed before any test starts the app.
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
        // The tab exists before its periods are loaded, so the wait goes on until it shows one.
        // That first period is kept for the check at the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell) && !onPage<PayPeriodsTab>(shell)->shownPeriodId().isEmpty(),
                                 20000);
        const QString first = onPage<PayPeriodsTab>(shell)->shownPeriodId();
        // The owner picks the next period with the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect")), 20000);
        QComboBox *select = onPage<AppComboBox>(shell, QStringLiteral("payPeriodSelect"))->comboBox();
        // The entry after the one shown at first; a single Key_Down must land on it. It has to
        // differ from the first, or a page that forgot the pick would pass as well.
        const QString picked = select->itemData(1).toString();
        QVERIFY(!picked.isEmpty() && picked != first);
        select->setFocus();
        QTest::keyClick(select, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell)->shownPeriodId(), picked, 20000);
        // Taken before the switch, so that its turning null proves the tab below is a new one.
        const QPointer<PayPeriodsTab> before(onPage<PayPeriodsTab>(shell));

        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        // A new page, in English, on the same period.
        QTRY_VERIFY_WITH_TIMEOUT(!before && onPage<PayPeriodsTab>(shell), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell)->shownPeriodId(), picked, 20000);
        // Being shown is not enough: the new tab must also hold the period as a choice, not an
        // empty optional.
        QCOMPARE(onPage<PayPeriodsTab>(shell)->chosenPeriodId(), std::optional<QString>(picked));
        // Opened again later, the page starts on the first period.
        f->root->router().go(QStringLiteral("/dashboard"));
        // Waits until the payroll page is really left; only then does the next go open it afresh
        // and not return to the page still there.
        QTRY_COMPARE_WITH_TIMEOUT(shell->location(), QStringLiteral("/dashboard"), 20000);
        f->root->router().go(QStringLiteral("/hr/payroll"));
        QTRY_VERIFY_WITH_TIMEOUT(onPage<PayPeriodsTab>(shell) && !onPage<PayPeriodsTab>(shell)->shownPeriodId().isEmpty(),
                                 20000);
        // The choice outlives a language switch but not a visit to another page.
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

        // Looks the pill up on each call, because a pointer kept from before a switch would belong
        // to the deleted page.
        const auto pill = [this, shell](const char *name) { return onPage<ChoicePill>(shell, QString::fromLatin1(name)); };
        QTRY_VERIFY_WITH_TIMEOUT(pill("payrollPill-config") && pill("payrollPill-config")->isVisible(), 20000);
        click(pill("payrollPill-config"));
        QTRY_COMPARE_WITH_TIMEOUT(onPage<PayrollScreen>(shell)->selectedTab(), 1, 20000);
        // Null while no payroll screen is there, which happens for a moment during each rebuild;
        // the callers that retry depend on it.
        const auto payTable = [this, shell]() -> EmployeePayTable * {
            auto *screen = onPage<PayrollScreen>(shell);
            return screen ? screen->configTab()->payTable() : nullptr;
        };
        // Gives the combo box only when it is visible and already lists "emp-003" (findData
        // returns -1 when it does not), so waiting for it also waits for the employees to load.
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
        // Stops as soon as the employee is chosen and after at most count() key presses, so a list
        // without a way to "emp-003" fails the comparison below and does not loop for ever.
        for (int i = 0; i < employees->count() && payTable()->chosenEmployeeId() != u"emp-003"; ++i)
            QTest::keyClick(employees, Qt::Key_Down);
        QCOMPARE(payTable()->chosenEmployeeId(), QStringLiteral("emp-003"));

        // The app starts in Vietnamese, so each round is a real switch. The second and third
        // rounds leave a page that was itself rebuilt: a choice handed on only once would be lost
        // at "vi".
        for (const char *language : {"en", "vi", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            const QPointer<PayrollScreen> before(onPage<PayrollScreen>(shell));
            runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
            // A new page, in the new language, on the same choices.
            QTRY_VERIFY2_WITH_TIMEOUT(!before && onPage<PayrollScreen>(shell), language, 20000);
            // The pill's label shows the new language and is waited for first, so the checks below
            // look at the finished page.
            QTRY_COMPARE_WITH_TIMEOUT(pill("payrollPill-config")->label(),
                                      english ? QStringLiteral("Config") : QStringLiteral("Cấu hình"), 20000);
            auto *screen = onPage<PayrollScreen>(shell);
            QCOMPARE(screen->selectedTab(), 1);
            QVERIFY(pill("payrollPill-config")->isSelected());
            QVERIFY(screen->configTab()->isVisible());
            // Only one of the two tabs may be visible. The hidden periods tab is still checked
            // below, as its choice must survive without being on screen.
            QVERIFY(!screen->periodsTab()->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(screen->periodsTab()->shownPeriodId(), picked, 20000);
            QCOMPARE(screen->periodsTab()->chosenPeriodId(), std::optional<QString>(picked));
            // The new page loads its employees again, so the list has to be waited for before its
            // current entry can be read.
            QTRY_VERIFY2_WITH_TIMEOUT(employeeSelect(), language, 20000);
            QCOMPARE(payTable()->chosenEmployeeId(), QStringLiteral("emp-003"));
            // The table's choice and the entry the combo box shows are separate; this one is
            // retried, since it may follow later.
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
        // This and the next column hold strings as chosenOn gives them: a tab number or "filter:"
        // with a key.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("picked");
        QTest::newRow("attendance history") << QStringLiteral("/hr/attendance") << QStringLiteral("attendanceTabHistory")
                                            << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("leave types") << QStringLiteral("/hr/leave") << QStringLiteral("leavePill-types")
                                     << QStringLiteral("0") << QStringLiteral("1");
        // The menu page opens on tab 1, so here the pick is tab 0, the other way round from the
        // other tab rows.
        QTest::newRow("menu categories") << QStringLiteral("/menu") << QStringLiteral("menu-tab-0") << QStringLiteral("1")
                                         << QStringLiteral("0");
        QTest::newRow("reviews performance") << QStringLiteral("/hr/reviews") << QStringLiteral("ratings-tab-performance")
                                             << QStringLiteral("0") << QStringLiteral("1");
        QTest::newRow("tasks done") << QStringLiteral("/tasks") << QStringLiteral("task-filter-XONG")
                                    << QStringLiteral("filter:") << QStringLiteral("filter:XONG");
        // The pill named ALL sets an empty key here, hence "filter:", while the marketing page
        // below uses the key "ALL" itself.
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
        // Null for a hidden pill as well. It is asked again at each use because both a pick and a
        // switch may replace the pill.
        const auto pillOnPage = [this, shell, &pill]() -> ChoicePill * {
            auto *found = onPage<ChoicePill>(shell, pill);
            return found && found->isVisible() ? found : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pillOnPage(), 20000);
        QCOMPARE(chosenOn(shell, route), before);
        // The pill must not be chosen yet, or the click would prove nothing.
        QVERIFY(!pillOnPage()->isSelected());
        click(pillOnPage());
        QTRY_COMPARE_WITH_TIMEOUT(chosenOn(shell, route), picked, 20000);
        // A page may build its pills again on a pick: the chosen one's.
        QTRY_VERIFY_WITH_TIMEOUT(pillOnPage() && pillOnPage()->isSelected(), 20000);
        // Read from the page and not listed in the rows, as the rows only need to know that it
        // changes with the language.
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
            // Must be equal in Vietnamese and different in English, so a new row needs a pill
            // whose label is not the same in both languages.
            QCOMPARE(pillOnPage()->label() == vietnamese, !english);
            QCOMPARE(f->location(), route);
        }
    }

    // A week moved to by the week bar's own button: every switch in a row
    // (vi→en→vi→en) builds the page again on that week.
    void aMovedWeekStaysOverEverySwitch_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        // This column and the next hold whole strings as weekOn builds them: label, first day and
        // the button's tooltip.
        QTest::addColumn<QString>("vietnamese");
        QTest::addColumn<QString>("english");
        // The fixture's today is Tuesday 15/12/2026: its week runs 14–20/12.
        QTest::newRow("timesheet next") << QStringLiteral("/hr/attendance") << QStringLiteral("weekNext")
                                        << QStringLiteral("weekLabel") << QStringLiteral("Tuần 21–27/12|2026-12-21|Tuần sau")
                                        << QStringLiteral("Week 21–27/12|2026-12-21|Next week");
        QTest::newRow("timesheet previous") << QStringLiteral("/hr/attendance") << QStringLiteral("weekPrevious")
                                            << QStringLiteral("weekLabel") << QStringLiteral("Tuần 07–13/12|2026-12-07|Tuần trước")
                                            << QStringLiteral("Week 07–13/12|2026-12-07|Previous week");
        // The roster's range is written the same in both languages, so in these two rows only the
        // tooltip shows the switch.
        QTest::newRow("roster next") << QStringLiteral("/hr/schedule") << QStringLiteral("roster-next")
                                     << QStringLiteral("roster-range") << QStringLiteral("21/12 – 27/12/2026|2026-12-21|Tuần sau")
                                     << QStringLiteral("21/12 – 27/12/2026|2026-12-21|Next week");
        QTest::newRow("roster previous") << QStringLiteral("/hr/schedule") << QStringLiteral("roster-previous")
                                         << QStringLiteral("roster-range") << QStringLiteral("07/12 – 13/12/2026|2026-12-07|Tuần trước")
                                         << QStringLiteral("07/12 – 13/12/2026|2026-12-07|Previous week");
    }
    void aMovedWeekStaysOverEverySwitch()
    {
        QFETCH(QString, route);
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, vietnamese);
        QFETCH(QString, english);
        HomeShell *shell = signInAndOpen(route);
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(shownOnPage(shell, button), 20000);
        // Each row starts on the week of Monday 14 December, so one click must lead to the 21st
        // (14 + 7) or the 7th (14 - 7). The bars on both sides make sure the date part is matched
        // and not the label.
        QVERIFY(weekOn(shell, route, label, button).contains(QStringLiteral("|2026-12-14|")));
        click(shownOnPage(shell, button));
        QTRY_COMPARE_WITH_TIMEOUT(weekOn(shell, route, label, button), vietnamese, 20000);

        for (const char *language : {"en", "vi", "en"}) {
            const bool inEnglish = QLatin1String(language) == QLatin1String("en");
            QVERIFY2(switchTo(shell, language), language);
            // A new page, in the new language, on the same week.
            QTRY_COMPARE_WITH_TIMEOUT(weekOn(shell, route, label, button), inEnglish ? english : vietnamese, 20000);
            QCOMPARE(f->location(), route);
        }
    }

    // A range picked by a preset chip in the range bar's own flyout: every
    // switch in a row (vi→en→vi→en) builds the page again on that range, the
    // bar showing it and the page loading it.
    void aPickedRangeStaysOverEverySwitch_data()
    {
        QTest::addColumn<QString>("route");
        // Names the pill of the tab that holds the range bar; empty when the bar is on the page
        // from the start.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("label");
        // The fixture's today is 15/12/2026.
        QTest::newRow("sales month") << QStringLiteral("/reports") << QString() << QStringLiteral("sales-range")
                                     << QStringLiteral("1 tháng") << QStringLiteral("2026-11-16|2026-12-15")
                                     << QStringLiteral("16/11 – 15/12");
        // The presets end today and count it: 9 to 15 December is 7 days, and 16 November to 15
        // December is 15 + 15 = 30 days.
        QTest::newRow("staff activity week") << QStringLiteral("/staff-activity") << QString()
                                             << QStringLiteral("activity-range") << QStringLiteral("7 ngày")
                                             << QStringLiteral("2026-12-09|2026-12-15") << QStringLiteral("09/12 – 15/12");
        QTest::newRow("analytics week") << QStringLiteral("/reports/analytics") << QString()
                                        << QStringLiteral("analyticsRange") << QStringLiteral("7 ngày")
                                        << QStringLiteral("2026-12-09|2026-12-15") << QStringLiteral("09/12 – 15/12");
        QTest::newRow("attendance history week")
            << QStringLiteral("/hr/attendance") << QStringLiteral("attendanceTabHistory") << QStringLiteral("historyRange")
            << QStringLiteral("7 ngày") << QStringLiteral("2026-12-09|2026-12-15") << QStringLiteral("09/12 – 15/12");
        QTest::newRow("reviews performance week")
            << QStringLiteral("/hr/reviews") << QStringLiteral("ratings-tab-performance") << QStringLiteral("ratings-range")
            << QStringLiteral("7 ngày") << QStringLiteral("2026-12-09|2026-12-15") << QStringLiteral("09/12 – 15/12");
    }
    void aPickedRangeStaysOverEverySwitch()
    {
        QFETCH(QString, route);
        QFETCH(QString, tab);
        QFETCH(QString, bar);
        QFETCH(QString, preset);
        QFETCH(QString, range);
        QFETCH(QString, label);
        HomeShell *shell = signInAndOpen(route);
        QVERIFY(shell);
        if (!tab.isEmpty()) {
            // The bar becomes visible only with its tab, so the tab is opened before the bar is
            // looked up.
            QTRY_VERIFY_WITH_TIMEOUT(shownOnPage<ChoicePill>(shell, tab), 20000);
            click(shownOnPage<ChoicePill>(shell, tab));
        }
        QTRY_VERIFY_WITH_TIMEOUT(shownOnPage<DateRangeBar>(shell, bar), 20000);
        DateRangeBar *rangeBar = shownOnPage<DateRangeBar>(shell, bar);
        // The page must start on another range, or keeping the preset could not be told from the
        // page's default.
        QVERIFY(rangeOn(shell, route) != range);
        click(rangeBar);
        QTRY_VERIFY_WITH_TIMEOUT(rangeBar->flyoutMenu(), 20000);
        QPointer<ChoicePill> chip;
        // Chips are found by their Vietnamese label, which works because the pick is made before
        // the first switch.
        for (ChoicePill *each : rangeBar->flyoutMenu()->presetChips())
            if (each->label() == preset)
                chip = each;
        QVERIFY(chip);
        click(chip);
        QTRY_VERIFY_WITH_TIMEOUT(!rangeBar->isOpen(), 20000);
        // The flyout closing, the page taking the range and the bar's label are checked apart, as
        // each could go wrong alone.
        QTRY_COMPARE_WITH_TIMEOUT(rangeOn(shell, route), range, 20000);
        QCOMPARE(rangeBar->rangeLabel(), label);

        for (const char *language : {"en", "vi", "en"}) {
            QVERIFY2(switchTo(shell, language), language);
            // A new page on the same range, its bar showing it.
            QTRY_VERIFY2_WITH_TIMEOUT(shownOnPage<DateRangeBar>(shell, bar), language, 20000);
            // Compared at once, without retrying: when the new page shows its bar, it must already
            // be on the picked range and not move to it later.
            QCOMPARE(rangeOn(shell, route), range);
            QCOMPARE(shownOnPage<DateRangeBar>(shell, bar)->rangeLabel(), label);
            // The tab itself is a choice too and has to come back for the bar to be visible at
            // all.
            if (!tab.isEmpty())
                QVERIFY(shownOnPage<ChoicePill>(shell, tab)->isSelected());
            QCOMPARE(f->location(), route);
        }
    }

    // A pick made with the page's own controls (a ticket clicked in the list,
    // the history's pill and typed name, the forecast's lead time and status,
    // the calendar's month): every switch in a row (vi→en→vi→en) builds the
    // page again showing the same pick.
    void aPickStaysOverEverySwitch_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        // Names of the widgets to click, in this order; for tickets it is the ticket's id, which
        // shownOnPage accepts as well.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // This column and the next hold the strings pickedOn must give after the pick in each
        // language.
        QTest::addColumn<QString>("vietnamese");
        QTest::addColumn<QString>("english");
        // The title is the ticket's own text and stays the same, so both strings are equal; the
        // language is covered by switchTo.
        QTest::newRow("ticket beside the list")
            << QStringLiteral("/tickets") << 1280 << QStringList{QStringLiteral("tk-03")} << QString() << QString()
            << QStringLiteral("tk-03|tk-03|Sắp hết ly nhựa size L") << QStringLiteral("tk-03|tk-03|Sắp hết ly nhựa size L");
        // Narrower than 600 the history has a search field of its own.
        QTest::newRow("attendance history pill and search")
            << QStringLiteral("/hr/attendance") << 560
            << QStringList{QStringLiteral("attendanceTabHistory"), QStringLiteral("history-auto-closed-pending")}
            << QStringLiteral("historySearch") << QStringLiteral("Binh")
            << QStringLiteral("auto|Tự đóng, chờ khai|selected|Binh|binh")
            << QStringLiteral("auto|Auto-closed, awaiting claim|selected|Binh|binh");
        QTest::newRow("stock forecast lead days and status")
            << QStringLiteral("/reports/inventory-runway") << 1280
            << QStringList{QStringLiteral("lead-them"), QStringLiteral("loc-muc-LOW")} << QString() << QString()
            << QStringLiteral("3|LOW|Hàng về sau 3 ngày|selected") << QStringLiteral("3|LOW|Delivery takes 3 days|selected");
        // The category's name is store data and stays Vietnamese. Only the label of the entry for
        // all dishes is translated.
        QTest::newRow("menu dish category")
            << QStringLiteral("/menu") << 1280 << QStringList{QStringLiteral("menu-rail-cat-banh-ngot")} << QString()
            << QString() << QStringLiteral("cat-banh-ngot|Tất cả · 60|Bánh ngọt · 7 (selected)|7")
            << QStringLiteral("cat-banh-ngot|All · 60|Bánh ngọt · 7 (selected)|7");
        // From December 2026 the next month crosses the year's end, so the row also covers the
        // change of year.
        QTest::newRow("marketing calendar month")
            << QStringLiteral("/marketing/events") << 1280 << QStringList{QStringLiteral("marketing-calendar-next")}
            << QString() << QString() << QStringLiteral("2027-01-01|Tháng 1/2027") << QStringLiteral("2027-01-01|1/2027");
    }
    void aPickStaysOverEverySwitch()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        QFETCH(QStringList, clicks);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, vietnamese);
        QFETCH(QString, english);
        HomeShell *shell = signInAndOpen(route);
        QVERIFY(shell);
        // The page was opened at a width of 1280. The new width has to be set before any widget is
        // looked up, because which controls are visible depends on it.
        f->root->resize(width, 900);
        for (const QString &name : clicks) {
            // Waits for each widget in turn, since one may appear only through the click before
            // it, as the history's pill does after its tab.
            QTRY_VERIFY2_WITH_TIMEOUT(shownOnPage(shell, name), qPrintable(name), 20000);
            // The expected end state must not be reached before any of the clicks, so the last
            // one, or the typing after it, is what completes it.
            QVERIFY(pickedOn(shell, route) != vietnamese);
            click(shownOnPage(shell, name));
        }
        if (!field.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(shownOnPage<SearchField>(shell, field), 20000);
            // The keys go to the line edit inside the field, the widget that takes the input.
            QTest::keyClicks(shownOnPage<SearchField>(shell, field)->field()->lineEdit(), typed);
        }
        QTRY_COMPARE_WITH_TIMEOUT(pickedOn(shell, route), vietnamese, 20000);

        for (const char *language : {"en", "vi", "en"}) {
            const bool inEnglish = QLatin1String(language) == QLatin1String("en");
            QVERIFY2(switchTo(shell, language), language);
            // A new page, in the new language, showing the same pick.
            QTRY_COMPARE_WITH_TIMEOUT(pickedOn(shell, route), inEnglish ? english : vietnamese, 20000);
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
        // Kept for the whole test, as this page must be the same object after each switch. For
        // that reason switchTo cannot be used here: it waits for the old page to be deleted.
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
        // Each retry opens the menu if there is none and looks for the department in it. The
        // lambda fills `menu` and `kitchen` from outside, so both point into the menu that is open
        // when the wait ends.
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
        // Clicks the entry at its place in the open menu, as a user would, and does not trigger
        // the action directly.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(kitchen).center());
        // The department's id stands between the two bars; the parts on either side are empty
        // because nothing else is filtered.
        QTRY_COMPARE_WITH_TIMEOUT(page->employeeList()->currentKey(), QStringLiteral("|dep-bep|"), 20000);

        // The organisation tab by its pill, then a department by its row.
        const auto pillNamed = [this, shell](const QString &label) -> ChoicePill * {
            // Matches by the visible label, so finding a pill also tells which language the page
            // is in.
            if (auto *bar = onPage<HrSectionScaffold>(shell))
                for (ChoicePill *pill : bar->pills())
                    if (pill && pill->label() == label && pill->isVisible())
                        return pill;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pillNamed(QStringLiteral("Phòng ban & Vị trí")), 20000);
        click(pillNamed(QStringLiteral("Phòng ban & Vị trí")));
        QTRY_COMPARE_WITH_TIMEOUT(page->tab(), 1, 20000);
        // Looked up through the page on each call; null until the organisation tab has built the
        // row.
        const auto serviceRow = [&page]() {
            return page ? page->organisationTab()->findChild<QWidget *>(QStringLiteral("org-dept-dep-phuc-vu")) : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(serviceRow() && serviceRow()->isVisible(), 20000);
        click(serviceRow(), QPoint(20, 10));
        QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->selectedDepartment(), DepartmentChoice(QStringLiteral("dep-phuc-vu")),
                                  20000);
        // The list of positions follows the selected department, possibly a moment later, so it
        // gets a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->shownPositionsFilter(),
                                  DepartmentChoice(QStringLiteral("dep-phuc-vu")), 20000);

        for (const char *language : {"en", "vi", "en"}) {
            const bool english = QLatin1String(language) == QLatin1String("en");
            runTask(setAppLocale(f->container(), AppLocale(QString::fromLatin1(language))));
            // The page re-texted: its pills in the new language.
            QTRY_VERIFY2_WITH_TIMEOUT(
                pillNamed(english ? QStringLiteral("Departments & positions") : QStringLiteral("Phòng ban & Vị trí")),
                language, 20000);
            // "Bếp" is the department's own name and is not translated, so the same label is right
            // in both languages. Label and id are both checked, since a select filled again could
            // keep one and lose the other.
            QTRY_VERIFY_WITH_TIMEOUT(departmentFilter()
                                         && departmentFilter()->shownLabel() == u"Bếp"
                                         && departmentFilter()->value() == u"dep-bep",
                                     20000);
            QVERIFY(page);
            // The page found in the shell must be the very object from before the switch, not a
            // new one with the same choices.
            QCOMPARE(onPage<EmployeesScreen>(shell), page.data());
            QCOMPARE(page->tab(), 1);
            // The list keeps its own filter, dep-bep, while the organisation tab keeps
            // dep-phuc-vu; two different departments show that neither choice overwrites the
            // other.
            QCOMPARE(page->employeeList()->currentKey(), QStringLiteral("|dep-bep|"));
            QCOMPARE(page->organisationTab()->selectedDepartment(), DepartmentChoice(QStringLiteral("dep-phuc-vu")));
            QTRY_COMPARE_WITH_TIMEOUT(page->organisationTab()->shownPositionsFilter(),
                                      DepartmentChoice(QStringLiteral("dep-phuc-vu")), 20000);
            // The "all departments" entry of the list's select speaks the new language.
            QTRY_VERIFY_WITH_TIMEOUT(([&] {
                QMenu *opened = nullptr;
                // Opens the menu anew on each try and closes it after reading, so a menu still in
                // the old language is retried and none stays open for the next round.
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
        // Signs in with the account of a new store, for which the dashboard brings up the wizard.
        HomeShell *shell = signInAndOpen(QStringLiteral("/dashboard"), SampleStore::newStoreOwnerEmail());
        QVERIFY(shell);
        QPointer<StoreSetupWizard> wizard;
        // The assignment is part of the retried condition, so each try searches again until a
        // visible wizard is there.
        QTRY_VERIFY_WITH_TIMEOUT((wizard = shell->findChild<StoreSetupWizard *>()) && wizard->isVisible(), 20000);
        // These plain pointers are used again after the switch, which holds only because the
        // wizard keeps its fields and does not build new ones.
        auto *name = wizard->findChild<AppTextField *>(QStringLiteral("wifiName"));
        auto *password = wizard->findChild<AppTextField *>(QStringLiteral("wifiPassword"));
        QVERIFY(name && password);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Quan Moi 5G"));
        QTest::keyClicks(password->lineEdit(), QStringLiteral("matkhau123"));
        QVERIFY(wizard->findChild<QLabel *>(QStringLiteral("stepTitle")));

        runTask(setAppLocale(f->container(), AppLocale(u"en")));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            // Several labels share the name "stepTitle", so all are searched for the English Wi-Fi
            // title; it also marks the moment the new texts have arrived.
            for (QLabel *title : wizard->findChildren<QLabel *>(QStringLiteral("stepTitle")))
                if (title->text() == u"Store Wi-Fi")
                    return true;
            return false;
        }()), 20000);
        // The same wizard, with what was typed.
        QVERIFY(wizard);
        QCOMPARE(shell->findChild<StoreSetupWizard *>(), wizard.data());
        // Read from the same field objects as before the switch, so the typed text must have
        // stayed in place and not been copied to new fields.
        QCOMPARE(name->text(), QStringLiteral("Quan Moi 5G"));
        QCOMPARE(password->text(), QStringLiteral("matkhau123"));
        QStringList shown;
        // Gathers the text of all visible labels, so the checks below can ask both that the
        // English texts are there and that the Vietnamese ones are gone. Looking only for the
        // English would miss a label left behind beside it. On failure the whole text is printed.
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

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file, so
// its meta-object code has to be compiled in here.
QUOVEN_TEST(LanguageSwitchKeepsTest)
#include "LanguageSwitchKeepsTest.moc"
