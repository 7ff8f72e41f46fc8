/*
 * Checks the leave page's plain functions, mostly through tables: a slot ending in _data fills
 * rows, and the slot of the same name runs once per row and compares one result or a few. Where
 * wording depends on the language, a row carries a flag that textsFor turns into the text set. The
 * slots without a table build their records by hand and check the order of requests, the layout
 * widths and the JSON a leave type is saved as. The class has no fields, so no slot depends on
 * another having run.
 */
#include "attendance/LeaveRequests.h"
#include "attendance/LeaveWrites.h"
#include "attendance/ui/LeaveRequestsTab.h"
#include "attendance/ui/LeaveTexts.h"
#include "attendance/ui/LeaveTypeForm.h"
#include "attendance/ui/LeaveTypesList.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

AppLocalizations textsFor(bool english)
{
    if (english)
        return AppLocalizationsEn();
    return AppLocalizationsVi();
}

// Fills only what the ordering test needs: the status decides the group, and the id tells the
// requests apart afterwards.
LeaveRequest leaveWith(const QString &status, const QString &id = {})
{
    LeaveRequest r;
    r.id = id;
    r.status = status;
    return r;
}

}  // namespace

// The leave page's texts and rules without widgets: day counts, date
// ranges, the lines under a request, the chips, the order, and what a type
// form sends.
class LeaveTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A whole count drops its decimals (2.0 gives "2") and a fraction keeps a point. The function
    // takes no texts, so the point stays whatever the language.
    void dayCounts_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative whole") << -1.0 << "-1";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("one and a half") << 1.5 << "1.5";
        QTest::newRow("negative half") << -0.5 << "-0.5";
    }
    void dayCounts()
    {
        QFETCH(double, days);
        QFETCH(QString, text);
        QCOMPARE(formatDayCount(days), text);
    }

    // What the two dates share is written once. One day gives a single date, one month gives both
    // days before the month, two months give two full dates with spaces around the dash, and two
    // years add the year to both.
    void dateRanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("one day") << "2026-06-03" << "2026-06-03" << "03/06";
        QTest::newRow("same month") << "2026-06-03" << "2026-06-05" << "03–05/06";
        QTest::newRow("two months") << "2026-06-28" << "2026-07-02" << "28/06 – 02/07";
        QTest::newRow("two years") << "2025-12-31" << "2026-01-02" << "31/12/25 – 02/01/26";
        // The year is its last two digits as a plain number, so 2004 shows as 4 and 2005 as 5, not
        // 04 and 05.
        QTest::newRow("year without its zero") << "2004-12-31" << "2005-01-01" << "31/12/4 – 01/01/5";
        QTest::newRow("date-times") << "2026-06-03T00:00:00" << "2026-06-04T00:00:00" << "03–04/06";
        // Midnight in the store's zone is still the evening before in UTC.
        QTest::newRow("a UTC moment is the store's day") << "2026-06-02T17:30:00Z" << "2026-06-04" << "03–04/06";
        // One end that can't be read leaves both as they came: the good date isn't shortened to
        // 04/06 either.
        QTest::newRow("not dates") << "soon" << "2026-06-04" << "soon – 2026-06-04";
        // With both ends empty only the separator remains, spaces included.
        QTest::newRow("empty") << "" << "" << " – ";
    }
    void dateRanges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, text);
        QCOMPARE(leaveDateRangeText(from, to), text);
    }

    void linesUnderARequest_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("rostered");
        QTest::addColumn<QString>("note");
        // Left is entitled minus used: 12 - 3 gives 9, shown over the 12.
        const char *limited = R"({"balance": {"entitled": 12, "used": 3}})";
        // More used than entitled goes below zero instead of stopping there: 1 - 1.5 gives -0.5.
        const char *over = R"({"balance": {"entitled": 1, "used": 1.5}})";
        // Without a limit there is nothing to subtract from, so the line tells the days used, here
        // 4.
        const char *unlimited = R"({"balance": {"unlimited": true, "used": 4}, "rostered_days": 2})";
        const char *rejected = R"({"status": "REJECTED", "decision_note": "Kiểm kê"})";
        const char *approved = R"({"status": "APPROVED", "decision_note": "Nhớ giấy khám"})";
        QTest::newRow("vi left") << false << limited << "Còn 9/12 ngày" << "-" << "-";
        QTest::newRow("en left") << true << limited << "9/12 days left" << "-" << "-";
        QTest::newRow("vi overdrawn") << false << over << "Còn -0.5/1 ngày" << "-" << "-";
        // In binary floating point 1 - 0.7 comes out slightly above 0.3, so this row fails if the
        // difference is printed unrounded.
        QTest::newRow("vi tenths left") << false << R"({"balance": {"entitled": 1, "used": 0.7}})" << "Còn 0.3/1 ngày"
                                        << "-" << "-";
        QTest::newRow("en halves and tenths") << true << R"({"balance": {"entitled": 12.5, "used": 0.1}})"
                                              << "12.4/12.5 days left" << "-" << "-";
        QTest::newRow("vi unlimited, rostered") << false << unlimited << "Đã dùng 4 ngày · không giới hạn"
                                                << "Đã xếp 2 ca trong kỳ nghỉ này" << "-";
        QTest::newRow("en unlimited, rostered") << true << unlimited << "Used 4 days · unlimited"
                                                << "Rostered 2 day(s) during this leave" << "-";
        // Zero rostered days give no warning at all, not a line that says 0.
        QTest::newRow("no balance object") << true << R"({"rostered_days": 0})" << "-" << "-" << "-";
        QTest::newRow("vi rejected") << false << rejected << "-" << "-" << "Lý do từ chối: Kiểm kê";
        QTest::newRow("en rejected") << true << rejected << "-" << "-" << "Rejection reason: Kiểm kê";
        QTest::newRow("vi approved note") << false << approved << "-" << "-" << "Ghi chú: Nhớ giấy khám";
        QTest::newRow("en approved note") << true << approved << "-" << "-" << "Note: Nhớ giấy khám";
    }
    // Each line is optional, and "-" stands for one that is absent. Requests go through fromJson,
    // so the rows also cover the reading of the keys balance, rostered_days and decision_note.
    void linesUnderARequest()
    {
        QFETCH(bool, english);
        QFETCH(QString, json);
        QFETCH(QString, balance);
        QFETCH(QString, rostered);
        QFETCH(QString, note);
        const LeaveRequest r = LeaveRequest::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        const AppLocalizations t = textsFor(english);
        QCOMPARE(leaveBalanceLine(r, t).value_or(QStringLiteral("-")), balance);
        QCOMPARE(leaveRosteredWarning(r, t).value_or(QStringLiteral("-")), rostered);
        QCOMPARE(leaveDecisionNoteLine(r, t).value_or(QStringLiteral("-")), note);
    }

    void statusChips_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        // The tone travels through the table as an int and is cast back to ChipTone in
        // statusChips.
        QTest::addColumn<int>("tone");
        QTest::newRow("vi approved") << false << "APPROVED" << "Đã duyệt" << int(ChipTone::success);
        QTest::newRow("en approved") << true << "APPROVED" << "Approved" << int(ChipTone::success);
        QTest::newRow("vi rejected") << false << "REJECTED" << "Từ chối" << int(ChipTone::destructive);
        QTest::newRow("en rejected") << true << "REJECTED" << "Rejected" << int(ChipTone::destructive);
        QTest::newRow("vi cancelled") << false << "CANCELLED" << "Đã huỷ" << int(ChipTone::neutral);
        QTest::newRow("en cancelled") << true << "CANCELLED" << "Cancelled" << int(ChipTone::neutral);
        QTest::newRow("vi pending") << false << "PENDING" << "Chờ duyệt" << int(ChipTone::warning);
        // An empty status takes the pending label and the warning tone.
        QTest::newRow("en unknown") << true << "" << "Pending" << int(ChipTone::warning);
    }
    void statusChips()
    {
        QFETCH(bool, english);
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(int, tone);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(leaveStatusChip(status, textsFor(english)), (LeaveChip{label, ChipTone(tone)}));
    }

    // Pending requests move to the front and both groups keep the order of the reply, so a, b, c,
    // d with b and d pending becomes b, d, a, c.
    void pendingFirstEachGroupInReplyOrder()
    {
        const QList<LeaveRequest> reply{leaveWith(QStringLiteral("APPROVED"), QStringLiteral("a")),
                                        leaveWith(QStringLiteral("PENDING"), QStringLiteral("b")),
                                        leaveWith(QString(), QStringLiteral("c")),
                                        leaveWith(QStringLiteral("PENDING"), QStringLiteral("d"))};
        QStringList ids;
        for (const LeaveRequest &r : orderedLeaveRequests(reply))
            ids << r.id;
        // An unknown status reads as pending on its chip but is no pending request.
        QCOMPARE(ids, (QStringList{"b", "d", "a", "c"}));
    }

    // Each limit belongs to the wider layout: 599 still gives cards and 600 the table, 899 the
    // table and 900 the wide one.
    void layoutByWidth()
    {
        QCOMPARE(leaveRequestsLayoutFor(599), LeaveRequestsLayout::cards);
        QCOMPARE(leaveRequestsLayoutFor(600), LeaveRequestsLayout::table);
        QCOMPARE(leaveRequestsLayoutFor(899), LeaveRequestsLayout::table);
        QCOMPARE(leaveRequestsLayoutFor(900), LeaveRequestsLayout::wideTable);
    }

    // A quota of zero or less means no limit; there is no text for a negative allowance.
    void allowances_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<double>("quota");
        QTest::addColumn<QString>("text");
        QTest::newRow("vi 12") << false << 12.0 << "12 ngày/năm";
        QTest::newRow("en 12") << true << 12.0 << "12 days/year";
        QTest::newRow("en 1.5") << true << 1.5 << "1.5 days/year";
        QTest::newRow("vi 0") << false << 0.0 << "Không giới hạn";
        QTest::newRow("en negative") << true << -2.0 << "Unlimited";
    }
    void allowances()
    {
        QFETCH(bool, english);
        QFETCH(double, quota);
        QFETCH(QString, text);
        QCOMPARE(leaveAllowanceText(quota, textsFor(english)), text);
    }

    // Surrounding blanks are dropped, a comma counts as a decimal point, and an empty or blank
    // text reads as 0, which is the value for no limit.
    void daysTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("days");  // -1: refused
        QTest::newRow("empty is no limit") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        QTest::newRow("whole") << " 12 " << 12.0;
        QTest::newRow("point") << "12.5" << 12.5;
        QTest::newRow("comma") << "12,5" << 12.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("letters") << "abc" << -1.0;
        // The whole text has to be a number; the leading 12 isn't picked out of it.
        QTest::newRow("number then letters") << "12 ngày" << -1.0;
        QTest::newRow("negative") << "-3" << -1.0;
        QTest::newRow("two marks") << "1,2,3" << -1.0;
    }
    void daysTexts()
    {
        QFETCH(QString, text);
        QFETCH(double, days);
        const std::optional<double> read = readLeaveDaysText(text);
        // No accepted text gives a negative count, which leaves -1 free to mark a refusal in the
        // table.
        if (days < 0)
            QVERIFY(!read);
        else
            QCOMPARE(read, std::optional<double>(days));
    }

    void aSaveKeepsTheFlagsTheFormDoesNotShow()
    {
        LeaveType retired;
        retired.id = QStringLiteral("lt-bu");
        retired.name = QStringLiteral("Nghỉ bù");
        retired.carryOver = true;
        retired.isActive = false;
        // The values are the name, the days and the paid flag. The blanks around the name must be
        // gone in the saved type.
        const LeaveTypeFormValues renamed{QStringLiteral("  Nghỉ bù mới "), 3, false};
        const LeaveType edited = leaveTypeToSave(retired, renamed);
        // Compared byte for byte, so the order of the keys and 3.0 for a whole quota count too.
        // The id isn't part of the body.
        QCOMPARE(edited.toJsonText(), QByteArray(R"({"name":"Nghỉ bù mới","is_paid":false,"annual_quota_days":3.0,"carry_over":true,"is_active":false})"));
        // With no old type to copy from, the flags come out as carry_over false and is_active
        // true.
        const LeaveType added = leaveTypeToSave(std::nullopt, LeaveTypeFormValues{QStringLiteral("Phép cưới"), 0, true});
        QCOMPARE(added.toJsonText(), QByteArray(R"({"name":"Phép cưới","is_paid":true,"annual_quota_days":0.0,"carry_over":false,"is_active":true})"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QUOVEN_TEST(LeaveTextsTest)
#include "LeaveTextsTest.moc"
