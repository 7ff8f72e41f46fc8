/*
 * These tests call the dashboard's rules directly, with no widgets and no server. The delta rows
 * fix the rounding, sign and tone of a figure set against yesterday's, and the key rows fix the
 * first and last day of the chart and the month as "from|to" strings. The key test depends on a PC
 * zone and an installed virtual clock, both put in place before the keys are asked for. The last
 * test needs only a container, in which the flags are set, the sign-out listeners run and the
 * flags are read back.
 */
#include "auth/DashboardFlags.h"
#include "auth/SignOutListeners.h"
#include "reports/ReportProviders.h"
#include "reports/ui/DashboardDeltas.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/dates/LocalZone.h"
#include "ui/dates/StoreTime.h"

#include <QTest>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;

// The dashboard's figures against yesterday, its chart and month keys, and
// the two flags that outlive a dashboard.
class DashboardRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deltas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("today");
        QTest::addColumn<double>("yesterday");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ChipTone>("tone");
        // A percentage of zero does not exist, so a rise from 0 is told in a word with the success
        // tone, and 0 against 0 gets a dash.
        QTest::newRow("new revenue") << "percent" << 150000.0 << 0.0 << "" << QString::fromUtf8("mới") << ChipTone::success;
        QTest::newRow("nothing either day") << "percent" << 0.0 << 0.0 << "" << QString::fromUtf8("—") << ChipTone::neutral;
        QTest::newRow("half a percent rounds up") << "percent" << 201.0 << 200.0 << "" << "+1%" << ChipTone::success;
        // 4 / 1000 is 0.4%, which rounds to 0. The tone goes with the rounded figure, so this
        // small rise is neutral, and the text has no plus sign.
        QTest::newRow("below half rounds to 0") << "percent" << 1004.0 << 1000.0 << "" << "0%" << ChipTone::neutral;
        // -1 / 200 is -0.5%. Adding a half and rounding down would turn it into 0; the expected
        // -1% mirrors the +1% of the equal rise above.
        QTest::newRow("half a fall rounds away from zero") << "percent" << 199.0 << 200.0 << "" << "-1%" << ChipTone::destructive;
        QTest::newRow("fall to nothing") << "percent" << 0.0 << 80.0 << "" << "-100%" << ChipTone::destructive;
        QTest::newRow("fewer orders vi") << "count" << 1.0 << 3.0 << QString::fromUtf8("đơn") << QString::fromUtf8("-2 đơn") << ChipTone::destructive;
        QTest::newRow("fewer orders en") << "count" << 1.0 << 3.0 << "orders" << "-2 orders" << ChipTone::destructive;
        // An unchanged count is written ±0 with its unit, unlike the bare 0% of a percentage.
        QTest::newRow("same orders vi") << "count" << 7.0 << 7.0 << QString::fromUtf8("đơn") << QString::fromUtf8("±0 đơn") << ChipTone::neutral;
        QTest::newRow("same orders en") << "count" << 7.0 << 7.0 << "orders" << QString::fromUtf8("±0 orders") << ChipTone::neutral;
        QTest::newRow("more orders en") << "count" << 5.0 << 2.0 << "orders" << "+3 orders" << ChipTone::success;
    }
    void deltas()
    {
        QFETCH(QString, kind);
        QFETCH(double, today);
        QFETCH(double, yesterday);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(ChipTone, tone);
        // The kind column picks the function. The percent rows leave the unit empty because
        // percentDelta takes none, and the counts become whole numbers before the call.
        const KpiDelta delta =
            kind == u"percent" ? percentDelta(today, yesterday) : countDelta(qint64(today), qint64(yesterday), unit);
        QCOMPARE(delta.text, text);
        QCOMPARE(delta.tone, tone);
    }

    // The keys count the store's days (the server's), whatever the PC's
    // zone: 23:30 in the store on 31 March is still 31 March on a PC on UTC
    // as in the store, and 00:15 on 1 March in the store is 28 February on a
    // PC on UTC.
    void seriesKeys_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("storeNow");
        QTest::addColumn<bool>("sevenDays");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("month");
        const QTimeZone store(7 * 3600);
        const QDateTime lateOnMarch31(QDate(2026, 3, 31), QTime(23, 30), store);
        // This is 17:15 UTC on 28 February, so a key built from the PC's date would be a day, and
        // here also a month, behind.
        const QDateTime earlyOnMarch1(QDate(2026, 3, 1), QTime(0, 15), store);
        for (const QByteArray &zone : {QByteArray("Asia/Ho_Chi_Minh"), QByteArray("UTC")}) {
            const QByteArray at = " (PC " + zone + ")";
            // Both ends count: 25 to 31 March is seven days, and in the row below 2 to 31 March is
            // thirty.
            QTest::newRow("week at a month's end" + at) << zone << lateOnMarch31 << true << "2026-03-25|2026-03-31"
                                                       << "2026-03-01|2026-03-31";
            QTest::newRow("month at a month's end" + at) << zone << lateOnMarch31 << false << "2026-03-02|2026-03-31"
                                                        << "2026-03-01|2026-03-31";
            // Six days from 23 to 28 February and 1 March make seven. The thirty day row below
            // takes 31 January, the 28 days of February and 1 March.
            QTest::newRow("week into february" + at) << zone << earlyOnMarch1 << true << "2026-02-23|2026-03-01"
                                                    << "2026-03-01|2026-03-31";
            QTest::newRow("month into january" + at) << zone << earlyOnMarch1 << false << "2026-01-31|2026-03-01"
                                                    << "2026-03-01|2026-03-31";
        }
    }
    void seriesKeys()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, storeNow);
        QFETCH(bool, sevenDays);
        QFETCH(QString, key);
        QFETCH(QString, month);
        const LocalZone local(zone.constData());
        // storeToday() takes no argument, so the clock must be installed before the month key is
        // asked for. The series key is handed its moment directly.
        VirtualClock clock(storeNow.toUTC());
        clock.install();
        QCOMPARE(dashboardSeriesKey(storeNow.toUTC(), sevenDays), key);
        QCOMPARE(dashboardMonthKey(storeToday()), month);
    }

    void signOutResetsTheSeenFlagButNotTheRange()
    {
        ProviderContainer container;
        QCOMPARE(container.read(dashboardSeenProvider), false);
        container.notifier(dashboardSeenProvider).set(true);
        container.notifier(dashboardRangeToggleProvider).set(false);
        // The flags are read right after this call with no event loop in between, so the listeners
        // must have finished their resets when it returns.
        notifySignOutListeners(container);
        QCOMPARE(container.read(dashboardSeenProvider), false);
        QCOMPARE(container.read(dashboardRangeToggleProvider), false);
    }
};

QUOVEN_TEST(DashboardRulesTest)
#include "DashboardRulesTest.moc"
