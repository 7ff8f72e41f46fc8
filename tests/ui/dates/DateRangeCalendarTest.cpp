/*
 * Tests the range calendar on its own, without the bar around it. Clicks and keys on day buttons
 * build a pending range, which Done hands to a callback; Reset merely notifies its caller. The
 * fixture records both callbacks and leaves the calendar unchanged, so a test can compare the
 * pending range with what was reported. Days are addressed by their number in the month now shown,
 * so paging changes what a number refers to. Looks, bounds, grid layout and header texts are
 * checked on the same fixture.
 */
#include "ui/dates/DateRangePickerDialog.h"

#include "DateWidgetsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/Buttons.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// The window owns the calendar. The callbacks point into this object, so it must stay where it was
// built.
struct Calendar
{
    QWidget window;
    DateRangePickerDialog *calendar = nullptr;
    QList<std::pair<QDate, QDate>> done;
    int resets = 0;

    Calendar(QDate start, QDate end, QDate last, const AppLocalizations &texts = AppLocalizationsEn())
    {
        DateRangePickerDialog::Settings s;
        s.start = start;
        s.end = end;
        s.lastDate = last;
        s.texts = texts;
        s.onDone = [this](QDate a, QDate b) { done.append({a, b}); };
        s.onReset = [this] { ++resets; };
        calendar = new DateRangePickerDialog(std::move(s), &window);
        // The window has no layout, so the calendar is placed by hand, with the height it asks for
        // at this width. The grid test calculates with the same 456.
        calendar->setGeometry(0, 0, 456, calendar->heightForWidth(456));
    }
    // Looks the button up anew on every tap, so no pointer is held across a change of the
    // calendar.
    void tap(int day) { click(calendar->dayButton(day)); }
};

}  // namespace

// The range calendar, driven by clicks and keys.
class DateRangeCalendarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { overrideAnimationsDisabled(true); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void tapsBuildTheRange_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("start");
        // No day has the number 0, so it can stand for a missing end in an int column.
        QTest::addColumn<int>("end");  // 0: no end yet
        QTest::addColumn<int>("doneFrom");
        QTest::addColumn<int>("doneTo");
        // With just a start picked, Done still reports a full range, the start day being both
        // ends: 20 to 20.
        QTest::newRow("a tap on a complete range begins anew") << QList<int>{20} << 20 << 0 << 20 << 20;
        QTest::newRow("later second tap ends it") << QList<int>{10, 12} << 10 << 12 << 10 << 12;
        // The 10th becomes the start, then the earlier 5th takes its place and the 10th becomes
        // the end.
        QTest::newRow("earlier second tap swaps") << QList<int>{10, 5} << 5 << 10 << 5 << 10;
        QTest::newRow("same day twice") << QList<int>{7, 7} << 7 << 7 << 7 << 7;
        // The first two taps complete 5 to 10, so the third finds a complete range and begins a
        // new one at the 20th.
        QTest::newRow("third tap starts over") << QList<int>{10, 5, 20} << 20 << 0 << 20 << 20;
    }
    void tapsBuildTheRange()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, doneFrom);
        QFETCH(int, doneTo);
        // Starts from a complete range, 1 to 31 May, so the first tap in each row begins anew.
        Calendar c(QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 12, 31));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        for (int day : taps)
            c.tap(day);
        QCOMPARE(c.calendar->startDay(), QDate(2024, 5, start));
        QCOMPARE(c.calendar->endDay(), end ? std::optional<QDate>(QDate(2024, 5, end)) : std::nullopt);
        click(c.calendar->doneButton());
        // One press of Done must report exactly once; this also guards the indexing below.
        QCOMPARE(c.done.size(), 1);
        QCOMPARE(c.done[0].first, QDate(2024, 5, doneFrom));
        QCOMPARE(c.done[0].second, QDate(2024, 5, doneTo));
    }

    void dayLooksFollowTheRange()
    {
        Calendar c(QDate(2024, 5, 3), QDate(2024, 5, 6), QDate(2024, 5, 20));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        const auto *startDay = c.calendar->dayButton(3);
        // A colour made from a plain RGB number is opaque, so the comparison covers the alpha as
        // well.
        QCOMPARE(startDay->shownFill(), QColor(0x0F211D));
        QCOMPARE(startDay->shownNumberColour(), QColor(Qt::white));
        QCOMPARE(startDay->shownWeight(), 700);
        // The end day shares its fill with the days in between; its heavier weight is what sets it
        // apart. The start day alone is dark with a white number.
        QCOMPARE(c.calendar->dayButton(6)->shownFill(), QColor(0xE3EFFA));
        QCOMPARE(c.calendar->dayButton(6)->shownWeight(), 700);
        QCOMPARE(c.calendar->dayButton(4)->shownFill(), QColor(0xE3EFFA));
        QCOMPARE(c.calendar->dayButton(4)->shownWeight(), 500);
        // Days outside the range have no fill. Only the alpha is compared, since the colour of a
        // fully transparent fill is never seen.
        QCOMPARE(c.calendar->dayButton(10)->shownFill().alpha(), 0);
        // The 21st is one day past the last date, so its number is muted.
        QCOMPARE(c.calendar->dayButton(21)->shownNumberColour(), QColor(0x5D6F6A));
    }

    // Days after the last date, and before 2020, are muted and ignore taps;
    // the page buttons move without bounds.
    void daysOutsideTheBoundsIgnoreTaps()
    {
        Calendar c(QDate(2024, 5, 10), QDate(2024, 5, 12), QDate(2024, 5, 15));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        QVERIFY(!c.calendar->dayButton(16)->isDayEnabled());
        // Had this tap counted, the complete range would have started over at the 16th with no
        // end. Both ends staying put shows it was ignored.
        c.tap(16);
        QCOMPARE(c.calendar->startDay(), QDate(2024, 5, 10));
        QCOMPARE(c.calendar->endDay(), std::optional<QDate>(QDate(2024, 5, 12)));

        click(c.calendar->nextButton());
        QCOMPARE(c.calendar->shownMonth(), QDate(2024, 6, 1));
        // Paging past the last date is allowed, but the days found there stay closed.
        QVERIFY(!c.calendar->dayButton(1)->isDayEnabled());

        Calendar early(QDate(2020, 1, 5), QDate(2020, 1, 5), QDate(2024, 5, 15));
        QVERIFY(showWindow(early.window, QSize(520, 640)));
        // Goes one page below the lower bound: December 2019 can be shown, yet its 31st cannot be
        // picked.
        click(early.calendar->previousButton());
        QCOMPARE(early.calendar->shownMonth(), QDate(2019, 12, 1));
        QVERIFY(!early.calendar->dayButton(31)->isDayEnabled());
        early.tap(31);
        QCOMPARE(early.calendar->startDay(), QDate(2020, 1, 5));
        click(early.calendar->nextButton());
        // The lower bound is inclusive, so 1 January 2020 itself is open.
        QVERIFY(early.calendar->dayButton(1)->isDayEnabled());
    }

    void monthGridStartsOnMonday_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("days");
        // The blanks before the 1st are its weekday number less one, with Monday as 1: a Sunday
        // gives 7 - 1 = 6.
        QTest::newRow("1st on a Sunday") << QDate(2024, 9, 1) << 6 << 30;
        QTest::newRow("1st on a Monday") << QDate(2024, 1, 1) << 0 << 31;
        QTest::newRow("leap February") << QDate(2024, 2, 1) << 3 << 29;
        QTest::newRow("plain February") << QDate(2023, 2, 1) << 2 << 28;
    }
    void monthGridStartsOnMonday()
    {
        QFETCH(QDate, month);
        QFETCH(int, blanks);
        QFETCH(int, days);
        // Start and end are the same day, the 1st, so the calendar opens on the month under test.
        // The last date lies years ahead of every row.
        Calendar c(month, month, QDate(2030, 1, 1));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        QCOMPARE(DateRangePickerDialog::leadingBlankCells(month), blanks);
        // There is one button for each day of the month; blank cells get none.
        QCOMPARE(c.calendar->dayButtons().size(), days);
        QCOMPARE(c.calendar->cellOf(1), QPoint(blanks, 0));
        // The 1st sits in the column of its weekday, right of the blanks.
        const double cellWidth = (456 - 2 * 40) / 7.0;
        // 40 px are kept free on each side, so a cell is 376 / 7, about 53.7 px wide. Three blanks
        // put the 1st near 40 + 161 = 201. Positions are whole pixels, hence the tolerance of one.
        QVERIFY(qAbs(c.calendar->dayButton(1)->x() - (40 + blanks * cellWidth)) <= 1.0);
    }

    void keyboardPicksAFocusedDay()
    {
        Calendar c(QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 12, 31));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        c.calendar->dayButton(8)->setFocus(Qt::TabFocusReason);
        // Space and Return both act as a tap: the first begins a new range on the 8th, the second
        // ends it on the 14th.
        QTest::keyClick(c.calendar->dayButton(8), Qt::Key_Space);
        c.calendar->dayButton(14)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.calendar->dayButton(14), Qt::Key_Return);
        QCOMPARE(c.calendar->startDay(), QDate(2024, 5, 8));
        QCOMPARE(c.calendar->endDay(), std::optional<QDate>(QDate(2024, 5, 14)));
    }

    void resetOnlyTellsTheCaller()
    {
        Calendar c(QDate(2024, 5, 3), QDate(2024, 5, 6), QDate(2024, 5, 20));
        QVERIFY(showWindow(c.window, QSize(520, 640)));
        c.tap(9);
        // Reset leaves the picked 9th in place and does not count as Done. What a reset means is
        // up to the caller; the range bar, for one, turns it into today.
        click(c.calendar->resetButton());
        QCOMPARE(c.resets, 1);
        QCOMPARE(c.calendar->startDay(), QDate(2024, 5, 9));
        QVERIFY(c.done.isEmpty());
    }

    void headerTextsByLanguage()
    {
        Calendar vi(QDate(2024, 5, 3), QDate(2024, 5, 6), QDate(2024, 5, 20), AppLocalizationsVi());
        // Texts are ready after construction, so no window is shown here. The week begins on
        // Monday in both languages.
        QCOMPARE(vi.calendar->monthTitle(), QStringLiteral("tháng 5 năm 2024"));
        QCOMPARE(vi.calendar->weekdayLabels().join(u','), QStringLiteral("T2,T3,T4,T5,T6,T7,CN"));
        QCOMPARE(vi.calendar->previousButton()->toolTip(), QStringLiteral("Trang trước"));
        Calendar en(QDate(2024, 5, 3), QDate(2024, 5, 6), QDate(2024, 5, 20));
        QCOMPARE(en.calendar->monthTitle(), QStringLiteral("May 2024"));
        QCOMPARE(en.calendar->weekdayLabels().join(u','), QStringLiteral("M,T,W,T,F,S,S"));
        QCOMPARE(en.calendar->nextButton()->toolTip(), QStringLiteral("Next page"));
    }
};

QUOVEN_TEST(DateRangeCalendarTest)
#include "DateRangeCalendarTest.moc"
