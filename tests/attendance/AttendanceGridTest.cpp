/*
 * Checks the texts, tones, groupings, totals and week dates that the attendance code derives from
 * shift records. Slots ending in _data fill a table of inputs and expected values, and Qt Test
 * then runs the slot of the same name once for each row. Many records start from one closed shift
 * on Monday 2 March 2026, with a case changing just the fields it is about. Tests that depend on
 * the PC's zone pin it with a scoped guard, and the summer-time test also installs a virtual
 * clock. The functions behind the cards and lists are called directly, without showing a widget.
 */
#include "attendance/AttendanceGrid.h"
#include "attendance/AttendanceWeek.h"
#include "attendance/ClockOutClaims.h"
#include "attendance/FlaggedClockIns.h"
#include "attendance/ShiftOutcome.h"
#include "attendance/ui/FlaggedClockInCard.h"
#include "attendance/ui/ShiftHistoryList.h"
#include "core/net/HttpFailure.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "ui/Initials.h"
#include "ui/theme/Palette.h"

#include <QJsonObject>
#include <QTest>
#include <ctime>

using namespace quoven;
using namespace quoven::test;

// Lets QVariant carry these types, which the addColumn and QFETCH calls below need. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(quoven::AttendanceRecord)
Q_DECLARE_METATYPE(quoven::ShiftHistoryLayout)

namespace {

// Gives a local time on 2 March 2026, a Monday, so that records built from it fall on the first
// day of a week.
QDateTime marchAt(int h, int m)
{
    return QDateTime(QDate(2026, 3, 2), QTime(h, m));
}

// The minutes are set apart from the two times on purpose of the checks: 08:02 to 17:30 spans 568
// minutes, while the default is 450. A text that worked the duration out from the times would
// therefore not match the expected 7h 30m.
AttendanceRecord gridClosedShift(int minutes = 450)
{
    AttendanceRecord r;
    r.staffName = QStringLiteral("Lê Thị Hoa");
    r.workDate = QStringLiteral("2026-03-02");
    r.clockInAt = marchAt(8, 2);
    r.clockOutAt = marchAt(17, 30);
    r.minutesWorked = minutes;
    return r;
}

AppLocalizations gridTexts(bool english)
{
    return english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
}

// Sets the PC's zone for the life of the guard (the suite runs in UTC+7).
struct GridZoneGuard
{
    // Read by the member initialiser, which runs before the constructor's body overwrites the
    // variable. Moving the read into the body after qputenv would lose the old zone.
    QByteArray before = qgetenv("TZ");
    explicit GridZoneGuard(const char *zone)
    {
        qputenv("TZ", zone);
        // Changing the variable is not enough by itself: tzset makes the C library take the new
        // zone over for its local-time conversions.
        tzset();
    }
    ~GridZoneGuard()
    {
        qputenv("TZ", before);
        tzset();
    }
};

}  // namespace

// The values the week grid and the shift history derive from a record, the
// week arithmetic, and the claim difference, in both languages.
class AttendanceGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two texts treat a missing time differently. The compact one leaves the place empty, so
    // an open shift ends in a bare dash, while the spaced one puts a long dash there. An end time
    // set by the system carries ≈ in both.
    void shiftTexts_data()
    {
        QTest::addColumn<AttendanceRecord>("record");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("inOut");
        AttendanceRecord autoClosed = gridClosedShift();
        autoClosed.autoClosed = true;
        AttendanceRecord open = gridClosedShift();
        open.clockOutAt.reset();
        // A default record has neither time, which gives "–" in the compact form and "— – —" in
        // the spaced one.
        AttendanceRecord none;
        QTest::newRow("closed") << gridClosedShift() << QStringLiteral("08:02–17:30") << QStringLiteral("08:02 – 17:30");
        QTest::newRow("set by the system") << autoClosed << QStringLiteral("08:02–≈17:30")
                                           << QStringLiteral("08:02 – ≈17:30");
        QTest::newRow("still on shift") << open << QStringLiteral("08:02–") << QStringLiteral("08:02 – —");
        QTest::newRow("no times") << none << QStringLiteral("–") << QStringLiteral("— – —");
    }
    void shiftTexts()
    {
        QFETCH(AttendanceRecord, record);
        QFETCH(QString, times);
        QFETCH(QString, inOut);
        QCOMPARE(shiftTimesText(record), times);
        QCOMPARE(shiftInOutText(record), inOut);
    }

    // The times as sent reach the week grid, its tooltip, the shift history
    // and the flagged clock-in card on the store's clock, with the PC's zone
    // apart from it: a moment without a zone shows as written.
    void sentMomentsShowOnTheStoreClock_data()
    {
        QTest::addColumn<QString>("clockIn");
        QTest::addColumn<QString>("clockOut");
        QTest::addColumn<QString>("times");
        // No zone in the text means the store's own clock, so 08:30 has to stay 08:30 whatever
        // zone the PC is in.
        QTest::newRow("no zone") << "2026-12-18T08:30:00" << "2026-12-18T17:00:00" << QStringLiteral("08:30–17:00");
        // Half a second is dropped from the shown time, and a blank between date and time reads
        // like the T.
        QTest::newRow("no zone, a fraction and a blank")
            << "2026-12-18T08:30:00.500" << "2026-12-18 17:00:00" << QStringLiteral("08:30–17:00");
        // The store is seven hours ahead of UTC: 01:30Z shows as 08:30 and 10:00Z as 17:00.
        QTest::newRow("Z") << "2026-12-18T01:30:00Z" << "2026-12-18T10:00:00Z" << QStringLiteral("08:30–17:00");
        QTest::newRow("the store's offset") << "2026-12-18T08:30:00+07:00" << "2026-12-18T17:00:00+07:00"
                                            << QStringLiteral("08:30–17:00");
        // An explicit +00:00 is a real offset and must not be taken for a missing one: 08:30 in
        // UTC shows as 15:30, unlike the first row with the same digits.
        QTest::newRow("offset zero") << "2026-12-18T08:30:00+00:00" << "2026-12-18T10:00:00+00:00"
                                     << QStringLiteral("15:30–17:00");
    }
    void sentMomentsShowOnTheStoreClock()
    {
        QFETCH(QString, clockIn);
        QFETCH(QString, clockOut);
        QFETCH(QString, times);
        // One object feeds both parsers below, the attendance record and the flagged clock-in. Its
        // 90 minutes do not match the span of the times, so the "1h 30m" in the tooltip can come
        // just from minutes_worked.
        const QJsonObject json{{QStringLiteral("staff_name"), QStringLiteral("An")},
                               {QStringLiteral("work_date"), QStringLiteral("2026-12-18")},
                               {QStringLiteral("clock_in_at"), clockIn},
                               {QStringLiteral("clock_out_at"), clockOut},
                               {QStringLiteral("minutes_worked"), 90}};
        // QString::replace changes the string it is called on, so a copy is spaced out and the
        // compact text stays as it is for the other checks. "08:30–17:00" becomes "08:30 – 17:00".
        const QString inOut = QString(times).replace(QStringLiteral("–"), QStringLiteral(" – "));
        // Neither zone is the store's, and they lie on different offsets, so a conversion through
        // the PC's local time would show up in at least one round.
        for (const char *zone : {"UTC", "America/New_York"}) {
            const GridZoneGuard pinned(zone);
            // Parsed inside the loop, because reading the text could depend on the PC's zone just
            // as much as showing it. The guard above restores the zone at the end of each round.
            const AttendanceRecord record = AttendanceRecord::fromJson(json);
            QCOMPARE(shiftTimesText(record), times);
            QCOMPARE(attendanceShiftTooltip(record, gridTexts(true)), times + QStringLiteral(" · 1h 30m"));
            QCOMPARE(shiftInOutText(record), inOut);
            QCOMPARE(flaggedClockInDateLine(FlaggedClockIn::fromJson(json)), QStringLiteral("2026-12-18  ") + times);
        }
    }

    void workedDuration_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        // Parts that are zero are left out: 420 minutes is 7h with no minutes, and 45 is 45m with
        // no hours. Zero itself still has to say something, so it gives 0m. Vietnamese writes p
        // where English writes m.
        QTest::newRow("whole hours") << 420 << true << QStringLiteral("7h") << QStringLiteral("7h");
        QTest::newRow("hours and minutes") << 450 << true << QStringLiteral("7h 30p") << QStringLiteral("7h 30m");
        QTest::newRow("one hour one minute") << 61 << true << QStringLiteral("1h 1p") << QStringLiteral("1h 1m");
        QTest::newRow("minutes only") << 45 << true << QStringLiteral("45p") << QStringLiteral("45m");
        QTest::newRow("zero") << 0 << true << QStringLiteral("0p") << QStringLiteral("0m");
        // An open shift shows a dash even though its record already holds 300 minutes.
        QTest::newRow("still open") << 300 << false << QStringLiteral("—") << QStringLiteral("—");
    }
    void workedDuration()
    {
        QFETCH(int, minutes);
        QFETCH(bool, closed);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        AttendanceRecord r = gridClosedShift(minutes);
        // Clearing the clock-out is what makes the record an open shift; the minutes are left in
        // place.
        if (!closed)
            r.clockOutAt.reset();
        QCOMPARE(workedDurationText(r, gridTexts(false)), vi);
        QCOMPARE(workedDurationText(r, gridTexts(true)), en);
    }

    // The tooltip's parts come in a fixed order: the times, a refusal, lateness or a clock-out
    // remark, and last the duration, joined by " · ". The tone is checked with it because it
    // follows its own ranking of the same fields.
    void tooltipAndTone_data()
    {
        QTest::addColumn<AttendanceRecord>("record");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<ChipTone>("tone");
        // Carries a refusal and lateness together. The text names both, but the tone is
        // destructive, so a refusal outranks the warning that lateness alone gives.
        AttendanceRecord lateRefused = gridClosedShift(450);
        lateRefused.rejected = true;
        lateRefused.late = true;
        lateRefused.lateMinutes = 12;
        AttendanceRecord late = gridClosedShift(60);
        late.late = true;
        late.lateMinutes = 5;
        // Being flagged adds "To review" to the text but leaves the tone at success. With the
        // shift still open the duration is left out altogether, not shown as a dash.
        AttendanceRecord flaggedOpen = gridClosedShift();
        flaggedOpen.flagged = true;
        flaggedOpen.clockOutAt.reset();
        // With an approved claim the tooltip falls back to the plain remark that the system set
        // the time. Pending and rejected claims replace that remark with their own.
        AttendanceRecord approvedClaim = gridClosedShift(480);
        approvedClaim.autoClosed = true;
        approvedClaim.claimState = ClaimState::approved;
        // Copied after autoClosed was set, so the three claim records differ in the claim state
        // alone.
        AttendanceRecord pendingClaim = approvedClaim;
        pendingClaim.claimState = ClaimState::pending;
        AttendanceRecord rejectedClaim = approvedClaim;
        rejectedClaim.claimState = ClaimState::rejected;
        QTest::newRow("plain") << gridClosedShift(420) << true << QStringLiteral("08:02–17:30 · 7h") << ChipTone::success;
        QTest::newRow("late and refused, vi")
            << lateRefused << false << QStringLiteral("08:02–17:30 · Ca bị từ chối · Trễ 12 phút · 7h 30p")
            << ChipTone::destructive;
        QTest::newRow("late") << late << true << QStringLiteral("08:02–17:30 · 5 minutes late · 1h") << ChipTone::warning;
        QTest::newRow("flagged, still open") << flaggedOpen << true << QStringLiteral("08:02– · To review")
                                             << ChipTone::success;
        QTest::newRow("auto-closed, claim approved")
            << approvedClaim << true
            << QStringLiteral("08:02–≈17:30 · Clock-out set by the system from the rostered shift, not tapped by the "
                              "person · 8h")
            << ChipTone::success;
        QTest::newRow("auto-closed, claim waiting, vi")
            << pendingClaim << false
            << QStringLiteral("08:02–≈17:30 · Nhân viên đã khai lại giờ ra — chờ bạn duyệt · 8h") << ChipTone::success;
        QTest::newRow("auto-closed, claim rejected")
            << rejectedClaim << true << QStringLiteral("08:02–≈17:30 · Claim rejected — keeping the system time · 8h")
            << ChipTone::success;
    }
    void tooltipAndTone()
    {
        QFETCH(AttendanceRecord, record);
        QFETCH(bool, english);
        QFETCH(QString, tooltip);
        QFETCH(ChipTone, tone);
        QCOMPARE(attendanceShiftTooltip(record, gridTexts(english)), tooltip);
        QCOMPARE(attendanceShiftTone(record), tone);
    }

    void outcomes_data()
    {
        QTest::addColumn<AttendanceRecord>("record");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ChipTone>("tone");
        // Meets three conditions at once, refused, flagged and open, to show which one wins. The
        // next record drops the refusal and so shows that flagged comes before still on shift.
        AttendanceRecord refusedFlaggedOpen = gridClosedShift();
        refusedFlaggedOpen.rejected = true;
        refusedFlaggedOpen.flagged = true;
        refusedFlaggedOpen.clockOutAt.reset();
        AttendanceRecord flaggedOpen = gridClosedShift();
        flaggedOpen.flagged = true;
        flaggedOpen.clockOutAt.reset();
        AttendanceRecord open = gridClosedShift();
        open.clockOutAt.reset();
        AttendanceRecord accepted = gridClosedShift();
        accepted.reviewDecision = QStringLiteral("ACCEPTED");
        // The decision is matched with its exact case: "ACCEPTED" counts, while "accepted" is
        // passed over and the shift reads as normal.
        AttendanceRecord acceptedLower = gridClosedShift();
        acceptedLower.reviewDecision = QStringLiteral("accepted");
        QTest::newRow("refused wins") << refusedFlaggedOpen << true << QStringLiteral("Rejected") << ChipTone::destructive;
        QTest::newRow("to review, not still on shift") << flaggedOpen << false << QStringLiteral("Cần xem lại")
                                                       << ChipTone::warning;
        QTest::newRow("open") << open << true << QStringLiteral("Still on shift") << ChipTone::success;
        QTest::newRow("accepted") << accepted << false << QStringLiteral("Đã chấp nhận") << ChipTone::primary;
        QTest::newRow("accepted in another case is normal") << acceptedLower << true << QStringLiteral("Normal")
                                                            << ChipTone::neutral;
    }
    void outcomes()
    {
        QFETCH(AttendanceRecord, record);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QFETCH(ChipTone, tone);
        // Two steps are tested as one: shiftOutcomeOf picks the outcome from the record, then
        // shiftOutcomeFace gives it words and a tone.
        const ShiftOutcomeFace face = shiftOutcomeFace(gridTexts(english), shiftOutcomeOf(record));
        QCOMPARE(face.text, text);
        QCOMPARE(face.tone, tone);
    }

    // One record is changed step by step, so the order of the checks matters: each sees the fields
    // left by the lines before it.
    void capAndReviewNote()
    {
        AttendanceRecord r = gridClosedShift();
        r.autoClosed = true;
        r.autoClosedReason = QStringLiteral("CAP");
        QVERIFY(isCapAutoClosed(r));
        // Still auto-closed, but for another reason, so autoClosed alone does not make a shift a
        // capped one.
        r.autoClosedReason = QStringLiteral("ROSTER");
        QVERIFY(!isCapAutoClosed(r));
        // With neither a reason nor a reviewer the note is empty, which lets a row leave it out.
        QCOMPARE(shiftReviewNote(r), QString());
        r.reviewReason = QStringLiteral("Chấm công hộ");
        QCOMPARE(shiftReviewNote(r), QStringLiteral("Chấm công hộ"));
        r.reviewByName = QStringLiteral("Chủ quán");
        QCOMPARE(shiftReviewNote(r), QStringLiteral("Chấm công hộ — Chủ quán"));
        // Without a reason the dash stays in front of the reviewer's name, so the name is not
        // mistaken for the reason.
        r.reviewReason.clear();
        QCOMPARE(shiftReviewNote(r), QStringLiteral("— Chủ quán"));
    }

    // What a history row says at each width: the in–out text in its own
    // column from 900, after the date below; the device line and the review
    // note only where they apply, the note red on a refused shift.
    void historyRowFaces_data()
    {
        QTest::addColumn<AttendanceRecord>("record");
        QTest::addColumn<ShiftHistoryLayout>("layout");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("inOut");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("capLine");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QColor>("noteColour");
        // The device line needs the CAP reason. This is the one record here that has it, and its
        // row is the one that expects the line.
        AttendanceRecord capped = gridClosedShift();
        capped.autoClosed = true;
        capped.autoClosedReason = QStringLiteral("CAP");
        AttendanceRecord refused = gridClosedShift();
        refused.rejected = true;
        refused.reviewReason = QStringLiteral("Chấm công hộ");
        refused.reviewByName = QStringLiteral("Chủ quán");
        AttendanceRecord accepted = gridClosedShift();
        accepted.reviewDecision = QStringLiteral("ACCEPTED");
        accepted.reviewByName = QStringLiteral("Chủ quán");
        // The wide layout gives the in–out text a column of its own, so the line under the name
        // holds just the date, written day first: 2026-03-02 becomes 02/03/2026.
        QTest::newRow("wide") << gridClosedShift() << ShiftHistoryLayout::wideTable << true
                              << QStringLiteral("02/03/2026") << QStringLiteral("08:02 – 17:30")
                              << QStringLiteral("Normal") << false << QString() << QColor(palette::muted);
        // In the narrower layouts the in–out text joins the date and its own column is empty.
        // Showing it in both places would fail here.
        QTest::newRow("table, capped") << capped << ShiftHistoryLayout::table << false
                                       << QStringLiteral("02/03/2026 · 08:02 – ≈17:30") << QString()
                                       << QStringLiteral("Bình thường") << true << QString() << QColor(palette::muted);
        QTest::newRow("cards, refused") << refused << ShiftHistoryLayout::cards << true
                                        << QStringLiteral("02/03/2026 · 08:02 – 17:30") << QString()
                                        << QStringLiteral("Rejected") << false
                                        << QStringLiteral("Chấm công hộ — Chủ quán") << QColor(palette::errorText);
        // An accepted shift with a reviewer's name but no reason still gets a note, in the muted
        // colour, since red is for a refused shift.
        QTest::newRow("accepted, reviewer only") << accepted << ShiftHistoryLayout::wideTable << true
                                                 << QStringLiteral("02/03/2026") << QStringLiteral("08:02 – 17:30")
                                                 << QStringLiteral("Accepted") << false << QStringLiteral("— Chủ quán")
                                                 << QColor(palette::muted);
    }
    void historyRowFaces()
    {
        QFETCH(AttendanceRecord, record);
        QFETCH(ShiftHistoryLayout, layout);
        QFETCH(bool, english);
        QFETCH(QString, sub);
        QFETCH(QString, inOut);
        QFETCH(QString, outcome);
        QFETCH(bool, capLine);
        QFETCH(QString, note);
        QFETCH(QColor, noteColour);
        const ShiftHistoryRowFace face = shiftHistoryRowFace(gridTexts(english), record, layout);
        QCOMPARE(face.name, record.staffName);
        QCOMPARE(face.sub, sub);
        QCOMPARE(face.inOut, inOut);
        // Compared with the function itself, whose results workedDuration pins down, so this shows
        // just that the row uses the same text.
        QCOMPARE(face.hours, workedDurationText(record, gridTexts(english)));
        QCOMPARE(face.outcome, outcome);
        QCOMPARE(face.capLine.isEmpty(), !capLine);
        // The expected beginning is Vietnamese, which fits because the one row with this line asks
        // for Vietnamese. A capped row in English would need its own text here.
        if (capLine)
            QVERIFY(face.capLine.startsWith(QStringLiteral("Tự đóng vì ca vẫn còn mở trên một thiết bị")));
        QCOMPARE(face.reviewNote, note);
        // The colour matters just when there is a note to paint, so the colour given in rows
        // without a note is not compared.
        if (!note.isEmpty())
            QCOMPARE(face.noteColour, noteColour);
    }

    void historyFilters()
    {
        AttendanceRecord hoa = gridClosedShift();
        AttendanceRecord dung = gridClosedShift();
        // The query "dung" has to match the second word of this name, with ũ counted as u and the
        // capital D as a small one.
        dung.staffName = QStringLiteral("Đặng Dũng");
        dung.autoClosed = true;
        // Differs from the record before it in its pending claim alone, which is what the last
        // argument of the filter tells apart.
        AttendanceRecord dungPending = dung;
        dungPending.claimState = ClaimState::pending;
        const QList<AttendanceRecord> all{hoa, dung, dungPending};
        QCOMPARE(filterShiftHistory(all, QString(), false).size(), 3);
        // Typed without marks and in another case, folded by the caller.
        QCOMPARE(filterShiftHistory(all, QStringLiteral("dung"), false), (QList<AttendanceRecord>{dung, dungPending}));
        // With the switch on, hoa drops out because it was not auto-closed and dungPending because
        // its claim is already waiting. What stays is the auto-closed shift without such a claim.
        QCOMPARE(filterShiftHistory(all, QString(), true), QList<AttendanceRecord>{dung});
        // Both conditions must hold: the name matches, but that shift was closed by the person, so
        // nothing is left.
        QCOMPARE(filterShiftHistory(all, QStringLiteral("hoa"), true), QList<AttendanceRecord>());
    }

    // The message texts are set to mislead: the 400 says nothing about a range, and the 500
    // mentions both a range and 400. A lookup that searched the message would get both checks
    // wrong.
    void historyErrorKeyedOnTheStatus()
    {
        HttpFailure tooWide;
        tooWide.kind = HttpFailureKind::badResponse;
        tooWide.status = 400;
        tooWide.message = QStringLiteral("nothing about it here");
        // The function takes an exception pointer, and make_exception_ptr wraps the failure
        // without a throw and a catch.
        QCOMPARE(shiftHistoryErrorText(std::make_exception_ptr(tooWide), gridTexts(true)),
                 QStringLiteral("The range is too wide (about 2 months max). Pick a shorter range."));
        HttpFailure other = tooWide;
        other.status = 500;
        other.message = QStringLiteral("range 400");
        QVERIFY(!shiftHistoryErrorText(std::make_exception_ptr(other), gridTexts(true)).contains(u"too wide"));
    }

    void grouping()
    {
        // The names hold accented letters, so the literals are read as UTF-8. An empty id or
        // position arrives as an empty string.
        const auto record = [](const char *id, const char *name, const char *position, const char *day) {
            AttendanceRecord r;
            r.staffId = QString::fromUtf8(id);
            r.staffName = QString::fromUtf8(name);
            r.positionName = QString::fromUtf8(position);
            r.workDate = QString::fromUtf8(day);
            return r;
        };
        // Six records make four rows: e2 has two shifts on one day, e1 has one, the two without an
        // id share the name Bình, and e3 is another Bình who must not be merged with them.
        const QList<AttendanceRecord> records{
            record("e2", "an", "", "2026-03-02"),        record("e1", "Ánh", "Pha chế", "2026-03-02"),
            record("e2", "an", "Phục vụ", "2026-03-02"), record("", "Bình", "", "2026-03-03"),
            record("", "Bình", "", "2026-03-04"),        record("e3", "Bình", "Thu ngân", "2026-03-09"),
        };
        const QList<AttendanceGridRow> rows = groupAttendanceRows(records);
        // UTF-16 order: upper case before lower case, plain before accented.
        QCOMPARE(rows.size(), 4);
        // B is U+0042, a is U+0061 and Á is U+00C1, which gives this order. The two rows called
        // Bình tie, and the test does not rely on which comes first.
        QCOMPARE(rows.at(0).name, QStringLiteral("Bình"));
        QCOMPARE(rows.at(1).name, QStringLiteral("Bình"));
        QCOMPARE(rows.at(2).name, QStringLiteral("an"));
        QCOMPARE(rows.at(3).name, QStringLiteral("Ánh"));
        // A later record fills an empty position; one day holds both shifts.
        QCOMPARE(rows.at(2).position, QStringLiteral("Phục vụ"));
        QCOMPARE(rows.at(2).byDay.value(QStringLiteral("2026-03-02")).size(), 2);
        // Without a staff id the name keys the row.
        const auto nameless = std::find_if(rows.begin(), rows.end(), [](const AttendanceGridRow &row) {
            // Two different days identify the row made from the records without an id, on 3 and 4
            // March. The e2 row has two shifts but just one day, so it does not match.
            return row.byDay.size() == 2;
        });
        QVERIFY(nameless != rows.end());

        const QList<QDate> week = attendanceWeekDays(QDate(2026, 3, 2));
        // Two shifts on one day need a taller row: 124 against 96 for a single shift, 28 more.
        QCOMPARE(attendanceRowHeight(rows.at(2), week), 124);
        QCOMPARE(attendanceRowHeight(rows.at(3), week), 96);
        // Records dated outside the shown days count for nothing here.
        const AttendanceGridRow &outside = rows.at(0).byDay.contains(QStringLiteral("2026-03-09")) ? rows.at(0) : rows.at(1);
        // Dated 9 March, one day after the shown week of 2 to 8 March ends. The row keeps the
        // height of 96, so that is also the height of a row with nothing to show.
        QCOMPARE(attendanceRowHeight(outside, week), 96);
    }

    // The counts are the same for both languages; the rows change just the wording expected around
    // them.
    void totals_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("unverified");
        QTest::addColumn<QString>("claims");
        QTest::newRow("vi") << false << QStringLiteral("Tổng: 4 ca · 1 trễ")
                            << QStringLiteral("· 1 lần vào ca không xác minh được vị trí")
                            << QStringLiteral("1 lời khai giờ ra chờ bạn duyệt");
        QTest::newRow("en") << true << QStringLiteral("Total: 4 shifts · 1 late")
                            << QStringLiteral("· 1 clock-ins with unverified location")
                            << QStringLiteral("1 clock-out claims waiting for you");
    }
    void totals()
    {
        QFETCH(bool, english);
        QFETCH(QString, line);
        QFETCH(QString, unverified);
        QFETCH(QString, claims);
        AttendanceRecord late = gridClosedShift();
        late.late = true;
        AttendanceRecord flagged = gridClosedShift();
        flagged.flagged = true;
        AttendanceRecord autoApproved = gridClosedShift();
        autoApproved.autoClosed = true;
        autoApproved.claimState = ClaimState::approved;
        // Copied from the approved one, so both count as auto-closed, but just this one is
        // waiting: two auto-closed shifts and one pending claim.
        AttendanceRecord autoPending = autoApproved;
        autoPending.claimState = ClaimState::pending;
        // The four records overlap little on purpose: one is late, one flagged and two
        // auto-closed, so a counter that read the wrong field would give another number.
        const AttendanceTotals t = attendanceTotalsOf({late, flagged, autoApproved, autoPending});
        QCOMPARE(t.shifts, 4);
        QCOMPARE(t.autoClosed, 2);
        QCOMPARE(t.pendingClaims, 1);
        QCOMPARE(attendanceTotalsText(gridTexts(english), t), line);
        QCOMPARE(unverifiedClockInsText(gridTexts(english), t.flagged), unverified);
        QCOMPARE(pendingClaimsText(gridTexts(english), t.pendingClaims), claims);
        // Just the beginning is compared, since the sign and the count come first in both
        // languages.
        QVERIFY(autoClosedNoticeText(gridTexts(english), t.autoClosed).startsWith(QStringLiteral("≈ 2 ")));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // The last two words give the letters, so the family name in front is dropped: "văn an"
        // becomes VA, in capitals though typed small.
        QTest::newRow("three words") << QStringLiteral("Nguyễn văn an") << QStringLiteral("VA");
        QTest::newRow("one word, lower case") << QStringLiteral("hoa") << QStringLiteral("H");
        // Blanks around the name do not count as words, and a single word gives a single letter.
        QTest::newRow("blanks around one word") << QStringLiteral("  lan  ") << QStringLiteral("L");
        // A name of blanks has no letter to take, so a question mark stands in its place.
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("?");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(initialsOf(name), initials);
    }

    void weekLabelAndKey_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("key");
        // 1 January 2026 is a Thursday, so its week starts on Monday 29 December 2025. The label
        // names the month of the last day alone, while the key holds both full dates and so keeps
        // the year change.
        QTest::newRow("across the new year") << QDate(2026, 1, 1) << QStringLiteral("Tuần 29–04/01")
                                             << QStringLiteral("2025-12-29|2026-01-04");
        // Sunday closes a week and does not open one: 8 March goes back six days to 2 March.
        QTest::newRow("a Sunday") << QDate(2026, 3, 8) << QStringLiteral("Tuần 02–08/03")
                                  << QStringLiteral("2026-03-02|2026-03-08");
        QTest::newRow("a Monday") << QDate(2026, 3, 30) << QStringLiteral("Tuần 30–05/04")
                                  << QStringLiteral("2026-03-30|2026-04-05");
    }
    void weekLabelAndKey()
    {
        QFETCH(QDate, day);
        QFETCH(QString, vi);
        QFETCH(QString, key);
        const QDate monday = weekStartOf(day);
        // Qt numbers the days from Monday as 1 to Sunday as 7.
        QCOMPARE(monday.dayOfWeek(), 1);
        QCOMPARE(weekRangeLabel(gridTexts(false), monday), vi);
        // The two languages differ in the word for week alone; the dates are written the same way.
        QCOMPARE(weekRangeLabel(gridTexts(true), monday), QString(vi).replace(QStringLiteral("Tuần"), QStringLiteral("Week")));
        QCOMPARE(attendanceRangeKey(monday), key);
        // The day label takes no language, so T2 for Monday and CN for Sunday appear in both.
        QCOMPARE(attendanceDayLabel(monday), QStringLiteral("T2 ") + monday.toString(QStringLiteral("dd")));
        QCOMPARE(attendanceDayLabel(monday.addDays(6)), QStringLiteral("CN ") + monday.addDays(6).toString(QStringLiteral("dd")));
    }

    // Where the PC's zone moves its clocks (Europe/Berlin went to summer time
    // on 29 March 2026), weeks still start on Mondays and keys stay whole
    // days: a week counted in 24-hour steps would land on Sunday 23:00.
    void weeksAcrossDaylightSaving()
    {
        const GridZoneGuard zone("Europe/Berlin");
        // 06:00 UTC is 08:00 in Berlin by then, on the same Wednesday, 1 April. The current week
        // therefore starts on Monday 30 March, the day after the change.
        VirtualClock clock(QDateTime(QDate(2026, 4, 1), QTime(6, 0), Qt::UTC));
        clock.install();
        const QDate current = currentAttendanceWeek();
        QCOMPARE(current, QDate(2026, 3, 30));
        // QDate::addDays counts calendar days, so stepping back over the 23-hour Sunday still
        // lands on a Monday.
        const QDate back = current.addDays(-7);
        QCOMPARE(attendanceRangeKey(back), QStringLiteral("2026-03-23|2026-03-29"));
        QCOMPARE(weekRangeLabel(gridTexts(true), back), QStringLiteral("Week 23–29/03"));
        QCOMPARE(attendanceWeekDays(back).last(), QDate(2026, 3, 29));
        // The day of the change itself, a Sunday, still belongs to the week that began on 23
        // March.
        QCOMPARE(weekStartOf(QDate(2026, 3, 29)), back);
        // Autumn: the clocks go back on 25 October.
        QCOMPARE(attendanceRangeKey(weekStartOf(QDate(2026, 10, 25)).addDays(7)),
                 QStringLiteral("2026-10-26|2026-11-01"));
    }

    void claimDelta_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("overtime");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::addColumn<ChipTone>("tone");
        // Overtime of 30 within a difference of 45 is named as a part of it.
        QTest::newRow("partly overtime") << 45 << 30 << QStringLiteral("+45 phút — trong đó 30 phút tăng ca")
                                         << QStringLiteral("+45 min — 30 of it overtime") << ChipTone::warning;
        // Overtime of 25 is more than the difference of 20, so the whole difference counts as
        // overtime and the 25 is not shown.
        QTest::newRow("all overtime") << 20 << 25 << QStringLiteral("+20 phút — toàn bộ là tăng ca")
                                      << QStringLiteral("+20 min — all of it overtime") << ChipTone::warning;
        // A negative difference is written with the minus sign U+2212, not a hyphen. The escape
        // takes exactly four hex digits, so the 15 after it stays text. Less time than the system
        // assumed gives the success tone.
        QTest::newRow("less than guessed") << -15 << 0 << QString::fromUtf8("\u221215 phút")
                                           << QString::fromUtf8("\u221215 min") << ChipTone::success;
        // Zero is written with a plus and shares the warning tone with positive differences;
        // success needs a value below zero.
        QTest::newRow("the same") << 0 << 0 << QStringLiteral("+0 phút") << QStringLiteral("+0 min") << ChipTone::warning;
    }
    void claimDelta()
    {
        QFETCH(int, minutes);
        QFETCH(int, overtime);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QFETCH(ChipTone, tone);
        QCOMPARE(claimDeltaText(gridTexts(false), minutes, overtime), vi);
        QCOMPARE(claimDeltaText(gridTexts(true), minutes, overtime), en);
        // The tone depends on the minutes alone, so overtime changes the text but not the colour.
        QCOMPARE(claimDeltaTone(minutes), tone);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it, at
// the end.
QUOVEN_TEST(AttendanceGridTest)
#include "AttendanceGridTest.moc"
