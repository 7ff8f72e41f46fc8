/*
 * Builds repeatable sample data for rosters, attendance, leave, pay and reviews, laid out around
 * the current day. The constructor first plans a roster, then derives assignments, worked shifts
 * and their review list from it, so those lists agree on people, days and shifts. Leave, pay and
 * review data follow, and leave requests look back into the same roster. sampleTimePayOf creates
 * one such object per store on first use and returns that object afterwards. clockOutClaims
 * derives its rows from the attendance history at call time, while the two free functions at the
 * end filter rows by day and check who may ask.
 */
#include "SampleTimePay.h"

#include "SamplePayslips.h"
#include "SampleStaff.h"
#include "SampleStore.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <string_view>

namespace quoven::standin {

namespace {

// A fixed offset of 7 * 3600 seconds, so the sample days and times come out as +07:00 whatever
// zone the test machine runs in, with no daylight saving shifts.
const QTimeZone &timePayZone()
{
    static const QTimeZone zone(7 * 3600);
    return zone;
}

// The ISO form is zero-padded, year first, so comparing two of these strings as text also compares
// the days. The history sort and sampleRowsInRange both rely on that.
QString timePayDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// Converts to the store's zone before formatting, so the text carries the +07:00 offset and parses
// back to the same instant to the second. clockOutClaims depends on that round trip. Milliseconds
// are dropped.
QString timePayMoment(const QDateTime &at)
{
    return at.toTimeZone(timePayZone()).toString(Qt::ISODate);
}

// Whole-hour shift template. An endHour smaller than startHour means the shift ends on the
// following day, as with 22 to 6. The index into timePayShifts serves as the shift's identity
// throughout the constructor, so reordering the table changes what pins and planned shifts refer
// to.
struct TimePayShift
{
    const char *id;
    const char16_t *name;
    int startHour;
    int endHour;
    // Taken off the clocked time of a closed shift when minutes_worked is computed.
    int breakMinutes;
};

// Morning, afternoon, overnight, the split shift and a retired one.
const TimePayShift timePayShifts[] = {
    {"sh-sang", u"Ca sáng", 6, 14, 30},   {"sh-chieu", u"Ca chiều", 14, 22, 30}, {"sh-dem", u"Ca đêm", 22, 6, 45},
    {"sh-gay", u"Ca gãy", 10, 14, 0},     {"sh-cu", u"Ca hành chính (cũ)", 8, 17, 60},
};

// The index must be 0 to 4: it selects from both timePayShifts and the colours table, with no
// bounds check. A new template needs an entry in each, and the retired one is recognised by its
// position, 4.
QJsonObject timePayShiftJson(int index)
{
    const TimePayShift &s = timePayShifts[index];
    QJsonObject row{{QStringLiteral("id"), QString::fromLatin1(s.id)},
                    {QStringLiteral("name"), QString::fromUtf16(s.name)},
                    {QStringLiteral("start_time"), QTime(s.startHour, 0).toString(QStringLiteral("HH:mm"))},
                    {QStringLiteral("end_time"), QTime(s.endHour, 0).toString(QStringLiteral("HH:mm"))},
                    {QStringLiteral("break_minutes"), s.breakMinutes},
                    {QStringLiteral("is_active"), index != 4}};
    // Two palette colours, one another client stored off the palette, none
    // for the retired template.
    static const char *const colours[] = {"#2563EB", "#CA8A04", "#9333EA", "#FF7F50", nullptr};
    // A template without a colour leaves the key out altogether instead of sending null or an
    // empty string.
    if (colours[index])
        row.insert(QStringLiteral("color"), QString::fromLatin1(colours[index]));
    // The morning template alone carries a grace period, so the sample holds rows both with and
    // without this key.
    if (index == 0)
        row.insert(QStringLiteral("late_grace_minutes"), 10);
    return row;
}

// An id that is not in the table gives an empty string, which then goes into the attendance row as
// its position name.
QString timePayPositionName(const QString &positionId)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("pos-thu-ngan"), QStringLiteral("Thu ngân")},
        {QStringLiteral("pos-pha-che"), QStringLiteral("Pha chế")},
        {QStringLiteral("pos-phuc-vu"), QStringLiteral("Phục vụ")},
        {QStringLiteral("pos-bep"), QStringLiteral("Bếp")},
        {QStringLiteral("pos-giao-hang"), QStringLiteral("Giao hàng")},
        {QStringLiteral("pos-quan-ly-ca"), QStringLiteral("Quản lý ca")},
    };
    return names.value(positionId);
}

// What a worked shift is made to show.
enum class TimePayMark { none, flagged, autoClosed, pendingClaim, capped, accepted, rejected };

// Forces one person onto one shift on one day, with a chosen outcome. The person is looked up by
// code among the whole staff, not in that day's pool, so a pin does not depend on the rotation
// picking them.
struct TimePayPin
{
    QDate day;
    QString code;  // "NV002"
    int shift;
    TimePayMark mark;
    QString id;  // a fixed id the tests and the decisions name; else made up
};

// The hiring day counts as worked and the leaving day does not: someone hired on the 3rd who
// leaves on the 10th can be rostered from the 3rd to the 9th. An invalid date means no limit on
// that side.
bool timePayWorks(const SampleStaffMember &member, const QDate &day)
{
    if (member.hiredOn.isValid() && day < member.hiredOn)
        return false;
    return !(member.leftOn.isValid() && day >= member.leftOn);
}

}  // namespace

// The order of the steps matters. The roster must be complete before assignments, attendance and
// the rostered-day counts are read from it, leaveTypes must be filled before the requests look up
// their type ids, and the review list is picked out of the finished attendance rows.
SampleTimePay::SampleTimePay(QObject *parent)
    : QObject(parent)
{
    // sampleTimePayOf finds the existing object by this exact name. If the two strings differ,
    // each call there would build another object.
    setObjectName(QStringLiteral("sampleTimePay"));
    // The fixed seed gives the same sequence of draws on each run. Adding, removing or reordering
    // a draw changes the outcome of the rows that come after it.
    QRandomGenerator random(6060);
    // Read once, so that the dates, the open shifts and the minutes worked so far share one moment
    // even if the clock passes midnight during construction.
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(timePayZone());
    // The store's day, as a server in the store's zone counts it.
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    // dayOfWeek() is 1 for Monday, so a Wednesday (3) gives 1 - 3 = -2 days and a Monday gives 0.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Attendance needs the last 62 days, today included. Eight weeks before this Monday reaches
    // that far only at the weekend: on a Monday it is 56 days back, so today - 61 wins, while on a
    // Sunday it is 6 + 56 = 62 days back and is used itself.
    const QDate rosterFirst = std::min(monday.addDays(-56), today.addDays(-61));
    // The Sunday of next week, so the roster covers two full weeks from this Monday, at least
    // seven days past today.
    const QDate rosterLast = monday.addDays(13);
    const QList<SampleStaffMember> &staff = sampleStaff();
    // Returns null for an unknown code, and callers skip such a person. Sample rows for someone
    // missing from the staff list are therefore left out.
    const auto memberByCode = [&staff](const QString &code) -> const SampleStaffMember * {
        for (const SampleStaffMember &m : staff)
            if (m.code == code)
                return &m;
        return nullptr;
    };
    // Keeps a day inside the current month. On the 3rd, thisMonth(5) gives the 1st and
    // thisMonth(1) gives the 2nd; on the 1st each of them gives today.
    const auto thisMonth = [&](int back) { return std::max(monthStart, today.addDays(-back)); };

    for (int i = 0; i < 5; ++i)
        shifts.append(timePayShiftJson(i));

    // NV004 is away over today; nobody rosters them meanwhile.
    const QDate awayFrom = today.addDays(-2);
    // The window from today - 2 to today + 3 is the same six days as the approved request lv-3
    // below. Change one and the other must follow, or the roster and the leave will disagree.
    const QDate awayTo = today.addDays(3);
    const auto away = [&](const SampleStaffMember &m, const QDate &day) {
        return m.code == u"NV004" && day >= awayFrom && day <= awayTo;
    };

    // The att- ids here are fixed, and att-3 is also tested by name when the review list is built.
    // Pins with an empty id get a running number instead. A pin marked none is still safe from
    // being called off, but takes part in the no-show and lateness draws like an ordinary shift.
    const QList<TimePayPin> pins{
        {thisMonth(2), QStringLiteral("NV002"), 0, TimePayMark::flagged, QStringLiteral("att-2")},
        {thisMonth(5), QStringLiteral("NV005"), 0, TimePayMark::flagged, QStringLiteral("att-3")},
        {thisMonth(1), QStringLiteral("NV002"), 1, TimePayMark::pendingClaim, QStringLiteral("att-claim-1")},
        {thisMonth(4), QStringLiteral("NV006"), 1, TimePayMark::pendingClaim, QStringLiteral("att-claim-2")},
        {today.addDays(-3), QStringLiteral("NV008"), 1, TimePayMark::autoClosed, {}},
        {today.addDays(-6), QStringLiteral("NV009"), 1, TimePayMark::autoClosed, {}},
        {today.addDays(-8), QStringLiteral("NV010"), 2, TimePayMark::capped, {}},
        {today.addDays(-9), QStringLiteral("NV003"), 0, TimePayMark::accepted, {}},
        {today.addDays(-12), QStringLiteral("NV011"), 0, TimePayMark::rejected, {}},
        {today.addDays(-15), QStringLiteral("NV012"), 1, TimePayMark::rejected, {}},
        // One day with three shifts for one person.
        {today.addDays(-10), QStringLiteral("NV005"), 0, TimePayMark::none, {}},
        {today.addDays(-10), QStringLiteral("NV005"), 3, TimePayMark::none, {}},
        {today.addDays(-10), QStringLiteral("NV005"), 1, TimePayMark::none, {}},
    };

    // The roster: three in the morning, three in the afternoon, one
    // overnight every other day, taken in turn from who works that day.
    struct Rostered
    {
        QString id;
        // Points into the staff list, so it holds only as long as that list is not changed. The
        // roster is local to this constructor.
        const SampleStaffMember *member;
        int shift;
        QDate day;
        bool cancelled;
        TimePayMark mark;
        // Empty unless a pin fixes the attendance id.
        QString recordId;
    };
    // Kept in day order, which is also the order in which the attendance loop uses up random
    // draws.
    QList<Rostered> roster;
    int assignmentNo = 0;
    int dayIndex = 0;
    // dayIndex advances even when a day is skipped for having nobody to roster, so the rotation
    // and the every-other-day night shift stay tied to the calendar.
    for (QDate day = rosterFirst; day <= rosterLast; day = day.addDays(1), ++dayIndex) {
        QList<const SampleStaffMember *> pool;
        for (const SampleStaffMember &m : staff)
            if (timePayWorks(m, day) && !away(m, day))
                pool.append(&m);
        // Also protects the remainders below from a division by zero.
        if (pool.isEmpty())
            continue;
        QList<QPair<const SampleStaffMember *, int>> planned;
        const qsizetype n = pool.size();
        // Today leaves the rotation for its morning shift only; the afternoon and any night shift
        // are still taken in turn. A listed person who is not in today's pool is dropped without a
        // replacement.
        if (day == today) {
            // This morning's shift is the four the dashboard shows clocked in.
            for (const char *code : {"NV002", "NV003", "NV005", "NV006"})
                if (const SampleStaffMember *m = memberByCode(QString::fromLatin1(code)); m && pool.contains(m))
                    planned.append({m, 0});
        } else {
            // Each day starts three places further on and wraps round. With 10 people and dayIndex
            // 4 the start is 12 % 10 = 2, so places 2, 3 and 4 take the morning, 5, 6 and 7 the
            // afternoon, and 8 the night. With fewer than seven in the pool, one person can get
            // two shifts in a day.
            for (int k = 0; k < 3; ++k)
                planned.append({pool.at((dayIndex * 3 + k) % n), 0});
        }
        for (int k = 3; k < 6; ++k)
            planned.append({pool.at((dayIndex * 3 + k) % n), 1});
        if (dayIndex % 2 == 0)
            planned.append({pool.at((dayIndex * 3 + 6) % n), 2});
        QList<TimePayPin> dayPins;
        for (const TimePayPin &pin : pins) {
            if (pin.day != day)
                continue;
            const SampleStaffMember *m = memberByCode(pin.code);
            if (!m)
                continue;
            dayPins.append(pin);
            // When the rotation has already put this person on this shift, the pin adds no second
            // assignment. The loop below then gives its mark to the one that is there.
            const bool there = std::any_of(planned.begin(), planned.end(), [&](const auto &p) {
                return p.first == m && p.second == pin.shift;
            });
            if (!there)
                planned.append({m, pin.shift});
        }
        for (const auto &[member, shift] : planned) {
            // Counted over the whole roster, called-off shifts included, so the as- ids run
            // without gaps and the choice of cancelled shifts follows from them.
            ++assignmentNo;
            Rostered r{QStringLiteral("as-%1").arg(assignmentNo), member, shift, day, false, TimePayMark::none, {}};
            bool pinned = false;
            // Matches on person and shift together, since one person may have several shifts that
            // day and only the pinned one takes the mark and id.
            for (const TimePayPin &pin : dayPins) {
                if (pin.code == member->code && pin.shift == shift) {
                    r.mark = pin.mark;
                    r.recordId = pin.id;
                    pinned = true;
                }
            }
            // A few are called off, never a pinned one or today's.
            r.cancelled = !pinned && day != today && assignmentNo % 29 == 0;
            roster.append(r);
        }
    }
    // Covers the whole roster, past and future, and keeps cancelled shifts as rows with their own
    // status. Attendance below skips those.
    for (const Rostered &r : roster) {
        const TimePayShift &s = timePayShifts[r.shift];
        assignments.append(QJsonObject{{QStringLiteral("id"), r.id},
                                       {QStringLiteral("employee_id"), r.member->employeeId},
                                       {QStringLiteral("employee_name"), r.member->fullName},
                                       {QStringLiteral("shift_id"), QString::fromLatin1(s.id)},
                                       {QStringLiteral("shift_name"), QString::fromUtf16(s.name)},
                                       {QStringLiteral("work_date"), timePayDay(r.day)},
                                       {QStringLiteral("start_time"), QTime(s.startHour, 0).toString(QStringLiteral("HH:mm"))},
                                       {QStringLiteral("end_time"), QTime(s.endHour, 0).toString(QStringLiteral("HH:mm"))},
                                       {QStringLiteral("status"), r.cancelled ? QStringLiteral("CANCELLED")
                                                                              : QStringLiteral("SCHEDULED")}});
    }

    // The worked shifts of the last 62 days, from the roster; today's
    // morning people are still on shift.
    const QString ownerName = QStringLiteral("Chủ quán");
    int recordNo = 0;
    bool firstOpen = true;
    QList<QJsonObject> worked;
    for (const Rostered &r : roster) {
        // Day 61 back is the first one kept, which makes 62 days with today. On a Sunday the
        // roster starts one day earlier, and that day gets assignments but no attendance.
        if (r.cancelled || r.day < today.addDays(-61) || r.day > today)
            continue;
        const TimePayShift &s = timePayShifts[r.shift];
        // Today only the morning has begun; a marked shift always shows closed
        // (on the first of a month the marks of "this month" fall on today).
        const bool isToday = r.day == today && r.mark == TimePayMark::none;
        if (isToday && r.shift != 0)
            continue;
        // Drawn once for each shift that gets this far, before any branch, and then shared: 0 to 2
        // is a no-show, 90 to 99 is late, the rest is on time. A marked shift uses up the draw but
        // ignores it.
        const int roll = random.bounded(100);
        // About one in thirty past shifts nobody came to.
        if (!isToday && r.mark == TimePayMark::none && roll < 3) {
            // A no-show gets a roster status but no attendance row, so it does not appear in the
            // history.
            rosterStatus.append(QJsonObject{{QStringLiteral("id"), r.id},
                                            {QStringLiteral("attendance_status"), QStringLiteral("NO_SHOW")}});
            continue;
        }
        const bool late = r.mark == TimePayMark::none && roll >= 90;
        // Between 6 and 25 minutes late. The value is both stored in the row and used as the
        // clock-in offset, so the two agree.
        const int lateMinutes = late ? 6 + random.bounded(20) : 0;
        // People who are on time arrive 0 to 11 minutes early. A draw of 9 on the 14:00 shift
        // gives 13:51, while 9 minutes late gives 14:09.
        const int offset = late ? lateMinutes : -random.bounded(12);
        const QDateTime start(r.day, QTime(s.startHour, 0), timePayZone());
        QDateTime clockIn = start.addSecs(60 * offset);
        // Early in the day the planned arrival can still lie ahead. Nobody can have clocked in
        // later than now, so the time moves to between 20 and 49 minutes ago, which also keeps the
        // minutes worked so far positive.
        if (isToday && clockIn > now)
            clockIn = now.addSecs(-60 * (20 + random.bounded(30)));
        QDateTime end(r.day, QTime(s.endHour, 0), timePayZone());
        // The night shift ends at 6 on the next day. Without the extra day its end would come 16
        // hours before its start. work_date stays the day the shift began.
        if (s.endHour < s.startHour)
            end = end.addDays(1);
        // From 4 minutes before the planned end to 11 after. The draw is made even for shifts
        // whose clock-out is replaced or left out below, so those use up the same place in the
        // sequence.
        QDateTime clockOut = end.addSecs(60 * (random.bounded(16) - 4));
        // The running number advances only for rows without a fixed id, so the att-h- ids have no
        // gaps from pins.
        const QString id = r.recordId.isEmpty() ? QStringLiteral("att-h-%1").arg(++recordNo) : r.recordId;
        QJsonObject row{{QStringLiteral("id"), id},
                        {QStringLiteral("staff_id"), r.member->employeeId},
                        {QStringLiteral("staff_name"), r.member->fullName},
                        {QStringLiteral("work_date"), timePayDay(r.day)},
                        {QStringLiteral("clock_in_at"), timePayMoment(clockIn)},
                        {QStringLiteral("position_name"), timePayPositionName(r.member->positionId)},
                        {QStringLiteral("verify_method"), QStringLiteral("GPS")},
                        {QStringLiteral("late"), late},
                        {QStringLiteral("late_minutes"), lateMinutes}};
        if (isToday) {
            // The last one in this morning is the clock-in waiting for review.
            if (firstOpen && r.member->code == u"NV006") {
                firstOpen = false;
                row.insert(QStringLiteral("id"), QStringLiteral("att-1"));
                row.insert(QStringLiteral("flagged"), true);
                // Beyond the 150 m radius that the review list reports for the store.
                row.insert(QStringLiteral("distance_m"), 320);
            }
            // An open shift counts up to now, with no break taken off, and has no clock_out_at.
            // Leaving here also means it gets no roster status.
            row.insert(QStringLiteral("minutes_worked"), int(clockIn.secsTo(now) / 60));
            worked.append(row);
            continue;
        }
        switch (r.mark) {
        case TimePayMark::autoClosed:
        case TimePayMark::pendingClaim:
        case TimePayMark::capped:
            // The person never tapped out: the system closed the shift.
            clockOut = r.mark == TimePayMark::capped ? clockIn.addSecs(12 * 3600) : end;
            row.insert(QStringLiteral("auto_closed"), true);
            if (r.mark == TimePayMark::capped)
                row.insert(QStringLiteral("auto_closed_reason"), QStringLiteral("CAP"));
            if (r.mark == TimePayMark::pendingClaim)
                row.insert(QStringLiteral("claim_state"), QStringLiteral("PENDING"));
            break;
        case TimePayMark::flagged: row.insert(QStringLiteral("flagged"), true); break;
        case TimePayMark::accepted:
            // Set an hour after the planned end, so the decision always comes later than the shift
            // it is about. The row keeps its ordinary clock-out and minutes.
            row.insert(QStringLiteral("review_decision"), QStringLiteral("ACCEPTED"));
            row.insert(QStringLiteral("review_reason"), QStringLiteral("Quên chấm công, quản lý ca xác nhận có làm"));
            row.insert(QStringLiteral("review_by_name"), ownerName);
            row.insert(QStringLiteral("reviewed_at"), timePayMoment(end.addSecs(3600)));
            break;
        case TimePayMark::rejected:
            // A rejected row also keeps its clock-out and minutes_worked; the rejected key is what
            // tells it apart, and review_decision is not set.
            row.insert(QStringLiteral("rejected"), true);
            row.insert(QStringLiteral("review_reason"), QStringLiteral("Chấm công hộ, không có mặt tại quán"));
            row.insert(QStringLiteral("review_by_name"), ownerName);
            row.insert(QStringLiteral("reviewed_at"), timePayMoment(end.addSecs(7200)));
            break;
        case TimePayMark::none: break;
        }
        row.insert(QStringLiteral("clock_out_at"), timePayMoment(clockOut));
        // Whole minutes, less the break. On the morning shift, 05:57 to 14:04 is 487 minutes, and
        // 487 - 30 = 457.
        row.insert(QStringLiteral("minutes_worked"), int(clockIn.secsTo(clockOut) / 60) - s.breakMinutes);
        worked.append(row);
        // Lateness is drawn only for unmarked shifts, so a flagged, auto-closed or reviewed one
        // reports ON_TIME here.
        rosterStatus.append(QJsonObject{{QStringLiteral("id"), r.id},
                                        {QStringLiteral("attendance_status"),
                                         late ? QStringLiteral("LATE") : QStringLiteral("ON_TIME")}});
    }
    // Newest day first, comparing the ISO text. The sort must be stable so that rows of one day
    // keep their roster order, which would otherwise be free to change.
    std::stable_sort(worked.begin(), worked.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("work_date")).toString() > b.value(QStringLiteral("work_date")).toString();
    });
    for (const QJsonObject &row : worked)
        history.append(row);

    // The three clock-ins waiting for review, as the review list sends them.
    QList<QJsonObject> waiting;
    // Starts from the finished rows, so names, times and minutes match the history. Each field is
    // copied by name; a field not listed here, such as distance_m, has to be set again.
    for (const QJsonObject &row : worked) {
        if (!row.value(QStringLiteral("flagged")).toBool())
            continue;
        const QString id = row.value(QStringLiteral("id")).toString();
        QJsonObject f{{QStringLiteral("id"), id},
                      {QStringLiteral("staff_name"), row.value(QStringLiteral("staff_name"))},
                      {QStringLiteral("work_date"), row.value(QStringLiteral("work_date"))},
                      {QStringLiteral("clock_in_at"), row.value(QStringLiteral("clock_in_at"))},
                      {QStringLiteral("store_has_location"), true},
                      {QStringLiteral("radius_m"), 150},
                      {QStringLiteral("verify_method"), QStringLiteral("GPS")},
                      {QStringLiteral("minutes_worked"), row.value(QStringLiteral("minutes_worked"))}};
        // The shift that is still open has no clock-out, and the key stays absent in the review
        // list as well.
        if (row.contains(QStringLiteral("clock_out_at")))
            f.insert(QStringLiteral("clock_out_at"), row.value(QStringLiteral("clock_out_at")));
        if (id == u"att-1")
            f.insert(QStringLiteral("distance_m"), 320);
        // The one check-in verified by WIFI: it replaces the GPS method set above and adds an
        // address and a distance within the radius.
        if (id == u"att-3") {
            f.insert(QStringLiteral("distance_m"), 40);
            f.insert(QStringLiteral("clock_in_ip"), QStringLiteral("198.51.100.7"));
            f.insert(QStringLiteral("verify_method"), QStringLiteral("WIFI"));
        }
        waiting.append(f);
    }
    // Compares the ids as text, which gives att-1, att-2, att-3. It works for single digits only:
    // att-10 would sort before att-2.
    std::sort(waiting.begin(), waiting.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("id")).toString() < b.value(QStringLiteral("id")).toString();
    });
    for (const QJsonObject &f : waiting)
        flagged.append(f);

    // Leave: four kinds (one retired) and eight requests.
    const auto leaveType = [](const char *id, const char16_t *name, bool paid, double quota, bool carry, bool active) {
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("name"), QString::fromUtf16(name)},
                           {QStringLiteral("is_paid"), paid},
                           {QStringLiteral("annual_quota_days"), quota},
                           {QStringLiteral("carry_over"), carry},
                           {QStringLiteral("is_active"), active}};
    };
    // The order is used as an index: LeavePlan::type selects from this list for the id and from
    // typeNames for the name, so the first three entries must stay in step with it.
    leaveTypes = {leaveType("lt-nam", u"Nghỉ phép năm", true, 12, true, true),
                  leaveType("lt-om", u"Nghỉ ốm", true, 0, false, true),
                  leaveType("lt-khong-luong", u"Nghỉ không lương", false, 0, false, true),
                  leaveType("lt-bu", u"Nghỉ bù (cũ)", true, 3, false, false)};
    // Counts days, not shifts: a morning and an afternoon on one day go into the set once. Both
    // ends of the range count and called-off shifts do not. Both pending requests end within seven
    // days from now, so the roster always covers them.
    const auto rosteredDays = [&](const QString &employeeId, const QDate &from, const QDate &to) {
        QSet<QDate> days;
        for (const Rostered &r : roster)
            if (!r.cancelled && r.member->employeeId == employeeId && r.day >= from && r.day <= to)
                days.insert(r.day);
        return int(days.size());
    };
    struct LeavePlan
    {
        const char *id;
        const char *code;
        int type;
        int fromBack;  // days from today (negative: past)
        // Calendar days including the first, so the last day is from + length - 1.
        int length;
        // What the request is charged, which may be less than its length: lv-2 spans one day but
        // counts 0.5, and that is what sets half_day.
        double days;
        const char *status;
    };
    // Has three entries against four leave types. A plan that used the retired type would read
    // past the end.
    static const char16_t *const typeNames[] = {u"Nghỉ phép năm", u"Nghỉ ốm", u"Nghỉ không lương"};
    static const LeavePlan plans[] = {
        {"lv-1", "NV005", 0, 3, 2, 2, "PENDING"},     {"lv-2", "NV008", 1, 7, 1, 0.5, "PENDING"},
        {"lv-3", "NV004", 0, -2, 6, 6, "APPROVED"},   {"lv-4", "NV009", 0, -20, 2, 2, "REJECTED"},
        {"lv-5", "NV006", 2, 12, 1, 1, "CANCELLED"},  {"lv-6", "NV003", 1, -33, 2, 2, "APPROVED"},
        {"lv-7", "NV010", 2, -41, 1, 1, "APPROVED"},  {"lv-8", "NV011", 0, -50, 3, 3, "APPROVED"},
    };
    for (const LeavePlan &p : plans) {
        const SampleStaffMember *m = memberByCode(QString::fromLatin1(p.code));
        if (!m)
            continue;
        const QDate from = today.addDays(p.fromBack);
        // For lv-3, starting at -2 with length 6 ends at -2 + 5 = 3 days from today, the last day
        // of NV004's absence.
        const QDate to = from.addDays(p.length - 1);
        QJsonObject row{{QStringLiteral("id"), QString::fromLatin1(p.id)},
                        {QStringLiteral("employee_id"), m->employeeId},
                        {QStringLiteral("employee_name"), m->fullName},
                        {QStringLiteral("type_id"), leaveTypes.at(p.type).toObject().value(QStringLiteral("id"))},
                        {QStringLiteral("type_name"), QString::fromUtf16(typeNames[p.type])},
                        {QStringLiteral("is_paid"), p.type != 2},
                        {QStringLiteral("from_date"), timePayDay(from)},
                        {QStringLiteral("to_date"), timePayDay(to)},
                        {QStringLiteral("days"), p.days},
                        {QStringLiteral("half_day"), p.days < 1},
                        {QStringLiteral("status"), QString::fromLatin1(p.status)}};
        // The string_view makes this compare the text. Comparing the two char pointers directly
        // would test addresses, which need not match for equal strings.
        if (p.status == std::string_view("PENDING")) {
            row.insert(QStringLiteral("reason"), p.type == 1 ? QStringLiteral("Đi khám răng buổi sáng")
                                                             : QStringLiteral("Về quê dự đám cưới em gái"));
            // Rostered days and the balance are sent only while a request awaits a decision.
            row.insert(QStringLiteral("rostered_days"), rosteredDays(m->employeeId, from, to));
            row.insert(QStringLiteral("balance"),
                       p.type == 1 ? QJsonObject{{QStringLiteral("unlimited"), true}, {QStringLiteral("used"), 1.5}}
                                   : QJsonObject{{QStringLiteral("unlimited"), false},
                                                 {QStringLiteral("used"), 3},
                                                 {QStringLiteral("entitled"), 12}});
        } else if (p.status != std::string_view("CANCELLED")) {
            // Reached by approved and rejected requests; a pending or cancelled one names no
            // approver.
            row.insert(QStringLiteral("approver_name"), ownerName);
        }
        if (p.status == std::string_view("REJECTED"))
            row.insert(QStringLiteral("decision_note"), QStringLiteral("Trùng lịch kiểm kê cuối tháng"));
        // An approval can carry a note too; it is no reason for refusing.
        if (p.id == std::string_view("lv-6"))
            row.insert(QStringLiteral("decision_note"), QStringLiteral("Nhớ gửi giấy khám bệnh cho quản lý"));
        leaveRequests.append(row);
    }

    // Pay: the last two months paid and locked, this month a draft not yet
    // calculated. The closed months' payslips are calculated once the store's
    // pay set-ups can be read (fillSampleClosedPeriods).
    const auto payPeriod = [&](const QDate &first, const char *status) {
        // Stepping one month on and one day back gives the right last day for months of any
        // length, February in leap years included.
        const QDate last = first.addMonths(1).addDays(-1);
        // The id is built from the year and month of the first day. draftId below repeats the same
        // formula and must match it, since the draft's counts are stored under that id.
        payrollPeriods.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("pp-") + first.toString(QStringLiteral("yyyy-MM"))},
                                          {QStringLiteral("period_start"), timePayDay(first)},
                                          {QStringLiteral("period_end"), timePayDay(last)},
                                          {QStringLiteral("month"), first.month()},
                                          {QStringLiteral("year"), first.year()},
                                          {QStringLiteral("status"), QString::fromLatin1(status)},
                                          {QStringLiteral("payslip_count"), 0},
                                          {QStringLiteral("total_net"), 0}});
    };
    // Newest first, as the server lists them: the page opens on the first.
    payPeriod(monthStart, "DRAFT");
    payPeriod(monthStart.addMonths(-1), "LOCKED");
    payPeriod(monthStart.addMonths(-2), "PAID");

    const auto component = [](const char *id, const char16_t *name, const char *kind, const char *calc, qint64 amount,
                              double percent, bool active) {
        // A FIXED component carries its value in amount and a PERCENT one in percent; the unused
        // field is still sent, as 0.
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("name"), QString::fromUtf16(name)},
                           {QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("calc"), QString::fromLatin1(calc)},
                           {QStringLiteral("amount"), amount},
                           {QStringLiteral("percent"), percent},
                           {QStringLiteral("is_active"), active}};
    };
    salaryComponents = {component("sc-an-trua", u"Phụ cấp ăn trưa", "ALLOWANCE", "FIXED", 30000, 0, true),
                        component("sc-xang-xe", u"Phụ cấp xăng xe", "ALLOWANCE", "FIXED", 200000, 0, true),
                        component("sc-bhxh", u"BHXH", "DEDUCTION", "PERCENT", 0, 10.5, true),
                        component("sc-dien-thoai", u"Phụ cấp điện thoại", "ALLOWANCE", "FIXED", 100000, 0, false)};

    const auto tier = [](const char *id, const char *kind, const char16_t *label, double minScore, qint64 amount,
                         bool active, bool system, const char *slot) {
        QJsonObject row{{QStringLiteral("id"), QString::fromLatin1(id)},
                        {QStringLiteral("kind"), QString::fromLatin1(kind)},
                        {QStringLiteral("label"), QString::fromUtf16(label)},
                        {QStringLiteral("min_score"), minScore},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("is_active"), active},
                        {QStringLiteral("is_system"), system}};
        // Tests the first character, so an entry without a slot passes an empty string, never a
        // null pointer, and its row then lacks the key.
        if (*slot)
            row.insert(QStringLiteral("slot"), QString::fromLatin1(slot));
        return row;
    };
    bonusTiers = {tier("bt-xuat-sac", "BONUS", u"Xuất sắc", 4.5, 500000, true, true, "TOP"),
                  tier("bt-tot", "BONUS", u"Tốt", 4, 200000, true, false, ""),
                  tier("bt-can-co-gang", "PENALTY", u"Cần cố gắng", 2.5, 100000, false, false, "")};

    const auto rule = [](const char *id, const char *kind, const char *code, const char16_t *label, qint64 amount,
                         qint64 cap, bool active, bool system) {
        // The code is not unique, as two rules share OTHER, so the counts below refer to a rule by
        // its id.
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("code"), QString::fromLatin1(code)},
                           {QStringLiteral("label"), QString::fromUtf16(label)},
                           {QStringLiteral("amount"), amount},
                           {QStringLiteral("max_per_period"), cap},
                           {QStringLiteral("is_active"), active},
                           {QStringLiteral("is_system"), system}};
    };
    violationRules = {rule("vr-tre", "PENALTY", "LATE", u"Đi trễ", 20000, 10, true, true),
                      rule("vr-ve-som", "PENALTY", "EARLY_LEAVE", u"Về sớm", 20000, 0, true, false),
                      rule("vr-vang", "PENALTY", "ABSENT", u"Vắng không phép", 100000, 0, true, false),
                      rule("vr-khen", "BONUS", "OTHER", u"Được khách khen", 50000, 5, false, false),
                      rule("vr-dong-phuc", "PENALTY", "OTHER", u"Quên đồng phục", 30000, 0, true, false)};

    // This month's draft: a few counts of the manual rules, one on the
    // manager's own record and one of NV007, who has left since.
    const QString draftId = QStringLiteral("pp-") + monthStart.toString(QStringLiteral("yyyy-MM"));
    const auto draftCount = [&](const char *employeeId, const char *ruleId, const char16_t *ruleLabel, int times,
                                const char16_t *note) {
        // Looks up by employee id, where memberByCode goes by staff code. People who have left are
        // found too, as long as the staff list still holds them; an unknown id leaves the name
        // empty.
        QString name;
        for (const SampleStaffMember &m : staff) {
            if (m.employeeId == QLatin1String(employeeId))
                name = m.fullName;
        }
        // Period, employee and rule together make the id, so one person has at most one count per
        // rule in a period. The three-argument arg() fills the places in one pass, so the inserted
        // text is not scanned for further markers.
        return QJsonObject{{QStringLiteral("id"), QStringLiteral("vc-%1-%2-%3").arg(draftId, QLatin1String(employeeId),
                                                                                   QLatin1String(ruleId))},
                           {QStringLiteral("employee_id"), QString::fromLatin1(employeeId)},
                           {QStringLiteral("employee_name"), name},
                           {QStringLiteral("rule_id"), QString::fromLatin1(ruleId)},
                           {QStringLiteral("rule_label"), QString::fromUtf16(ruleLabel)},
                           {QStringLiteral("period_id"), draftId},
                           {QStringLiteral("count"), times},
                           {QStringLiteral("note"), QString::fromUtf16(note)}};
    };
    // The labels are passed in by hand, not read from violationRules, so renaming a rule there
    // means changing it here too.
    violationCounts.insert(draftId, QJsonArray{draftCount("emp-003", "vr-khen", u"Được khách khen", 2, u"Khách để lại lời khen trên Google"),
                                               draftCount("emp-005", "vr-dong-phuc", u"Quên đồng phục", 1, u""),
                                               draftCount("emp-002", "vr-khen", u"Được khách khen", 1, u""),
                                               draftCount("emp-007", "vr-dong-phuc", u"Quên đồng phục", 2, u"Trước khi nghỉ việc")});

    // Reviews: one closed cycle last quarter, one open.
    reviewCriteria = {QJsonObject{{QStringLiteral("id"), QStringLiteral("rc-thai-do")},
                                  {QStringLiteral("name"), QStringLiteral("Thái độ phục vụ")},
                                  {QStringLiteral("weight"), 2},
                                  {QStringLiteral("sort_order"), 1},
                                  {QStringLiteral("is_active"), true}},
                      QJsonObject{{QStringLiteral("id"), QStringLiteral("rc-chuyen-can")},
                                  {QStringLiteral("name"), QStringLiteral("Chuyên cần")},
                                  {QStringLiteral("weight"), 1},
                                  {QStringLiteral("sort_order"), 2},
                                  {QStringLiteral("is_active"), true}}};
    // These counts are written by hand. The 3 has to match the number of reviews built below for
    // cy-1.
    reviewCycles = {QJsonObject{{QStringLiteral("id"), QStringLiteral("cy-1")},
                                {QStringLiteral("name"), QStringLiteral("Đánh giá quý trước")},
                                {QStringLiteral("status"), QStringLiteral("CLOSED")},
                                {QStringLiteral("review_count"), 3}},
                    QJsonObject{{QStringLiteral("id"), QStringLiteral("cy-2")},
                                {QStringLiteral("name"), QStringLiteral("Đánh giá quý này")},
                                {QStringLiteral("status"), QStringLiteral("OPEN")},
                                {QStringLiteral("review_count"), 0}}};
    QJsonArray closedReviews;
    // Takes the first three people in staff order other than NV001, or fewer if the list runs out.
    for (qsizetype i = 0; i < staff.size() && closedReviews.size() < 3; ++i) {
        const SampleStaffMember &m = staff.at(i);
        if (m.code == u"NV001")
            continue;
        closedReviews.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("rv-%1").arg(m.code)},
            {QStringLiteral("cycle_id"), QStringLiteral("cy-1")},
            {QStringLiteral("employee_id"), m.employeeId},
            {QStringLiteral("employee_name"), m.fullName},
            {QStringLiteral("reviewer_name"), ownerName},
            {QStringLiteral("status"), QStringLiteral("DONE")},
            {QStringLiteral("comment"), QStringLiteral("Làm việc chăm chỉ")},
            {QStringLiteral("overall"), 4.0 - 0.3 * double(closedReviews.size())},
            {QStringLiteral("scores"),
             QJsonArray{QJsonObject{{QStringLiteral("criteria_id"), QStringLiteral("rc-thai-do")},
                                    {QStringLiteral("criteria_name"), QStringLiteral("Thái độ phục vụ")},
                                    {QStringLiteral("weight"), 2},
                                    {QStringLiteral("score"), 4}}}}});
    }
    // Stored under the cycle's id, which must equal the cycle_id inside each row.
    reviews.insert(QStringLiteral("cy-1"), closedReviews);
}

// Works from the history on each call, with nothing stored, so a row whose claim_state is no
// longer PENDING drops out of the next result by itself.
QJsonArray SampleTimePay::clockOutClaims() const
{
    QJsonArray claims;
    for (const QJsonValue &value : history) {
        const QJsonObject row = value.toObject();
        if (row.value(QStringLiteral("claim_state")).toString() != u"PENDING")
            continue;
        // The recorded clock-out of a pending claim is the planned end that was filled in when the
        // shift was closed automatically, hence a guess.
        const QDateTime guessed = QDateTime::fromString(row.value(QStringLiteral("clock_out_at")).toString(), Qt::ISODate);
        const QDateTime clockIn = QDateTime::fromString(row.value(QStringLiteral("clock_in_at")).toString(), Qt::ISODate);
        // The claim is always 45 minutes later than the guess. An afternoon shift from 13:50 with
        // a guessed end of 22:00 gives 490 guessed and 535 claimed minutes.
        const QDateTime claimed = guessed.addSecs(45 * 60);
        // Runs from clock to clock without taking off the break, so it is larger than
        // minutes_worked in the same history row.
        const qint64 guessedMinutes = clockIn.secsTo(guessed) / 60;
        const qint64 claimedMinutes = clockIn.secsTo(claimed) / 60;
        claims.append(QJsonObject{{QStringLiteral("id"), row.value(QStringLiteral("id"))},
                                  {QStringLiteral("staff_id"), row.value(QStringLiteral("staff_id"))},
                                  {QStringLiteral("staff_name"), row.value(QStringLiteral("staff_name"))},
                                  {QStringLiteral("work_date"), row.value(QStringLiteral("work_date"))},
                                  {QStringLiteral("clock_in_at"), row.value(QStringLiteral("clock_in_at"))},
                                  {QStringLiteral("guessed_clock_out_at"), timePayMoment(guessed)},
                                  {QStringLiteral("claimed_clock_out_at"), timePayMoment(claimed)},
                                  {QStringLiteral("claimed_at"), timePayMoment(claimed.addSecs(3600))},
                                  {QStringLiteral("guessed_minutes"), guessedMinutes},
                                  {QStringLiteral("claimed_minutes"), claimedMinutes},
                                  {QStringLiteral("guessed_ot_minutes"), std::max<qint64>(0, guessedMinutes - 480)},
                                  {QStringLiteral("claimed_ot_minutes"), std::max<qint64>(0, claimedMinutes - 480)},
                                  {QStringLiteral("claim_reason"),
                                   QStringLiteral("Ở lại dọn kho sau ca, quên bấm giờ ra")}});
    }
    return claims;
}

// The store owns the object as its child, so the reference holds until the store is destroyed. The
// search looks at direct children only, so each store gets its own data.
SampleTimePay &sampleTimePayOf(SampleStore &store)
{
    if (auto *holder = store.findChild<SampleTimePay *>(QStringLiteral("sampleTimePay"), Qt::FindDirectChildrenOnly))
        return *holder;
    auto *made = new SampleTimePay(&store);
    // Runs after the object has become a named child of the store, so a call back into
    // sampleTimePayOf from here would find this object and not start building a second one.
    fillSampleClosedPeriods(store, *made);
    return *made;
}

// Keeps the rows whose day lies between the request's from and to, both included, in their
// original order. An empty bound leaves that side open. The comparison is on text, so the bounds
// must be in the same ISO form as the rows.
QJsonArray sampleRowsInRange(const QJsonArray &list, const RecordedRequest &request, const QString &dayKey)
{
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    QJsonArray rows;
    for (const QJsonValue &row : list) {
        // A row without this key yields an empty string, which falls before any from date and is
        // dropped when one is given, but passes when only to is set.
        const QString day = row.toObject().value(dayKey).toString();
        if ((from.isEmpty() || day >= from) && (to.isEmpty() || day <= to))
            rows.append(row);
    }
    return rows;
}

// An empty result means the request may go on; otherwise the caller gets the reply to send. The
// account is checked first, because role, permissions and store are read from it.
std::optional<Reply> refuseHrAccess(const SampleStore &store, const RecordedRequest &request, const QString &need)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // An owner needs no listed permission, but the store check below still applies to them.
    const bool allowed = account->role == u"OWNER" || account->permissions.contains(need);
    // Another store's id and a lacking permission give the same 403, so the reply does not tell
    // the two apart.
    if (request.param(QStringLiteral("id")) != account->storeId || !allowed)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

}  // namespace quoven::standin
