#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/PayPeriodWrites.h"
#include "payroll/PayrollPeriod.h"
#include "core/state/ProviderContainer.h"
#include "core/state/WritesUnderWay.h"
#include "payroll/ui/NewPayPeriodDialog.h"
#include "payroll/ui/PayPeriodsTab.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/dates/DatePickDialog.h"

#include <QDateEdit>
#include <QLabel>
#include <ctime>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// The PC's own zone for one test.
struct NewPeriodPcZone
{
    // The member initializer runs before the constructor body, so this holds the old value before
    // TZ is overwritten.
    QByteArray before = qgetenv("TZ");
    explicit NewPeriodPcZone(const char *zone)
    {
        qputenv("TZ", zone);
        // Changing the variable alone is not enough: tzset makes the C library read TZ again.
        tzset();
    }
    ~NewPeriodPcZone()
    {
        qputenv("TZ", before);
        tzset();
    }
};

// Wraps the dialog's task, which has no result, in one that yields true, so a Pending<bool> can
// hold it. The value says only that the dialog has closed, not whether Save or Cancel closed it.
QCoro::Task<bool> newPeriodDialogClosed(QWidget *page, ProviderContainer *container)
{
    QCoro::Task<> shown = showNewPayPeriodDialog(page, *container);
    co_await std::move(shown);
    co_return true;
}

}  // namespace

// "Tạo kỳ lương" on a pinned clock: the month it starts with and its
// presets in the store's zone, the end check, and what Save sends.
class NewPayPeriodDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> page;
    std::unique_ptr<Pending<bool>> shown;

    // The clock is set before sign-in and before the dialog is built, because the dialog takes its
    // first month from it. The locale is changed before building too. Returns once the form can be
    // found, so callers may use the helpers at once.
    void open(const QDateTime &now, bool english = false)
    {
        f->clock.setNow(now);
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        page = std::make_unique<QWidget>();
        QVERIFY(showWindow(*page, QSize(900, 800)));
        shown = std::make_unique<Pending<bool>>(newPeriodDialogClosed(page.get(), f->container.get()));
        QVERIFY(QTest::qWaitFor([] { return form() != nullptr; }));
    }
    static NewPayPeriodDialog *form() { return inOpenDialogs<NewPayPeriodDialog>(QStringLiteral("newPayPeriodDialog")); }
    static QString shownText(const char *name) { return inOpenDialogs<ContentButton>(QLatin1String(name))->text(); }
    static QPair<QString, QString> shownDates() { return {shownText("newPayPeriodStart"), shownText("newPayPeriodEnd")}; }
    // Null when no open route holds a date picker. pick() relies on both answers: non-null means
    // the picker has opened, null that it has gone.
    static DialogRoute *pickerRoute()
    {
        for (DialogRoute *route : openDialogRoutes()) {
            if (datePickerOf(route))
                return route;
        }
        return nullptr;
    }
    // Picks a day through the field's own date dialog.
    static void pick(const char *field, const QDate &day)
    {
        click(inOpenDialogs(QLatin1String(field)));
        QVERIFY(QTest::qWaitFor([] { return pickerRoute() != nullptr; }));
        datePickerOf(pickerRoute())->setDate(day);
        click(pickerRoute()->findChild<QWidget *>(QStringLiteral("datePickSelect")));
        // Waiting for the picker to go lets the next check read the form with the choice made.
        QVERIFY(QTest::qWaitFor([] { return pickerRoute() == nullptr; }));
    }
    // Reads the label's own hidden flag, so the label has to exist in the dialog even while the
    // dates are in order.
    static bool errorShown() { return !inOpenDialogs<QLabel>(QStringLiteral("newPayPeriodRangeError"))->isHidden(); }
    static bool saveOn() { return inOpenDialogs(QStringLiteral("newPayPeriodSave"))->isEnabled(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no requests or dialogs
    // carry over. The store is built on the fixture's server, so the fixture comes first.
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // Tears down in reverse order of use: dialogs go while their page and container still exist,
    // and the fixture goes after the store that uses its server.
    void cleanup()
    {
        deleteDialogRoutes();
        shown.reset();
        page.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The store's month, whatever zone the PC keeps; "Last month" in
    // January is December of the year before, in March of a leap year all
    // of February.
    void presetsOnAPinnedClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("pcZone");
        QTest::addColumn<QString>("thisStart");
        QTest::addColumn<QString>("thisEnd");
        QTest::addColumn<QString>("lastStart");
        QTest::addColumn<QString>("lastEnd");
        QTest::newRow("january") << QDateTime(QDate(2027, 1, 10), QTime(5, 0), Qt::UTC) << QByteArray("Asia/Ho_Chi_Minh")
                                 << "01/01/2027" << "31/01/2027" << "01/12/2026" << "31/12/2026";
        QTest::newRow("march of a leap year") << QDateTime(QDate(2028, 3, 15), QTime(5, 0), Qt::UTC)
                                              << QByteArray("Asia/Ho_Chi_Minh") << "01/03/2028" << "31/03/2028"
                                              << "01/02/2028" << "29/02/2028";
        // 20:00 UTC on 31 January is already 1 February at the store,
        // while a PC in London still reads January.
        QTest::newRow("the store's month from a PC in London")
            << QDateTime(QDate(2027, 1, 31), QTime(20, 0), Qt::UTC) << QByteArray("Europe/London") << "01/02/2027"
            << "28/02/2027" << "01/01/2027" << "31/01/2027";
    }
    void presetsOnAPinnedClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, pcZone);
        QFETCH(QString, thisStart);
        QFETCH(QString, thisEnd);
        QFETCH(QString, lastStart);
        QFETCH(QString, lastEnd);
        // Set before the dialog opens and kept to the end of the test, so the preset clicks run in
        // this zone as well. The destructor puts the old zone back even when a failed check
        // returns early.
        const NewPeriodPcZone zone(pcZone.constData());
        open(now);
        QCOMPARE(shownDates(), qMakePair(thisStart, thisEnd));
        click(inOpenDialogs(QStringLiteral("newPayPeriodLastMonth")));
        QCOMPARE(shownDates(), qMakePair(lastStart, lastEnd));
        // A preset replaces both days, whatever was picked.
        pick("newPayPeriodEnd", form()->startDate().addDays(3));
        // In the January row the form now runs from 01/12/2026 to 04/12/2026, so both days must
        // change to give 01/01/2027 to 31/01/2027.
        click(inOpenDialogs(QStringLiteral("newPayPeriodThisMonth")));
        QCOMPARE(shownDates(), qMakePair(thisStart, thisEnd));
    }

    void theTextsInBothLanguages_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("vi") << false
                            << QStringList{"Tạo kỳ lương", "Từ ngày", "Đến ngày",
                                           "Ngày kết thúc phải bằng hoặc sau ngày bắt đầu"};
        QTest::newRow("en") << true
                            << QStringList{"New period", "From", "To", "End date must be on or after the start date"};
    }
    void theTextsInBothLanguages()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        open(QDateTime(QDate(2027, 1, 10), QTime(5, 0), Qt::UTC), english);
        // The last text is the range error, looked up while the opening dates are valid. This
        // checks its wording, not that it is visible.
        for (const QString &text : texts)
            QVERIFY2(openDialogShows(text), qPrintable(text));
        QCOMPARE(shownText("newPayPeriodThisMonth"), english ? QStringLiteral("This month") : QStringLiteral("Cả tháng này"));
        QCOMPARE(shownText("newPayPeriodLastMonth"), english ? QStringLiteral("Last month") : QStringLiteral("Cả tháng trước"));
        QCOMPARE(shownText("newPayPeriodSave"), english ? QStringLiteral("Save") : QStringLiteral("Lưu"));
    }

    // An end before the start names itself and turns Save off; the same day
    // is a period of one day, sent twice.
    void theEndCheckAndWhatSaveSends()
    {
        open(QDateTime(QDate(2027, 1, 10), QTime(5, 0), Qt::UTC));
        QVERIFY(!errorShown());
        QVERIFY(saveOn());
        // The dialog opened with 01/01/2027 to 31/01/2027, so a start of 10/05/2028 falls after
        // the end.
        pick("newPayPeriodStart", QDate(2028, 5, 10));
        QVERIFY(errorShown());
        QVERIFY(!saveOn());
        pick("newPayPeriodEnd", QDate(2028, 6, 1));
        QVERIFY(!errorShown());
        QVERIFY(saveOn());
        pick("newPayPeriodEnd", QDate(2028, 5, 10));
        QVERIFY(!errorShown());
        QVERIFY(saveOn());
        click(inOpenDialogs(QStringLiteral("newPayPeriodSave")));
        QVERIFY(shown->waitDone());
        const QString path = QStringLiteral("/stores/%1/hr/payroll/periods").arg(SampleStore::storeId());
        // The dialog closing does not mean the request has arrived, so the server is polled for
        // it.
        QVERIFY(QTest::qWaitFor([this, path] { return f->server.requestsTo(QStringLiteral("POST"), path).size() == 1; }));
        // Compared byte for byte: key order, spacing and the year-month-day form all count.
        const QByteArray expected("{\"period_start\":\"2028-05-10\",\"period_end\":\"2028-05-10\"}");
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).first().body, expected);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
    }

    // Another pay-period write under way holds Save back until it ends.
    void saveWaitsForAnotherWrite()
    {
        open(QDateTime(QDate(2027, 1, 10), QTime(5, 0), Qt::UTC));
        // Started under the same write name for the same store, which is what ties it to this
        // dialog's Save.
        WriteUnderWay other = WriteUnderWay::start(*f->container, payPeriodWriteName(SampleStore::storeId()));
        QVERIFY(!saveOn());
        // The dates are still valid, so Save is off because of the other write alone.
        QVERIFY(!errorShown());
        other.finish();
        QVERIFY(saveOn());
    }

    // Cancel closes it with nothing sent; a click beside it does not close
    // it.
    void cancelSendsNothing()
    {
        open(QDateTime(QDate(2027, 1, 10), QTime(5, 0), Qt::UTC));
        const QString path = QStringLiteral("/stores/%1/hr/payroll/periods").arg(SampleStore::storeId());
        DialogRoute *route = nullptr;
        for (DialogRoute *r : openDialogRoutes())
            route = r;
        QVERIFY(route);
        // A point near the route's top left corner, outside the dialog's own panel.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        QVERIFY(form());
        click(inOpenDialogs(QStringLiteral("newPayPeriodCancel")));
        QVERIFY(shown->waitDone());
        // A count taken right after closing could miss a late POST, so a full exchange with the
        // server comes first.
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 0);
    }

    // A failed creation: the failure dialog with the server's sentence; the
    // period list is not reloaded.
    void aRefusedCreationSaysWhy()
    {
        open(QDateTime::currentDateTimeUtc());
        // Drops the requests made while signing in and opening, so the counts below cover only
        // what Save causes.
        f->server.clearRequests();
        click(inOpenDialogs(QStringLiteral("newPayPeriodSave")));
        QVERIFY(shown->waitDone());
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        QVERIFY(openDialogShows(QStringLiteral("Thất bại")));
        const QString path = QStringLiteral("/stores/%1/hr/payroll/periods").arg(SampleStore::storeId());
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path).size(), 1);
        // Reading the list would be a GET on the same path as the POST.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), path).size(), 0);
    }
};

// The class declares Q_OBJECT in a .cpp file, so its moc output has to be included below, after
// the class definition.
QUOVEN_TEST(NewPayPeriodDialogTest)
#include "NewPayPeriodDialogTest.moc"
