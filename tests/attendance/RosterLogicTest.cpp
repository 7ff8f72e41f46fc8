/*
 * Checks the roster's rules through plain function calls: weeks and labels, presets for the assign
 * dialogs, the map of shifts by day, dot and chip colours, and the JSON bodies. Small builders
 * make records with only the needed fields, and replyOf makes a server reply without a server. For
 * the bulk body, a choice starts from its presets, is changed by ticking, and is then turned into
 * a request whose text is compared as a whole. Only the current-week test depends on the time and
 * the PC's zone, and it sets both itself; the other tests pass their dates in.
 */
#include "attendance/RosterWeek.h"
#include "attendance/ShiftWrites.h"
#include "attendance/ui/AssignShiftDialog.h"
#include "attendance/ui/BulkAssignDialog.h"
#include "attendance/ui/RosterFlows.h"
#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/dates/LocalZone.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// The template id is derived from the assignment's id, so a1 points to sh-a1. The shift name is
// the same for all, because the fallback colour is worked out from it.
ShiftAssignment rosterShift(const QString &id, const QString &employee, const QString &date, const QString &start,
                            const QString &status = QStringLiteral("SCHEDULED"))
{
    ShiftAssignment a;
    a.id = id;
    a.employeeId = employee;
    a.workDate = date;
    a.startTime = start;
    a.shiftId = QStringLiteral("sh-") + id;
    a.shiftName = QStringLiteral("Ca sáng");
    a.status = status;
    return a;
}

// The id doubles as the full name, as no test here looks at names.
Employee rosterPerson(const QString &id, const QString &status)
{
    Employee e;
    e.id = id;
    e.fullName = id;
    e.status = status;
    return e;
}

// Builds a status 200 reply with the body both raw and parsed. Text that doesn't parse leaves json
// undefined. That includes an empty body, so only the raw body tells "nothing sent" from "not
// JSON"; createdCount relies on this difference.
ApiReply replyOf(const QByteArray &body)
{
    ApiReply reply;
    reply.status = 200;
    reply.body = body;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        reply.json = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    else
        reply.json = QJsonValue(QJsonValue::Undefined);
    return reply;
}

}  // namespace

// The roster's dates, day map, lookups, presets and request bodies, without
// widgets.
class RosterLogicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The store's week whatever the PC's zone, also over a daylight-saving
    // change on the PC (Berlin moves its clocks on Sunday 29 March 2026).
    void currentWeekIsTheStoresCalendarWeek_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        // Moments are given in UTC, all in March 2026, so that they don't depend on the zone under
        // test.
        const auto at = [](int d, int h) { return QDateTime(QDate(2026, 3, d), QTime(h, 0), Qt::UTC); };
        QTest::newRow("Berlin, store's Sunday") << QByteArray("Europe/Berlin") << at(29, 10)
                                                << QStringLiteral("2026-03-23|2026-03-29");
        // 20:00 UTC on the 29th is still Sunday 22:00 in Berlin but already Monday at the store,
        // so the next week counts.
        QTest::newRow("Berlin, store's Monday") << QByteArray("Europe/Berlin") << at(29, 20)
                                                << QStringLiteral("2026-03-30|2026-04-05");
        // 01:00 UTC on the 30th is Sunday 21:00 in New York, while the store is well into Monday.
        QTest::newRow("New York, PC still Sunday") << QByteArray("America/New_York") << at(30, 1)
                                                   << QStringLiteral("2026-03-30|2026-04-05");
    }
    void currentWeekIsTheStoresCalendarWeek()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        // The zone and the clock are both in place before currentRosterWeek is called, since it
        // takes no arguments.
        const LocalZone local(zone.constData());
        VirtualClock clock(now);
        clock.install();
        const QDate week = currentRosterWeek();
        QCOMPARE(week.dayOfWeek(), 1);
        // The key is the week's Monday and Sunday as ISO dates, joined by a bar.
        QCOMPARE(rosterRangeKey(week), key);
        // Steps are whole days: the next week starts on a Monday too.
        QCOMPARE(week.addDays(7).dayOfWeek(), 1);
        // The first ten characters of the key are the Monday, and six days on is the Sunday. With
        // that as today, the preset weekday is 7, the last day of this week and not the first of
        // the next.
        QCOMPARE(defaultAssignWeekday(week, QDate::fromString(key.left(10), Qt::ISODate).addDays(6)), 7);
    }

    // Weekdays are numbered from Monday as 1, but the Vietnamese label counts one higher: 1 gives
    // T2 and 6 gives T7. Sunday has its own label, CN.
    void labels()
    {
        QCOMPARE(weekdayShortLabel(1), QStringLiteral("T2"));
        QCOMPARE(weekdayShortLabel(6), QStringLiteral("T7"));
        QCOMPARE(weekdayShortLabel(7), QStringLiteral("CN"));
        // 30 December 2024 plus 7 days is 6 January 2025, a step over the turn of the year. The
        // week label writes the year once, at the end.
        QCOMPARE(rosterWeekLabel(QDate(2024, 12, 30).addDays(7)), QStringLiteral("06/01 – 12/01/2025"));
        // The range label writes a shared month once and never adds the year, even when the range
        // runs from one year into the next as in the line below.
        QCOMPARE(rosterRangeLabel(QDate(2026, 12, 14), QDate(2026, 12, 20)), QStringLiteral("14–20/12"));
        QCOMPARE(rosterRangeLabel(QDate(2026, 12, 28), QDate(2027, 1, 3)), QStringLiteral("28/12–03/01"));
        QCOMPARE(rosterDayTitle(QDate(2026, 12, 16)), QStringLiteral("T4 16/12/2026"));
    }

    void assignPresets_data()
    {
        QTest::addColumn<QString>("given");  // "" for none
        QTest::addColumn<int>("weekday");    // 0 for none
        QTest::addColumn<QDate>("week");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<int>("day");
        const QDate today(2026, 12, 16);  // a Wednesday
        // Opened from the header, no employee or day is given: the first employee is preset, and
        // today's weekday if today falls in the shown week. Wednesday the 16th lies in the week of
        // the 14th, so 3.
        QTest::newRow("header, this week") << QString() << 0 << QDate(2026, 12, 14) << QStringLiteral("e1") << 3;
        // Today isn't in the week of the 21st, so the preset falls back to Monday.
        QTest::newRow("header, next week") << QString() << 0 << QDate(2026, 12, 21) << QStringLiteral("e1") << 1;
        // A cell gives both values, and its day wins over the Monday fallback.
        QTest::newRow("empty Wednesday cell") << QStringLiteral("e2") << 3 << QDate(2026, 12, 21) << QStringLiteral("e2") << 3;
        // An id that isn't among the employees falls back to the first one, but the weekday given
        // with it is kept.
        QTest::newRow("unknown employee") << QStringLiteral("gone") << 5 << QDate(2026, 12, 14) << QStringLiteral("e1") << 5;
        Q_UNUSED(today);
    }
    void assignPresets()
    {
        QFETCH(QString, given);
        QFETCH(int, weekday);
        QFETCH(QDate, week);
        QFETCH(QString, employee);
        QFETCH(int, day);
        ShiftTemplate first;
        first.id = QStringLiteral("sh-1");
        ShiftTemplate second;
        second.id = QStringLiteral("sh-2");
        // "" and 0 in the table become nullopt here, the way the header opens the dialog. The
        // fixed date stands for today.
        const AssignShiftChoice choice = assignShiftPresets(
            {rosterPerson(QStringLiteral("e1"), QStringLiteral("ACTIVE")), rosterPerson(QStringLiteral("e2"), QStringLiteral("ACTIVE"))},
            {first, second}, week, QDate(2026, 12, 16), given.isEmpty() ? std::nullopt : std::optional<QString>(given),
            weekday ? std::optional<int>(weekday) : std::nullopt);
        QCOMPARE(choice.employeeId, employee);
        // The shift is the first template in each row; nothing the caller gives changes that.
        QCOMPARE(choice.shiftId, QStringLiteral("sh-1"));
        QCOMPARE(choice.sortedWeekdays(), QList<int>{day});
    }

    // The button text has a singular in English. A result is a pair of a success flag and a text,
    // and 0 created counts as no success: it says that no date matched the weekdays.
    void buttonTexts()
    {
        const AppLocalizations en = AppLocalizationsEn();
        QCOMPARE(assignShiftButtonText(en, 1), QStringLiteral("Assign 1 shift"));
        QCOMPARE(assignShiftButtonText(en, 2), QStringLiteral("Assign 2 shifts"));
        QCOMPARE(assignShiftButtonText(AppLocalizationsVi(), 2), QStringLiteral("Xếp 2 ca"));
        // The success text has no singular form.
        QCOMPARE(assignResultText(en, 1), std::make_pair(true, QStringLiteral("1 shifts rostered")));
        QCOMPARE(assignResultText(AppLocalizationsVi(), 3), std::make_pair(true, QStringLiteral("Đã xếp 3 ca")));
        QCOMPARE(assignResultText(en, 0), std::make_pair(false, QStringLiteral("No dates match the chosen weekdays.")));
    }

    // Shifts are grouped by employee and date, cancelled ones are left out, and each day is sorted
    // by start. For e1 on the 16th, a3 is dropped although it starts first, and a2 at 07:00 comes
    // before a1 at 13:00 although it is listed later.
    void dayMap()
    {
        const QList<ShiftAssignment> list{
            rosterShift(QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("2026-12-16"), QStringLiteral("13:00")),
            rosterShift(QStringLiteral("a2"), QStringLiteral("e1"), QStringLiteral("2026-12-16"), QStringLiteral("07:00")),
            rosterShift(QStringLiteral("a3"), QStringLiteral("e1"), QStringLiteral("2026-12-16"), QStringLiteral("06:00"),
                        QStringLiteral("CANCELLED")),
            rosterShift(QStringLiteral("a4"), QStringLiteral("e2"), QStringLiteral("2026-12-17"), QStringLiteral("22:00")),
        };
        const RosterDayMap map = rosterDayMap(list);
        const QList<ShiftAssignment> day = rosterDay(map, QStringLiteral("e1"), QDate(2026, 12, 16));
        QCOMPARE(day.size(), 2);
        QCOMPARE(day.at(0).id, QStringLiteral("a2"));
        QCOMPARE(day.at(1).id, QStringLiteral("a1"));
        // A day without shifts gives an empty list. Here e2 works on that date, so this also shows
        // that employees aren't mixed up.
        QVERIFY(rosterDay(map, QStringLiteral("e1"), QDate(2026, 12, 17)).isEmpty());
        QCOMPARE(rosterDay(map, QStringLiteral("e2"), QDate(2026, 12, 17)).size(), 1);
    }

    // Only TERMINATED is dropped here; staff on leave or on probation can still be rostered, and
    // the order of the list is kept.
    void staffAndTemplatesOffered()
    {
        const QList<Employee> kept = rosterEmployees({rosterPerson(QStringLiteral("e1"), QStringLiteral("ON_LEAVE")),
                                                      rosterPerson(QStringLiteral("e2"), QStringLiteral("TERMINATED")),
                                                      rosterPerson(QStringLiteral("e3"), QStringLiteral("PROBATION"))});
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).id, QStringLiteral("e1"));
        QCOMPARE(kept.at(1).id, QStringLiteral("e3"));
        ShiftTemplate retired;
        retired.isActive = false;
        QVERIFY(activeShiftTemplates({retired}).isEmpty());
    }

    // Three statuses have a dot. Another status, or none for the shift, gives no dot instead of a
    // default colour.
    void dotsAndColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dot");
        QTest::newRow("on time") << QStringLiteral("ON_TIME") << QStringLiteral("#1e9e6a");
        QTest::newRow("late") << QStringLiteral("LATE") << QStringLiteral("#ca8a04");
        QTest::newRow("no-show") << QStringLiteral("NO_SHOW") << QStringLiteral("#dd6b52");
        QTest::newRow("other") << QStringLiteral("EXCUSED") << QString();
        QTest::newRow("none") << QString() << QString();
    }
    void dotsAndColours()
    {
        QFETCH(QString, status);
        QFETCH(QString, dot);
        const ShiftAssignment shift =
            rosterShift(QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("2026-12-16"), QStringLiteral("07:00"));
        RosterStatusMap statuses;
        // Statuses are keyed by the assignment's id, not by the template's.
        if (!status.isEmpty())
            statuses.insert(QStringLiteral("a1"), status);
        // The template list is empty but present. With nullopt the lookups would count as still
        // loading, and no status would show a dot.
        const RosterLookups lookups = rosterLookups(statuses, QList<ShiftTemplate>{});
        const std::optional<QRgb> found = rosterStatusDotColour(lookups, shift);
        // No dot is compared as an empty text. QColor::name gives lower-case hex, which is why the
        // table is written that way.
        QCOMPARE(found ? QColor::fromRgb(*found).name() : QString(), dot);
    }

    void chipColourFromTemplateElseName()
    {
        const ShiftAssignment shift =
            rosterShift(QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("2026-12-16"), QStringLiteral("07:00"));
        ShiftTemplate purple;
        // The template is found through the shift's shiftId, here sh-a1, so the ids have to match
        // for its colour to be used.
        purple.id = shift.shiftId;
        purple.color = QStringLiteral("#9333EA");
        const RosterStatusMap onTime{{QStringLiteral("a1"), QStringLiteral("ON_TIME")}};
        // With both lists there, the template's colour decides: #9333EA is entry 3 of the palette,
        // whatever the shift is called.
        QCOMPARE(rosterShiftColours(rosterLookups(onTime, QList<ShiftTemplate>{purple}), shift), shiftPaletteAt(3));
        // Until the statuses are there too: no dot, and the name's colour
        // ("Ca sáng" gives 5), as with no templates yet.
        const RosterLookups waiting = rosterLookups(std::nullopt, QList<ShiftTemplate>{purple});
        QCOMPARE(rosterShiftColours(waiting, shift), shiftPaletteAt(5));
        // The status is known here, but without the templates the dot has to wait as well.
        QVERIFY(!rosterStatusDotColour(rosterLookups(onTime, std::nullopt), shift));
        QCOMPARE(rosterShiftColours(rosterLookups(onTime, std::nullopt), shift), shiftPaletteAt(5));
        // A colour that is no colour: the name's.
        purple.color = QStringLiteral("purple");
        QCOMPARE(rosterShiftColours(rosterLookups(onTime, QList<ShiftTemplate>{purple}), shift), shiftPaletteAt(5));
    }

    void templateBody_data()
    {
        QTest::addColumn<QString>("breakText");
        QTest::addColumn<QString>("grace");
        QTest::addColumn<int>("edited");  // 0 new, 1 an active one, 2 an inactive one
        QTest::addColumn<QByteArray>("body");
        // An empty grace is sent as null, which is different from a grace of 0 minutes in the next
        // row.
        QTest::newRow("blank grace, new")
            << QStringLiteral("15") << QStringLiteral("  ") << 0
            << QByteArray("{\"name\":\"Ca sáng\",\"start_time\":\"07:00\",\"end_time\":\"12:00\",\"break_minutes\":15,\"color\":\"#1E9E6A\",\"is_active\":true,\"late_grace_minutes\":null}");
        // Break minutes have no null: a text that can't be read becomes 0. The grace "0" is a real
        // value and stays 0.
        QTest::newRow("grace 0, unreadable break")
            << QStringLiteral("ba mươi") << QStringLiteral("0") << 1
            << QByteArray("{\"name\":\"Ca sáng\",\"start_time\":\"07:00\",\"end_time\":\"12:00\",\"break_minutes\":0,\"color\":\"#1E9E6A\",\"is_active\":true,\"late_grace_minutes\":0}");
        // A sign makes no count of minutes: the break falls back to 0 and
        // the grace to none.
        QTest::newRow("signed break and grace")
            << QStringLiteral("-5") << QStringLiteral("+5") << 0
            << QByteArray("{\"name\":\"Ca sáng\",\"start_time\":\"07:00\",\"end_time\":\"12:00\",\"break_minutes\":0,\"color\":\"#1E9E6A\",\"is_active\":true,\"late_grace_minutes\":null}");
        QTest::newRow("plus break, minus grace")
            << QStringLiteral("+5") << QStringLiteral("-5") << 1
            << QByteArray("{\"name\":\"Ca sáng\",\"start_time\":\"07:00\",\"end_time\":\"12:00\",\"break_minutes\":0,\"color\":\"#1E9E6A\",\"is_active\":true,\"late_grace_minutes\":null}");
        // The form neither shows nor offers the flag: a retired template
        // stays retired.
        QTest::newRow("inactive keeps its flag")
            << QStringLiteral("0") << QStringLiteral("5") << 2
            << QByteArray("{\"name\":\"Ca sáng\",\"start_time\":\"07:00\",\"end_time\":\"12:00\",\"break_minutes\":0,\"color\":\"#1E9E6A\",\"is_active\":false,\"late_grace_minutes\":5}");
    }
    // Each row goes through the same untidy form input. The saved body has the name and times
    // trimmed, 7:00 padded to 07:00, and palette entry 2 written out as #1E9E6A.
    void templateBody()
    {
        QFETCH(QString, breakText);
        QFETCH(QString, grace);
        QFETCH(int, edited);
        QFETCH(QByteArray, body);
        ShiftTemplateFormInput input;
        input.name = QStringLiteral(" Ca sáng ");
        input.start = QStringLiteral("7:00");
        input.end = QStringLiteral(" 12:00");
        input.breakMinutes = breakText;
        input.lateGrace = grace;
        input.paletteIndex = 2;
        std::optional<ShiftTemplate> old;
        // For 0 the old template stays empty, which means a new one, and a new one is active.
        if (edited) {
            old = ShiftTemplate{};
            old->id = QStringLiteral("sh-1");
            // The flag is the only thing the old template adds to the body; its id doesn't appear
            // there.
            old->isActive = edited == 1;
        }
        const ShiftTemplate shift = shiftTemplateFromForm(input, old);
        QCOMPARE(QString::fromUtf8(shift.toJsonText()), QString::fromUtf8(body));
    }

    // Employees are sent in the order they were ticked, but weekdays are sorted: 5 and 1 go out as
    // [1,5]. With e3, e1, e2 ticked and e1 unticked again, e3 and e2 remain. No weekday at all is
    // sent as an empty list, not left out.
    void bulkBodies_data()
    {
        QTest::addColumn<QStringList>("ticks");  // "+id" ticks, "-id" unticks, in order
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("assign: one employee, the week")
            << QStringList{QStringLiteral("+e1")} << QList<int>{5, 1}
            << QByteArray("{\"employee_ids\":[\"e1\"],\"shift_id\":\"sh-1\",\"from_date\":\"2026-12-14\",\"to_date\":\"2026-12-20\",\"weekdays\":[1,5]}");
        QTest::newRow("bulk: ticking order, no weekday")
            << QStringList{QStringLiteral("+e3"), QStringLiteral("+e1"), QStringLiteral("+e2"), QStringLiteral("-e1")}
            << QList<int>{}
            << QByteArray("{\"employee_ids\":[\"e3\",\"e2\"],\"shift_id\":\"sh-1\",\"from_date\":\"2026-12-14\",\"to_date\":\"2026-12-20\",\"weekdays\":[]}");
    }
    void bulkBodies()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QList<int>, weekdays);
        QFETCH(QByteArray, body);
        ShiftTemplate shift;
        shift.id = QStringLiteral("sh-1");
        // The presets take the first template and the seven days from the given Monday, so the
        // 14th gives an end on the 20th.
        BulkAssignChoice choice = bulkAssignPresets({shift}, QDate(2026, 12, 14));
        // The sign says whether to tick or untick, and the rest of the text is the id.
        for (const QString &tick : std::as_const(ticks))
            choice.tick(tick.mid(1), tick.startsWith(u'+'));
        for (int day : std::as_const(weekdays))
            choice.weekdays.insert(day);
        const BulkAssignRequest request{choice.employeeIds, choice.shiftId, choice.from, choice.to, choice.sortedWeekdays()};
        QCOMPARE(QString::fromUtf8(bulkAssignBody(request)), QString::fromUtf8(body));
    }

    // Walks one choice through its changes in order, so each step starts from the range and ticks
    // that the step before left behind.
    void bulkRange()
    {
        ShiftTemplate shift;
        shift.id = QStringLiteral("sh-1");
        BulkAssignChoice choice = bulkAssignPresets({shift}, QDate(2026, 12, 14));
        choice.tick(QStringLiteral("e1"), true);
        // One employee, a template and a valid range are enough. No weekday has been ticked, and
        // that doesn't block the submit.
        QVERIFY(choice.canSubmit());
        // A start after the end takes the end along.
        choice.pickStart(QDate(2026, 12, 25));
        QCOMPARE(choice.to, QDate(2026, 12, 25));
        // An end before the start is kept as picked, and blocks the submit.
        choice.pickEnd(QDate(2026, 12, 20));
        QCOMPARE(choice.from, QDate(2026, 12, 25));
        QCOMPARE(choice.to, QDate(2026, 12, 20));
        QVERIFY(!choice.rangeValid());
        QVERIFY(!choice.canSubmit());
        // A range of a single day, with start and end equal, is valid.
        choice.pickEnd(QDate(2026, 12, 25));
        QVERIFY(choice.canSubmit());
        // Without its last employee the choice can't be submitted, although the range is fine
        // again.
        choice.tick(QStringLiteral("e1"), false);
        QVERIFY(!choice.canSubmit());
        // The dates on offer run from one year before the given day to one year after it, on the
        // same day and month.
        QCOMPARE(bulkFirstDate(QDate(2026, 12, 16)), QDate(2025, 12, 16));
        QCOMPARE(bulkLastDate(QDate(2026, 12, 16)), QDate(2027, 12, 16));
    }

    void createdCount_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("created");  // -1: the call fails
        QTest::newRow("three") << QByteArray("{\"created\":3}") << 3;
        // The fraction is cut and not rounded, so 2.7 counts as 2.
        QTest::newRow("fraction cut off") << QByteArray("{\"created\":2.7}") << 2;
        QTest::newRow("missing") << QByteArray("{\"ok\":true}") << 0;
        QTest::newRow("null") << QByteArray("{\"created\":null}") << 0;
        // No body at all counts as nothing created, unlike a body that isn't JSON, which fails.
        QTest::newRow("empty reply") << QByteArray() << 0;
        // A number inside quotes isn't converted; a value of the wrong type makes the whole reply
        // unreadable.
        QTest::newRow("text created") << QByteArray("{\"created\":\"3\"}") << -1;
        QTest::newRow("a list") << QByteArray("[3]") << -1;
        QTest::newRow("not JSON") << QByteArray("created 3") << -1;
    }
    void createdCount()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, created);
        int got = -1;
        // Only the parse failure is turned into -1. Another exception would end the test as a
        // failure, so a row with -1 can't pass for the wrong reason.
        try {
            got = bulkCreatedCount(replyOf(reply));
        } catch (const RecordParseFailure &) {
            got = -1;
        }
        QCOMPARE(got, created);
    }
};

QUOVEN_TEST(RosterLogicTest)
#include "RosterLogicTest.moc"
