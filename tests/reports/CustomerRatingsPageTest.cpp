#include "core/net/NetTestKit.h"
#include "payroll/ui/PerformanceView.h"
#include "reports/ui/CustomerCommentsTab.h"
#include "reports/ui/CustomerRatingsBoard.h"
#include "reports/ui/CustomerRatingsPage.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/PageRefresh.h"
#include "ui/dates/DateRangeBar.h"
#include "core/texts/AppTexts.h"
#include "support/RunTask.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/dates/LocalZone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;

namespace {

// The performance path is also the beginning of the ratings path. The counts below hold only if
// requestsTo compares whole paths: after opening, one request to each must count as 1 and 1.
const QString ratingsPagePath = QStringLiteral("/stores/s-1/hr/performance/ratings");
const QString performancePagePath = QStringLiteral("/stores/s-1/hr/performance");

// Scores alternate between 5 and 4 as i % 2 flips: a count of 3 gives 5, 4, 5. The comments are
// numbered, so the entries differ from one another.
QJsonArray ratingsPageSample(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("score"), 5 - i % 2},
                                {QStringLiteral("comment"), QStringLiteral("Bình luận %1").arg(i)},
                                {QStringLiteral("scope"), QStringLiteral("SERVICE")},
                                {QStringLiteral("staff_name"), QStringLiteral("Hà")}});
    return list;
}

}  // namespace

// The ratings page with the stand-in behind it: its tabs and range, the
// bodies kept across tab switches, the empty and failure faces, and the
// refresh.
class CustomerRatingsPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Served by the ratings handler as it stands when a request arrives. Assign it before the load
    // that should see it.
    QJsonArray ratings;
    // 0 means the ratings are answered normally; any other value is sent as the error status until
    // it is set back.
    int ratingsFailWith = 0;

    QList<RecordedRequest> ratingsSent() const { return f->server.requestsTo(QStringLiteral("GET"), ratingsPagePath); }
    QList<RecordedRequest> performanceSent() const
    {
        return f->server.requestsTo(QStringLiteral("GET"), performancePagePath);
    }
    // The page belongs to the window but works on the fixture's container, so the window must go
    // first. The tests keep it as a local, which is destroyed before cleanup drops the fixture.
    CustomerRatingsPage *makePage(QWidget &window)
    {
        CustomerRatingsPage::Settings settings;
        // The page receives the performance body through these two callbacks and handles it as a
        // plain QWidget, so the range setter below has to cast it back before it can pass on a new
        // range.
        settings.performanceView = [](ProviderContainer &c, const QString &from, const QString &to) -> QWidget * {
            return new PerformanceView(c, from, to);
        };
        settings.setPerformanceRange = [](QWidget *view, const QString &from, const QString &to) {
            if (auto *performance = qobject_cast<PerformanceView *>(view))
                performance->setRange(from, to);
        };
        return new CustomerRatingsPage(*f->container, std::move(settings), &window);
    }
    void settleLoads() { QVERIFY(stepClock(*f, 10)); }
    ChoicePill *pill(CustomerRatingsPage *page, int index) const { return page->tabPills().value(index); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // 00:30 on 2 May on this PC (UTC+7 in tests), still 1 May in UTC.
        f->clock.setNow(QDateTime(QDate(2026, 5, 1), QTime(17, 30), Qt::UTC));
        f->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
        f->signIn(owner(QStringLiteral("u-1"), QStringLiteral("s-1")));
        // Both are set anew before every test, since one test empties the ratings and another
        // leaves the failure status on.
        ratings = ratingsPageSample(3);
        ratingsFailWith = 0;
        f->server.on(QStringLiteral("GET"), ratingsPagePath, [this](const RecordedRequest &) {
            if (ratingsFailWith)
                return Reply::error(ratingsFailWith, QStringLiteral("SERVER_ERROR"), QStringLiteral("boom"));
            return Reply::json(ratings);
        });
        f->server.on(QStringLiteral("GET"), performancePagePath, [](const RecordedRequest &) {
            return Reply::json(QJsonArray{QJsonObject{{QStringLiteral("employee_name"), QStringLiteral("An")},
                                                      {QStringLiteral("overall"), 4.2},
                                                      {QStringLiteral("coverage"), 1.0}}});
        });
    }
    void cleanup()
    {
        // The fixture goes first, then events still queued are handled, so they do not run into
        // the next test's fixture.
        f.reset();
        QCoreApplication::processEvents();
    }

    // 00:30 on 2 May in the store: the 30 days end on the store's day
    // whatever the PC's zone (a PC on UTC is still on 1 May).
    void opensOnTheCommentsForTheStoresLast30Days_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("PC on UTC") << QByteArray("UTC");
    }
    void opensOnTheCommentsForTheStoresLast30Days()
    {
        QFETCH(QByteArray, zone);
        // In place before the page is built, because the range it opens with is what must not
        // follow the PC's zone.
        LocalZone local(zone.constData());
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        page->resize(1200, 800);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        QCOMPARE(page->tab(), 0);
        // Thirty days with both ends counted: 3 to 30 April is 28 days, and 1 and 2 May make 30.
        QCOMPARE(page->from(), QStringLiteral("2026-04-03"));
        QCOMPARE(page->to(), QStringLiteral("2026-05-02"));
        QVERIFY(!page->rangeBar()->isVisible());
        QCOMPARE(pill(page, 0)->label(), QStringLiteral("Khách nhận xét"));
        QCOMPARE(pill(page, 1)->label(), QStringLiteral("Hiệu suất"));
        QVERIFY(pill(page, 0)->isSelected());
        QVERIFY(!pill(page, 1)->isSelected());
        QCOMPARE(ratingsSent().size(), 1);
        // The comments are asked for without a range; only the performance request carries dates.
        QVERIFY(ratingsSent().first().query.isEmpty());
        // Both bodies are built at once; the hidden one loads too.
        QCOMPARE(performanceSent().size(), 1);
        QCOMPARE(performanceSent().first().queryValue(QStringLiteral("from")), QStringLiteral("2026-04-03"));
        QCOMPARE(page->commentsBody()->findChildren<CustomerRatingCard *>().size(), 3);
    }

    void theRangeShowsOnPerformanceOnlyAndNothingReloads()
    {
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        page->resize(1200, 800);
        QVERIFY(showWindow(window, {1200, 800}));
        settleLoads();
        // A QPointer turns null when its widget is destroyed. Checking it again after the tab
        // switches proves that this very board survived, which finding a board again would not.
        QPointer<QWidget> board = page->commentsBody()->findChild<CustomerRatingsBoard *>();
        QVERIFY(board);

        click(pill(page, 1));
        settleLoads();
        QCOMPARE(page->tab(), 1);
        QCOMPARE(page->bodies()->currentIndex(), 1);
        QVERIFY(page->rangeBar()->isVisible());
        QVERIFY(pill(page, 1)->isSelected());
        QPointer<QWidget> performanceRow = page->performanceBody()->findChild<QWidget *>(QStringLiteral("performance-row-0"));
        QVERIFY(performanceRow);

        page->setRange(QStringLiteral("2026-04-20"), QStringLiteral("2026-05-02"));
        settleLoads();
        // One request for the range at opening and one for the new range.
        QCOMPARE(performanceSent().size(), 2);
        QCOMPARE(performanceSent().last().queryValue(QStringLiteral("from")), QStringLiteral("2026-04-20"));
        // The bar has to follow a range set through the page, not only one picked in the bar
        // itself.
        QCOMPARE(page->rangeBar()->rangeLabel().isEmpty(), false);

        click(pill(page, 0));
        settleLoads();
        QCOMPARE(page->tab(), 0);
        QVERIFY(!page->rangeBar()->isVisible());
        // The comments kept their board and were not asked for again, and the
        // chosen range stays for the next look at Performance.
        QVERIFY(board);
        QCOMPARE(ratingsSent().size(), 1);
        QCOMPARE(page->from(), QStringLiteral("2026-04-20"));
        click(pill(page, 1));
        settleLoads();
        // Coming back to a range already loaded sends nothing, so the count stays at 2.
        QCOMPARE(performanceSent().size(), 2);
    }

    void theRangeBarIsCompactOnANarrowPage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::newRow("wide") << 1100 << false;
        QTest::newRow("narrow") << 560 << true;
    }
    void theRangeBarIsCompactOnANarrowPage()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        page->resize(width, 700);
        QVERIFY(showWindow(window, {width, 700}));
        // The bar is hidden on the comments tab, so the page moves to performance before it is
        // measured.
        page->selectTab(1);
        settleLoads();
        // The compact bar is the 38 px icon.
        QCOMPARE(page->rangeBar()->sizeHint().width() == 38, compact);
    }

    void noRatingsSaySo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("vi") << "vi" << "Chưa có khách nào đánh giá.";
        QTest::newRow("en") << "en" << "No customer ratings yet.";
    }
    void noRatingsSaySo()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // The empty list and the language are both set before the page exists, so its first load
        // and its first texts already use them.
        ratings = {};
        runTask(setAppLocale(*f->container, AppLocale(language)));
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        QVERIFY(showWindow(window, {1000, 700}));
        settleLoads();
        auto *empty = page->commentsBody()->findChild<EmptyState *>(QStringLiteral("customer-comments-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->messageLabel()->text(), text);
        // The empty face replaces the board; an empty board must not stand beside it.
        QVERIFY(!page->commentsBody()->findChild<CustomerRatingsBoard *>());
    }

    void aFailureShowsItsSentenceAndRetryLoadsAgain()
    {
        // Set before the page is made, so the very first load fails and there are no earlier
        // ratings to fall back on.
        ratingsFailWith = 503;
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        QVERIFY(showWindow(window, {1000, 700}));
        // Each poll moves the fixture's clock by five seconds, so delays kept on that clock pass
        // without being waited out in real time.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::seconds(5));
            return page->commentsBody()->findChild<QWidget *>(QStringLiteral("failedFace")) != nullptr;
        }));
        // The performance tab is not touched by it.
        QVERIFY(QTest::qWaitFor([&] {
            return page->performanceBody()->findChild<QWidget *>(QStringLiteral("performance-row-0")) != nullptr;
        }));
        auto *face = page->commentsBody()->findChild<QWidget *>(QStringLiteral("failedFace"));
        QVERIFY(!face->findChildren<QLabel *>().isEmpty());
        auto *retry = face->findChild<SecondaryButton *>();
        QVERIFY(retry);
        ratingsFailWith = 0;
        // Counted here rather than assumed, since the failing phase may have sent more than one
        // request. What matters is that the click adds exactly one.
        const qsizetype before = ratingsSent().size();
        click(retry);
        settleLoads();
        QCOMPARE(ratingsSent().size(), before + 1);
        QCOMPARE(page->commentsBody()->findChildren<CustomerRatingCard *>().size(), 3);

        // A failed reload keeps the ratings shown.
        ratingsFailWith = 503;
        f->container->invalidate(customerRatingsProvider);
        // The wait is on the provider's error because the cards look the same before and after a
        // failed reload; checking them too early would prove nothing.
        QVERIFY(QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::seconds(5));
            return bool(f->container->read(customerRatingsProvider).error);
        }));
        QCOMPARE(page->commentsBody()->findChildren<CustomerRatingCard *>().size(), 3);
    }

    void refreshReloadsWhatIsShownAndLeavesTheRestStale()
    {
        QWidget window;
        CustomerRatingsPage *page = makePage(window);
        QVERIFY(showWindow(window, {1000, 700}));
        settleLoads();
        page->selectTab(1);
        page->setRange(QStringLiteral("2026-04-20"), QStringLiteral("2026-05-02"));
        settleLoads();
        // The opening range and the one from 20 April have each been loaded once.
        QCOMPARE(performanceSent().size(), 2);
        page->pageRefresh()->refresh();
        settleLoads();
        // The comments are reloaded although performance is the tab on show: the count goes from 1
        // to 2.
        QCOMPARE(ratingsSent().size(), 2);
        // The range on show is asked again at once; the earlier one went
        // stale and is asked when it is shown again.
        QCOMPARE(performanceSent().size(), 3);
        QCOMPARE(performanceSent().at(2).queryValue(QStringLiteral("from")), QStringLiteral("2026-04-20"));
        // Back to the range the page opened with, which was loaded before the refresh. The fourth
        // request shows that its old answer was not simply reused.
        page->setRange(QStringLiteral("2026-04-03"), QStringLiteral("2026-05-02"));
        settleLoads();
        QCOMPARE(performanceSent().size(), 4);
        QCOMPARE(performanceSent().at(3).queryValue(QStringLiteral("from")), QStringLiteral("2026-04-03"));
    }
};

QUOVEN_TEST(CustomerRatingsPageTest)
#include "CustomerRatingsPageTest.moc"
