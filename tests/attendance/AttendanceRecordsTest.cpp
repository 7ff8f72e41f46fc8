/*
 * Checks how JSON objects become attendance, leave, roster and shift records, and how two of those
 * records are written as request text. The table-driven reading test sends a row's object through
 * fieldOf, which picks a reader by name and returns text, so one string comparison covers numbers,
 * flags, moments and refusals. A second table reads a one-element list under several PC time zones
 * and compares both the instant and the wall time. The last tests cover the roster status map and
 * the exact bytes of the bodies.
 */
#include "attendance/AttendanceHistory.h"
#include "attendance/ClockOutClaims.h"
#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "attendance/LeaveTypes.h"
#include "attendance/RosterStatus.h"
#include "attendance/ShiftAssignments.h"
#include "attendance/ShiftTemplates.h"
#include "attendance/Timesheet.h"
#include "core/enums/EnumText.h"
#include "core/net/RecordList.h"
#include "core/net/RecordFields.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"
#include "ui/dates/LocalZone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

using namespace quoven;
using namespace quoven::test;

namespace {

// Formats the moment on the clock it already carries, without converting it. A test that expects
// 08:30 from 01:30Z therefore proves that the reader moved it to UTC+7, not that this helper did.
QString momentText(const std::optional<QDateTime> &moment)
{
    return moment ? moment->toString(QStringLiteral("HH:mm")) : QStringLiteral("none");
}

// QString::number() keeps six significant digits and drops a trailing point, so 1.5 gives "1.5"
// and 480.0 gives "480". An expected value with more digits would come out rounded or with an
// exponent.
QString numberText(double value)
{
    return QString::number(value);
}

// One field of one record read from `json`, as text; "fails" when the
// reader refuses the object.
QString fieldOf(const QString &record, const QString &field, const QJsonObject &json)
{
    // Keys are the record and field columns joined by a dot, so a row with a new pair needs an
    // entry here first. Each reader parses the whole object and then shows one part of it, which
    // is how a bad value in some other key can still make the row fail.
    const QHash<QString, std::function<QString(const QJsonObject &)>> fields{
        {QStringLiteral("leave.status"), [](const QJsonObject &j) { return LeaveRequest::fromJson(j).status; }},
        {QStringLiteral("leave.days"), [](const QJsonObject &j) { return numberText(LeaveRequest::fromJson(j).days); }},
        {QStringLiteral("leave.rostered"),
         [](const QJsonObject &j) { return numberText(double(LeaveRequest::fromJson(j).rosteredDays)); }},
        {QStringLiteral("leave.paid"),
         [](const QJsonObject &j) { return QVariant(LeaveRequest::fromJson(j).isPaid).toString(); }},
        {QStringLiteral("leave.balance"),
         [](const QJsonObject &j) {
             // The two flags go through int() to print as 0 or 1. A balance with used 3.5 and
             // entitled 12 that is not unlimited reads "1 0 3.5 12".
             const LeaveRequest r = LeaveRequest::fromJson(j);
             return QStringLiteral("%1 %2 %3 %4").arg(int(r.hasBalance)).arg(int(r.unlimited)).arg(r.used).arg(r.entitled);
         }},
        {QStringLiteral("type.quota"),
         [](const QJsonObject &j) { return numberText(LeaveType::fromJson(j).annualQuotaDays); }},
        {QStringLiteral("record.claim"),
         [](const QJsonObject &j) { return enumName(AttendanceRecord::fromJson(j).claimState); }},
        {QStringLiteral("record.in"),
         [](const QJsonObject &j) { return momentText(AttendanceRecord::fromJson(j).clockInAt); }},
        {QStringLiteral("record.out"),
         [](const QJsonObject &j) { return momentText(AttendanceRecord::fromJson(j).clockOutAt); }},
        {QStringLiteral("record.minutes"),
         [](const QJsonObject &j) { return numberText(double(AttendanceRecord::fromJson(j).minutesWorked)); }},
        {QStringLiteral("record.late"),
         [](const QJsonObject &j) {
             // The flag and the minutes are printed together to show that neither is worked out
             // from the other: a record sent as not late with 7.8 minutes gives "0 7".
             const AttendanceRecord r = AttendanceRecord::fromJson(j);
             return QStringLiteral("%1 %2").arg(int(r.late)).arg(r.lateMinutes);
         }},
        {QStringLiteral("claim.minutes"),
         [](const QJsonObject &j) {
             const ClockOutClaim c = ClockOutClaim::fromJson(j);
             return QStringLiteral("%1 %2").arg(c.guessedMinutes).arg(c.claimedMinutes);
         }},
        {QStringLiteral("flagged.place"),
         [](const QJsonObject &j) {
             // The distance is optional, so "none" and 0 stay different results: a device that
             // sent nothing is not the same as one standing at the shop.
             const FlaggedClockIn f = FlaggedClockIn::fromJson(j);
             return QStringLiteral("%1 %2 %3")
                 .arg(f.distanceM ? QString::number(*f.distanceM) : QStringLiteral("none"))
                 .arg(f.radiusM)
                 .arg(int(f.storeHasLocation));
         }},
        {QStringLiteral("timesheet.read"), [](const QJsonObject &j) {
             // The row is thrown away, because the point is whether the read throws. Reaching the
             // return is the whole result.
             TimesheetRow::fromJson(j);
             return QStringLiteral("read");
         }},
        {QStringLiteral("assignment.status"),
         [](const QJsonObject &j) { return ShiftAssignment::fromJson(j).status; }},
        {QStringLiteral("template.grace"),
         [](const QJsonObject &j) {
             // No grace and a grace of 0 are different settings, so the optional is tested for
             // presence and not for a non-zero value.
             const std::optional<qint64> grace = ShiftTemplate::fromJson(j).lateGraceMinutes;
             return grace ? QString::number(*grace) : QStringLiteral("none");
         }},
    };
    try {
        // An unknown key makes value() return an empty std::function, and calling that throws
        // std::bad_function_call. The catch below does not take it, so a misspelt row name cannot
        // pass as "fails".
        return fields.value(record + u'.' + field)(json);
    } catch (const RecordParseFailure &) {
        return QStringLiteral("fails");
    }
}

// The text has to be UTF-8, which the JSON parser expects; the Vietnamese names below depend on
// it. Text that does not parse gives an empty object, and the record would then be built from
// defaults alone.
QJsonObject objectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

}  // namespace

// The attendance, roster and leave records read from the server's JSON:
// defaults, kinds that fail the whole reply, the keys only checked, and the
// two request bodies.
class AttendanceRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs readsEachField once for each row. Values must follow
    // the column order and types. A bare literal goes in as QString, so the JSON is wrapped in
    // QByteArray to match its column.
    void readsEachField_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no status is pending") << "leave" << "status" << QByteArray("{}") << "PENDING";
        QTest::newRow("half days stay") << "leave" << "days" << QByteArray(R"({"days": 1.5})") << "1.5";
        // A fraction is cut off and not rounded: 2.9 days give 2.
        QTest::newRow("rostered days truncate") << "leave" << "rostered" << QByteArray(R"({"rostered_days": 2.9})")
                                                << "2";
        // A null counts as a missing key and takes the default, true. The next row shows the limit
        // of that leniency: the text "true" is a wrong kind and refuses the object.
        QTest::newRow("paid unless said") << "leave" << "paid" << QByteArray(R"({"is_paid": null})") << "true";
        QTest::newRow("paid as text fails") << "leave" << "paid" << QByteArray(R"({"is_paid": "true"})") << "fails";
        QTest::newRow("no balance") << "leave" << "balance" << QByteArray("{}") << "0 0 0 0";
        QTest::newRow("null balance") << "leave" << "balance" << QByteArray(R"({"balance": null})") << "0 0 0 0";
        // An empty object still counts as a balance, so the first flag is 1 while the numbers stay
        // 0. A missing key and a null, in the two rows above, leave that flag at 0.
        QTest::newRow("empty balance") << "leave" << "balance" << QByteArray(R"({"balance": {}})") << "1 0 0 0";
        QTest::newRow("a balance") << "leave" << "balance"
                                   << QByteArray(R"({"balance": {"unlimited": false, "used": 3.5, "entitled": 12}})")
                                   << "1 0 3.5 12";
        QTest::newRow("balance as a list fails") << "leave" << "balance" << QByteArray(R"({"balance": []})")
                                                 << "fails";
        // The row asks for the status, but the bad half_day refuses the whole object, so no partly
        // read record comes back.
        QTest::newRow("half_day as text fails") << "leave" << "status" << QByteArray(R"({"half_day": "yes"})")
                                                << "fails";
        QTest::newRow("quota as text fails") << "type" << "quota" << QByteArray(R"({"annual_quota_days": "12"})")
                                             << "fails";
        QTest::newRow("claim exactly approved") << "record" << "claim" << QByteArray(R"({"claim_state": "APPROVED"})")
                                                << "approved";
        // The state matches on exact upper-case text. Other spellings, and even a number in the
        // next row, fall back to none instead of failing, unlike the kinds checked elsewhere in
        // this table.
        QTest::newRow("claim in lower case") << "record" << "claim" << QByteArray(R"({"claim_state": "approved"})")
                                             << "none";
        QTest::newRow("claim as a number") << "record" << "claim" << QByteArray(R"({"claim_state": 3})") << "none";
        // 01:30Z plus seven hours is 08:30. The next row sends 08:30 without a zone and expects it
        // unchanged.
        QTest::newRow("moment with Z in UTC+7") << "record" << "in"
                                                << QByteArray(R"({"clock_in_at": "2026-03-02T01:30:00Z"})") << "08:30";
        QTest::newRow("moment without zone") << "record" << "in"
                                             << QByteArray(R"({"clock_in_at": "2026-03-02T08:30:00"})") << "08:30";
        QTest::newRow("empty clock-out") << "record" << "out" << QByteArray(R"({"clock_out_at": ""})") << "none";
        // Text that is no date reads as no moment, just like the empty string above. A number in
        // the same key is a wrong kind and fails.
        QTest::newRow("unreadable clock-out") << "record" << "out" << QByteArray(R"({"clock_out_at": "soon"})")
                                              << "none";
        QTest::newRow("clock-out as a number fails") << "record" << "out" << QByteArray(R"({"clock_out_at": 5})")
                                                     << "fails";
        QTest::newRow("minutes as text fail") << "record" << "minutes" << QByteArray(R"({"minutes_worked": "480"})")
                                              << "fails";
        QTest::newRow("late and its minutes apart") << "record" << "late"
                                                    << QByteArray(R"({"late": false, "late_minutes": 7.8})") << "0 7";
        QTest::newRow("checked id as a number fails") << "record" << "minutes" << QByteArray(R"({"id": 12})")
                                                      << "fails";
        QTest::newRow("checked note as a number fails") << "record" << "minutes" << QByteArray(R"({"note": 1})")
                                                        << "fails";
        // This key is checked for its kind and not for its content: "x" is text, so the read
        // succeeds and the minutes keep their default of 0.
        QTest::newRow("checked reviewed_at unreadable") << "record" << "minutes"
                                                        << QByteArray(R"({"reviewed_at": "x"})") << "0";
        QTest::newRow("claim minutes") << "claim" << "minutes"
                                       << QByteArray(R"({"guessed_minutes": 480, "claimed_minutes": 525.9})")
                                       << "480 525";
        QTest::newRow("claim's checked staff_id") << "claim" << "minutes" << QByteArray(R"({"staff_id": 4})")
                                                  << "fails";
        // With nothing sent, the distance is absent, the radius is 0 and the store is taken to
        // have a location.
        QTest::newRow("flagged defaults") << "flagged" << "place" << QByteArray("{}") << "none 0 1";
        QTest::newRow("flagged distance 0 is 0") << "flagged" << "place"
                                                 << QByteArray(R"({"distance_m": 0, "radius_m": 150})") << "0 150 1";
        QTest::newRow("flagged's checked method") << "flagged" << "place" << QByteArray(R"({"verify_method": 1})")
                                                  << "fails";
        QTest::newRow("flagged's checked minutes") << "flagged" << "place"
                                                   << QByteArray(R"({"minutes_worked": "60"})") << "fails";
        QTest::newRow("timesheet checks its keys") << "timesheet" << "read" << QByteArray(R"({"days": "3"})")
                                                   << "fails";
        // A null open_records passes the check, while the text "3" for days in the row above does
        // not.
        QTest::newRow("timesheet of numbers") << "timesheet" << "read"
                                              << QByteArray(R"({"staff_id": "e", "days": 3, "open_records": null})")
                                              << "read";
        QTest::newRow("no status is scheduled") << "assignment" << "status" << QByteArray("{}") << "SCHEDULED";
        QTest::newRow("no grace") << "template" << "grace" << QByteArray("{}") << "none";
        QTest::newRow("a grace of 0") << "template" << "grace" << QByteArray(R"({"late_grace_minutes": 0})") << "0";
    }
    void readsEachField()
    {
        QFETCH(QString, record);
        QFETCH(QString, field);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Held until the method ends, so the read and the comparison both run under this zone.
        const LocalZone zone("Asia/Ho_Chi_Minh");
        QCOMPARE(fieldOf(record, field, QJsonDocument::fromJson(json).object()), expected);
    }

    // A list read puts each moment on the store's clock (UTC+7) whatever the
    // PC's zone, also on the PC's own daylight-saving days and with TZ unset.
    // A moment sent without a zone is the store's wall time: it shows as
    // written on any PC.
    void listMomentsOnTheStoreClock_data()
    {
        QTest::addColumn<QByteArray>("zone");  // empty: TZ unset, the system's zone
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("storeWall");  // "yyyy-MM-dd HH:mm:ss"
        QTest::addColumn<QString>("utc");
        // 22:58Z plus seven hours is 05:58 on the next day, so the date has to move along with the
        // hour.
        QTest::newRow("PC on UTC, the morning shift's clock-in") << QByteArray("UTC") << "2026-12-14T22:58:00Z"
                                                                 << "2026-12-15 05:58:00" << "2026-12-14T22:58:00Z";
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh") << "2026-03-02T16:59:59Z"
                                                << "2026-03-02 23:59:59" << "2026-03-02T16:59:59Z";
        QTest::newRow("TZ unset") << QByteArray() << "2026-03-03T08:00:00+07:00" << "2026-03-03 08:00:00"
                                  << "2026-03-03T01:00:00Z";
        // At 01:00Z on this day Berlin jumps from 02:00 to 03:00. Going through the PC's local
        // time could shift the hour; the store's clock must show a plain 08:00.
        QTest::newRow("spring forward in Berlin") << QByteArray("Europe/Berlin") << "2026-03-29T01:00:00Z"
                                                  << "2026-03-29 08:00:00" << "2026-03-29T01:00:00Z";
        // 05:30Z is the first of two 01:30s in New York on this day, so its local wall time alone
        // would not fix the instant. 05:30 plus seven hours is 12:30.
        QTest::newRow("fall back in New York") << QByteArray("America/New_York") << "2026-11-01T05:30:00Z"
                                               << "2026-11-01 12:30:00" << "2026-11-01T05:30:00Z";
        // 02:30 at +11:00 is 15:30Z on the day before, and 22:30 at the store. Sydney passes 02:30
        // twice that night, so the offset that was sent has to decide.
        QTest::newRow("another offset sent") << QByteArray("Australia/Sydney") << "2026-04-05T02:30:00+11:00"
                                             << "2026-04-04 22:30:00" << "2026-04-04T15:30:00Z";
        QTest::newRow("no zone sent, PC on UTC") << QByteArray("UTC") << "2026-12-18T08:30:00"
                                                 << "2026-12-18 08:30:00" << "2026-12-18T01:30:00Z";
        QTest::newRow("no zone sent, PC in New York") << QByteArray("America/New_York") << "2026-12-18T08:30:00"
                                                      << "2026-12-18 08:30:00" << "2026-12-18T01:30:00Z";
        // Berlin has no 02:30 on this day, so reading the text as PC time would alter it. As store
        // time it is valid: 02:30 less seven hours is 19:30Z on the 28th.
        QTest::newRow("no zone sent, an hour Berlin skips") << QByteArray("Europe/Berlin") << "2026-03-29T02:30:00"
                                                            << "2026-03-29 02:30:00" << "2026-03-28T19:30:00Z";
    }
    void listMomentsOnTheStoreClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QString, storeWall);
        QFETCH(QString, utc);
        // An empty zone has no name to pin, so UTC stands in until the block below removes TZ.
        const LocalZone pinned(zone.isEmpty() ? "UTC" : zone.constData());
        if (zone.isEmpty()) {
            // Changing the environment is not enough by itself: tzset() makes the C library read
            // it again, and without that call the earlier zone would stay in force.
            qunsetenv("TZ");
            tzset();
        }
        // Both keys get the same text, so the loop below can hold clock-in and clock-out to the
        // same expected values.
        const QJsonArray list{QJsonObject{{QStringLiteral("staff_name"), QStringLiteral("An")},
                                          {QStringLiteral("clock_in_at"), moment},
                                          {QStringLiteral("clock_out_at"), moment}}};
        const QList<AttendanceRecord> read = recordListOf<AttendanceRecord>(list, "attendance history");
        // Stops the test here if the list has another length, before at(0) is used.
        QCOMPARE(read.size(), 1);
        for (const std::optional<QDateTime> &at : {read.at(0).clockInAt, read.at(0).clockOutAt}) {
            QVERIFY(at);
            QCOMPARE(at->toUTC().toString(Qt::ISODate), utc);  // the same instant
            // Three checks are needed. The UTC text fixes the instant, this one fixes the digits
            // shown, and the offset of 7 * 3600 = 25200 seconds rules out a moment that shows the
            // right digits on a clock with another offset.
            QCOMPARE(at->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), storeWall);
            QCOMPARE(at->offsetFromUtc(), 7 * 3600);
        }
    }

    // Four entries give three keys. The second "as-1" replaces LATE with NO_SHOW, the numeric id
    // 12 becomes the text "12", and the entry without an id is kept under an empty key, its null
    // status read as empty text.
    void rosterStatusesBecomeText()
    {
        const QJsonArray list = QJsonDocument::fromJson(R"([
            {"id": "as-1", "attendance_status": "LATE"},
            {"id": 12, "attendance_status": "ON_TIME"},
            {"id": "as-1", "attendance_status": "NO_SHOW"},
            {"attendance_status": null}
        ])").array();
        const RosterStatusMap expected{{QStringLiteral("as-1"), QStringLiteral("NO_SHOW")},
                                       {QStringLiteral("12"), QStringLiteral("ON_TIME")},
                                       {QString(), QString()}};
        QCOMPARE(rosterStatusOf(list), expected);
        // An element that is not an object fails the whole list; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, rosterStatusOf(QJsonArray{QStringLiteral("as-1")}));
    }

    // The bodies are compared as bytes, since parsing them into a QJsonObject would sort the keys
    // and hide both their order and the way numbers are written.
    void bodiesKeepTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // is_paid and is_active are left out on purpose: the body has to write both as true from
        // their defaults. The id is read but does not appear in the body, and the quota 12 is
        // written as 12.0.
        const LeaveType annual = LeaveType::fromJson(
            objectOf("{\"id\": \"lt-1\", \"name\": \"Phép năm\", \"annual_quota_days\": 12, \"carry_over\": true}"));
        QTest::newRow("leave type, whole quota keeps its point")
            << annual.toJsonText()
            << QByteArray("{\"name\":\"Phép năm\",\"is_paid\":true,\"annual_quota_days\":12.0,\"carry_over\":true,"
                          "\"is_active\":true}");
        // With no late_grace_minutes sent, the body still carries the key, last and as null,
        // instead of leaving it out.
        const ShiftTemplate night = ShiftTemplate::fromJson(objectOf(
            "{\"id\": \"sh-1\", \"name\": \"Ca đêm\", \"start_time\": \"22:00\", \"end_time\": \"06:00\", \"break_minutes\": 45,"
            " \"color\": \"#9333EA\", \"is_active\": false}"));
        QTest::newRow("template without grace")
            << night.toJsonText()
            << QByteArray("{\"name\":\"Ca đêm\",\"start_time\":\"22:00\",\"end_time\":\"06:00\",\"break_minutes\":45,"
                          "\"color\":\"#9333EA\",\"is_active\":false,\"late_grace_minutes\":null}");
        // A copy that differs from the night template in one field, so its body may differ only in
        // the final value: 10 in place of null.
        ShiftTemplate graced = night;
        graced.lateGraceMinutes = 10;
        QTest::newRow("template with grace")
            << graced.toJsonText()
            << QByteArray("{\"name\":\"Ca đêm\",\"start_time\":\"22:00\",\"end_time\":\"06:00\",\"break_minutes\":45,"
                          "\"color\":\"#9333EA\",\"is_active\":false,\"late_grace_minutes\":10}");
    }
    void bodiesKeepTheirOrder()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        // Compared as QString so that a mismatch prints the Vietnamese names legibly.
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp;
// without it the class's meta-object code would be missing.
QUOVEN_TEST(AttendanceRecordsTest)
#include "AttendanceRecordsTest.moc"
