/*
 * Turns the fields of a leave request into the short texts that the leave screens show. The
 * functions keep no state and touch no widget; those with words to choose take the texts object
 * for the language. Functions with an optional result return nothing when their line does not
 * apply, so the caller can leave it out. Dates are read through leaveDayOf and amounts of leave
 * are written through formatDayCount, so a change in either shows in several texts.
 */
#include "attendance/ui/LeaveTexts.h"

#include "attendance/LeaveRequests.h"
#include "core/net/RecordFields.h"
#include "ui/dates/StoreTime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace quoven {

namespace {

// A leave day from a date or a date-time text; a moment with a zone is
// taken as the store's day, since the server counts leave in its zone.
QDate leaveDayOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A date-time text would read as its first ten characters.
    if (!trimmed.contains(u'T')) {
        // A text that is no ISO date gives an invalid QDate, which leaveDateRangeText checks for.
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        return date;
    }
    // A time without a zone is on the store's clock already: its date stays.
    const std::optional<QDateTime> moment = recordfields::parseIsoTime(trimmed);
    if (!moment)
        return {};
    // The conversion can change the day: for a store seven hours ahead of UTC, 2025-06-02T18:00Z
    // is already 3 June.
    return toStoreTime(*moment).date();
}

QString leaveTwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString leaveDayMonth(const QDate &d)
{
    return leaveTwoDigits(d.day()) + u'/' + leaveTwoDigits(d.month());
}

QString leaveDayMonthYear(const QDate &d)
{
    return leaveDayMonth(d) + u'/' + QString::number(d.year() % 100);
}

}  // namespace

QString formatDayCount(double days)
{
    if (!std::isfinite(days))
        return QString::number(days);
    // Below this bound a double holds whole numbers exactly and they fit a qint64, so the cast
    // loses nothing: 12.0 gives 12, and -0.0 gives 0 without a sign.
    if (days == std::trunc(days) && std::fabs(days) < 9.0e15)
        return QString::number(qint64(days));
    return QString::number(days, 'g', QLocale::FloatingPointShortest);
}

QString leaveDateRangeText(const QString &from, const QString &to)
{
    const QDate start = leaveDayOf(from);
    const QDate end = leaveDayOf(to);
    // One unreadable end is enough to show both as sent, so a range does not mix two forms.
    if (!start.isValid() || !end.isValid())
        return from + QStringLiteral(" – ") + to;
    // The year has to be compared first, because the branches below look at month and day alone: 3
    // June 2025 to 3 June 2026 would otherwise read as the single day 03/06.
    if (start.year() != end.year())
        return leaveDayMonthYear(start) + QStringLiteral(" – ") + leaveDayMonthYear(end);
    if (start.month() == end.month()) {
        if (start.day() == end.day())
            return leaveDayMonth(start);
        return leaveTwoDigits(start.day()) + QStringLiteral("–") + leaveTwoDigits(end.day()) + u'/' + leaveTwoDigits(end.month());
    }
    return leaveDayMonth(start) + QStringLiteral(" – ") + leaveDayMonth(end);
}

QString leaveDaysText(double days, const AppLocalizations &texts)
{
    return formatDayCount(days) + pickText(texts, QStringLiteral(" ngày"), QStringLiteral(" days"));
}

std::optional<QString> leaveBalanceLine(const LeaveRequest &request, const AppLocalizations &texts)
{
    if (!request.hasBalance)
        return std::nullopt;
    // Without a limit there is no remainder to state, so the line gives the days used.
    if (request.unlimited) {
        const QString used = formatDayCount(request.used);
        return pickText(texts, QStringLiteral("Đã dùng ") + used + QStringLiteral(" ngày · không giới hạn"),
                        QStringLiteral("Used ") + used + QStringLiteral(" days · unlimited"));
    }
    // Days come in halves and tenths, which a double does not hold exactly:
    // 1 - 0.7 is 0.30000000000000004. Two decimals are more than any leave
    // is counted in, and drop the noise.
    double left = request.entitled - request.used;
    // The bound keeps left times 100 below 1e15, where a double still holds whole numbers exactly.
    // The result is negative when more was used than granted: 12 entitled and 13.5 used give -1.5.
    if (std::isfinite(left) && std::fabs(left) < 1.0e13)
        left = std::round(left * 100.0) / 100.0;
    // With 12 entitled and 4.5 used this reads 7.5/12.
    const QString share = formatDayCount(left) + u'/' + formatDayCount(request.entitled);
    return pickText(texts, QStringLiteral("Còn ") + share + QStringLiteral(" ngày"), share + QStringLiteral(" days left"));
}

std::optional<QString> leaveRosteredWarning(const LeaveRequest &request, const AppLocalizations &texts)
{
    if (request.rosteredDays <= 0)
        return std::nullopt;
    const QString n = QString::number(request.rosteredDays);
    return pickText(texts, QStringLiteral("Đã xếp ") + n + QStringLiteral(" ca trong kỳ nghỉ này"),
                    QStringLiteral("Rostered ") + n + QStringLiteral(" day(s) during this leave"));
}

// Checks that a note exists, not that the request is decided; which requests get the line is up to
// the caller.
std::optional<QString> leaveDecisionNoteLine(const LeaveRequest &request, const AppLocalizations &texts)
{
    if (request.decisionNote.isEmpty())
        return std::nullopt;
    const QString caption = request.status == u"REJECTED"
                                ? pickText(texts, QStringLiteral("Lý do từ chối"), QStringLiteral("Rejection reason"))
                                : pickText(texts, QStringLiteral("Ghi chú"), QStringLiteral("Note"));
    return caption + QStringLiteral(": ") + request.decisionNote;
}

LeaveChip leaveStatusChip(const QString &status, const AppLocalizations &texts)
{
    if (status == u"APPROVED")
        return {pickText(texts, QStringLiteral("Đã duyệt"), QStringLiteral("Approved")), ChipTone::success};
    if (status == u"REJECTED")
        return {pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Rejected")), ChipTone::destructive};
    if (status == u"CANCELLED")
        return {pickText(texts, QStringLiteral("Đã huỷ"), QStringLiteral("Cancelled")), ChipTone::neutral};
    return {pickText(texts, QStringLiteral("Chờ duyệt"), QStringLiteral("Pending")), ChipTone::warning};
}

}  // namespace quoven
