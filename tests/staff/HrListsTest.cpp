#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/PayrollPeriod.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

namespace {

// The HTTP status a decision ends with (200 for success).
QCoro::Task<int> statusOfDecision(std::shared_ptr<HrRepository> repository, bool accept, QString id, QString reason)
{
    // Only HttpFailure is turned into a number. Any other exception leaves the coroutine and
    // reaches whoever awaits it, so an unexpected kind of failure is not mistaken for a status.
    try {
        if (accept)
            co_await resolveFlaggedClockIn(repository, SampleStore::storeId(), id, reason);
        else
            co_await rejectFlaggedClockIn(repository, SampleStore::storeId(), id, reason);
    } catch (const HttpFailure &failure) {
        co_return failure.status;
    }
    co_return 200;
}

}  // namespace

// The HR lists the dashboard and the attention bell count, and the two
// decisions on a flagged clock-in, against the stand-in: the requests sent,
// what is read, and who may.
class HrListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Builds the key for the current month as first day, bar, last day. The last day is found by
    // going one month on and one day back, which copes with month lengths and leap years:
    // 2024-02-01 gives 2024-03-01, then 2024-02-29.
    QString monthKey() const
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        return first.toString(Qt::ISODate) + u'|' + first.addMonths(1).addDays(-1).toString(Qt::ISODate);
    }
    // The length of the named list once loaded; none when the load failed.
    std::optional<qsizetype> lengthOf(const QString &list, const QString &key)
    {
        ProviderContainer &c = *f->container;
        if (list == u"leave") {
            const auto v = settle(awaitProviderData(c, leaveRequestsProvider(key)));
            return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
        }
        if (list == u"flagged") {
            const auto v = settle(awaitProviderData(c, flaggedClockInsProvider(key)));
            return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
        }
        if (list == u"expiring") {
            const auto v = settle(awaitProviderData(c, expiringDocsCountProvider));
            return v ? std::optional<qsizetype>(*v) : std::nullopt;
        }
        // Every name other than the three above lands here, so a misspelt list name in a data row
        // would load the pay periods. The key is not used for this list.
        const auto v = settle(awaitProviderData(c, payrollPeriodsProvider));
        return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
    }
    void signInManager(const QStringList &permissions)
    {
        store->account(SampleStore::managerEmail())->permissions = permissions;
        const SampleStore::TokenPair tokens = store->issueTokens(SampleStore::managerEmail());
        f->storeTokens(tokens.accessToken, tokens.refreshToken);
        SignedInUser manager = owner(QStringLiteral("acc-manager-1"), SampleStore::storeId());
        manager.role = QStringLiteral("MANAGER");
        f->signIn(manager);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The fixture's clock is set to the machine's time, the source monthKey() also takes its
        // dates from.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The store was built on the fixture's server, so it goes first. Events still queued are
        // then handled before the next test starts.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void listsSendTheirRequests_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("length");
        // The last column is how many entries the sample data holds for that request: two pending
        // among eight leave requests in all.
        QTest::newRow("pending leave") << "leave" << "PENDING" << "/leave-requests" << "status=PENDING" << 2;
        QTest::newRow("all leave, no status") << "leave" << "" << "/leave-requests" << "" << 8;
        QTest::newRow("flagged this month") << "flagged" << "month" << "/attendance/flagged" << "month" << 3;
        QTest::newRow("expiring") << "expiring" << "" << "/expiring" << "days=30" << 2;
        QTest::newRow("pay periods") << "payroll" << "" << "/payroll/periods" << "" << 3;
    }
    void listsSendTheirRequests()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(int, length);
        // The word "month" is a placeholder in the data rows for values that depend on today. For
        // March 2026 the key becomes 2026-03-01|2026-03-31 and the query
        // from=2026-03-01&to=2026-03-31.
        if (key == u"month")
            key = monthKey();
        if (query == u"month") {
            const QStringList days = monthKey().split(u'|');
            query = QStringLiteral("from=%1&to=%2").arg(days.at(0), days.at(1));
        }
        signInSampleOwner(*f, *store);
        // A failed load yields an empty optional, which differs from a loaded list of length 0, so
        // the two cannot be confused here.
        QCOMPARE(lengthOf(list, key), std::optional<qsizetype>(length));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(path));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
    }

    void theDraftPeriodIsThisMonths()
    {
        signInSampleOwner(*f, *store);
        const auto periods = settle(awaitProviderData(*f->container, payrollPeriodsProvider));
        // A failed load leaves the optional empty, so this has to hold before the list is
        // dereferenced below.
        QVERIFY(periods);
        // Newest first, as the server lists them.
        QCOMPARE(periods->first().status, QStringLiteral("DRAFT"));
        QCOMPARE(periods->last().status, QStringLiteral("PAID"));
    }

    void noStoreSendsNothing()
    {
        // The user is signed in but has an empty store id. The count then resolves to 0, and the
        // other two providers are read without waiting for a value.
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        QCOMPARE(settle(awaitProviderData(*f->container, expiringDocsCountProvider)), std::optional<int>(0));
        f->container->read(leaveRequestsProvider(QStringLiteral("PENDING")));
        f->container->read(payrollPeriodsProvider);
        // The round trip gives a stray request time to reach the server; without it the empty
        // record could just mean that nothing had arrived yet.
        QVERIFY(roundTrip(*f));
        QVERIFY(f->server.requests().isEmpty());
    }

    void refusedListsFail_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("loads");
        QTest::newRow("leave without hr.read") << QStringList{} << "leave" << false;
        QTest::newRow("leave with hr.read") << QStringList{QStringLiteral("hr.read")} << "leave" << true;
        QTest::newRow("payroll with hr.read only") << QStringList{QStringLiteral("hr.read")} << "payroll" << false;
        QTest::newRow("payroll with hr.write")
            << QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.write")} << "payroll" << true;
    }
    void refusedListsFail()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, list);
        QFETCH(bool, loads);
        signInManager(permissions);
        // The key matters to the leave rows only; lengthOf() ignores it for payroll.
        QCOMPARE(lengthOf(list, QStringLiteral("PENDING")).has_value(), loads);
    }

    void decisionsSendTheReason_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("accept with an empty reason") << true << "" << "/attendance/att-1/resolve" << 200;
        QTest::newRow("reject with a reason") << false << "ở nhà" << "/attendance/att-2/reject" << 200;
        // The 400 is the server's answer: the test also expects one recorded POST, so the empty
        // reason does get sent.
        QTest::newRow("reject without a reason") << false << "" << "/attendance/att-2/reject" << 400;
    }
    void decisionsSendTheReason()
    {
        QFETCH(bool, accept);
        QFETCH(QString, reason);
        QFETCH(QString, path);
        QFETCH(int, status);
        signInSampleOwner(*f, *store);
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        // The id has to agree with the one inside the row's path, since the request is looked up
        // by that path.
        const QString id = accept ? QStringLiteral("att-1") : QStringLiteral("att-2");
        const int answered = settle(statusOfDecision(repository, accept, id, reason));
        QCOMPARE(answered, status);
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("POST"), hr(path));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonObject(), (QJsonObject{{QStringLiteral("reason"), reason}}));
        // A decision that went through takes one clock-in off the list, 3 down to 2, whether
        // accepted or rejected. The refused one leaves all 3.
        QCOMPARE(lengthOf(QStringLiteral("flagged"), monthKey()), std::optional<qsizetype>(status == 200 ? 2 : 3));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the class.
QUOVEN_TEST(HrListsTest)
#include "HrListsTest.moc"
