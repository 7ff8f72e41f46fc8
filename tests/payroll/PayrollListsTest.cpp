#include "core/net/NetTestKit.h"
#include "core/refresh/AppResetList.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/BonusRules.h"
#include "payroll/CustomerRating.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/PerformanceSummary.h"
#include "payroll/Reviews.h"
#include "payroll/SalaryComponents.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Waits for the provider to settle and keeps the length alone, so lists of different record types
// can share one data table. An empty list gives 0, while a list that ended without data gives no
// value.
template<class P>
std::optional<qsizetype> payrollLength(ProviderContainer &c, const P &provider)
{
    const auto v = settle(awaitProviderData(c, provider));
    return v ? std::optional<qsizetype>(v->size()) : std::nullopt;
}

}  // namespace

// The pay and review lists against the stand-in: the request each key
// sends, the keys and stores that send none, the two reply shapes, and who
// may.
class PayrollListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Takes f->server at construction, so f is made first and goes last.
    std::unique_ptr<SampleStore> store;

    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // Counts back from the first of the current month, so the year rolls over by itself: on 15
    // January 2026 it goes from 2026-01-01 to 2025-12-01 and gives "pp-2025-12".
    QString lastMonthsPeriod() const
    {
        const QDate today = QDate::currentDate();
        return QStringLiteral("pp-") + QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    }
    // The key matters to payslips, counts and reviews; the other lists ignore it. A name without a
    // branch falls through to the review cycles, so a new list needs its own branch or its rows
    // would measure the wrong provider.
    std::optional<qsizetype> lengthOf(const QString &list, const QString &key)
    {
        ProviderContainer &c = *f->container;
        if (list == u"periods")
            return payrollLength(c, payrollPeriodsProvider);
        if (list == u"payslips")
            return payrollLength(c, payslipsProvider(key));
        if (list == u"components")
            return payrollLength(c, salaryComponentsProvider);
        if (list == u"tiers")
            return payrollLength(c, bonusTiersProvider);
        if (list == u"rules")
            return payrollLength(c, violationRulesProvider);
        if (list == u"counts")
            return payrollLength(c, violationCountsProvider(key));
        if (list == u"reviews")
            return payrollLength(c, reviewsProvider(key));
        if (list == u"criteria")
            return payrollLength(c, reviewCriteriaProvider);
        return payrollLength(c, reviewCyclesProvider);
    }

private Q_SLOTS:
    // Runs before each data row too, so no cached list or recorded request carries over from the
    // row before.
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The tests work out "this month" from the machine's date, so the fixture's clock is set
        // to the present as well.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // The store is dropped while the server it was built on still exists, and left-over events are
    // run before the next row starts.
    void cleanup()
    {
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
        // A lower bound, not an exact length, so adding to the sample data doesn't break a row.
        QTest::addColumn<int>("least");
        QTest::newRow("periods") << "periods" << "" << "/payroll/periods" << "" << 3;
        // "last" is a placeholder that the test swaps for last month's period id in key, path and
        // query alike.
        QTest::newRow("last month's payslips") << "payslips" << "last" << "/payroll/periods/last/payslips" << "" << 8;
        QTest::newRow("components") << "components" << "" << "/salary-components" << "" << 4;
        QTest::newRow("tiers") << "tiers" << "" << "/bonus-tiers" << "" << 3;
        QTest::newRow("rules") << "rules" << "" << "/violation-rules" << "" << 5;
        QTest::newRow("last month's counts") << "counts" << "last" << "/violation-counts" << "period_id=last" << 1;
        QTest::newRow("a cycle's reviews") << "reviews" << "cy-1" << "/reviews" << "cycle_id=cy-1" << 3;
        QTest::newRow("criteria") << "criteria" << "" << "/review-criteria" << "" << 2;
        QTest::newRow("cycles") << "cycles" << "" << "/review-cycles" << "" << 2;
    }
    void listsSendTheirRequests()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(int, least);
        // Replaces each occurrence of the text "last", so a new row must not contain it by chance
        // in its key, path or query. In December 2025 "period_id=last" becomes
        // "period_id=pp-2025-11".
        key.replace(QStringLiteral("last"), lastMonthsPeriod());
        path.replace(QStringLiteral("last"), lastMonthsPeriod());
        query.replace(QStringLiteral("last"), lastMonthsPeriod());
        signInSampleOwner(*f, *store);
        const std::optional<qsizetype> length = lengthOf(list, key);
        QVERIFY(length);
        QVERIFY2(*length >= least, qPrintable(QString::number(*length)));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(path));
        QCOMPARE(sent.size(), 1);
        // Rows with an empty query also show that the list sends no parameters. Decoding fully
        // lets the table hold plain text.
        QCOMPARE(sent.first().query.toString(QUrl::FullyDecoded), query);
    }

    // The sample's periods, newest first as the server lists them (the page
    // opens on the first): this month's a draft without payslips, then
    // locked and paid ones with.
    void thePeriodsAreTheLastThreeMonths()
    {
        signInSampleOwner(*f, *store);
        const auto periods = settle(awaitProviderData(*f->container, payrollPeriodsProvider));
        // A failed QVERIFY returns from the test, so the at() calls below aren't reached with
        // fewer than three periods.
        QVERIFY(periods && periods->size() == 3);
        QCOMPARE(periods->at(0).status, QStringLiteral("DRAFT"));
        // QCOMPARE wants the same type on both sides, hence the qint64 casts here and below.
        QCOMPARE(periods->at(0).payslipCount, qint64(0));
        const QDate today = QDate::currentDate();
        QCOMPARE(periods->at(0).month, qint64(today.month()));
        QCOMPARE(periods->at(0).year, qint64(today.year()));
        QCOMPARE(periods->at(1).status, QStringLiteral("LOCKED"));
        QVERIFY(periods->at(1).payslipCount > 0 && periods->at(1).totalNet > 0);
        QCOMPARE(periods->at(2).status, QStringLiteral("PAID"));
        // The starts are yyyy-MM-dd text, whose alphabetical order is also date order, so > means
        // later.
        QVERIFY(periods->at(0).periodStart > periods->at(1).periodStart);
        QVERIFY(periods->at(1).periodStart > periods->at(2).periodStart);
    }

    void emptyKeysSendNothing_data()
    {
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<QString>("list");
        // Two ways of sending nothing: with a store but an empty key the list is empty straight
        // away; without a store it stays loading. Payslips appear in both groups, and there the
        // missing store outweighs the empty key.
        QTest::addColumn<bool>("emptyAtOnce");
        QTest::newRow("payslips") << SampleStore::storeId() << "payslips" << true;
        QTest::newRow("counts") << SampleStore::storeId() << "counts" << true;
        QTest::newRow("reviews") << SampleStore::storeId() << "reviews" << true;
        QTest::newRow("payslips, no store") << "" << "payslips" << false;
        QTest::newRow("periods, no store") << "" << "periods" << false;
        QTest::newRow("rules, no store") << "" << "rules" << false;
    }
    void emptyKeysSendNothing()
    {
        QFETCH(QString, storeId);
        QFETCH(QString, list);
        QFETCH(bool, emptyAtOnce);
        // An owner signed in with an empty store id.
        if (storeId.isEmpty())
            f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        else
            signInSampleOwner(*f, *store);
        if (emptyAtOnce) {
            QCOMPARE(lengthOf(list, QString()), std::optional<qsizetype>(0));
        } else {
            const auto ignore = [](const auto &) {};
            // These lists never finish loading, so lengthOf() would wait in vain. Listening starts
            // the provider instead, and the subscription is held in a variable so that it lasts
            // until the loading state has been read.
            const Subscription watching = list == u"payslips" ? f->container->listen(payslipsProvider(QString()), ignore)
                                          : list == u"periods" ? f->container->listen(payrollPeriodsProvider, ignore)
                                                               : f->container->listen(violationRulesProvider, ignore);
            // That nothing was sent can be judged only after a request would have had time to
            // arrive, so a round trip comes before the checks.
            QVERIFY(roundTrip(*f));
            QVERIFY(list == u"payslips"  ? f->container->read(payslipsProvider(QString())).isLoading
                    : list == u"periods" ? f->container->read(payrollPeriodsProvider).isLoading
                                         : f->container->read(violationRulesProvider).isLoading);
        }
        const QList<RecordedRequest> all = f->server.requests();
        // Looks at HR paths alone, since signing in may have made requests of its own.
        QVERIFY(std::none_of(all.begin(), all.end(), [](const RecordedRequest &r) { return r.path.contains(u"/hr/"); }));
    }

    // Rules and tiers come wrapped in an object under a key; periods and payslips are bare arrays.
    // A null reply, a null key or a missing key reads as an empty list, whereas a value of the
    // wrong type fails it.
    void replyShapes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("length");  // -1: the list fails
        QTest::newRow("rules of null") << "rules" << "/violation-rules" << QByteArray(R"({"rules": null})") << 0;
        QTest::newRow("rules missing") << "rules" << "/violation-rules" << QByteArray(R"({"other": []})") << 0;
        QTest::newRow("a null reply") << "tiers" << "/bonus-tiers" << QByteArray("null") << 0;
        QTest::newRow("a bare array fails") << "rules" << "/violation-rules" << QByteArray("[]") << -1;
        QTest::newRow("the key not an array fails") << "tiers" << "/bonus-tiers" << QByteArray(R"({"tiers": {}})")
                                                    << -1;
        QTest::newRow("periods of null") << "periods" << "/payroll/periods" << QByteArray("null") << 0;
        QTest::newRow("periods as an object fail") << "periods" << "/payroll/periods" << QByteArray("{}") << -1;
        // The first payslip is well formed; the second one's text gross fails the whole list
        // instead of being skipped.
        QTest::newRow("one payslip's gross as text")
            << "payslips" << "/payroll/periods/pp-1/payslips" << QByteArray(R"([{"gross": 1}, {"gross": "1"}])")
            << -1;
    }
    void replyShapes()
    {
        QFETCH(QString, list);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, length);
        // Set after init() has installed the sample's replies and before signing in, so the list's
        // first request meets this body.
        f->server.on(QStringLiteral("GET"), hr(path), Reply::raw(body, "application/json"));
        signInSampleOwner(*f, *store);
        // The key goes to each list but counts for payslips alone, where it must match the pp-1 in
        // the row's path.
        QCOMPARE(lengthOf(list, QStringLiteral("pp-1")),
                 length < 0 ? std::nullopt : std::optional<qsizetype>(length));
    }

    // Components and rules need hr.write, and hr.read isn't enough for them. Criteria load with
    // hr.read and fail with no permission.
    void payNeedsHrWrite_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("loads");
        QTest::newRow("components with hr.read") << "components" << QStringList{QStringLiteral("hr.read")} << false;
        QTest::newRow("components with hr.write")
            << "components" << QStringList{QStringLiteral("hr.read"), QStringLiteral("hr.write")} << true;
        QTest::newRow("rules with hr.read") << "rules" << QStringList{QStringLiteral("hr.read")} << false;
        QTest::newRow("criteria with hr.read") << "criteria" << QStringList{QStringLiteral("hr.read")} << true;
        QTest::newRow("criteria without") << "criteria" << QStringList{} << false;
    }
    void payNeedsHrWrite()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, permissions);
        QFETCH(bool, loads);
        // Changed before the sign-in below, so the session starts with these permissions.
        store->account(SampleStore::managerEmail())->permissions = permissions;
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        QCOMPARE(lengthOf(list, QString()).has_value(), loads);
    }

    // Compares provider addresses. Keyed providers such as payslipsProvider are listed once, as
    // the family and not per key. A new payroll list has to be added here by hand, or its absence
    // from the reset list goes unnoticed.
    void everyListIsOnTheResetList()
    {
        const QList<const ProviderBase *> &reset = appResetList();
        for (const ProviderBase *list : std::initializer_list<const ProviderBase *>{
                 &violationCountsProvider, &violationRulesProvider, &bonusTiersProvider, &customerRatingsProvider,
                 &performanceProvider, &reviewsProvider, &reviewCriteriaProvider, &reviewCyclesProvider,
                 &payslipsProvider, &payrollPeriodsProvider, &salaryComponentsProvider})
            QVERIFY2(reset.contains(list), qPrintable(list->name()));
    }
};

QUOVEN_TEST(PayrollListsTest)
#include "PayrollListsTest.moc"
