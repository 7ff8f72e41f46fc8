/*
 * Checks that moment texts are read against the store's clock whatever zone the PC is in. Each row
 * holds a text, the wall time the store should show and the matching UTC instant. The test body
 * runs every row under two PC zones and through two readers, the plain parser and the JSON field
 * reader, so a result that depended on the PC's zone would fail in at least one pass.
 */
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "support/TestRegistry.h"
#include "ui/dates/LocalZone.h"

#include <QJsonObject>
#include <QTest>

using namespace quoven;

// The one reader of moment texts, with the PC's zone apart from the store's
// (UTC+7): a text with "Z" or an offset is the instant it names, a text
// without a zone is the store's wall time and so shows as written.
class MomentTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOnTheStoreClock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storeWall");  // "yyyy-MM-dd HH:mm:ss.zzz"; empty: none
        QTest::addColumn<QString>("utc");
        // Store time is seven hours ahead, so 08:30 without a zone is 01:30 UTC.
        QTest::newRow("no zone shows as written") << "2026-12-18T08:30:00" << "2026-12-18 08:30:00.000"
                                                  << "2026-12-18T01:30:00.000Z";
        QTest::newRow("Z") << "2026-12-18T01:30:00Z" << "2026-12-18 08:30:00.000" << "2026-12-18T01:30:00.000Z";
        QTest::newRow("the store's offset") << "2026-12-18T08:30:00+07:00" << "2026-12-18 08:30:00.000"
                                            << "2026-12-18T01:30:00.000Z";
        // Here 08:30 is already UTC, and adding seven hours gives 15:30 on the store's clock.
        QTest::newRow("offset zero is seven hours earlier")
            << "2026-12-18T08:30:00+00:00" << "2026-12-18 15:30:00.000" << "2026-12-18T08:30:00.000Z";
        // 20:30 at five hours behind UTC is 01:30 UTC on the next day, which the store shows as
        // 08:30 on the 18th.
        QTest::newRow("a negative offset") << "2026-12-17T20:30:00-05:00" << "2026-12-18 08:30:00.000"
                                           << "2026-12-18T01:30:00.000Z";
        QTest::newRow("no zone, a fraction") << "2026-12-18T08:30:00.250" << "2026-12-18 08:30:00.250"
                                             << "2026-12-18T01:30:00.250Z";
        QTest::newRow("no zone, a blank for T") << "2026-12-18 08:30:00" << "2026-12-18 08:30:00.000"
                                                << "2026-12-18T01:30:00.000Z";
        QTest::newRow("no zone, no seconds") << "2026-12-18T08:30" << "2026-12-18 08:30:00.000"
                                             << "2026-12-18T01:30:00.000Z";
        QTest::newRow("no zone, no seconds, a blank") << "2026-12-18 08:30" << "2026-12-18 08:30:00.000"
                                                      << "2026-12-18T01:30:00.000Z";
        // Taking seven hours from 00:15 crosses midnight, so the UTC date is the 17th while the
        // store's stays the 18th.
        QTest::newRow("no zone, after the store's midnight") << "2026-12-18T00:15:00" << "2026-12-18 00:15:00.000"
                                                             << "2026-12-17T17:15:00.000Z";
        QTest::newRow("Z, no seconds") << "2026-12-18T01:30Z" << "2026-12-18 08:30:00.000"
                                       << "2026-12-18T01:30:00.000Z";
        // New York's clocks skip 02:00–03:00 that night; the store's do not.
        QTest::newRow("no zone, an hour New York skips") << "2026-03-08T02:30:00" << "2026-03-08 02:30:00.000"
                                                         << "2026-03-07T19:30:00.000Z";
        QTest::newRow("no zone, no seconds, an hour New York skips")
            << "2026-03-08T02:30" << "2026-03-08 02:30:00.000" << "2026-03-07T19:30:00.000Z";
        // February has no 30th; the text is refused, not rolled over into March.
        QTest::newRow("no such day") << "2026-02-30T08:30:00" << "" << "";
        QTest::newRow("not a moment") << "soon" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void readsOnTheStoreClock()
    {
        QFETCH(QString, text);
        QFETCH(QString, storeWall);
        QFETCH(QString, utc);
        // Read in the PC's zone, a bare 08:30 in December would be 08:30 UTC in the first pass and
        // 13:30 UTC in the second, and neither matches the expected 01:30.
        for (const char *zone : {"UTC", "America/New_York"}) {
            // Kept alive to the end of the pass, so that parsing and formatting both happen while
            // it exists.
            const test::LocalZone pinned(zone);
            const std::optional<QDateTime> read = recordfields::parseIsoTime(text);
            const std::optional<QDateTime> field =
                recordfields::optionalTime(QJsonObject{{QStringLiteral("at"), text}}, QLatin1StringView("at"));
            // An empty wall time marks a text that must be refused. Both readers have to agree on
            // this, which is also what allows field to be dereferenced below once read is known to
            // hold a value.
            QCOMPARE(bool(read), !storeWall.isEmpty());
            QCOMPARE(bool(field), !storeWall.isEmpty());
            if (!read)
                continue;
            QCOMPARE(toStoreTime(*read).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), storeWall);
            QCOMPARE(read->toUTC().toString(Qt::ISODateWithMs), utc);
            QCOMPARE(field->toUTC().toString(Qt::ISODateWithMs), utc);
            // Characters 11 to 15 of the wall time are hours and minutes: "2026-12-18
            // 08:30:00.000" gives "08:30".
            QCOMPARE(formatStoreTime(*read, QStringLiteral("HH:mm")), storeWall.mid(11, 5));
        }
    }
};

QUOVEN_TEST(MomentTextTest)
#include "MomentTextTest.moc"
