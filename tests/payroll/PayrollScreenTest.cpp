#include "core/net/NetTestKit.h"
#include "core/refresh/RefreshHub.h"
#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "payroll/BonusRules.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/ui/BonusPenaltyTab.h"
#include "payroll/ui/EmployeePayTable.h"
#include "payroll/ui/PayConfigTab.h"
#include "payroll/ui/PayPeriodsTab.h"
#include "payroll/ui/PayrollScreen.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/HrSectionScaffold.h"
#include "ui/PageRefresh.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The payroll page over the stand-in: its pills and the header action of
// each tab, the tabs kept while hidden, its refresh, and who may open it.
class PayrollScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it is released before f.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> shellBody;
    // The page belongs to shellBody once it is in the layout, so this is only a watching pointer;
    // it turns null when the page is deleted, by cleanup or by a test itself.
    QPointer<PayrollScreen> page;
    // Each location the page asked to go to. Switching tabs must leave it empty.
    QStringList replaced;

    // The rest must begin with a slash: "/bonus-tiers" gives "/stores/<id>/hr/bonus-tiers".
    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Counts since init(), so a test that looks for a reload compares with a count it took
    // earlier.
    int reads(const QString &tail) const { return int(f->server.requestsTo(QStringLiteral("GET"), hr(tail)).size()); }
    QString firstPeriodId() const
    {
        return standin::sampleTimePayOf(*store).payrollPeriods.first().toObject().value(QStringLiteral("id")).toString();
    }
    // The page inside a shell body, as the shell shows it.
    void open(bool english = true)
    {
        // User and language are in place before the page is built, so its first labels already
        // come out in the wanted language. Without english the container's starting locale stays,
        // which the "vi" row expects to be Vietnamese.
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        shellBody = std::make_unique<QWidget>();
        // The mark is on the body before the page goes in; the refresh test relies on the page
        // being registered as one inside the shell.
        markShellPageBody(shellBody.get());
        auto *layout = new QVBoxLayout(shellBody.get());
        layout->setContentsMargins(0, 0, 0, 0);
        PayrollScreen::Settings settings;
        // Notes the location and goes nowhere, so a test can tell that a route change was asked
        // for.
        settings.replaceLocation = [this](const QString &location) { replaced << location; };
        page = new PayrollScreen(*f->container, std::move(settings));
        layout->addWidget(page);
        QVERIFY(showWindow(*shellBody, QSize(1100, 900)));
    }
    // Finds a widget by object name at any depth, hidden ones too, which is how the action of a
    // tab that is not showing can be read. Null when there is none.
    QWidget *action(const char *name) const { return page->findChild<QWidget *>(QLatin1String(name)); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // Qt Test runs every test on the same object, so the list would otherwise carry over from
        // the test before.
        replaced.clear();
    }
    void cleanup()
    {
        // Dialogs and page go first, as they work on the container that f holds, then the store,
        // then f. Events still posted are handled here, so they do not run into the next test.
        deleteDialogRoutes();
        shellBody.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void thePillsAndTheActionOfEachTab_data()
    {
        // The pills stand in tab order, so their place in the list is the tab number: 0 periods, 1
        // config, 2 bonus and penalties.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("newPeriod");
        QTest::addColumn<QString>("addItem");
        QTest::newRow("vi") << false << QStringList{"Kỳ lương", "Cấu hình", "Thưởng & Phạt"} << "Tạo kỳ lương"
                            << "Thêm khoản";
        QTest::newRow("en") << true << QStringList{"Pay periods", "Config", "Bonus & penalties"} << "New period"
                            << "Add item";
    }
    void thePillsAndTheActionOfEachTab()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, pills);
        QFETCH(QString, newPeriod);
        QFETCH(QString, addItem);
        open(english);
        QStringList labels;
        for (ChoicePill *pill : page->tabPills())
            labels << pill->label();
        QCOMPARE(labels, pills);
        // Both actions exist from the start, whichever tab shows, so their texts can be compared
        // before any click.
        QCOMPARE(qobject_cast<ContentButton *>(action("payrollNewPeriod"))->text(), newPeriod);
        QCOMPARE(qobject_cast<ContentButton *>(action("payrollAddItem"))->text(), addItem);
        QCOMPARE(page->selectedTab(), 0);
        // Same order as the pills, so one index serves for pill, body and tab number.
        QWidget *const bodies[] = {page->periodsTab(), page->configTab(), page->bonusPenaltyTab()};
        // Each tab in turn, then the selected pill again, which does nothing.
        for (int tab : {1, 2, 0, 2, 2}) {
            // The selection must have changed by the time the click returns, while the bodies are
            // given time to show or hide.
            click(page->tabPills().at(tab));
            QCOMPARE(page->selectedTab(), tab);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(page->tabPills().at(i)->isSelected(), i == tab);
                QTRY_COMPARE(bodies[i]->isVisible(), i == tab);
            }
            QCOMPARE(action("payrollNewPeriod")->isVisible(), tab == 0);
            QCOMPARE(action("payrollAddItem")->isVisible(), tab == 1);
        }
        // The loop ends on tab 2, which has no action of its own, so the holder of the actions
        // must be hidden along with both buttons.
        QVERIFY(!action("payrollTabActions")->isVisible());
        // The HR bar still marks this page; the route never changed.
        auto *bar = page->findChild<HrSectionScaffold *>();
        QVERIFY(bar->findChild<ChoicePill *>(QStringLiteral("hrSection-payroll"))->isSelected());
        QVERIFY(replaced.isEmpty());
    }

    void addItemOpensTheFormForANewItem()
    {
        open();
        click(page->tabPills().at(1));
        // The action belongs to tab 1, so it has to be showing before it can be clicked.
        QTRY_VERIFY(action("payrollAddItem")->isVisible());
        click(action("payrollAddItem"));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("salaryComponentForm")));
        QVERIFY(openDialogShows(QStringLiteral("Add item")));
        click(inOpenDialogs<ContentButton>(QStringLiteral("componentCancel")));
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("salaryComponentForm")));
        // Cancelling must not create anything on the server.
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/salary-components"))).isEmpty());
    }

    // Opening the page loads the config and bonus tabs' lists at once,
    // whichever shows, and a hidden tab keeps what was chosen in it.
    void everyTabLoadsAtOnceAndKeepsItsState()
    {
        open();
        QTRY_VERIFY(reads(QStringLiteral("/salary-components")) >= 1);
        QTRY_VERIFY(reads(QStringLiteral("/bonus-tiers")) >= 1);
        QTRY_VERIFY(reads(QStringLiteral("/violation-rules")) >= 1);
        QCOMPARE(page->selectedTab(), 0);
        // The table is waited for while the periods tab still shows, so it has to be built in a
        // hidden tab.
        QTRY_VERIFY(page->configTab()->payTable());
        EmployeePayTable *table = page->configTab()->payTable();
        // Chosen while the tab is hidden; this is the state that must outlive the clicks below.
        table->chooseEmployee(QStringLiteral("emp-003"));
        QTRY_VERIFY(table->payLoaded());
        PayPeriodsTab *periods = page->periodsTab();
        BonusPenaltyTab *bonus = page->bonusPenaltyTab();
        // Ends on the config tab after leaving it once, so it has been shown, hidden and shown
        // again.
        for (int tab : {1, 2, 0, 1}) {
            click(page->tabPills().at(tab));
            QTRY_VERIFY(page->tabPills().at(tab)->isSelected());
        }
        // The same pointers as before the clicks: the tabs were hidden and not built anew.
        QCOMPARE(page->periodsTab(), periods);
        QCOMPARE(page->bonusPenaltyTab(), bonus);
        QCOMPARE(page->configTab()->payTable(), table);
        QCOMPARE(table->chosenEmployeeId(), QStringLiteral("emp-003"));
    }

    // Inside the shell the page's refresh joins the app's refreshers and
    // reloads the payroll lists and every period's payslips held, not the
    // counts.
    void theShellsRefreshReloadsThePayrollLists()
    {
        open();
        QVERIFY(page->pageRefresh()->isRegistered());
        const QString period = firstPeriodId();
        const QString payslips = QStringLiteral("/payroll/periods/%1/payslips").arg(period);
        // Held here as well: whatever the periods tab watches, the list is live.
        const Subscription periods = f->container->listen(payrollPeriodsProvider, [](const auto &) {});
        const Subscription slips = f->container->listen(payslipsProvider(period), [](const auto &) {});
        // Listened to on purpose: with the counts in use, an unchanged number of reads below shows
        // that the refresh leaves them out, not that nobody wanted them.
        const Subscription counts = f->container->listen(violationCountsProvider(period), [](const auto &) {});
        const QStringList lists{QStringLiteral("/salary-components"), QStringLiteral("/payroll/periods"),
                                QStringLiteral("/bonus-tiers"), QStringLiteral("/violation-rules"), payslips};
        for (const QString &list : lists)
            QTRY_VERIFY2(reads(list) >= 1, qPrintable(list));
        QTRY_VERIFY(reads(QStringLiteral("/violation-counts")) >= 1);
        // No request may still be under way when the counts are taken, or a late first load would
        // pass for a reload.
        QVERIFY(settleRequests(*f));
        QList<int> before;
        for (const QString &list : lists)
            before << reads(list);
        const int countReads = reads(QStringLiteral("/violation-counts"));
        runTask(runRefreshers(*f->container));
        for (int i = 0; i < lists.size(); ++i)
            QTRY_VERIFY2(reads(lists.at(i)) > before.at(i), qPrintable(lists.at(i)));
        // Gives an unwanted read of the counts time to reach the log before the equality check.
        QVERIFY(settleRequests(*f));
        QCOMPARE(reads(QStringLiteral("/violation-counts")), countReads);
        // Gone with the page.
        delete page.data();
        QVERIFY(f->container->read(refreshHubProvider)->refreshers().empty());
    }

    // The sample manager works the roster and leave but not pay: no pill of
    // the payroll page, no entry and no way in.
    void aManagerWithoutPayRightsCannotOpenIt_data()
    {
        QTest::addColumn<bool>("manager");
        // The owner is the counter-case: the same checks run for both and must come out opposite.
        QTest::newRow("owner") << false;
        QTest::newRow("manager") << true;
    }
    void aManagerWithoutPayRightsCannotOpenIt()
    {
        QFETCH(bool, manager);
        const QString email = manager ? SampleStore::managerEmail() : SampleStore::ownerEmail();
        const SampleStore::Account *account = store->account(email);
        signInSampleAccount(*f, *store, email);
        // The guards below are handed the permissions directly, but the HR bar gets just the
        // container, so the set has to be in there as well.
        f->container->notifier(permissionSetProvider).set(account->permissions);
        // Checks the sample data first: if both accounts had "hr.write", or neither, the rest
        // would prove nothing.
        QCOMPARE(account->permissions.contains(QStringLiteral("hr.write")), !manager);
        const std::optional<SignedInUser> user = f->container->read(signedInUserProvider).user;
        // The checks below read user->role, so the test stops here when nobody is signed in.
        QVERIFY(user);
        QCOMPARE(canOpenRoute(QStringLiteral("/hr/payroll"), user->role, account->permissions), !manager);
        const std::optional<QString> redirect =
            redirectFor(QStringLiteral("/hr/payroll"), account->permissions, user, AuthStatus::authenticated);
        QCOMPARE(redirect.has_value(), manager);
        QCOMPARE(isNavEntryAllowed(*navEntryFor(QStringLiteral("/hr/payroll")), user->role, account->permissions),
                 !manager);
        // Built for the leave section, which both accounts may work. The leave pill checked last
        // shows that a missing payroll pill does not come from an empty bar.
        HrSectionScaffold bar(*f->container, HrSection::leave, {});
        QCOMPARE(bar.findChild<ChoicePill *>(QStringLiteral("hrSection-payroll")) != nullptr, !manager);
        QVERIFY(bar.findChild<ChoicePill *>(QStringLiteral("hrSection-leave")));
    }
};

// The Q_OBJECT class is declared in a .cpp, so its moc file has to be included below it.
QUOVEN_TEST(PayrollScreenTest)
#include "PayrollScreenTest.moc"
