/*
 * Drives the pay periods tab through its widgets and checks what the user sees against what the
 * test server received. init() gives each test a new network fixture whose server holds the sample
 * store's answers. Many tests then call open(), while those that need other answers before the
 * first load, or another page around the tab, build the window themselves. Loads and writes finish
 * through the event loop, so steps wait for a state, and the lookup helpers search anew on each
 * call because a reload can rebuild the widgets. An answer put in by a test must be in place
 * before the request it is meant for.
 */
#include "core/net/NetTestKit.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "payroll/PayPeriodWrites.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/ui/NewPayPeriodDialog.h"
#include "payroll/ui/PayPeriodsTab.h"
#include "payroll/ui/PayrollScreen.h"
#include "payroll/ui/PayrollPeriodPanel.h"
#include "payroll/ui/PayslipTable.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/ChoicePill.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// The id the sample store gives the period `back` months before the current one. In March 2025, 0
// gives "pp-2025-03" and 3 gives "pp-2024-12".
QString tabMonthPeriod(int back)
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("pp-") + QDate(today.year(), today.month(), 1).addMonths(-back).toString(QStringLiteral("yyyy-MM"));
}

// One payslip as the server sends it; only the id, the name and the overtime minutes vary. The net
// is the gross less the deduction line, 1221000 − 200000 = 1021000. The gross is not rate times
// hours (26000 × 8.5 is 221000), so a test that expects 1.221.000đ proves the sent figure is shown
// and not a computed one.
QJsonObject tabCannedPayslip(const char *id, const char *name, qint64 overtime)
{
    // The name is read as UTF-8 because the tests pass Vietnamese names; the id stays plain ASCII,
    // as object names such as "payslipRow-ps-1" are built from it.
    return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                       {QStringLiteral("employee_name"), QString::fromUtf8(name)},
                       {QStringLiteral("position_name"), QStringLiteral("Pha chế")},
                       {QStringLiteral("minutes_worked"), 510},
                       {QStringLiteral("days_worked"), 20},
                       {QStringLiteral("salary_mode"), QStringLiteral("HOUR")},
                       {QStringLiteral("salary_rate"), 26000},
                       {QStringLiteral("gross"), 1221000},
                       {QStringLiteral("net"), 1021000},
                       {QStringLiteral("ot_minutes"), overtime},
                       {QStringLiteral("adjustment_total"), -50000},
                       {QStringLiteral("standard_work_days"), 26},
                       {QStringLiteral("lines"),
                        QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("Lương theo giờ")},
                                               {QStringLiteral("amount"), 1221000}},
                                   QJsonObject{{QStringLiteral("label"), QStringLiteral("Phạt: Đi trễ")},
                                               {QStringLiteral("kind"), QStringLiteral("DEDUCTION")},
                                               {QStringLiteral("amount"), 200000}}}}};
}

}  // namespace

// The pay periods tab over the stand-in, inside a page of its own (a
// stacked page beside another, as the payroll page's tabs are): the period
// choice, the panel and its actions, the payslips and their dialogs, the new
// period dialog, and the results that outlive the page.
class PayPeriodsTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f's server, so it has to go before f does; cleanup() keeps that order, as does the
    // reverse order of destruction of these members.
    std::unique_ptr<SampleStore> store;
    // Owns the widgets under test, the tab and the stack included. Dialogs are taken down
    // separately, before it.
    std::unique_ptr<QWidget> window;
    // Owned by the window and set by open() alone, so it may be used only in a test that has
    // called open().
    QStackedWidget *stack = nullptr;
    // Clears itself when the tab is deleted. live() and tabShows() depend on that in the tests
    // that delete the page under a running request.
    QPointer<PayPeriodsTab> tab;

    // Paths carry the sample store's id, so they match the recorded requests only after signing in
    // to that store.
    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    static QString periodsPath() { return hr(QStringLiteral("/payroll/periods")); }
    // The tail starts with its own slash; without one the path is the period itself, which is what
    // a delete addresses. The id goes in unescaped, which fits the plain ids used here;
    // anIdStaysOneSegment() spells out its escaped path by hand.
    static QString periodPath(const QString &id, const char *tail = "")
    {
        return hr(QStringLiteral("/payroll/periods/") + id + QString::fromLatin1(tail));
    }

    // Comes before any tab is built, so the first load already runs signed in and in the right
    // language. Only English is set here; otherwise the fixture's starting locale stays, and the
    // tests expect Vietnamese from it.
    void signIn(bool english)
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
    }
    // Puts the tab in a stack beside a second page, so a test can hide it without deleting it.
    // Returns once a panel is there, so it cannot serve a test where the list is empty or fails.
    void open(bool english = false, QSize size = QSize(1000, 1200))
    {
        signIn(english);
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        stack = new QStackedWidget;
        column->addWidget(stack);
        tab = new PayPeriodsTab(*f->container);
        stack->addWidget(tab);
        stack->addWidget(new QLabel(QStringLiteral("Cấu hình")));
        QVERIFY(showWindow(*window, size));
        QVERIFY(QTest::qWaitFor([this] { return panel() != nullptr; }));
    }
    // The live copy (a rebuilt one is hidden at once and deleted later).
    template<class T>
    T *live(const QString &name = {}) const
    {
        // isVisibleTo(tab) asks whether the widget would show if the tab did. A live widget is
        // therefore still found while the whole tab is hidden behind the other page, and a hidden
        // old copy is passed over. The default null name matches by type alone.
        if (!tab)
            return nullptr;
        for (T *w : tab->findChildren<T *>(name)) {
            if (w->isVisibleTo(tab))
                return w;
        }
        return nullptr;
    }
    PayrollPeriodPanel *panel() const { return live<PayrollPeriodPanel>(); }
    PayslipTable *table() const { return live<PayslipTable>(); }
    // Finds a child of the live panel by object name, or null when there is no panel or no such
    // child. A hidden child is found too: theOvertimeFigure() needs that to check that the
    // overtime is hidden.
    template<class T = QWidget>
    T *inPanel(const char *name) const
    {
        PayrollPeriodPanel *p = panel();
        return p ? p->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Like inPanel(), this does not look at visibility. After a change of layout the old one still
    // counts until it is deleted, so the tests wait for its absence as well as for the new one.
    template<class T = QWidget>
    T *inTable(const QString &name) const
    {
        PayslipTable *t = table();
        return t ? t->findChild<T *>(name) : nullptr;
    }
    // The text of a chip or button of the live panel ("" while there is none).
    QString panelText(const char *name) const
    {
        // The type decides which text() is read. Returning an empty string in place of failing
        // lets the waits poll this while the panel is being rebuilt.
        if (auto *chip = inPanel<StatusChip>(name))
            return chip->text();
        if (auto *button = inPanel<ContentButton>(name))
            return button->text();
        return {};
    }
    // The panel follows the choice and the list loads with a delay, so this polls the live panel's
    // period. On failure it prints the id that was shown instead.
    void waitShown(const QString &periodId)
    {
        // QVERIFY expands to a plain return, which is why the helpers that use it return void.
        QVERIFY2(QTest::qWaitFor([this, periodId] { return panel() && panel()->period().id == periodId; }),
                 qPrintable(panel() ? panel()->period().id : QStringLiteral("no panel")));
    }
    // Picks a period by the id stored with its entry, as the order of the entries may change. It
    // needs the selector, which the tab leaves out for a single period. Choosing the entry that is
    // already current changes no index, so the combo box signals nothing and waitShown() succeeds
    // at once.
    void choose(const QString &periodId)
    {
        auto *select = live<AppComboBox>(QStringLiteral("payPeriodSelect"));
        QVERIFY(select);
        const int index = select->comboBox()->findData(periodId);
        QVERIFY(index >= 0);
        select->comboBox()->setCurrentIndex(index);
        waitShown(periodId);
    }
    // Lists the actions that exist in the panel, enabled or not, in the fixed order of this array
    // and not in their order on screen.
    QStringList panelActions() const
    {
        QStringList names;
        for (const char *name : {"payPeriodCounts", "payPeriodCalculate", "payPeriodRecalculate", "payPeriodView",
                                 "payPeriodDelete", "payPeriodLock"}) {
            // Drops the nine letters of "payPeriod", so "payPeriodLock" becomes "Lock".
            if (inPanel(name))
                names << QString::fromLatin1(name).mid(9);
        }
        return names;
    }
    // Matches the whole text of a label inside the tab. Dialogs hang on the window and are
    // searched with openDialogShows() instead.
    bool tabShows(const QString &text) const
    {
        if (!tab)
            return false;
        for (QLabel *label : tab->findChildren<QLabel *>()) {
            if (label->isVisibleTo(tab) && label->text() == text)
                return true;
        }
        return false;
    }
    // The first open dialog whose card has this object name or holds a child with it; null when
    // there is none, which the waits below use as the sign that it has closed.
    static DialogRoute *routeHolding(const QString &name)
    {
        for (DialogRoute *route : openDialogRoutes()) {
            QWidget *card = route->card();
            if (card && (card->objectName() == name || card->findChild<QWidget *>(name)))
                return route;
        }
        return nullptr;
    }
    // Takes the title in either language, so callers need not pass the locale. False means either
    // no result yet or the opposite one, so a test that must tell these apart asks for both.
    static bool resultShown(bool success)
    {
        DialogRoute *route = routeHolding(QStringLiteral("resultDialog"));
        if (!route)
            return false;
        const QString title = success ? QStringLiteral("Thành công") : QStringLiteral("Thất bại");
        const QString english = success ? QStringLiteral("Success") : QStringLiteral("Failed");
        for (QLabel *label : route->findChildren<QLabel *>()) {
            if (label->text() == title || label->text() == english)
                return true;
        }
        return false;
    }
    // Doubles as the wait for a write's answer, since the dialog appears only then. It also waits
    // for the dialog to go, so that a later wait for a result cannot be met by this one.
    static void dismissResult()
    {
        QVERIFY(QTest::qWaitFor([] { return routeHolding(QStringLiteral("resultDialog")) != nullptr; }));
        routeHolding(QStringLiteral("resultDialog"))->dismiss();
        QVERIFY(QTest::qWaitFor([] { return routeHolding(QStringLiteral("resultDialog")) == nullptr; }));
    }
    // Answers the open question.
    static void answer(bool yes)
    {
        QVERIFY(QTest::qWaitFor([] { return routeHolding(QStringLiteral("confirmDialog")) != nullptr; }));
        DialogRoute *route = routeHolding(QStringLiteral("confirmDialog"));
        // Ends the question with its value directly, without going through the buttons; false is
        // No.
        route->closeWith(yes);
        QVERIFY(QTest::qWaitFor([] { return routeHolding(QStringLiteral("confirmDialog")) == nullptr; }));
    }
    // Counts the recorded requests with exactly this method and path, those of the first load
    // included unless the test has cleared them.
    qsizetype sent(const QString &method, const QString &path) const { return f->server.requestsTo(method, path).size(); }
    // Whether a GET of `path` comes after the last `method` of `after`
    // (the reload is under way once the write has answered).
    bool reloadedAfter(const QString &path, const QString &method, const QString &after) const
    {
        return QTest::qWaitFor([&] { return getCameAfter(path, method, after); });
    }
    // Finds the last matching write and looks for the GET only behind it, so the loads made on
    // opening do not count. With GET, POST, GET recorded, write is 1 and the search starts at 2
    // and succeeds; with GET, POST it fails.
    bool getCameAfter(const QString &path, const QString &method, const QString &after) const
    {
        const QList<RecordedRequest> all = f->server.requests();
        qsizetype write = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).method == method && all.at(i).path == after)
                write = i;
        }
        // While no write has been recorded, write stays −1 and the search would start at 0 and
        // accept the first load; the check on write prevents that.
        for (qsizetype i = write + 1; write >= 0 && i < all.size(); ++i) {
            if (all.at(i).method == u"GET" && all.at(i).path == path)
                return true;
        }
        return false;
    }
    // Brings a period to the calculated state without the panel, so no result dialog is left to
    // dismiss. The period list is invalidated by hand so that the tab learns of the new state.
    void calculateThroughTheServer(const QString &periodId)
    {
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        settle(generatePayslips(repository, SampleStore::storeId(), periodId));
        f->container->invalidate(payrollPeriodsProvider);
    }
    // Calculates this month's period with the answer held back; the path
    // of the calculation.
    QString startHeldCalculation()
    {
        choose(tabMonthPeriod(0));
        // The canned empty list takes the place of the sample store's own calculation, so the
        // period stays uncalculated. A test that goes on after the release therefore finds
        // Calculate again, not Recalculate. The hold is set before the click, so the answer cannot
        // slip out early.
        const QString generate = periodPath(tabMonthPeriod(0), "/generate");
        f->server.on(QStringLiteral("POST"), generate, Reply::json(QJsonArray()));
        f->server.holdAnswers(generate);
        click(inPanel("payPeriodCalculate"));
        // A function that returns a value cannot use QVERIFY, so this only warns; the callers
        // check answersHeld() themselves.
        if (!QTest::qWaitFor([this] { return f->server.answersHeld() == 1; }, settleTimeoutMs))
            qWarning("the calculation never reached the stand-in");
        return generate;
    }
    // Replaces the payslips the server returns for this period. It acts on the next load only:
    // call it before the period is chosen, or invalidate the period's payslips provider
    // afterwards.
    void cannedPayslips(const QString &periodId, const QJsonArray &payslips)
    {
        f->server.on(QStringLiteral("GET"), periodPath(periodId, "/payslips"), Reply::json(payslips));
    }

private Q_SLOTS:
    // Runs before every data row, not just once per test. The warning pattern lasts for a single
    // test function, so it has to be set here each time.
    void init()
    {
        // A card painted inside another's paint shows only as this warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
        f = std::make_unique<NetFixture>();
        // Sets the fixture's clock to the system time, because tabMonthPeriod() takes its months
        // from the system date and the two have to agree.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        // Installs the sample answers first, so that a test's own server.on() afterwards overrides
        // them.
        store->installAll();
    }
    // Runs after a failed test too. It goes from the users to what they use: dialogs and widgets
    // first, since they work with the container, then the store, which is built on the server,
    // then the fixture. The last line runs events still queued, so they do not reach the next
    // test.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The tab opens on the first period of the list, and choosing another one swaps the panel. The
    // third period is the paid one, so it gives the status chip to check in both languages and has
    // View as its only action.
    void theFirstPeriodIsShownWithTheChoice_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("chip");
        // A plain literal streamed into a QString column is read as UTF-8, so the accented text
        // arrives whole.
        QTest::newRow("vi") << false << "Đã trả";
        QTest::newRow("en") << true << "Paid";
    }
    void theFirstPeriodIsShownWithTheChoice()
    {
        QFETCH(bool, english);
        QFETCH(QString, chip);
        open(english);
        // The first in the server's order: the stand-in lists the newest
        // first, so the page opens on this month's.
        waitShown(tabMonthPeriod(0));
        QVERIFY(live<QWidget>(QStringLiteral("payrollDisclaimer")));
        auto *select = live<AppComboBox>(QStringLiteral("payPeriodSelect"));
        QVERIFY(select);
        QCOMPARE(select->comboBox()->count(), 3);
        // Each entry carries its period id as data; choose() depends on that.
        QCOMPARE(select->comboBox()->itemData(0).toString(), tabMonthPeriod(0));
        QCOMPARE(select->comboBox()->itemData(1).toString(), tabMonthPeriod(1));
        QCOMPARE(select->comboBox()->itemData(2).toString(), tabMonthPeriod(2));
        QCOMPARE(select->comboBox()->itemText(0), payPeriodLabel(panel()->period()));
        choose(tabMonthPeriod(2));
        // Looked up again because the selector may have been rebuilt since the choice.
        select = live<AppComboBox>(QStringLiteral("payPeriodSelect"));
        QCOMPARE(select->comboBox()->itemText(2), payPeriodLabel(panel()->period()));
        QCOMPARE(inPanel<QLabel>("payPeriodLabel")->text(), payPeriodLabel(panel()->period()));
        QCOMPARE(inPanel<StatusChip>("payPeriodStatus")->text(), chip);
        QCOMPARE(panelActions(), QStringList{QStringLiteral("View")});
        // Makes sure the total compared next is a real amount; an empty period would let 0 match
        // 0.
        QVERIFY(panel()->period().totalNet > 0);
        QCOMPARE(inPanel<QLabel>("payPeriodTotalValue")->text(), formatMoney(panel()->period().totalNet));
        QCOMPARE(inPanel<QLabel>("payPeriodLoggedValue")->text(), QString::number(panel()->period().payslipCount));
        // The payslips are a request of their own, so the table can reach its rows later than the
        // panel shows its period.
        QVERIFY(QTest::qWaitFor([this] { return table() && table()->face() == PayslipTableFace::rows; }));
    }

    // A draft that has not been calculated has no payslips, so neither View nor Lock is offered,
    // and the table says what to do instead of showing rows.
    void aDraftOffersItsActions_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("notCalculated");
        QTest::newRow("vi") << false << "Chưa tính lương — bấm Tính lương";
        QTest::newRow("en") << true << "Not calculated yet — tap Calculate";
    }
    void aDraftOffersItsActions()
    {
        QFETCH(bool, english);
        QFETCH(QString, notCalculated);
        open(english);
        choose(tabMonthPeriod(0));
        QCOMPARE(panelActions(), (QStringList{QStringLiteral("Counts"), QStringLiteral("Calculate"), QStringLiteral("Delete")}));
        QCOMPARE(table()->face(), PayslipTableFace::notCalculated);
        QVERIFY(tabShows(notCalculated));
        // The same red that the payslip tests expect for negative amounts.
        QVERIFY(inPanel<SecondaryButton>("payPeriodDelete")->shownTextColour() == QColor(0xB2, 0x33, 0x25));
    }

    // Calculate asks nothing, posts once, and the period and its payslips
    // reload after it: the draft then offers Recalculate, View and Lock.
    void calculateSendsThenReloads_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("lock");
        QTest::newRow("vi") << false << "Chốt kỳ lương";
        QTest::newRow("en") << true << "Lock pay period";
    }
    void calculateSendsThenReloads()
    {
        QFETCH(bool, english);
        QFETCH(QString, lock);
        open(english);
        choose(tabMonthPeriod(0));
        click(inPanel("payPeriodCalculate"));
        // Looked at while the answer is still out: the button goes off with the click, so a second
        // click cannot post again.
        QVERIFY(!inPanel("payPeriodCalculate")->isEnabled());
        dismissResult();
        QCOMPARE(sent(QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/generate")), 1);
        // Both reloads are checked by their place after the POST, since each path was already
        // loaded once when the period was opened.
        QVERIFY(reloadedAfter(periodsPath(), QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/generate")));
        QVERIFY(reloadedAfter(periodPath(tabMonthPeriod(0), "/payslips"), QStringLiteral("POST"),
                              periodPath(tabMonthPeriod(0), "/generate")));
        // The lock button exists only after the reloaded list has reached the panel, so its
        // appearance marks the new state. The checks below then need no waits of their own for the
        // panel.
        QVERIFY(QTest::qWaitFor([this] { return inPanel("payPeriodLock") != nullptr; }));
        waitShown(tabMonthPeriod(0));
        QCOMPARE(panelActions(), (QStringList{QStringLiteral("Counts"), QStringLiteral("Recalculate"), QStringLiteral("View"),
                                              QStringLiteral("Delete"), QStringLiteral("Lock")}));
        QCOMPARE(inPanel<ContentButton>("payPeriodLock")->text(), lock);
        QCOMPARE(inPanel<StatusChip>("payPeriodStatus")->text(), english ? QStringLiteral("Draft") : QStringLiteral("Nháp"));
        QVERIFY(QTest::qWaitFor([this] { return table() && table()->face() == PayslipTableFace::rows; }));
    }

    // The label depends on the window's width and switches at 600: 599 gives the short text and
    // 600 the full one. Going down and back up shows that it follows a resize both ways, and not
    // just the width at opening.
    void theLockButtonShortensWhenNarrow()
    {
        open(false, QSize(1000, 1200));
        // Calculated first, because a draft without payslips has no lock button.
        calculateThroughTheServer(tabMonthPeriod(0));
        choose(tabMonthPeriod(0));
        QVERIFY(QTest::qWaitFor([this] { return inPanel("payPeriodLock") != nullptr; }));
        QCOMPARE(inPanel<ContentButton>("payPeriodLock")->text(), QStringLiteral("Chốt kỳ lương"));
        window->resize(599, 1200);
        QVERIFY(QTest::qWaitFor([this] { return panelText("payPeriodLock") == u"Chốt kỳ"; }));
        window->resize(600, 1200);
        QVERIFY(QTest::qWaitFor([this] { return panelText("payPeriodLock") == u"Chốt kỳ lương"; }));
    }

    // Lock asks first; No sends nothing; Yes locks and the panel offers
    // only View.
    void lockAsksThenLocks()
    {
        open();
        calculateThroughTheServer(tabMonthPeriod(0));
        choose(tabMonthPeriod(0));
        QVERIFY(QTest::qWaitFor([this] { return inPanel("payPeriodLock") != nullptr; }));
        click(inPanel("payPeriodLock"));
        QVERIFY(QTest::qWaitFor([] {
            return openDialogShows(QStringLiteral("Chốt kỳ lương này? Sau khi chốt sẽ không tính lại được và phiếu lương được đóng băng."));
        }));
        answer(false);
        // Gives a lock sent by mistake the time to reach the server; without it the zero below
        // could simply be too early.
        QVERIFY(roundTrip(*f));
        QCOMPARE(sent(QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/lock")), 0);
        // Asking a second time also shows that No left the button usable.
        click(inPanel("payPeriodLock"));
        answer(true);
        dismissResult();
        // One request over both rounds, so it can only come from the Yes.
        QCOMPARE(sent(QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/lock")), 1);
        QVERIFY(reloadedAfter(periodsPath(), QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/lock")));
        // The panel may be replaced during the reload, so the chip is polled through panelText()
        // and not held by pointer.
        QVERIFY(QTest::qWaitFor([this] { return panelText("payPeriodStatus") == u"Đã chốt"; }));
        QCOMPARE(panelActions(), QStringList{QStringLiteral("View")});
    }

    // Delete asks (destructive); the chosen period gone, the first of the
    // list is shown.
    void deleteShowsTheFirstPeriodAfterwards()
    {
        open();
        // The tab opens on this month without anything having been chosen, and setting the combo
        // box to its current entry would signal nothing. Going to another month and back makes
        // this month a real choice, which the last check of the test needs.
        choose(tabMonthPeriod(1));
        choose(tabMonthPeriod(0));
        click(inPanel("payPeriodDelete"));
        QVERIFY(QTest::qWaitFor([] {
            return openDialogShows(QStringLiteral("Xoá kỳ lương nháp này? Mọi phiếu lương nháp của kỳ sẽ bị xoá. Kỳ đã chốt "
                                                  "thì không xoá được. Số lần thưởng/phạt ghi tay vẫn được giữ."));
        }));
        answer(true);
        dismissResult();
        QCOMPARE(sent(QStringLiteral("DELETE"), periodPath(tabMonthPeriod(0))), 1);
        QVERIFY(reloadedAfter(periodsPath(), QStringLiteral("DELETE"), periodPath(tabMonthPeriod(0))));
        waitShown(tabMonthPeriod(1));
        // The selector may follow the panel a little later; three periods less the deleted one
        // leaves two.
        QVERIFY(QTest::qWaitFor([this] {
            auto *select = live<AppComboBox>(QStringLiteral("payPeriodSelect"));
            return select && select->comboBox()->count() == 2;
        }));
        // The choice still names the deleted period while another is shown. The tab keeps the
        // chosen id apart from the shown one and falls back to the first of the list when the
        // chosen one is missing.
        QCOMPARE(tab->chosenPeriodId(), std::optional<QString>(tabMonthPeriod(0)));
    }

    // The server refuses (a locked period, a missing right): its sentence
    // in the failure dialog, the period list not reloaded, the payslips
    // reloaded all the same.
    void aRefusalShowsTheServersSentence()
    {
        open(true);
        choose(tabMonthPeriod(0));
        // Overrides only the calculation; the lists keep answering as before.
        f->server.on(QStringLiteral("POST"), periodPath(tabMonthPeriod(0), "/generate"),
                     Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed")));
        // Forgets the loads made on opening, so that the counts below see only what follows the
        // click.
        f->server.clearRequests();
        click(inPanel("payPeriodCalculate"));
        QVERIFY(QTest::qWaitFor([] { return resultShown(false); }));
        // By now the refusal has been handled. A successful calculation would have loaded this
        // list again.
        QCOMPARE(sent(QStringLiteral("GET"), periodsPath()), 0);
        QVERIFY(QTest::qWaitFor([this] { return sent(QStringLiteral("GET"), periodPath(tabMonthPeriod(0), "/payslips")) >= 1; }));
        dismissResult();
        // After a refusal the action has to come back, or the period could not be tried again.
        QVERIFY(inPanel("payPeriodCalculate")->isEnabled());
    }

    // The chosen period is kept while the tab is hidden, even if the list is loaded again in the
    // meantime.
    void theChosenPeriodSurvivesTabSwitchesAndReloads()
    {
        open();
        choose(tabMonthPeriod(1));
        stack->setCurrentIndex(1);
        f->container->invalidate(payrollPeriodsProvider);
        // One GET from opening and one from the invalidation, so the hidden tab still follows the
        // list. The requests are then left to settle, so the new list is in before the tab
        // returns.
        QVERIFY(QTest::qWaitFor([this] { return sent(QStringLiteral("GET"), periodsPath()) >= 2; }));
        QVERIFY(settleRequests(*f));
        stack->setCurrentIndex(0);
        waitShown(tabMonthPeriod(1));
        QCOMPARE(live<AppComboBox>(QStringLiteral("payPeriodSelect"))->selected().toString(), tabMonthPeriod(1));
        QCOMPARE(tab->shownPeriodId(), tabMonthPeriod(1));
    }

    // On the payroll page: Config and back keeps the chosen period, and a
    // period made with "Tạo kỳ lương" is not chosen by itself.
    void onThePayrollPage()
    {
        // Builds the whole payroll page instead of calling open(). The page creates the tab, and
        // taking it from there lets the lookup helpers work as in the other tests.
        signIn(false);
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        auto *page = new PayrollScreen(*f->container, PayrollScreen::Settings{});
        column->addWidget(page);
        tab = page->periodsTab();
        QVERIFY(showWindow(*window, QSize(1100, 1000)));
        QVERIFY(QTest::qWaitFor([this] { return panel() != nullptr; }));
        choose(tabMonthPeriod(1));
        // The second pill is Config and the first the pay periods; selectedTab() uses the same
        // indexes.
        click(page->tabPills().at(1));
        QVERIFY(QTest::qWaitFor([page] { return page->selectedTab() == 1; }));
        click(page->tabPills().at(0));
        QVERIFY(QTest::qWaitFor([page] { return page->selectedTab() == 0; }));
        waitShown(tabMonthPeriod(1));

        click(page->findChild<QWidget *>(QStringLiteral("payrollNewPeriod")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("newPayPeriodDialog")) != nullptr; }));
        auto *form = inOpenDialogs<NewPayPeriodDialog>(QStringLiteral("newPayPeriodDialog"));
        // A year ahead, well away from the three sample periods, so the new one cannot collide
        // with them.
        const QDate later = QDate::currentDate().addYears(1);
        form->setStartDate(QDate(later.year(), later.month(), 1));
        // The last day of the month: one month on from the first, less a day. 1 February 2026 goes
        // to 1 March and back to 28 February.
        form->setEndDate(QDate(later.year(), later.month(), 1).addMonths(1).addDays(-1));
        click(inOpenDialogs(QStringLiteral("newPayPeriodSave")));
        dismissResult();
        // Three sample periods and the new one. Only once the list holds it does the next check
        // prove that the choice did not move.
        QVERIFY(QTest::qWaitFor([this] {
            auto *select = live<AppComboBox>(QStringLiteral("payPeriodSelect"));
            return select && select->comboBox()->count() == 4;
        }));
        waitShown(tabMonthPeriod(1));
    }

    // With one period the selector is left out and the panel's label alone names the period; with
    // none there is no panel, only a hint. The "empty" text is read only by the rows with a count
    // of 0.
    void oneOrNoPeriods_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("empty");
        QTest::newRow("one, vi") << false << 1 << "";
        QTest::newRow("none, vi") << false << 0 << "Chưa có kỳ lương. Tạo kỳ theo tháng rồi bấm Tính lương.";
        QTest::newRow("none, en") << true << 0 << "No pay periods yet. Create one by month, then Calculate.";
    }
    void oneOrNoPeriods()
    {
        QFETCH(bool, english);
        QFETCH(int, count);
        QFETCH(QString, empty);
        QJsonArray periods;
        if (count == 1)
            periods.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("pp-1")},
                                       {QStringLiteral("month"), 3},
                                       {QStringLiteral("year"), 2025},
                                       {QStringLiteral("status"), QStringLiteral("LOCKED")}});
        // Set before the tab exists, so that its first load already gets this list. open() is not
        // used because it waits for a panel, and an empty list never brings one.
        f->server.on(QStringLiteral("GET"), periodsPath(), Reply::json(periods));
        signIn(english);
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        tab = new PayPeriodsTab(*f->container);
        column->addWidget(tab);
        QVERIFY(showWindow(*window, QSize(1000, 900)));
        if (count == 1) {
            waitShown(QStringLiteral("pp-1"));
            QVERIFY(!live<AppComboBox>(QStringLiteral("payPeriodSelect")));
            // The period was sent with month 3 and year 2025 and without dates, and the label
            // writes the month without a leading zero.
            QCOMPARE(inPanel<QLabel>("payPeriodLabel")->text(), QStringLiteral("3/2025"));
        } else {
            QVERIFY(QTest::qWaitFor([this, empty] { return tabShows(empty); }));
            QVERIFY(!panel());
        }
    }

    // Whatever the error, the list's failure reads one sentence; Retry
    // loads it again.
    void aFailedListReadsTheFixedSentence_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("retry");
        QTest::newRow("vi") << false << "Đã có lỗi xảy ra" << "Thử lại";
        QTest::newRow("en") << true << "Something went wrong" << "Retry";
    }
    void aFailedListReadsTheFixedSentence()
    {
        QFETCH(bool, english);
        QFETCH(QString, sentence);
        QFETCH(QString, retry);
        // Fails just the first load of the list, so Retry gets the sample store's normal answer.
        // The server's "Not allowed" is sent along to show that it is not the text the tab
        // displays, unlike in a refused calculation.
        f->server.failNext(1, Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed")), periodsPath());
        signIn(english);
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        tab = new PayPeriodsTab(*f->container);
        column->addWidget(tab);
        QVERIFY(showWindow(*window, QSize(1000, 900)));
        QVERIFY(QTest::qWaitFor([this, sentence] { return tabShows(sentence); }));
        ContentButton *again = nullptr;
        // The retry button is known here only by its text, so it is searched for among the tab's
        // buttons.
        for (ContentButton *button : tab->findChildren<ContentButton *>()) {
            if (button->text() == retry)
                again = button;
        }
        QVERIFY(again);
        click(again);
        QVERIFY(QTest::qWaitFor([this] { return panel() != nullptr; }));
    }

    // The overtime is the panel's own sum; it keeps its figure while the
    // payslips reload and says so when the reload fails; 0 leaves it out.
    void theOvertimeFigure_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("failed");
        QTest::newRow("vi") << false << "2,5 giờ" << "Không tải được danh sách";
        QTest::newRow("en") << true << "2,5 h" << "Couldn't load the list";
    }
    void theOvertimeFigure()
    {
        QFETCH(bool, english);
        QFETCH(QString, figure);
        QFETCH(QString, failed);
        const QString locked = tabMonthPeriod(1);
        // 90 and 60 overtime minutes make 150, which is 2.5 hours, written with a comma in both
        // languages.
        cannedPayslips(locked, QJsonArray{tabCannedPayslip("ps-1", "Lê Minh Tuấn", 90), tabCannedPayslip("ps-2", "Hoàng Anh Thư", 60)});
        open(english);
        choose(locked);
        QVERIFY(QTest::qWaitFor([this, figure] { return panel() && panel()->overtimeText() == figure; }));
        // A reload that is slow to answer keeps the figure, and its failure
        // replaces it.
        f->server.on(QStringLiteral("GET"), periodPath(locked, "/payslips"),
                     Reply::error(404, QStringLiteral("NOT_FOUND")).withDelay(200));
        f->container->invalidate(payslipsProvider(locked));
        // Checked without waiting, right after the invalidation: this is the moment at which the
        // old figure must not vanish.
        QCOMPARE(panel()->overtimeText(), figure);
        QVERIFY(QTest::qWaitFor([this, failed] { return panel() && panel()->overtimeText() == failed; }));
        QVERIFY(QTest::qWaitFor([this] { return table() && table()->face() == PayslipTableFace::failed; }));
        QVERIFY(QTest::qWaitFor([this, english] {
            return tabShows(english ? QStringLiteral("Something went wrong") : QStringLiteral("Đã có lỗi xảy ra"));
        }));
        // None at all leaves the figure out.
        cannedPayslips(locked, QJsonArray{tabCannedPayslip("ps-1", "Lê Minh Tuấn", 0)});
        f->container->invalidate(payslipsProvider(locked));
        // The table was in its failed state, so its rows are the sign that the new payslips have
        // arrived and the figure can be checked.
        QVERIFY(QTest::qWaitFor([this] { return table() && table()->face() == PayslipTableFace::rows; }));
        QCOMPARE(panel()->overtimeText(), QString());
        // The widget stays in the panel and is only hidden, so it can still be looked up here.
        QVERIFY(inPanel("payPeriodOvertime")->isHidden());
    }

    // Cards below 600, a table from 600, its three more columns from 900.
    void payslipLayoutsFollowTheWindow()
    {
        const QString locked = tabMonthPeriod(1);
        cannedPayslips(locked, QJsonArray{tabCannedPayslip("ps-1", "Lê Minh Tuấn", 90)});
        // One pixel below the first limit, so the cards are shown. The sizes used here stand on
        // either side of each limit, 599 and 600, then 899 and 900.
        open(false, QSize(599, 1200));
        choose(locked);
        QVERIFY(QTest::qWaitFor([this] { return table() && table()->face() == PayslipTableFace::rows; }));
        QVERIFY(QTest::qWaitFor([this] { return inTable(QStringLiteral("payslipCards")) != nullptr; }));
        QCOMPARE(inTable<ElidedLabel>(QStringLiteral("payslipFacts"))->text(), QStringLiteral("Pha chế · 20 ngày công"));
        // 510 minutes worked are 8.5 hours, written with a comma here. The object name ends in the
        // payslip's id.
        QCOMPARE(inTable<ElidedLabel>(QStringLiteral("payroll-don-gia-ps-1"))->text(), QStringLiteral("Đơn giá 26.000đ/giờ · 8,5 giờ"));

        window->resize(600, 1200);
        QVERIFY(QTest::qWaitFor([this] { return inTable(QStringLiteral("payslipTableRows")) != nullptr; }));
        // Waits until the cards are deleted, since inTable() would find them even when hidden.
        QVERIFY(QTest::qWaitFor([this] { return !inTable(QStringLiteral("payslipCards")); }));
        // At this width the position is a line within the row and has no column; the wide table
        // below turns that round.
        QVERIFY(!inTable(QStringLiteral("payslipHeadPosition")));
        QVERIFY(inTable(QStringLiteral("payslipPositionLine")));
        QVERIFY(!inTable(QStringLiteral("payslipAdjustment")));

        window->resize(899, 1200);
        // Still the middle layout at 899, asked of the table directly.
        QTRY_COMPARE_WITH_TIMEOUT(table()->layoutShown(), PayslipLayout::table, settleTimeoutMs);

        window->resize(900, 1200);
        QVERIFY(QTest::qWaitFor([this] { return inTable(QStringLiteral("payslipWideTable")) != nullptr; }));
        QVERIFY(QTest::qWaitFor([this] { return !inTable(QStringLiteral("payslipTableRows")); }));
        QCOMPARE(inTable<QLabel>(QStringLiteral("payslipHeadPosition"))->text(), QStringLiteral("Vị trí"));
        QCOMPARE(inTable<QLabel>(QStringLiteral("payslipHeadOvertime"))->text(), QStringLiteral("Tăng ca"));
        QCOMPARE(inTable<QLabel>(QStringLiteral("payslipHeadAdjustment"))->text(), QStringLiteral("Thưởng/Phạt"));
        QVERIFY(!inTable(QStringLiteral("payslipPositionLine")));
        // 90 minutes of overtime.
        QCOMPARE(inTable<QLabel>(QStringLiteral("payslipOvertime"))->text(), QStringLiteral("1,5 giờ"));
        auto *adjustment = inTable<QLabel>(QStringLiteral("payslipAdjustment"));
        // Comes from the payslip's adjustment_total of −50000, not from its lines. The sign is the
        // typographic minus, not the hyphen on the keyboard, so keep that character when editing
        // the expected text.
        QCOMPARE(adjustment->text(), QStringLiteral("−50.000đ"));
        QCOMPARE(adjustment->palette().color(QPalette::WindowText), QColor(0xB2, 0x33, 0x25));
        QCOMPARE(inTable<QLabel>(QStringLiteral("payslipNet"))->text(), QStringLiteral("1.021.000đ"));
        // The chip expected for 20 days worked against 26 standard days.
        QCOMPARE(inTable<StatusChip>(QStringLiteral("payslipStatus"))->text(), QStringLiteral("Thiếu công"));
    }

    // A row opens its payslip: the period and days, the rate, the lines
    // with the deduction's minus in red, and the net.
    void aRowOpensItsPayslip_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("days");
        QTest::newRow("vi") << false << "Phiếu lương · Lê Minh Tuấn" << " · 20 công";
        QTest::newRow("en") << true << "Payslip · Lê Minh Tuấn" << " · 20 days";
    }
    void aRowOpensItsPayslip()
    {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, days);
        const QString locked = tabMonthPeriod(1);
        cannedPayslips(locked, QJsonArray{tabCannedPayslip("ps-1", "Lê Minh Tuấn", 90)});
        open(english);
        choose(locked);
        QVERIFY(QTest::qWaitFor([this] { return inTable(QStringLiteral("payslipRow-ps-1")) != nullptr; }));
        click(inTable(QStringLiteral("payslipRow-ps-1")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("payslipDetail")) != nullptr; }));
        QVERIFY(openDialogShows(title));
        // Built from the period the panel shows, because the label changes with the month the test
        // runs in.
        const QString period = (english ? QStringLiteral("Period ") : QStringLiteral("Kỳ ")) + payPeriodLabel(panel()->period());
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("payslipSubtitle"))->text(), period + days);
        QVERIFY(inOpenDialogs(QStringLiteral("payrollDisclaimer")));
        QVERIFY(inOpenDialogs(QStringLiteral("payslip-don-gia")));
        const QList<QLabel *> amounts =
            inOpenDialogs(QStringLiteral("payslipLines"))->findChildren<QLabel *>(QStringLiteral("payslipLineAmount"));
        // The lines keep the order in which the server sent them: the wage first, then the
        // penalty.
        QCOMPARE(amounts.size(), 2);
        QCOMPARE(amounts.at(0)->text(), QStringLiteral("1.221.000đ"));
        // The server sends this amount as a positive 200000 with the kind DEDUCTION; the minus and
        // the red are added for display. The wage line has no kind and stays plain.
        QCOMPARE(amounts.at(1)->text(), QStringLiteral("−200.000đ"));
        QCOMPARE(amounts.at(1)->palette().color(QPalette::WindowText), QColor(0xB2, 0x33, 0x25));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("payslipNetAmount"))->text(), QStringLiteral("1.021.000đ"));
    }

    // "Xem phiếu": every payslip with hours written with a point, gross and
    // net; a name opens that payslip without its period.
    void viewListsThePayslips()
    {
        const QString locked = tabMonthPeriod(1);
        cannedPayslips(locked, QJsonArray{tabCannedPayslip("ps-1", "Lê Minh Tuấn", 90), tabCannedPayslip("ps-2", "Hoàng Anh Thư", 0)});
        open();
        choose(locked);
        click(inPanel("payPeriodView"));
        // The second payslip's row shows that the list has been filled, so the first one can be
        // taken without a wait.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("payslipListRow-ps-2")) != nullptr; }));
        QVERIFY(openDialogShows(QStringLiteral("Phiếu lương · ") + payPeriodLabel(panel()->period())));
        QWidget *row = inOpenDialogs(QStringLiteral("payslipListRow-ps-1"));
        // The same 510 minutes that the cards write as "8,5 giờ".
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("payslipListHours"))->text(), QStringLiteral("8.5"));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("payslipListGross"))->text(), QStringLiteral("1.221.000đ"));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("payslipListNet"))->text(), QStringLiteral("1.021.000đ"));
        // The click goes to the widget that holds the name label, not to the label itself.
        click(row->findChild<ElidedLabel *>(QStringLiteral("payslipListName"))->parentWidget());
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("payslipDetail")) != nullptr; }));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("payslipSubtitle"))->text(), QStringLiteral("20 công"));
    }

    // The page is gone before the answer: the result still shows over the
    // window, and the lists still reload.
    void theResultShowsAfterThePageHasGone()
    {
        open();
        // The answer is held back until the page is gone.
        const QString generate = startHeldCalculation();
        // Confirms that the calculation really is out and unanswered; otherwise the page would be
        // deleted after the fact and the test would prove nothing.
        QCOMPARE(f->server.answersHeld(), 1);
        QCOMPARE(sent(QStringLiteral("POST"), generate), 1);
        // Deleting the tab also takes it out of the stack, and the QPointer becomes null.
        delete tab.data();
        QVERIFY(!tab);
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        // The dialog hangs on the window, so it does not depend on the tab that started the
        // calculation.
        QCOMPARE(routeHolding(QStringLiteral("resultDialog"))->parentWidget(), window.get());
        // Nothing watches the list any more: it is marked to load again on
        // its next read.
        QVERIFY(f->container->read(payrollPeriodsProvider).isLoading);
        QVERIFY(f->container->read(payslipsProvider(tabMonthPeriod(0))).isLoading);
    }

    // A calculation under way is the app's: the page left and built again
    // keeps the period's actions off until it has answered, so the period
    // is calculated once.
    void aCalculationOutHoldsAPageBuiltAgain()
    {
        open();
        const QString generate = startHeldCalculation();
        QCOMPARE(f->server.answersHeld(), 1);
        delete tab.data();
        tab = new PayPeriodsTab(*f->container);
        // The old tab has left the stack, so the new one goes in at the front to restore the
        // order. Inserting does not change the current page, which is why it is then selected by
        // hand.
        stack->insertWidget(0, tab);
        stack->setCurrentWidget(tab);
        QVERIFY(QTest::qWaitFor([this] { return panel() != nullptr; }));
        choose(tabMonthPeriod(0));
        waitShown(tabMonthPeriod(0));
        // This tab never saw the click, so the button can be off only because of state kept
        // outside the page.
        QVERIFY(!inPanel("payPeriodCalculate")->isEnabled());
        // Clicks all the same, and the round trip gives a second POST the time to arrive before
        // the count is taken.
        click(inPanel("payPeriodCalculate"));
        QVERIFY(roundTrip(*f));
        QCOMPARE(sent(QStringLiteral("POST"), generate), 1);
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([] { return resultShown(true); }));
        // The panel may be rebuilt when the answer arrives, so the button is checked for null on
        // every try.
        QTRY_VERIFY(inPanel("payPeriodCalculate") && inPanel("payPeriodCalculate")->isEnabled());
        QCOMPARE(sent(QStringLiteral("POST"), generate), 1);
    }

    // The server made the period or the payslips: any 2xx answer is a
    // success, whatever its body.
    void anUnexpectedReplyIsStillASuccess_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("create, plain text") << true << QByteArray("created");
        QTest::newRow("create, an id of another kind") << true << QByteArray(R"({"id": 7, "status": 1})");
        QTest::newRow("create, a list") << true << QByteArray("[]");
        QTest::newRow("calculate, an object") << false << QByteArray(R"({"ok": true})");
        QTest::newRow("calculate, a broken payslip") << false << QByteArray(R"([{"gross": "1000"}])");
        QTest::newRow("calculate, nothing") << false << QByteArray();
    }
    void anUnexpectedReplyIsStillASuccess()
    {
        QFETCH(bool, create);
        QFETCH(QByteArray, body);
        open();
        const QString path = create ? periodsPath() : periodPath(tabMonthPeriod(0), "/generate");
        // Sent with status 201 and as JSON whatever the body is, so only the body is out of the
        // ordinary.
        f->server.on(QStringLiteral("POST"), path, Reply::raw(body, QByteArrayLiteral("application/json"), 201));
        if (create) {
            // The lambda captures nothing and takes what it needs as parameters. A coroutine's
            // parameters are copied into its frame, while captures would end with the temporary
            // lambda at the end of this statement. It returns a bool just so that Pending has a
            // value to wait for.
            Pending<bool> shown([](QWidget *page, ProviderContainer *c) -> QCoro::Task<bool> {
                QCoro::Task<> dialog = showNewPayPeriodDialog(page, *c);
                co_await std::move(dialog);
                co_return true;
            }(tab, f->container.get()));
            QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("newPayPeriodSave")) != nullptr; }));
            click(inOpenDialogs(QStringLiteral("newPayPeriodSave")));
            // The dialog's own task has to finish, so the odd answer must close the form as a
            // normal one does.
            QVERIFY(shown.waitDone());
        } else {
            choose(tabMonthPeriod(0));
            click(inPanel("payPeriodCalculate"));
        }
        // Waits for either outcome, so a wrong failure dialog is reported by the next line at once
        // and not as a timeout.
        QVERIFY(QTest::qWaitFor([] { return resultShown(true) || resultShown(false); }));
        QVERIFY(resultShown(true));
        // A success has to reload the list even though nothing usable could be read from the
        // answer.
        QVERIFY(reloadedAfter(periodsPath(), QStringLiteral("POST"), path));
    }

    // The write functions refuse such an id themselves. An empty one would leave a gap in the path
    // and so address something other than a single period; a lone space is treated the same way.
    void anEmptyIdIsRefusedUnsent_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("id");
        QTest::newRow("calculate, empty") << 0 << "";
        QTest::newRow("lock, blank") << 1 << " ";
        QTest::newRow("delete, empty") << 2 << "";
    }
    void anEmptyIdIsRefusedUnsent()
    {
        QFETCH(int, action);
        QFETCH(QString, id);
        signIn(false);
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        // Drops the traffic of signing in, so that the list has to be empty at the end.
        f->server.clearRequests();
        // Not a coroutine itself: it only picks the request and hands its task back, so capturing
        // by reference is fine while the test runs. Actions 0 and 1 are calculate and lock,
        // anything else is delete.
        const auto run = [&]() -> QCoro::Task<> {
            if (action == 0)
                return generatePayslips(repository, SampleStore::storeId(), id);
            if (action == 1)
                return lockPayPeriodRequest(repository, SampleStore::storeId(), id);
            return deletePayPeriodRequest(repository, SampleStore::storeId(), id);
        };
        // Takes the task by value, so it lives in this coroutine's frame until it has finished.
        Pending<bool> pending([](QCoro::Task<> task) -> QCoro::Task<bool> {
            co_await std::move(task);
            co_return true;
        }(run()));
        QVERIFY(pending.waitDone());
        // The refusal arrives as an error of the task. The round trip then leaves time for a
        // request sent by mistake to show up.
        QVERIFY(pending.error());
        QVERIFY(roundTrip(*f));
        QVERIFY(f->server.requests().isEmpty());
    }

    // An id made of path characters stays one segment.
    void anIdStaysOneSegment()
    {
        // Unescaped, "../x?y" would climb out of the periods path and turn its end into a query.
        // The slash and the question mark have to be escaped; the dots may stay as they are.
        signIn(false);
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        Pending<bool> pending([](std::shared_ptr<HrRepository> r) -> QCoro::Task<bool> {
            QCoro::Task<> sent = generatePayslips(r, SampleStore::storeId(), QStringLiteral("../x?y"));
            co_await std::move(sent);
            co_return true;
        }(repository));
        // Only the end of the request matters, so whether it succeeded is not checked.
        QVERIFY(pending.waitDone());
        const QList<RecordedRequest> all = f->server.requests();
        QVERIFY(!all.isEmpty());
        // Compares the raw path, since a decoded one would no longer show whether the slash had
        // been escaped.
        QCOMPARE(all.last().rawPath, hr(QStringLiteral("/payroll/periods/..%2Fx%3Fy/generate")).toUtf8());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QUOVEN_TEST(PayPeriodsTabTest)
#include "PayPeriodsTabTest.moc"
