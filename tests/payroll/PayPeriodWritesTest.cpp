/*
 * Sends the pay period writes to a sample server and checks the request, the resulting status and
 * what a later read returns. Each test starts with a fresh fixture and store, signs in, and then
 * runs its writes through the container's repository. `statusOf` reduces a write to a number,
 * while the read helpers invalidate their provider first so that they see the effect of the write.
 * Periods are named relative to the current month, so the expectations move with the calendar.
 */
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/BonusRules.h"
#include "payroll/PayPeriodWrites.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

namespace {

// Builds the id of the period `back` months ago, such as "pp-2026-12" for 1 in January 2027.
// Starting from the first of the month keeps the subtraction from being adjusted for shorter
// months.
QString writesMonthPeriod(int back)
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("pp-") + QDate(today.year(), today.month(), 1).addMonths(-back).toString(QStringLiteral("yyyy-MM"));
}

// Gives a task without a result the value true, so that it can be waited for as a `Pending<bool>`.
// The task is taken by value because the coroutine must own it while suspended; an exception from
// it passes on through `co_await`.
QCoro::Task<bool> periodWriteDone(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

}  // namespace

// The period writes over the stand-in: what they send, and what the
// stand-in's server does with them (refusals, the calculated payslips, the
// draft's life).
class PayPeriodWritesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, and declared after the fixture so that it is also destroyed
    // before it.
    std::unique_ptr<SampleStore> store;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    std::shared_ptr<HrRepository> repository() { return f->container->read(hrRepositoryProvider); }
    // The HTTP status a write ended with; 200 for success.
    int statusOf(QCoro::Task<> task)
    {
        // 200 stands for any write that ended without an error; it isn't read from the response.
        // -1 means the wait ended without the write being done, so it can't be mistaken for an
        // HTTP status.
        Pending<bool> pending(periodWriteDone(std::move(task)));
        if (!pending.waitDone())
            return -1;
        return pending.error() ? pending.failure().status : 200;
    }
    QList<PayrollPeriod> periods()
    {
        // Without the invalidation a list read before the write could be returned again. A read
        // that yields no value becomes an empty list, so the tests also check sizes.
        f->container->invalidate(payrollPeriodsProvider);
        return settle(awaitProviderData(*f->container, payrollPeriodsProvider)).value_or(QList<PayrollPeriod>());
    }
    // Reads the whole list anew on each call, so two calls around a write see the state before and
    // after it. Gives nothing when the id is not in the list.
    std::optional<PayrollPeriod> period(const QString &id)
    {
        for (const PayrollPeriod &p : periods()) {
            if (p.id == id)
                return p;
        }
        return std::nullopt;
    }
    QList<Payslip> payslips(const QString &id)
    {
        // The provider is keyed by period, so only this period's payslips are read again.
        f->container->invalidate(payslipsProvider(id));
        return settle(awaitProviderData(*f->container, payslipsProvider(id))).value_or(QList<Payslip>());
    }
    // Drops the created period so that the call fits `statusOf`, which takes a task without a
    // result. The strings are taken by value because the coroutine may outlive the caller's
    // temporaries.
    QCoro::Task<> create(QString start, QString end)
    {
        QCoro::Task<std::optional<PayrollPeriod>> made = createPayPeriod(repository(), SampleStore::storeId(), start, end);
        co_await std::move(made);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The tests take their months from the real current date, so the fixture's clock is set to
        // the real time as well.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The store goes first because it was built on the fixture's server. Events still queued
        // are then handled before the next test sets up.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void createSendsBothDaysInOrder()
    {
        signInSampleOwner(*f, *store);
        // Two months ahead is clear of the sample's periods, so the create isn't refused as an
        // overlap. The same day serves as start and end, which makes the shortest period, a single
        // day.
        const QDate next = QDate::currentDate().addMonths(2);
        const QString start = QDate(next.year(), next.month(), 1).toString(Qt::ISODate);
        const auto made = settle(createPayPeriod(repository(), SampleStore::storeId(), start, start));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("POST"), hr(QStringLiteral("/payroll/periods")));
        QCOMPARE(sent.size(), 1);
        // Compared as bytes, so the order of the keys counts too, not just their values. A
        // `QJsonObject` would sort them and put "period_end" first.
        const QByteArray expected = "{\"period_start\":\"" + start.toUtf8() + "\",\"period_end\":\"" + start.toUtf8() + "\"}";
        QCOMPARE(sent.first().body, expected);
        QVERIFY(made);
        QCOMPARE(made->status, QStringLiteral("DRAFT"));
        // The sample's three periods and the new one.
        QCOMPARE(periods().size(), 4);
    }

    // Offsets in months from the 5th of this month. 3 and 2 put the end a month before the start,
    // which is a bad request (400); the other two are valid ranges that meet an existing period, a
    // conflict (409). -1 and -1 is a single day in last month.
    void createRefusals_data()
    {
        QTest::addColumn<int>("startMonths");
        QTest::addColumn<int>("endMonths");
        QTest::addColumn<int>("status");
        QTest::newRow("end before start") << 3 << 2 << 400;
        QTest::newRow("overlapping this month") << 0 << 1 << 409;
        QTest::newRow("overlapping the locked month") << -1 << -1 << 409;
    }
    void createRefusals()
    {
        signInSampleOwner(*f, *store);
        QFETCH(int, startMonths);
        QFETCH(int, endMonths);
        QFETCH(int, status);
        const QDate today = QDate::currentDate();
        // The 5th exists in every month, so adding months never shifts the day.
        const QString start = QDate(today.year(), today.month(), 5).addMonths(startMonths).toString(Qt::ISODate);
        const QString end = QDate(today.year(), today.month(), 5).addMonths(endMonths).toString(Qt::ISODate);
        QCOMPARE(statusOf(create(start, end)), status);
        // A refused create must leave the list at the sample's three periods.
        QCOMPARE(periods().size(), 3);
    }

    // Calculating the draft: payslips from the sample's shifts whose lines
    // add up to their net, counts and totals on the period, still a draft.
    void calculateMakesTheDraftsPayslips()
    {
        signInSampleOwner(*f, *store);
        const QString draft = writesMonthPeriod(0);
        QCOMPARE(statusOf(generatePayslips(repository(), SampleStore::storeId(), draft)), 200);
        const QList<Payslip> slips = payslips(draft);
        const std::optional<PayrollPeriod> after = period(draft);
        QVERIFY(after);
        QCOMPARE(after->status, QStringLiteral("DRAFT"));
        QCOMPARE(after->payslipCount, qint64(slips.size()));
        // With no payslips the sums below would be zero and the loop would check nothing, so an
        // empty result has to fail here.
        QVERIFY(!slips.isEmpty());
        qint64 total = 0;
        for (const Payslip &slip : slips) {
            // A deduction is subtracted because of its kind, not its sign: a line of 9,000,000 and
            // a DEDUCTION of 300,000 should come to a net of 8,700,000.
            qint64 sum = 0;
            for (const PayslipLine &line : slip.lines)
                sum += line.kind == u"DEDUCTION" ? -line.amount : line.amount;
            QCOMPARE(sum, slip.net);
            total += slip.net;
        }
        QCOMPARE(after->totalNet, total);
    }

    // The closed months show what a payslip can be: leave, missing days,
    // overtime, a reward and a penalty, a monthly pay with its absent days,
    // and the last pay of someone who has left.
    void theClosedMonthsHoldEveryKindOfPayslip()
    {
        signInSampleOwner(*f, *store);
        // The two closed months are searched together, since a kind of payslip only has to occur
        // in one of them.
        QList<Payslip> slips = payslips(writesMonthPeriod(1));
        slips += payslips(writesMonthPeriod(2));
        const auto any = [&slips](const std::function<bool(const Payslip &)> &test) {
            return std::any_of(slips.begin(), slips.end(), test);
        };
        QVERIFY(any([](const Payslip &p) { return p.paidLeaveDays >= 1; }));
        QVERIFY(any([](const Payslip &p) { return p.standardWorkDays > 0 && p.daysWorked < p.standardWorkDays; }));
        QVERIFY(any([](const Payslip &p) { return p.otMinutes > 0; }));
        QVERIFY(any([](const Payslip &p) { return p.adjustmentTotal > 0; }));
        QVERIFY(any([](const Payslip &p) { return p.adjustmentTotal < 0; }));
        QVERIFY(any([](const Payslip &p) {
            return p.employeeName == u"Trần Văn Quản" && p.salaryMode == u"MONTH"
                   && std::any_of(p.lines.begin(), p.lines.end(), [](const PayslipLine &l) {
                          // Only the start of the label is matched, so the text after it is free
                          // to vary.
                          return l.kind == u"DEDUCTION" && l.label.startsWith(QStringLiteral("Trừ ngày công thiếu"));
                      });
        }));
        QVERIFY(any([](const Payslip &p) { return p.employeeName == u"Đặng Văn Lực"; }));
        // `std::as_const` keeps the range loop from detaching the shared list and copying it.
        for (const Payslip &slip : std::as_const(slips)) {
            qint64 sum = 0;
            for (const PayslipLine &line : slip.lines)
                sum += line.kind == u"DEDUCTION" ? -line.amount : line.amount;
            QCOMPARE(sum, slip.net);
        }
    }

    // A draft locks only once it has payslips; a locked period refuses every
    // draft action.
    void lockNeedsADraftWithPayslips()
    {
        signInSampleOwner(*f, *store);
        const QString draft = writesMonthPeriod(0);
        // The order of the steps matters: the first lock must come before the payslips are
        // calculated to be refused for lack of them. The same call succeeds after calculation and
        // is refused again once the period is locked.
        QCOMPARE(statusOf(lockPayPeriodRequest(repository(), SampleStore::storeId(), draft)), 409);
        QCOMPARE(statusOf(generatePayslips(repository(), SampleStore::storeId(), draft)), 200);
        QCOMPARE(statusOf(lockPayPeriodRequest(repository(), SampleStore::storeId(), draft)), 200);
        QCOMPARE(period(draft)->status, QStringLiteral("LOCKED"));
        QCOMPARE(statusOf(lockPayPeriodRequest(repository(), SampleStore::storeId(), draft)), 409);
        QCOMPARE(statusOf(generatePayslips(repository(), SampleStore::storeId(), draft)), 409);
        QCOMPARE(statusOf(deletePayPeriodRequest(repository(), SampleStore::storeId(), draft)), 409);
        // A month that was closed in the sample refuses deletion just like the one locked in this
        // test.
        QCOMPARE(statusOf(deletePayPeriodRequest(repository(), SampleStore::storeId(), writesMonthPeriod(1))), 409);
    }

    // Deleting a draft takes its payslips with it; its recorded counts stay.
    void deleteKeepsTheCounts()
    {
        signInSampleOwner(*f, *store);
        const QString draft = writesMonthPeriod(0);
        // Calculated first so that the draft has payslips to lose; otherwise the empty list after
        // the deletion would prove nothing.
        QCOMPARE(statusOf(generatePayslips(repository(), SampleStore::storeId(), draft)), 200);
        QCOMPARE(statusOf(deletePayPeriodRequest(repository(), SampleStore::storeId(), draft)), 200);
        QVERIFY(!period(draft));
        QVERIFY(payslips(draft).isEmpty());
        const auto counts = settle(awaitProviderData(*f->container, violationCountsProvider(draft)));
        QVERIFY(counts && counts->size() == 4);
        // A second delete gets 404 and not the 409 of a locked period, which shows that the period
        // itself is gone.
        QCOMPARE(statusOf(deletePayPeriodRequest(repository(), SampleStore::storeId(), draft)), 404);
    }

    // The page checks no right: the server refuses a manager without
    // "hr.write".
    void withoutTheRightTheServerRefuses()
    {
        // Replaces the manager's whole set of permissions, and does so before signing in, so the
        // session starts with read access alone.
        store->account(SampleStore::managerEmail())->permissions = {QStringLiteral("hr.read")};
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        QCOMPARE(statusOf(generatePayslips(repository(), SampleStore::storeId(), writesMonthPeriod(0))), 403);
        // The range is a valid one, January 2031 from first to last day, so the 403 comes from the
        // missing right and not from the dates.
        QCOMPARE(statusOf(create(QStringLiteral("2031-01-01"), QStringLiteral("2031-01-31"))), 403);
        QCOMPARE(statusOf(deletePayPeriodRequest(repository(), SampleStore::storeId(), writesMonthPeriod(0))), 403);
    }
};

QUOVEN_TEST(PayPeriodWritesTest)
#include "PayPeriodWritesTest.moc"
