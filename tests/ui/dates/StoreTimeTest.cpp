/*
 * Checks the conversions between moments in time and the store's calendar, which runs at UTC+7
 * whatever zone the PC is set to. The tests that depend on the PC's zone hold a LocalZone in a
 * local variable, so the old zone comes back even when a failing QCOMPARE returns early. The test
 * of the store's current date also installs a VirtualClock, and both must be in place before
 * storeToday is called. The last pair of functions checks the text form of dates used in queries,
 * in both directions.
 */
#include "ui/dates/StoreTime.h"

#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/dates/LocalZone.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

class StoreTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void storeTodayFollowsUtcPlusSeven_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("nowUtc");
        QTest::addColumn<QDate>("expected");
        const auto utc = [](int y, int mo, int d, int h, int mi, int s = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
        };
        // 16:59:59 UTC plus seven hours is 23:59:59, so the store is still on 31 December; the
        // next row, one second later, is 00:00 on 1 January.
        QTest::newRow("store, one second before midnight")
            << QByteArray("Asia/Ho_Chi_Minh") << utc(2026, 12, 31, 16, 59, 59) << QDate(2026, 12, 31);
        QTest::newRow("store, midnight") << QByteArray("Asia/Ho_Chi_Minh") << utc(2026, 12, 31, 17, 0)
                                         << QDate(2027, 1, 1);
        // 20:00 UTC is 03:00 on 1 January in the store, while the PC's own date is still 31
        // December.
        QTest::newRow("PC on UTC at 20:00 on 31 December") << QByteArray("UTC") << utc(2026, 12, 31, 20, 0)
                                                           << QDate(2027, 1, 1);
        // 16:30 UTC is 23:30 on the 15th in the store; an hour later, in the next row, it is 00:30
        // on the 16th, though New York is still in the early afternoon of the 15th.
        QTest::newRow("PC with daylight saving, still the 15th in the store")
            << QByteArray("America/New_York") << utc(2026, 7, 15, 16, 30) << QDate(2026, 7, 15);
        QTest::newRow("PC behind UTC, store already on the 16th")
            << QByteArray("America/New_York") << utc(2026, 7, 15, 17, 30) << QDate(2026, 7, 16);
    }
    void storeTodayFollowsUtcPlusSeven()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, nowUtc);
        QFETCH(QDate, expected);
        LocalZone local(zone.constData());
        VirtualClock clock(nowUtc);
        clock.install();
        QCOMPARE(storeToday(), expected);
        QCOMPARE(formatQueryDate(storeToday()), expected.toString(Qt::ISODate));
    }

    void toStoreTimeReadsAsTheStoreWallClock()
    {
        LocalZone local("Europe/Berlin");
        const QDateTime moment(QDate(2026, 12, 31), QTime(17, 30), Qt::UTC);
        const QDateTime store = toStoreTime(moment);
        QCOMPARE(store.date(), QDate(2027, 1, 1));
        QCOMPARE(store.time(), QTime(0, 30));
        QCOMPARE(store.offsetFromUtc(), 7 * 3600);
        // QDateTime compares instants, so two values with different offsets are equal here.
        QCOMPARE(store, moment);  // the same moment, only read differently
        // A local moment is converted too, not reinterpreted.
        QCOMPARE(toStoreTime(moment.toLocalTime()).time(), QTime(0, 30));
    }

    // The one formatter of shown moments reads the store's wall clock
    // whatever the PC's zone, and a moment built on the store's calendar
    // is that wall time there.
    void formatStoreTimeIgnoresThePcZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh");
        QTest::newRow("PC on UTC") << QByteArray("UTC");
        QTest::newRow("PC far ahead") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("PC far behind, daylight saving") << QByteArray("America/Los_Angeles");
    }
    void formatStoreTimeIgnoresThePcZone()
    {
        QFETCH(QByteArray, zone);
        LocalZone local(zone.constData());
        const QDateTime moment(QDate(2026, 7, 14), QTime(23, 0), Qt::UTC);
        QCOMPARE(formatStoreTime(moment, u"HH:mm dd/MM/yyyy"), QStringLiteral("06:00 15/07/2026"));
        QCOMPARE(formatStoreTime(moment.toLocalTime(), u"HH:mm"), QStringLiteral("06:00"));
        // An invalid moment formats as empty text.
        QCOMPARE(formatStoreTime(QDateTime(), u"HH:mm"), QString());
        // The reverse direction: 06:00 on 15 July in the store is 23:00 UTC on 14 July.
        const QDateTime built = storeMoment(QDate(2026, 7, 15), QTime(6, 0));
        QCOMPARE(built, moment);
        QCOMPARE(formatStoreTime(built, u"HH:mm dd/MM"), QStringLiteral("06:00 15/07"));
    }

    void queryDatesRoundTrip_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << QDate(2026, 1, 5) << QStringLiteral("2026-01-05");
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("2024-02-29");
        // An invalid date is written as empty text, and empty text reads back as an invalid date.
        QTest::newRow("invalid") << QDate() << QString();
    }
    void queryDatesRoundTrip()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(formatQueryDate(date), text);
        QCOMPARE(parseQueryDate(text), date);
    }
};

QUOVEN_TEST(StoreTimeTest)
#include "StoreTimeTest.moc"
