/*
 * Checks the date arithmetic behind the range controls: building presets, dropping those over a
 * limit, clamping a picked range and writing its label. Most of it calls plain functions with a
 * given today, so no clock is needed. The exception runs the preset menu under a swapped time zone
 * and a fixed clock to show that its today is the store's and not the PC's. Two ways of counting
 * meet here: a preset's length includes both end days, while the clamp limits the distance between
 * them.
 */
#include "ui/dates/DateRangeLabel.h"
#include "ui/dates/DateRangePresets.h"
#include "ui/dates/StoreTime.h"
#include "ui/dates/DateRangePresetMenu.h"
#include "ui/ChoicePill.h"

#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/WidgetTestKit.h"
#include "ui/dates/LocalZone.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

#include "support/MetaTypes.h"
// Needed for the column that holds expected ranges. The name is qualified because the macro stands
// at global scope.
Q_DECLARE_METATYPE(quoven::DateRange)

class DateRangePresetsTest : public QObject
{
    Q_OBJECT

    static QStringList labels(const QList<DateRangePreset> &presets)
    {
        // Keeps the order of the presets, so comparing labels also checks their order.
        QStringList out;
        for (const auto &p : presets)
            out << p.label;
        return out;
    }

private slots:
    void presetsEndTodayAndCountBack()
    {
        // Each start is today less the preset's days plus one. From 1 March 2024, 7 days go back
        // six, over 29 February, to 24 February. A month is a fixed 30 days and a year a fixed
        // 365, so the year starts on 3 March 2023, not on 1 March.
        const auto presets = dateRangePresets(QDate(2024, 3, 1), AppLocalizationsEn());
        const QList<DateRangePreset> expected{
            {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), QStringLiteral("Today"), 1},
            {QStringLiteral("2024-02-24"), QStringLiteral("2024-03-01"), QStringLiteral("7 days"), 7},
            {QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), QStringLiteral("1 month"), 30},
            {QStringLiteral("2023-03-03"), QStringLiteral("2024-03-01"), QStringLiteral("1 year"), 365},
        };
        QCOMPARE(presets, expected);
        // The language changes the labels, not the number or order of the presets.
        QCOMPARE(labels(dateRangePresets(QDate(2024, 3, 1), AppLocalizationsVi())),
                 (QStringList{QStringLiteral("Hôm nay"), QStringLiteral("7 ngày"), QStringLiteral("1 tháng"),
                              QStringLiteral("1 năm")}));
    }

    // The range controls count from the store's date, since the server
    // counts its days there: a PC whose date differs from the store's (on
    // either side of the store's midnight) still gets the store's today.
    void presetChipsReportTheStoresDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("nowUtc");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("weekFrom");
        // The store is at UTC+7, so its midnight falls at 17:00 UTC. 17:05 is already 00:05 on 1
        // January there, and 16:55 is still 23:55 on 31 December.
        const QDateTime afterStoreMidnight(QDate(2026, 12, 31), QTime(17, 5), Qt::UTC);
        const QDateTime beforeStoreMidnight(QDate(2026, 12, 31), QTime(16, 55), Qt::UTC);
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh") << afterStoreMidnight
                                                << QStringLiteral("2027-01-01") << QStringLiteral("2026-12-26");
        QTest::newRow("PC on UTC, store already on the next day")
            << QByteArray("UTC") << afterStoreMidnight << QStringLiteral("2027-01-01") << QStringLiteral("2026-12-26");
        // Kiritimati is at UTC+14, so 16:55 UTC is 06:55 on 1 January on the PC while the store is
        // still on 31 December. The week then starts on the 25th, six days before the store's
        // date.
        QTest::newRow("PC far ahead, store still on the day before")
            << QByteArray("Pacific/Kiritimati") << beforeStoreMidnight << QStringLiteral("2026-12-31")
            << QStringLiteral("2026-12-25");
    }
    void presetChipsReportTheStoresDate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, nowUtc);
        QFETCH(QString, today);
        QFETCH(QString, weekFrom);
        // Zone and clock are in place before the menu is built, so that it cannot pick up the real
        // date.
        LocalZone local(zone.constData());
        VirtualClock clock(nowUtc);
        clock.install();
        // Declared before the menu because the callback holds a reference to it, and so it
        // outlives the menu.
        QList<DateRange> reported;
        DateRangePresetMenu::Settings settings;
        settings.texts = AppLocalizationsEn();
        settings.onChanged = [&reported](const DateRange &range) { reported.append(range); };
        DateRangePresetMenu menu(std::move(settings));
        QVERIFY(showWindow(menu, QSize(456, 560)));
        QCOMPARE(menu.presetChips().size(), 4);
        // No range, span or bar is set up, so all four chips are present and the menu stays usable
        // after a choice. The two clicks are reported in the order they were made.
        click(menu.presetChips().at(0));
        click(menu.presetChips().at(1));
        QCOMPARE(reported, (QList<DateRange>{DateRange(today, today), DateRange(weekFrom, today)}));
        // Checks the test's own setup: if the zone had not taken effect, both dates could agree
        // and the case would prove nothing. In the store's zone they are equal by design, so that
        // row is left out.
        if (zone != "Asia/Ho_Chi_Minh")
            QVERIFY(nowUtc.toLocalTime().date() != parseQueryDate(today));  // the PC is on another day
    }

    void presetsBeyondTheSpanAreDropped_data()
    {
        QTest::addColumn<std::optional<int>>("maxSpanDays");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{QStringLiteral("Today"), QStringLiteral("7 days"), QStringLiteral("1 month"),
                              QStringLiteral("1 year")};
        QTest::newRow("no limit") << std::optional<int>() << all;
        QTest::newRow("365") << std::optional<int>(365) << all;
        // The limit is compared with the preset's day count, and 365 is over 364, so the year
        // drops out and the first three remain.
        QTest::newRow("364") << std::optional<int>(364) << all.mid(0, 3);
        QTest::newRow("7") << std::optional<int>(7) << all.mid(0, 2);
        // A limit of 0 is a real limit, unlike no value at all: today's preset counts one day and
        // goes too.
        QTest::newRow("0: no preset row") << std::optional<int>(0) << QStringList();
    }
    void presetsBeyondTheSpanAreDropped()
    {
        QFETCH(std::optional<int>, maxSpanDays);
        QFETCH(QStringList, expected);
        QCOMPARE(labels(presetsWithinSpan(dateRangePresets(QDate(2026, 6, 1), AppLocalizationsEn()), maxSpanDays)),
                 expected);
    }

    void spanClampKeepsTheEnd_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<std::optional<int>>("maxSpanDays");
        QTest::addColumn<DateRange>("expected");
        const auto range = [](const char *from, const char *to) {
            return DateRange(QString::fromLatin1(from), QString::fromLatin1(to));
        };
        // Start and end are 730 days apart. The end stays and the start becomes 31 December less
        // 365 days, which is 1 January because 2024 has 366 days.
        QTest::newRow("two years clamped to 365 days, leap year")
            << QDate(2023, 1, 1) << QDate(2024, 12, 31) << std::optional<int>(365)
            << range("2024-01-01", "2024-12-31");
        // From the 1st to the 8th is a distance of 7, so the range stays although it touches eight
        // days.
        QTest::newRow("exactly the span stays") << QDate(2026, 1, 1) << QDate(2026, 1, 8) << std::optional<int>(7)
                                                << range("2026-01-01", "2026-01-08");
        // A distance of 8 is one over, so the start moves to the 9th less 7, the 2nd.
        QTest::newRow("one day over") << QDate(2026, 1, 1) << QDate(2026, 1, 9) << std::optional<int>(7)
                                      << range("2026-01-02", "2026-01-09");
        QTest::newRow("no limit") << QDate(2020, 1, 1) << QDate(2026, 1, 9) << std::optional<int>()
                                  << range("2020-01-01", "2026-01-09");
        // Days given the wrong way round are swapped, even when there is no limit to apply.
        QTest::newRow("reversed days come out in order")
            << QDate(2026, 3, 10) << QDate(2026, 3, 5) << std::optional<int>() << range("2026-03-05", "2026-03-10");
        // With no distance allowed, the start moves onto the end and a single day remains.
        QTest::newRow("span 0 leaves the end day") << QDate(2026, 3, 1) << QDate(2026, 3, 5) << std::optional<int>(0)
                                                   << range("2026-03-05", "2026-03-05");
    }
    void spanClampKeepsTheEnd()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(std::optional<int>, maxSpanDays);
        QFETCH(DateRange, expected);
        QCOMPARE(clampDateSpan(start, end, maxSpanDays), expected);
    }

    void rangeLabel_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today, en") << QStringLiteral("2026-12-15") << QStringLiteral("2026-12-15") << false
                                   << QStringLiteral("Today · 15/12");
        QTest::newRow("today, vi") << QStringLiteral("2026-12-15") << QStringLiteral("2026-12-15") << true
                                   << QStringLiteral("Hôm nay · 15/12");
        // Equal ends give one date, not a range from a day to itself.
        QTest::newRow("an earlier day") << QStringLiteral("2026-12-03") << QStringLiteral("2026-12-03") << false
                                        << QStringLiteral("03/12");
        // A range that ends today does not mention Today, and years are left out while both ends
        // fall in the same year.
        QTest::newRow("a range") << QStringLiteral("2026-11-28") << QStringLiteral("2026-12-15") << true
                                 << QStringLiteral("28/11 – 15/12");
        QTest::newRow("a year") << QStringLiteral("2025-12-16") << QStringLiteral("2026-12-15") << false
                                << QStringLiteral("16/12/2025 – 15/12/2026");
        // Seven days are enough to bring in the years when they cross 1 January; it is the change
        // of year that counts, not the length.
        QTest::newRow("over new year") << QStringLiteral("2025-12-29") << QStringLiteral("2026-01-04") << true
                                       << QStringLiteral("29/12/2025 – 04/01/2026");
    }
    void rangeLabel()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, vietnamese);
        QFETCH(QString, expected);
        // Today is passed in, so these labels depend on neither the clock nor the zone.
        const QDate today(2026, 12, 15);
        const QString label = vietnamese ? dateRangeLabel(from, to, today, AppLocalizationsVi())
                                         : dateRangeLabel(from, to, today, AppLocalizationsEn());
        QCOMPARE(label, expected);
    }
};

QUOVEN_TEST(DateRangePresetsTest)
#include "DateRangePresetsTest.moc"
