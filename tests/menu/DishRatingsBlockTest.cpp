/*
 * Checks the dish ratings report on screen, from the block that loads it to the dialog with one
 * dish's ratings. DishRatingsBlock asks the server for a range and a sort and shows the report or
 * a failure; clicking a dish row opens the feed dialog, which asks for its own pages. The board,
 * the distribution bar and the text helpers are also tested by themselves with data made here,
 * which needs no answer from the server. Widgets are mostly found by object name, so renaming one
 * breaks a test. Where a request must not be sent, the traffic is settled first and then counted.
 */
#include "menu/DishRatingRules.h"
#include "menu/MenuTestKit.h"
#include "menu/ui/DishRatingFeedPanel.h"
#include "menu/ui/DishRatingsBlock.h"
#include "menu/ui/DishRatingsBoard.h"
#include "menu/ui/RatingDistributionBar.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"

#include <QJsonArray>
#include <QLabel>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

const QString ratingsRoute = QStringLiteral("/stores/s-1/reports/dish-ratings");
const QString ratingsFeedRoute = QStringLiteral("/stores/s-1/reports/dish-ratings/feed");

DishRatingRow boardRow(std::optional<QString> id, const QString &name, double average)
{
    DishRatingRow row;
    row.menuItemId = std::move(id);
    row.itemName = name;
    row.count = 8;
    row.average = average;
    // Counts run from 1★ to 5★ and add up to the 8 above. The average is passed in and need not
    // agree with them: their own mean is (2×1 + 6×5) / 8 = 4.
    row.distribution = {2, 0, 0, 0, 6};
    row.lowShare = 0.125;
    row.topTags = {TagCount{QStringLiteral("BLAND"), 3}};
    return row;
}

DishRatingsReport boardReport()
{
    DishRatingsReport report;
    // The totals are set apart from the rows, which count 8 each, so a summary worked out from the
    // rows instead of read from the report would show. A total of 1 also brings out the singular
    // text.
    report.totalRatings = 1;
    report.average = 5;
    // One dish sits just below 3 and has an id, the other is exactly 3 and has none: the edge of
    // the low colour and both ways of keying a row.
    report.items = {boardRow(QStringLiteral("mon-01"), QStringLiteral("Phở bò"), 2.95),
                    boardRow(std::nullopt, QStringLiteral("Gỏi cuốn"), 3.0)};
    return report;
}

QJsonObject reportJsonOf(int rows)
{
    // Distribution, low share and tags are left out, so the block has to cope with a report that
    // lacks them. Each row counts 4, hence the total of rows × 4.
    QJsonArray items;
    for (int i = 0; i < rows; ++i)
        items.append(QJsonObject{{QStringLiteral("menu_item_id"), QStringLiteral("mon-%1").arg(i)},
                                 {QStringLiteral("item_name"), QStringLiteral("Món %1").arg(i)},
                                 {QStringLiteral("count"), 4},
                                 {QStringLiteral("average"), 4.5}});
    return QJsonObject{{QStringLiteral("total_ratings"), rows * 4}, {QStringLiteral("average"), 4.5},
                       {QStringLiteral("items"), items}};
}

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    // A missing label gives a marker text, so the comparison fails and says so instead of
    // following a null pointer.
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace

// The dish ratings block, its board and a dish's feed dialog, driven by real
// events offscreen against the stand-in.
class DishRatingsBlockTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MenuFixture> f;

    QList<standin::RecordedRequest> reportRequests() const
    {
        return f->server().requestsTo(QStringLiteral("GET"), ratingsRoute);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<MenuFixture>(); }
    void cleanup()
    {
        // The dialogs go before the fixture, since they were opened with its container; then
        // events left over are run before the next test.
        deleteDialogRoutes();
        f.reset();
        QCoreApplication::processEvents();
    }

    void eachChipLoadsItsSortAndTheSelectedOneSendsNothing()
    {
        f->server().on(QStringLiteral("GET"), ratingsRoute, Reply::json(reportJsonOf(2)));
        QWidget window;
        // The window is the parent and deletes the block, so it is never deleted here. The same
        // holds for the boards and bars of the other tests.
        auto *block = new DishRatingsBlock(f->container(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"),
                                           &window);
        block->resize(800, 600);
        QVERIFY(showWindow(window, {800, 600}));
        QCOMPARE(block->sortChips().size(), 3);
        QCOMPARE(block->sortChips().first()->objectName(), QStringLiteral("dish-sort-worst"));
        QVERIFY(block->sortChips().first()->isSelected());
        // This face stands in until the report comes, so it is looked for before the wait below.
        QVERIFY(block->findChild<QWidget *>(QStringLiteral("dish-ratings-khung-cho")));
        QVERIFY(QTest::qWaitFor([&] { return block->findChild<QWidget *>(QStringLiteral("dish-ratings-tong")); }));
        QCOMPARE(reportRequests().size(), 1);
        QCOMPARE(reportRequests().at(0).query.toString(QUrl::FullyEncoded),
                 QStringLiteral("from=2026-12-01&to=2026-12-16&sort=worst"));

        click(block->findChild<ChoicePill *>(QStringLiteral("dish-sort-count")));
        QVERIFY(QTest::qWaitFor([&] { return reportRequests().size() == 2; }));
        QCOMPARE(reportRequests().at(1).queryValue(QStringLiteral("sort")), QStringLiteral("count"));
        // The key joins the range and the sort, so it changes with each thing the request depends
        // on.
        QCOMPARE(block->key(), QStringLiteral("2026-12-01|2026-12-16|count"));
        // The first click's posted work is run so that the second click meets the chip as already
        // selected.
        runPostedWork();
        click(block->findChild<ChoicePill *>(QStringLiteral("dish-sort-count")));
        QVERIFY(settleRequests(f->server()));
        QCOMPARE(reportRequests().size(), 2);

        // A new range keeps the sort.
        block->setRange(QStringLiteral("2026-12-10"), QStringLiteral("2026-12-16"));
        QVERIFY(QTest::qWaitFor([&] { return reportRequests().size() == 3; }));
        QCOMPARE(reportRequests().at(2).query.toString(QUrl::FullyEncoded),
                 QStringLiteral("from=2026-12-10&to=2026-12-16&sort=count"));
    }

    void aRefusalHasNoRetryAndANetworkFailureHasOne_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("403") << true;
        QTest::newRow("network") << false;
    }
    void aRefusalHasNoRetryAndANetworkFailureHasOne()
    {
        QFETCH(bool, refused);
        f->server().on(QStringLiteral("GET"), ratingsRoute,
                       refused ? Reply::error(403, QStringLiteral("FORBIDDEN")) : Reply::failure(standin::Fault::refuse));
        QWidget window;
        auto *block = new DishRatingsBlock(f->container(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"),
                                           &window);
        block->resize(800, 400);
        QVERIFY(showWindow(window, {800, 400}));
        f->settleLoads();
        const bool failed = QTest::qWaitFor([&] {
            // Either face ends the wait, so a wrong one is caught by the button check below and
            // not by a timeout.
            return block->findChild<QWidget *>(QStringLiteral("dish-ratings-tu-choi")) ||
                   block->findChild<QWidget *>(QStringLiteral("failedFace"));
        });
        QVERIFY(failed);
        // Asking again is of no use after a refusal, so a 403 must show no SecondaryButton at all;
        // a connection failure must show at least one.
        QCOMPARE(block->findChildren<SecondaryButton *>().isEmpty(), refused);
        const QList<QLabel *> labels = block->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == QStringLiteral("Đã có lỗi xảy ra"); }));
    }

    void theBoardsFormFollowsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layout");
        // Each limit is tried on both sides: 760 is the first width with the distribution, 520 the
        // first that is still a table.
        QTest::newRow("760 has the distribution") << 760 << int(DishTableLayout::day);
        QTest::newRow("759 has not") << 759 << int(DishTableLayout::vua);
        QTest::newRow("520 is still a table") << 520 << int(DishTableLayout::vua);
        QTest::newRow("519 gives cards") << 519 << int(DishTableLayout::the);
    }
    void theBoardsFormFollowsItsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, layout);
        QWidget window;
        auto *board = new DishRatingsBoard(boardReport(), AppLocalizationsEn(), {}, &window);
        board->setGeometry(0, 0, width, 500);
        QVERIFY(showWindow(window, {width, 500}));
        QCOMPARE(int(board->currentLayout()), layout);
        QCoreApplication::processEvents();
        // Both table forms have a header, cards have none; at 759 there is a header but no
        // distribution.
        QCOMPARE(bool(board->findChild<QWidget *>(QStringLiteral("dish-ratings-header"))),
                 layout != int(DishTableLayout::the));
        QCOMPARE(bool(board->findChild<QWidget *>(QStringLiteral("dish-ratings-phan-bo"))),
                 layout == int(DishTableLayout::day));
        QVERIFY(board->findChild<QWidget *>(QStringLiteral("dish-row-mon-01")));
        // A dish without an id is keyed by "ten:" and its name, which keeps it apart from ids and
        // gives its row and its label a stable name.
        QVERIFY(board->findChild<QWidget *>(QStringLiteral("dish-row-ten:Gỏi cuốn")));
        QCOMPARE(labelText(board, QStringLiteral("dish-removed-ten:Gỏi cuốn")), QStringLiteral("Removed from the menu"));
    }

    void averagesSummaryAndReason()
    {
        QWidget window;
        auto *board = new DishRatingsBoard(boardReport(), AppLocalizationsEn(), {}, &window);
        board->setGeometry(0, 0, 800, 400);
        QVERIFY(showWindow(window, {800, 400}));
        auto *below = board->findChild<QLabel *>(QStringLiteral("dish-avg-mon-01"));
        auto *three = board->findChild<QLabel *>(QStringLiteral("dish-avg-ten:Gỏi cuốn"));
        QVERIFY(below && three);
        // 2.95 reads as 3.0 but is still coloured as low: the colour comes from the average
        // itself, not from the rounded text. The dish at exactly 3.0 is not low.
        QCOMPARE(below->text(), QStringLiteral("3.0"));
        QCOMPARE(below->palette().color(QPalette::WindowText), QColor(0xB2, 0x33, 0x25));
        QVERIFY(three->palette().color(QPalette::WindowText) != QColor(0xB2, 0x33, 0x25));
        QCOMPARE(labelText(board, QStringLiteral("dish-ratings-tong")), QStringLiteral("1 rating · avg 5.0★"));
        QCOMPARE(labelText(board, QStringLiteral("dish-reason-mon-01")), QStringLiteral("Bland · 3"));
        const QList<QLabel *> labels = board->findChildren<QLabel *>();
        // The share of 0.125 is 12.5 %, shown as 13. The label is searched for by its text among
        // all the board's labels.
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == QStringLiteral("1–2★: 13%"); }));
    }

    void texts_data()
    {
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("summary");
        QTest::newRow("one, en") << false << qint64(1) << 5.0 << "1 rating · avg 5.0★";
        QTest::newRow("one, vi") << true << qint64(1) << 5.0 << "1 lượt · TB 5,0★";
        // 4.25 lies exactly between two tenths and must go up to 4.3; rounding half to even would
        // give 4.2. The total is written without a thousands separator.
        QTest::newRow("many, en") << false << qint64(1234) << 4.25 << "1234 ratings · avg 4.3★";
        QTest::newRow("many, vi") << true << qint64(12) << 4.5 << "12 lượt · TB 4,5★";
    }
    void texts()
    {
        QFETCH(bool, vietnamese);
        QFETCH(qint64, total);
        QFETCH(double, average);
        QFETCH(QString, summary);
        const AppLocalizations texts = vietnamese ? AppLocalizations(AppLocalizationsVi()) : AppLocalizationsEn();
        QCOMPARE(dishRatingsSummaryText(texts, total, average), summary);
    }

    void reasonsAndKeys()
    {
        const AppLocalizationsVi vi;
        QCOMPARE(dishReasonLabel(vi, QStringLiteral("WRONG_OPTION")), QStringLiteral("Làm sai yêu cầu/tuỳ chọn"));
        QCOMPARE(dishReasonTone(QStringLiteral("TASTY")), ChipTone::success);
        QCOMPARE(dishReasonTone(QStringLiteral("NOT_HOT")), ChipTone::warning);
        // A code with no label of its own falls back to the text for other reasons and a neutral
        // tone, so a reason the app does not know is not shown as a raw code.
        QCOMPARE(dishReasonLabel(vi, QStringLiteral("SERVICE_SLOW")), QStringLiteral("Lý do khác"));
        QCOMPARE(dishReasonTone(QStringLiteral("SERVICE_SLOW")), ChipTone::neutral);
        QCOMPARE(lowSharePercent(0.125), 13);
        QCOMPARE(dishRowKey(boardRow(std::nullopt, QStringLiteral("Chè"), 4)), QStringLiteral("ten:Chè"));
    }

    void theDistributionsSegments()
    {
        QWidget window;
        auto *spread = new RatingDistributionBar({2, 0, 0, 0, 6}, 8, &window);
        // Counts of zero with a total of 8: no segment may be made from the total alone.
        auto *none = new RatingDistributionBar({0, 0, 0, 0, 0}, 8, &window);
        spread->setGeometry(0, 0, 400, 8);
        none->setGeometry(0, 20, 400, 8);
        QVERIFY(showWindow(window, {400, 40}));
        QCOMPARE(spread->shareOf(1), 0.25);
        QCOMPARE(spread->shareOf(5), 0.75);
        auto *one = spread->findChild<QWidget *>(QStringLiteral("dish-dist-1"));
        auto *five = spread->findChild<QWidget *>(QStringLiteral("dish-dist-5"));
        QVERIFY(one && five);
        // A score nobody gave has no segment, yet it is still named in the accessible text below.
        QVERIFY(!spread->findChild<QWidget *>(QStringLiteral("dish-dist-2")));
        // The bar is 400 wide: a quarter is 100 and three quarters 300, with one pixel allowed for
        // rounding.
        QVERIFY(qAbs(one->width() - 100) <= 1);
        QVERIFY(qAbs(five->width() - 300) <= 1);
        QVERIFY(none->findChildren<QWidget *>().isEmpty());
        QCOMPARE(spread->accessibleName(), QStringLiteral("1★ 2, 2★ 0, 3★ 0, 4★ 0, 5★ 6"));
    }

    void aDishOpensItsFeedWhichLoadsPageByPage()
    {
        f->server().on(QStringLiteral("GET"), ratingsRoute, Reply::json(QJsonObject{
            {QStringLiteral("total_ratings"), 60}, {QStringLiteral("average"), 4.0},
            {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("menu_item_id"), QStringLiteral("mon-01")},
                                                             {QStringLiteral("item_name"), QStringLiteral("Phở bò")},
                                                             {QStringLiteral("count"), 60},
                                                             {QStringLiteral("average"), 4.0},
                                                             {QStringLiteral("distribution"), QJsonArray{1, 2, 3, 4, 50}}}}}}));
        f->server().on(QStringLiteral("GET"), ratingsFeedRoute, [](const standin::RecordedRequest &request) {
            // The first request has no cursor and gets r0 to r49, the next gets r50 to r59:
            // together the 60 the report counts.
            const bool second = request.hasQueryItem(QStringLiteral("before"));
            QJsonArray ratings;
            for (int i = 0; i < (second ? 10 : 50); ++i) {
                const int n = second ? 50 + i : i;
                QJsonObject rating{{QStringLiteral("id"), QStringLiteral("r%1").arg(n)},
                                   {QStringLiteral("menu_item_id"), QStringLiteral("mon-01")},
                                   {QStringLiteral("item_name"), QStringLiteral("Phở bò")},
                                   {QStringLiteral("score"), 4},
                                   {QStringLiteral("tags"), QJsonArray{QStringLiteral("TASTY")}},
                                   {QStringLiteral("comment"), n == 0 ? QStringLiteral("Ngon") : QString()},
                                   {QStringLiteral("created_at"), QStringLiteral("2026-12-15T03:05:00Z")}};
                // Staff names come in three ways: two names on r0, an empty list on r1 and no key
                // on the rest. An empty list must show no line, which is checked on r1 below.
                if (n == 0)
                    rating.insert(QStringLiteral("staff_names"), QJsonArray{QStringLiteral("Bếp Hùng"), QStringLiteral("Lan")});
                if (n == 1)
                    rating.insert(QStringLiteral("staff_names"), QJsonArray{});
                ratings.append(rating);
            }
            QJsonObject reply{{QStringLiteral("ratings"), ratings}};
            // Only page one names a cursor; its absence on page two is what takes the button away.
            if (!second)
                reply.insert(QStringLiteral("next_before"), QStringLiteral("r49"));
            return Reply::json(reply);
        });
        QWidget window;
        auto *block = new DishRatingsBlock(f->container(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-16"),
                                           &window);
        block->resize(900, 600);
        QVERIFY(showWindow(window, {900, 600}));
        QWidget *row = nullptr;
        // The row is looked up anew on each turn of the wait, since it exists only once the report
        // is in, and it must be visible to take the click.
        QVERIFY(QTest::qWaitFor([&] { return (row = block->findChild<QWidget *>(QStringLiteral("dish-row-mon-01")))
                                          && row->isVisible(); }));
        click(row);
        // r49 is the last row of page one, so finding it means the page is complete.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("dish-feed-r49")) != nullptr; }));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("dish-feed-tong"))->text(), QStringLiteral("60 lượt · 4,0★"));
        // The report lists 1★ first, the dialog 5★ first: the array 1, 2, 3, 4, 50 is read
        // backwards.
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("dish-feed-dist"))->text(),
                 QStringLiteral("5★ 50 · 4★ 4 · 3★ 3 · 2★ 2 · 1★ 1"));
        // Tests pin the zone to UTC+7.
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("dish-feed-time-r0"))->text(), QStringLiteral("15/12 10:05"));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("dish-feed-bep-r0"))->text(), QStringLiteral("Bếp làm: Bếp Hùng, Lan"));
        QVERIFY(!inOpenDialogs(QStringLiteral("dish-feed-bep-r1")));
        QVERIFY(inOpenDialogs(QStringLiteral("dish-feed-comment-r0")));
        QVERIFY(!inOpenDialogs(QStringLiteral("dish-feed-comment-r1")));
        QWidget *more = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (more = inOpenDialogs(QStringLiteral("dish-feed-more"))) && more->isVisible(); }));
        click(more);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("dish-feed-r59")) != nullptr; }));
        // The button is waited for separately, as it may outlast the arrival of the last row.
        QTRY_VERIFY_WITH_TIMEOUT(!inOpenDialogs(QStringLiteral("dish-feed-more")), 20000);
        QVERIFY(!inOpenDialogs(QStringLiteral("dish-feed-empty")));
        const QList<standin::RecordedRequest> feed = f->server().requestsTo(QStringLiteral("GET"), ratingsFeedRoute);
        QCOMPARE(feed.size(), 2);
        QVERIFY(!feed.at(0).hasQueryItem(QStringLiteral("before")));
        QCOMPARE(feed.at(1).queryValue(QStringLiteral("before")), QStringLiteral("r49"));
    }

    void anEmptyFeedShowsItsNoteAndALateAnswerAfterCloseIsIgnored()
    {
        TrafficCapture traffic;
        f->server().on(QStringLiteral("GET"), ratingsFeedRoute,
                       Reply::json(QJsonObject{{QStringLiteral("ratings"), QJsonArray{}}}));
        QWidget window;
        QVERIFY(showWindow(window, {800, 600}));
        DishRatingRow row = boardRow(QStringLiteral("mon-01"), QStringLiteral("Phở bò"), 4);
        // The feed's answer is held back while its loading face is looked at.
        f->server().holdAnswers(ratingsFeedRoute);
        openDishRatingFeed(&window, f->container(), row, QString(), QString());
        // One answer held means the request has reached the server, so the dialog stays in its
        // loading face until the release.
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("dish-feed-loading")) != nullptr; }));
        QVERIFY(!inOpenDialogs(QStringLiteral("dish-feed-empty")));
        f->server().releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("dish-feed-empty")) != nullptr; }));
        QVERIFY(!inOpenDialogs(QStringLiteral("dish-feed-more")));
        openDialogRoutes().first()->dismiss();

        // Open again and close before the answer comes.
        f->server().holdAnswers(ratingsFeedRoute);
        DialogRoute *again = openDishRatingFeed(&window, f->container(), row, QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(f->server().answersHeld(), 1, 20000);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("dish-feed-loading")) != nullptr; }));
        // The pointer turns null when the route is destroyed. Waiting for that, and not just for
        // the dismissal, makes sure the answer comes when the dialog is really gone.
        QPointer<DialogRoute> gone(again);
        again->dismiss();
        QVERIFY(QTest::qWaitFor([&] { return gone.isNull(); }));
        f->server().releaseHeldAnswers();
        // The late answer reaches the client, which would show it now.
        QTRY_VERIFY_WITH_TIMEOUT(endsSeenByClient(ratingsFeedRoute) >= 2, 20000);
        QVERIFY(settleRequests(f->server()));
        QCOMPARE(f->server().requestsTo(QStringLiteral("GET"), ratingsFeedRoute).size(), 2);
        QVERIFY(openDialogRoutes().isEmpty());
    }

    // Ratings of a dish since removed, under the name of one on the menu.
    void aRemovedDishsFeedSaysWhoseItIs_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("title");
        QTest::newRow("on the menu") << false << QStringLiteral("Gỏi cuốn");
        QTest::newRow("removed") << true << QStringLiteral("Gỏi cuốn · Đã xoá khỏi thực đơn");
    }
    void aRemovedDishsFeedSaysWhoseItIs()
    {
        QFETCH(bool, removed);
        QFETCH(QString, title);
        f->server().on(QStringLiteral("GET"), ratingsFeedRoute, Reply::json(QJsonObject{{QStringLiteral("ratings"), QJsonArray{}}}));
        QWidget window;
        QVERIFY(showWindow(window, {800, 600}));
        // The name is the same in both rows of data; only the missing id makes the dish a removed
        // one, so the title cannot be chosen by the name.
        const DishRatingRow row = boardRow(removed ? std::nullopt : std::optional<QString>(QStringLiteral("mon-02")),
                                           QStringLiteral("Gỏi cuốn"), 4);
        openDishRatingFeed(&window, f->container(), row, QString(), QString());
        QVERIFY(QTest::qWaitFor([&] { return openDialogShows(title); }));
        openDialogRoutes().first()->dismiss();
    }
};

QUOVEN_TEST(DishRatingsBlockTest)
#include "DishRatingsBlockTest.moc"
