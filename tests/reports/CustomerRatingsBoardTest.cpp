/*
 * Each rule is checked twice where it can be: first on the free functions that turn ratings into
 * figures and texts, then on the card or board widget that shows them. Table slots pair a _data
 * function with the slot of the same name, and each row carries its input beside the expected text
 * in Vietnamese and English. Widgets are examined by object name through findChild, so those names
 * are part of what the tests depend on. The layout slot needs a window that is really shown, while
 * the card slots build a card without showing it.
 */
#include "reports/CustomerRatingTexts.h"
#include "reports/ui/CustomerRatingsBoard.h"
#include "ui/StatusChip.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"

#include <QLabel>

using namespace quoven;
using namespace quoven::test;

namespace {

// Leaves comment and createdAt at their defaults, so a rating built here has no words and no time
// unless the test sets them afterwards.
CustomerRating customerRatingOf(qint64 score, const QString &scope = {}, const QStringList &tags = {},
                                const QString &staff = {})
{
    CustomerRating r;
    r.score = score;
    r.scope = scope;
    r.tags = tags;
    r.staffName = staff;
    return r;
}

}  // namespace

// The customer comments board and its texts: the summary, the time labels
// (TZ pinned to UTC+7 by the test runner), the scope chip, who served, the
// tags, and the layout by width.
class CustomerRatingsBoardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QList<int>>("stars");  // 1 to 5
        QTest::newRow("none") << QList<int>{} << "0,0" << QList<int>{0, 0, 0, 0, 0};
        // Three fives and eight fours make 47, and 47 / 11 is 4.27; one decimal gives 4,3, with a
        // comma as the separator.
        QTest::newRow("4.27 rounds to 4,3") << QList<int>{5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4} << "4,3"
                                          << QList<int>{0, 0, 0, 8, 3};
        // 17 / 4 is exactly 4.25, a true tie in binary as well, so this row tells rounding half up
        // (4,3) from rounding half to even (4,2).
        QTest::newRow("4.25 rounds up") << QList<int>{5, 4, 4, 4} << "4,3" << QList<int>{0, 0, 0, 3, 1};
        // Both ratings stay in the count, so the average is 5 / 2 = 2,5 and the one five has a
        // share of 1/2. The shares of the five rows then add up to less than 1.
        QTest::newRow("a 0 lowers the average, fills no row") << QList<int>{5, 0} << "2,5" << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("a 6 raises it, fills no row") << QList<int>{4, 6} << "5,0" << QList<int>{0, 0, 0, 1, 0};
        QTest::newRow("every star") << QList<int>{1, 2, 3, 4, 5} << "3,0" << QList<int>{1, 1, 1, 1, 1};
    }
    void summary()
    {
        QFETCH(QList<int>, scores);
        QFETCH(QString, average);
        QFETCH(QList<int>, stars);
        QList<CustomerRating> ratings;
        for (int score : scores)
            ratings << customerRatingOf(score);
        const CustomerRatingsSummary s = summariseCustomerRatings(ratings);
        // The count covers every rating given, including scores outside 1 to 5 that have no star
        // row.
        QCOMPARE(s.count, int(scores.size()));
        QCOMPARE(ratingAverageText(s.average), average);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(s.stars.at(std::size_t(i)), stars.at(i));
            // The divisor is the number of all ratings, not the sum of the star rows. With no
            // ratings the expected share is 0 rather than the result of 0 / 0.
            const double share = scores.isEmpty() ? 0.0 : double(stars.at(i)) / double(scores.size());
            // The array counts from 0 but shareOf takes the star itself: index 4 in stars goes
            // with shareOf(5).
            QCOMPARE(s.shareOf(i + 1), share);
        }
    }

    void averageOf427()
    {
        QCOMPARE(ratingAverageText(4.27), QStringLiteral("4,3"));
        QCOMPARE(ratingAverageText(4.0), QStringLiteral("4,0"));
    }

    void timeLabel_data()
    {
        QTest::addColumn<QDateTime>("createdAt");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        // Now: 16 Dec 2026, 09:00 at UTC+7.
        QTest::newRow("earlier today") << QDateTime(QDate(2026, 12, 16), QTime(0, 40), QTimeZone(7 * 3600)) << "00:40"
                                       << "00:40";
        // 18:05 UTC plus seven hours is 01:05 on 16 December, so both the day and the hour have to
        // be converted before they are compared with now.
        QTest::newRow("today, sent in UTC, still yesterday there")
            << QDateTime(QDate(2026, 12, 15), QTime(18, 5), Qt::UTC) << "01:05" << "01:05";
        // This moment lies 14 hours after now. Sharing the calendar day is enough to get the hour;
        // being in the past is not required.
        QTest::newRow("later today") << QDateTime(QDate(2026, 12, 16), QTime(23, 0), QTimeZone(7 * 3600)) << "23:00"
                                     << "23:00";
        // Only about nine hours before now, yet a day earlier on the calendar: the label goes by
        // dates, not by 24 hour spans.
        QTest::newRow("yesterday late") << QDateTime(QDate(2026, 12, 15), QTime(23, 59), QTimeZone(7 * 3600))
                                        << "Hôm qua" << "Yesterday";
        QTest::newRow("three days ago") << QDateTime(QDate(2026, 12, 13), QTime(12, 0), QTimeZone(7 * 3600)) << "13/12"
                                        << "13/12";
        // Four days short of a year ago, so the year is added because the calendar year differs,
        // not because a full year has gone by.
        QTest::newRow("last year") << QDateTime(QDate(2025, 12, 20), QTime(12, 0), QTimeZone(7 * 3600)) << "20/12/2025"
                                   << "20/12/2025";
    }
    void timeLabel()
    {
        QFETCH(QDateTime, createdAt);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // The moment is passed in rather than read from a clock, which keeps the rows true on
        // whatever day the tests run.
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 0), QTimeZone(7 * 3600));
        QCOMPARE(ratingTimeLabel(AppLocalizationsVi(), createdAt, now), vi);
        QCOMPARE(ratingTimeLabel(AppLocalizationsEn(), createdAt, now), en);
    }

    void scopeAndServedBy_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("chipVi");  // "" when no chip
        QTest::addColumn<QString>("chipEn");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("servedVi");
        QTest::addColumn<QString>("servedEn");
        QTest::newRow("service") << "SERVICE" << "Hà" << "Phục vụ" << "Service" << int(ChipTone::primary)
                                 << "Phục vụ: Hà" << "Served by: Hà";
        QTest::newRow("whole meal, no staff") << "WHOLE" << "" << "Cả bữa" << "Whole meal" << int(ChipTone::neutral)
                                              << "Phục vụ: Không rõ nhân viên" << "Served by: Unknown staff";
        // A scope without a label gives no chip, so the tone is never compared and -1 only fills
        // the column.
        QTest::newRow("another scope") << "DELIVERY" << "An" << "" << "" << -1 << "Phục vụ: An" << "Served by: An";
        QTest::newRow("no scope") << "" << "An" << "" << "" << -1 << "Phục vụ: An" << "Served by: An";
    }
    void scopeAndServedBy()
    {
        QFETCH(QString, scope);
        QFETCH(QString, staff);
        QFETCH(QString, chipVi);
        QFETCH(QString, chipEn);
        QFETCH(int, tone);
        QFETCH(QString, servedVi);
        QFETCH(QString, servedEn);
        // value_or folds a missing label into an empty string, the form the table uses for "no
        // chip".
        QCOMPARE(ratingScopeLabel(AppLocalizationsVi(), scope).value_or(QString()), chipVi);
        QCOMPARE(ratingScopeLabel(AppLocalizationsEn(), scope).value_or(QString()), chipEn);
        const auto checkCard = [&](const AppLocalizations &texts, const QString &chip, const QString &served) {
            CustomerRatingCard card(customerRatingOf(4, scope, {}, staff), texts);
            auto *scopeChip = card.findChild<StatusChip *>(QStringLiteral("rating-scope"));
            // Presence is settled before the text and tone are read, so a row without a chip
            // passes here and skips the block below.
            QCOMPARE(scopeChip != nullptr, !chip.isEmpty());
            if (scopeChip) {
                QCOMPARE(scopeChip->text(), chip);
                QCOMPARE(int(scopeChip->tone()), tone);
            }
            QCOMPARE(card.findChild<QLabel *>(QStringLiteral("rating-served-by"))->text(), served);
        };
        checkCard(AppLocalizationsVi(), chipVi, servedVi);
        checkCard(AppLocalizationsEn(), chipEn, servedEn);
    }

    void tagsShowInOrderAnUnknownOneAsItsCode()
    {
        CustomerRatingCard card(customerRatingOf(2, QStringLiteral("WHOLE"),
                                                 {QStringLiteral("SLOW_SERVICE"), QStringLiteral("NICE_MUSIC"),
                                                  QStringLiteral("WRONG_ITEM")}),
                                AppLocalizationsEn());
        QStringList texts;
        QList<int> tones;
        // findChildren also returns the scope chip, which is left out by name. What remains comes
        // in child order, and that order is compared with the order of the tags given.
        for (StatusChip *chip : card.findChildren<StatusChip *>()) {
            if (chip->objectName() == u"rating-scope")
                continue;
            texts << chip->text();
            tones << int(chip->tone());
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Waited too long"), QStringLiteral("NICE_MUSIC"),
                                     QStringLiteral("Wrong item")}));
        QCOMPARE(tones, (QList<int>{int(ChipTone::warning), int(ChipTone::neutral), int(ChipTone::destructive)}));
    }

    void cardShowsTimeOnlyWhenKnownAndCommentOnlyWhenSaid()
    {
        CustomerRating silent = customerRatingOf(5);
        CustomerRatingCard bare(silent, AppLocalizationsVi());
        // The rating has no createdAt and no comment, and the labels must be absent altogether,
        // not merely empty.
        QVERIFY(!bare.findChild<QLabel *>(QStringLiteral("rating-time")));
        QVERIFY(!bare.findChild<QLabel *>(QStringLiteral("rating-comment")));
        CustomerRating said = customerRatingOf(5);
        said.comment = QStringLiteral("Ngon <b>lắm</b>");
        // 400 days is longer than a leap year, so the date falls in an earlier calendar year
        // whatever today is. The label must then take its day/month/year form, which is why two
        // slashes are expected below.
        said.createdAt = QDateTime::currentDateTimeUtc().addDays(-400);
        CustomerRatingCard full(said, AppLocalizationsVi());
        auto *comment = full.findChild<QLabel *>(QStringLiteral("rating-comment"));
        QVERIFY(comment);
        // A customer's words are shown as typed: as plain text the <b> in the sample appears as
        // characters instead of making the word bold.
        QCOMPARE(comment->textFormat(), Qt::PlainText);
        QVERIFY(full.findChild<QLabel *>(QStringLiteral("rating-time"))->text().count(u'/') == 2);
    }

    void summaryBesideTheListFrom900_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // 899 and 900 sit on either side of the switch, so an off-by-one in the comparison fails
        // one of them.
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
        QTest::newRow("narrow") << 480 << false;
    }
    void summaryBesideTheListFrom900()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QList<CustomerRating> ratings{customerRatingOf(5), customerRatingOf(4), customerRatingOf(1)};
        QWidget window;
        auto *board = new CustomerRatingsBoard(ratings, AppLocalizationsEn(), &window);
        board->resize(width, 700);
        QVERIFY(showWindow(window, {width, 700}));
        // The window is given no layout here, so the board's size is set by hand. It is set again
        // after showing so that the width under test is the one in force when isWide is polled.
        board->resize(width, 700);
        QTRY_COMPARE(board->isWide(), wide);
        auto *summary = board->findChild<QWidget *>(QStringLiteral("ratings-summary"));
        auto *list = board->findChild<QWidget *>(QStringLiteral("latest-ratings"));
        QVERIFY(summary && list);
        // Both corners are mapped to the board, because positions relative to different parents
        // could not be compared.
        const QPoint summaryAt = summary->mapTo(board, QPoint(0, 0));
        const QPoint listAt = list->mapTo(board, QPoint(0, 0));
        if (wide) {
            // Strictly greater than left + width - 1 means at or past the right edge: a summary
            // 340 wide at x 0 needs the list at 340 or more.
            QVERIFY(listAt.x() > summaryAt.x() + summary->width() - 1);
            QCOMPARE(board->findChild<QWidget *>(QStringLiteral("ratings-summary-column"))->width(), 340);
        } else {
            QVERIFY(listAt.y() >= summaryAt.y() + summary->height());
        }
        // (5 + 4 + 1) / 3 is 3.33. The comma stays even though the board is built with English
        // texts.
        QCOMPARE(board->findChild<QLabel *>(QStringLiteral("ratings-average"))->text(), QStringLiteral("3,3"));
        QCOMPARE(board->findChild<QLabel *>(QStringLiteral("ratings-count"))->text(), QStringLiteral("3 ratings"));
        QCOMPARE(board->findChildren<CustomerRatingCard *>().size(), 3);
        // Three ratings of three scores: thirds, rounded together to 100.
        QStringList percents;
        for (int stars = 5; stars >= 1; --stars)
            percents << board->findChild<QWidget *>(QStringLiteral("star-share-%1").arg(stars))
                            ->findChild<QLabel *>(QStringLiteral("star-share-percent"))
                            ->text();
        int sum = 0;
        // chopped(1) drops the percent sign so that the rest parses as a number.
        for (const QString &p : std::as_const(percents))
            sum += QStringView(p).chopped(1).toInt();
        QCOMPARE(sum, 100);
        // Rounding each third by itself would give 33 three times and a sum of 99. One of them has
        // to take the spare point, and which one is left open here.
        QVERIFY(percents.count(QStringLiteral("33%")) == 2 && percents.contains(QStringLiteral("34%")));
    }
};

QUOVEN_TEST(CustomerRatingsBoardTest)
#include "CustomerRatingsBoardTest.moc"
