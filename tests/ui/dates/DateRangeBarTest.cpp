/*
 * Tests the range bar together with the flyout it opens, from a click to the reported range and
 * the new label. The fixture plays the bar's owner: it records each reported range and sets it
 * back on the bar, so later checks see what a user would see. Time is fixed at 15 December 2026
 * for the whole class, which makes the presets and the word Today predictable. Closing is not
 * assumed to be finished when a click returns, so tests wait for it before they reopen the flyout
 * or read the closed state.
 */
#include "ui/dates/DateRangeBar.h"

#include "DateWidgetsSupport.h"
#include "core/state/ProviderContainer.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakePlatformServices.h"
#include "ui/Buttons.h"
#include "ui/controls/ControlsSupport.h"
#include "ui/dates/DateRangePickerDialog.h"
#include "ui/dates/DateRangePresetMenu.h"
#include "ui/ChoicePill.h"

#include <QTest>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;

#include "support/MetaTypes.h"

namespace {

// The PC's date in these tests (the CTest zone is the store's).
const QString today = QStringLiteral("2026-12-15");

// The order of the members matters. The container is built from the platform, and destruction runs
// backwards, so the window takes the bar down while the container and platform still exist.
struct Bar
{
    FakePlatform platform = makeFakePlatformServices();
    ProviderContainer container{controlsOverrides(platform, AppLocale(u"en"))};
    QWidget window;
    DateRangeBar *bar = nullptr;
    QList<DateRange> changes;

    explicit Bar(DateRangeBar::Settings settings)
    {
        // Replaces any callback already in the settings; the other settings pass through as given.
        // It uses the bar pointer, which is set just below, so it may run only after the bar's
        // constructor has returned.
        settings.onChanged = [this](const DateRange &r) {
            changes.append(r);
            bar->setRange(r.from(), r.to());
        };
        bar = new DateRangeBar(container, std::move(settings));
        auto *layout = new QVBoxLayout(&window);
        // The layout makes the bar a child of the window, which then owns it. The alignment keeps
        // the bar at its own size instead of stretching it.
        layout->addWidget(bar, 0, Qt::AlignRight | Qt::AlignTop);
    }
    // The same click closes an open bar, so this is for a closed one. Callers check the returned
    // menu for null.
    DateRangePresetMenu *open()
    {
        click(bar);
        return bar->flyoutMenu();
    }
    // Waits for both the flyout to be gone and the bar to count as closed, and gives false if that
    // takes longer than QTest's default timeout.
    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return !bar->flyout() && !bar->isOpen(); });
    }
};

// Dates are yyyy-MM-dd texts. A missing span means no limit, which is different from a span of 0.
DateRangeBar::Settings range(QString from, QString to, std::optional<int> maxSpan = std::nullopt)
{
    DateRangeBar::Settings s;
    s.from = std::move(from);
    s.to = std::move(to);
    s.maxSpanDays = maxSpan;
    return s;
}

}  // namespace

// The date-range bar with its flyout of presets and calendar.
class DateRangeBarTest : public QObject
{
    Q_OBJECT

    VirtualClock clock{QDateTime(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC)};

private Q_SLOTS:
    // Runs once, before the first test. 03:00 UTC is 10:00 at UTC+7, so the date is the 15th in
    // both.
    void initTestCase() { clock.install(); }
    void init() { overrideAnimationsDisabled(true); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void labelAndTooltip_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        // A single day gets the word Today in front when it is the current date; other single days
        // show the date alone, and a range shows both ends.
        QTest::newRow("today") << today << today << QStringLiteral("Today · 15/12");
        QTest::newRow("an earlier day") << QStringLiteral("2026-12-03") << QStringLiteral("2026-12-03")
                                        << QStringLiteral("03/12");
        QTest::newRow("a range") << QStringLiteral("2026-11-20") << today << QStringLiteral("20/11 – 15/12");
    }
    void labelAndTooltip()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        Bar b(range(from, to));
        QCOMPARE(b.bar->rangeLabel(), label);
        QCOMPARE(b.bar->toolTip(), QStringLiteral("Pick a date range · ") + label);
    }

    void presetChipReportsItsRangeAfterClosing()
    {
        Bar b(range(today, today));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        DateRangePresetMenu *menu = b.open();
        QVERIFY(menu);
        QVERIFY(b.bar->isOpen());
        QVERIFY(b.bar->isActive());
        // No span limit was given, so all four presets appear. The chosen chip is the one whose
        // range equals the bar's, here today alone.
        QCOMPARE(menu->presetChips().size(), 4);
        QVERIFY(menu->presetChips()[0]->isSelected());
        QVERIFY(!menu->presetChips()[1]->isSelected());

        // The second chip is the seven-day preset. Today counts as one of the seven, so it starts
        // six days back, on the 9th.
        click(menu->presetChips()[1]);
        QCOMPARE(b.changes, (QList<DateRange>{DateRange(QStringLiteral("2026-12-09"), today)}));
        QVERIFY(b.waitClosed());
        // The label changes because the fixture's callback set the range on the bar.
        QCOMPARE(b.bar->rangeLabel(), QStringLiteral("09/12 – 15/12"));

        // Opened again, the new range's chip is the chosen one.
        menu = b.open();
        QVERIFY(menu);
        QVERIFY(menu->presetChips()[1]->isSelected());
    }

    void presetsWithinTheLongestSpan_data()
    {
        QTest::addColumn<std::optional<int>>("maxSpan");
        QTest::addColumn<int>("chips");
        QTest::newRow("365") << std::optional<int>(365) << 4;
        // The presets cover 1, 7, 30 and 365 days, and a limit of 7 still admits the one of
        // exactly 7.
        QTest::newRow("7") << std::optional<int>(7) << 2;
        // Even today's preset covers one day, so a limit of 0 leaves no chip and the whole row is
        // absent.
        QTest::newRow("0") << std::optional<int>(0) << 0;
    }
    void presetsWithinTheLongestSpan()
    {
        QFETCH(std::optional<int>, maxSpan);
        QFETCH(int, chips);
        Bar b(range(today, today, maxSpan));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        DateRangePresetMenu *menu = b.open();
        QVERIFY(menu);
        QCOMPARE(menu->presetChips().size(), chips);
        QCOMPARE(menu->showsPresetRow(), chips > 0);
    }

    // Two years picked with a one-year limit: the end stays, the start
    // moves up to 365 days before it.
    void calendarRangeIsClampedToTheSpan()
    {
        Bar b(range(QStringLiteral("2023-01-01"), QStringLiteral("2024-12-31"), 365));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        DateRangePresetMenu *menu = b.open();
        QVERIFY(menu);
        // The calendar opens on the month of the start, not of the end, and a range over the limit
        // is shown as it stands until Done is pressed.
        QCOMPARE(menu->calendar()->shownMonth(), QDate(2023, 1, 1));
        click(menu->calendar()->doneButton());
        // 2024 is a leap year, so 31 December is its 366th day and 365 days earlier is 1 January.
        QCOMPARE(b.changes, (QList<DateRange>{DateRange(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"))}));
        QVERIFY(b.waitClosed());
    }

    void calendarPicksAndResets()
    {
        Bar b(range(QStringLiteral("2026-12-01"), today));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        DateRangePresetMenu *menu = b.open();
        QVERIFY(menu);
        // Days after today cannot be picked in the bar's calendar.
        QVERIFY(!menu->calendar()->dayButton(16)->isDayEnabled());
        // The bar already has a complete range, so the first tap begins a new one at the 10th. The
        // 4th is earlier and becomes the start, giving 4 to 10.
        click(menu->calendar()->dayButton(10));
        click(menu->calendar()->dayButton(4));
        click(menu->calendar()->doneButton());
        // value() yields a default range when nothing was reported, so a missing report shows up
        // as a failed comparison instead of an index out of range.
        QCOMPARE(b.changes.value(0), DateRange(QStringLiteral("2026-12-04"), QStringLiteral("2026-12-10")));
        QVERIFY(b.waitClosed());

        menu = b.open();
        QVERIFY(menu);
        // Reset counts as a choice in the bar: it reports today as both ends and closes the
        // flyout.
        click(menu->calendar()->resetButton());
        QCOMPARE(b.changes.value(1), DateRange(today, today));
        QVERIFY(b.waitClosed());
    }

    void tapWhileOpenCloses()
    {
        Bar b(range(today, today));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        QVERIFY(b.open());
        click(b.bar);
        QVERIFY(b.waitClosed());
        QVERIFY(!b.bar->isActive());
        // Closing by a second tap is no choice, so nothing is reported.
        QVERIFY(b.changes.isEmpty());
    }

    void ownTapOpensNothing()
    {
        int taps = 0;
        auto s = range(today, today);
        // With a tap handler of its own, the bar hands the tap over and opens no flyout. Whether
        // it looks active then comes from the setting and setActive().
        s.onTap = [&taps] { ++taps; };
        s.active = true;
        Bar b(std::move(s));
        QVERIFY(showWindow(b.window, QSize(520, 640)));
        click(b.bar);
        QCOMPARE(taps, 1);
        QVERIFY(!b.bar->flyout());
        QVERIFY(b.bar->isActive());
        b.bar->setActive(false);
        QVERIFY(!b.bar->isActive());
    }

    void compactIsAnIconPill()
    {
        auto s = range(today, today);
        s.compact = true;
        Bar b(std::move(s));
        QCOMPARE(b.bar->sizeHint(), QSize(38, 38));
        b.bar->setCompact(false);
        // Leaving compact mode changes the size hint at once. Only the height is compared, so the
        // label's width plays no part.
        QCOMPARE(b.bar->sizeHint().height(), 40);
    }
};

QUOVEN_TEST(DateRangeBarTest)
#include "DateRangeBarTest.moc"
