#include "core/net/NetTestKit.h"
#include "menu/ui/DishRatingsBlock.h"
#include "reports/ui/SalesReportScreen.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/PageRefresh.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/dates/LocalZone.h"

#include <QJsonArray>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// Ends in a slash because a report name is appended straight to it. The store id in the path has
// to match the one init() signs in with.
const QString salesBase = QStringLiteral("/stores/s-1/reports/");
// The order counts: the refresh test takes the first four with mid(0, 4) as the page's own blocks,
// so dish-ratings has to stay last.
const QStringList salesReports{QStringLiteral("daily-sales"), QStringLiteral("sales-series"),
                               QStringLiteral("best-selling-items"), QStringLiteral("payment-mix"),
                               QStringLiteral("dish-ratings")};

// Builds the answer for one report. The granularity argument matters to sales-series alone, and a
// name that matches none of the four tests below gets the dish-ratings answer.
QJsonObject salesReplyOf(const QString &report, const QString &granularity = QStringLiteral("hour"))
{
    if (report == u"daily-sales")
        return {{QStringLiteral("total_orders"), 12}, {QStringLiteral("gross_revenue"), 1500000},
                {QStringLiteral("paid_revenue"), 1200000}, {QStringLiteral("guests"), 20},
                {QStringLiteral("avg_order"), 125000}};
    if (report == u"sales-series") {
        QJsonObject reply{{QStringLiteral("points"), QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("08h")},
                                                                            {QStringLiteral("revenue"), 50000}}}}};
        // An empty granularity leaves the key out of the reply instead of sending an empty string,
        // which is how the "absent" row of the title test gets its case.
        if (!granularity.isEmpty())
            reply.insert(QStringLiteral("granularity"), granularity);
        return reply;
    }
    if (report == u"best-selling-items") {
        QJsonArray items;
        // Twelve dishes with falling quantities: i = 0 sold 20, i = 11 sold 9.
        for (int i = 0; i < 12; ++i)
            items.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Món %1").arg(i)},
                                     {QStringLiteral("quantity_sold"), 20 - i}});
        return {{QStringLiteral("items"), items}};
    }
    if (report == u"payment-mix")
        return {{QStringLiteral("total_revenue"), 1200000},
                {QStringLiteral("methods"), QJsonArray{QJsonObject{{QStringLiteral("method"), QStringLiteral("CASH")},
                                                                   {QStringLiteral("revenue"), 1200000}}}}};
    // No ratings at all, so the dish-ratings block shows its empty face, which the first test
    // looks up as "dish-ratings-empty".
    return {{QStringLiteral("total_ratings"), 0}, {QStringLiteral("items"), QJsonArray{}}};
}

}  // namespace

// The sales report page against the stand-in: its first requests on the
// store's date, blocks that fail on their own, the forms by width, the
// series title and the refresh.
class SalesReportScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Read by the handlers on each request. An entry has to be in place before the page sends that
    // request.
    QHash<QString, Reply> failing;  // report -> the answer instead of its data
    // Goes into the sales-series reply when the request is answered. A test that changes it does
    // so before showing the page.
    QString granularity = QStringLiteral("hour");

    // Gives the GET requests recorded so far for one report. The tests use its size as the number
    // of loads and its index as the load: at(0) is the first, at(1) the one after a change.
    QList<standin::RecordedRequest> sentTo(const QString &report) const
    {
        return f->server.requestsTo(QStringLiteral("GET"), salesBase + report);
    }
    // The window owns the page. Since the window is a local of the test, both are gone before
    // cleanup() drops the fixture whose container the page was given.
    SalesReportScreen *makePage(QWidget &window, QSize size = {1200, 900})
    {
        SalesReportScreen::Settings settings;
        // The page gets the dish-ratings block through this factory and passes new dates to it
        // through the setter below, so the two have to agree on the widget type.
        settings.dishRatingsBlock = [](ProviderContainer &c, const QString &from, const QString &to) -> QWidget * {
            return new DishRatingsBlock(c, from, to);
        };
        // The setter receives a plain QWidget. If it is not a DishRatingsBlock the cast gives null
        // and the call does nothing.
        settings.setDishRatingsRange = [](QWidget *block, const QString &from, const QString &to) {
            if (auto *ratings = qobject_cast<DishRatingsBlock *>(block))
                ratings->setRange(from, to);
        };
        auto *page = new SalesReportScreen(*f->container, std::move(settings), &window);
        page->resize(size);
        return page;
    }
    // A failed QVERIFY marks the test as failed but returns from this helper alone, so the calling
    // test still runs its next line.
    void settleLoads() { QVERIFY(stepClock(*f, 10)); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // 00:30 on 2 May in the store, still 1 May in UTC.
        f->clock.setNow(QDateTime(QDate(2026, 5, 1), QTime(17, 30), Qt::UTC));
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        f->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        // Qt Test runs all the tests and data rows on one object, so what an earlier row left in
        // these two fields has to be cleared here.
        failing.clear();
        granularity = QStringLiteral("hour");
        for (const QString &report : salesReports) {
            // Each handler holds its own copy of the report name, but reaches the fields through
            // this, so it sees their values at the time of the request and not those of init().
            f->server.on(QStringLiteral("GET"), salesBase + report, [this, report](const standin::RecordedRequest &) {
                // A planned failure goes before the data. Reports without an entry still answer
                // normally, which lets one block fail while the others load.
                if (failing.contains(report))
                    return failing.value(report);
                return Reply::json(salesReplyOf(report, granularity));
            });
        }
    }
    void cleanup()
    {
        // The fixture goes first, then the event loop runs once, so that events posted by the
        // teardown are handled here and not in the next test.
        f.reset();
        QCoreApplication::processEvents();
    }

    // 00:30 on 2 May in the store: the page asks for the store's day whatever
    // the PC's zone (a PC on UTC is still on 1 May).
    void opensOnTheStoresTodayForEveryBlock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("PC on UTC") << QByteArray("UTC");
    }
    void opensOnTheStoresTodayForEveryBlock()
    {
        QFETCH(QByteArray, zone);
        // Set before the page exists and kept until the test returns, so the page works out its
        // dates under this zone.
        LocalZone local(zone.constData());
        QWidget window;
        SalesReportScreen *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 900}));
        // Compared before any load has settled: the range comes from the clock and the store's
        // day, not from a reply.
        QCOMPARE(page->from(), QStringLiteral("2026-05-02"));
        QCOMPARE(page->to(), QStringLiteral("2026-05-02"));
        settleLoads();
        for (const QString &report : salesReports) {
            // Exactly one request per report. A block that loaded twice on opening would fail
            // here, as would one that never loaded.
            QCOMPARE(sentTo(report).size(), 1);
            QCOMPARE(sentTo(report).at(0).queryValue(QStringLiteral("from")), QStringLiteral("2026-05-02"));
            QCOMPARE(sentTo(report).at(0).queryValue(QStringLiteral("to")), QStringLiteral("2026-05-02"));
        }
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("sales-tile-revenue")));
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("dish-ratings-empty")));

        // Only the start moves. Each report, dish-ratings included, must send a second request,
        // found at index 1, so the new range has to reach the block that came from the factory
        // too.
        page->setRange(QStringLiteral("2026-04-20"), QStringLiteral("2026-05-02"));
        settleLoads();
        for (const QString &report : salesReports) {
            QCOMPARE(sentTo(report).size(), 2);
            QCOMPARE(sentTo(report).at(1).queryValue(QStringLiteral("from")), QStringLiteral("2026-04-20"));
        }
    }

    void blocksFailOnTheirOwn_data()
    {
        // Each row breaks one report and lists object names that must and must not exist
        // afterwards. A lost connection (0) and a refusal (403) are kept apart because the page
        // treats them differently: a refused payment mix leaves neither chart nor error, while one
        // that is down shows an error with a retry.
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("status");  // 0: the connection fails
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("daily sales down") << "daily-sales" << 0
                                          << QStringList{"failedFace", "sales-series", "sales-top", "sales-mix"}
                                          << QStringList{"sales-tile-revenue"};
        QTest::newRow("series refused") << "sales-series" << 403
                                        << QStringList{"sales-series-loi", "sales-tile-revenue", "sales-top"}
                                        << QStringList{"sales-series-loi-thu-lai", "sales-series"};
        QTest::newRow("series down") << "sales-series" << 0
                                     << QStringList{"sales-series-loi", "sales-series-thu-lai", "sales-top"}
                                     << QStringList{};
        QTest::newRow("top sellers refused") << "best-selling-items" << 403
                                             << QStringList{"sales-top-loi", "sales-series", "sales-mix"}
                                             << QStringList{"sales-top-thu-lai"};
        QTest::newRow("payment mix refused is hidden") << "payment-mix" << 403
                                                       << QStringList{"sales-series", "sales-top"}
                                                       << QStringList{"sales-mix", "sales-mix-loi"};
        QTest::newRow("payment mix down") << "payment-mix" << 0
                                          << QStringList{"sales-mix-loi", "sales-mix-thu-lai"}
                                          << QStringList{"sales-mix"};
    }
    void blocksFailOnTheirOwn()
    {
        QFETCH(QString, report);
        QFETCH(int, status);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        // Put in before the page is shown, since its first requests go out then. Status 0 cannot
        // be an HTTP answer, so it picks the connection failure instead of an error reply.
        failing.insert(report, status ? Reply::error(status, QStringLiteral("FORBIDDEN"))
                                      : Reply::failure(standin::Fault::refuse));
        QWidget window;
        SalesReportScreen *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 900}));
        settleLoads();
        QCoreApplication::processEvents();
        for (const QString &name : shown)
            QVERIFY2(page->findChild<QWidget *>(name), qPrintable(name));
        // findChild also returns hidden widgets, so these names must not exist in the page at all;
        // hiding the widget would not be enough.
        for (const QString &name : absent)
            QVERIFY2(!page->findChild<QWidget *>(name), qPrintable(name));
    }

    void theSeriesIsTitledByItsGranularity_data()
    {
        QTest::addColumn<QString>("granularity");
        QTest::addColumn<QString>("title");
        // "hour" alone gives the by-hour title. A missing key and an unknown value such as "week"
        // both fall back to the by-day title.
        QTest::newRow("hour") << "hour" << "Doanh thu theo khung giờ";
        QTest::newRow("day") << "day" << "Doanh thu theo ngày";
        QTest::newRow("absent") << "" << "Doanh thu theo ngày";
        QTest::newRow("other") << "week" << "Doanh thu theo ngày";
    }
    void theSeriesIsTitledByItsGranularity()
    {
        QFETCH(QString, granularity);
        QFETCH(QString, title);
        // The fetched local hides the field of the same name, so this-> is needed to reach the one
        // the handler reads.
        this->granularity = granularity;
        QWidget window;
        SalesReportScreen *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 900}));
        // Waits for the series itself, because the next line uses the found widget without a null
        // check.
        QVERIFY(QTest::qWaitFor([&] { return page->findChild<QWidget *>(QStringLiteral("sales-series")); }));
        const QList<QLabel *> labels = page->findChild<QWidget *>(QStringLiteral("sales-series"))->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == title; }));
    }

    void tilesAndThePaymentMixFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two sides of the limit: 899 is still narrow, 900 is already wide.
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void tilesAndThePaymentMixFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QWidget window;
        // The blocks are built directly, with no container and no request, so their width can be
        // set to the pixel.
        auto *summary = new SalesSummaryBlock(AppLocalizationsVi(), {}, &window);
        auto *charts = new SalesChartsBlock(AppLocalizationsVi(), {}, &window);
        AsyncValue<DailySalesSummary> daily;
        daily.value = DailySalesSummary{};
        daily.isLoading = false;
        summary->setValue(daily);
        AsyncValue<PaymentMix> mix;
        mix.value = PaymentMix{};
        mix.isLoading = false;
        charts->setMix(mix);
        // The values are already in when the widths are set, so the blocks have to lay out data
        // they hold and not wait for a new value.
        summary->setGeometry(0, 0, width, 200);
        charts->setGeometry(0, 200, width, 800);
        QVERIFY(showWindow(window, {width, 1000}));
        QCoreApplication::processEvents();
        // The guests and average tiles exist only on a wide block, while the orders tile is there
        // at both widths. The first check retries, as the tiles may be built after the resize.
        QTRY_COMPARE(bool(summary->findChild<QWidget *>(QStringLiteral("sales-tile-guests"))), wide);
        QVERIFY(summary->findChild<QWidget *>(QStringLiteral("sales-tile-orders")));
        QCOMPARE(bool(summary->findChild<QWidget *>(QStringLiteral("sales-tile-avg"))), wide);
        QCOMPARE(charts->isWide(), wide);
        // Although the mix has a value at both widths, the charts block holds a "sales-mix" child
        // only when wide.
        QTRY_COMPARE(bool(charts->findChild<QWidget *>(QStringLiteral("sales-mix"))), wide);
    }

    void theRefreshReloadsTheFourBlocksAndTheDishRatingsOnShow()
    {
        QWidget window;
        SalesReportScreen *page = makePage(window);
        QVERIFY(showWindow(window, {1200, 900}));
        settleLoads();
        auto *countChip = page->findChild<ChoicePill *>(QStringLiteral("dish-sort-count"));
        QVERIFY(countChip);
        click(countChip);
        settleLoads();
        // The opening load was the first dish-ratings request and the sort by count is the second.
        QCOMPARE(sentTo(QStringLiteral("dish-ratings")).size(), 2);

        page->pageRefresh()->refresh();
        settleLoads();
        for (const QString &report : salesReports.mid(0, 4))
            QCOMPARE(sentTo(report).size(), 2);
        // The sort on show reloads at once; the other member of the
        // dish-ratings family goes stale and loads when it is shown again.
        QCOMPARE(sentTo(QStringLiteral("dish-ratings")).size(), 3);
        // Index 2 is the request made by the refresh. It carries the sort chosen by the click, so
        // the refresh did not put the block back to its opening sort.
        QCOMPARE(sentTo(QStringLiteral("dish-ratings")).at(2).queryValue(QStringLiteral("sort")), QStringLiteral("count"));
        auto *worstChip = page->findChild<ChoicePill *>(QStringLiteral("dish-sort-worst"));
        QVERIFY(worstChip);
        click(worstChip);
        settleLoads();
        // Going back to "worst" sends a fourth request. Had the refresh left that sort's earlier
        // answer valid, the count would have stayed at 3.
        QCOMPARE(sentTo(QStringLiteral("dish-ratings")).size(), 4);
        QCOMPARE(sentTo(QStringLiteral("dish-ratings")).at(3).queryValue(QStringLiteral("sort")), QStringLiteral("worst"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QUOVEN_TEST(SalesReportScreenTest)
#include "SalesReportScreenTest.moc"
