/*
 * Builds one leave request as a table line with an optional block of details below it. The
 * constructor does all the work once: it makes the cells from the request, hands them to
 * leaveTableLine for the column widths, and stacks what leaveRequestDetails returns underneath.
 * Nothing here updates a finished row, so a changed request or width needs a new one.
 */
#include "attendance/ui/LeaveRequestRow.h"

#include "attendance/ui/LeaveTexts.h"
#include "ui/InitialsAvatar.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

LeaveRequestRow::LeaveRequestRow(const LeaveRequest &request, bool wide, const LeaveRequestHooks &hooks, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leaveRequestRow"));
    setProperty("requestId", request.id);
    const AppLocalizations &t = hooks.texts;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(6);

    auto *employee = new QWidget;
    auto *who = new QHBoxLayout(employee);
    who->setContentsMargins(0, 0, 0, 0);
    who->setSpacing(10);
    who->addWidget(new InitialsAvatar(request.employeeName, QString(), 32), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    // A narrow column: the name and the reason under it take two lines each
    // before they elide.
    names->addWidget(leaveLine(request.employeeName, 14, 600, palette::ink, QStringLiteral("leaveEmployee"), 2));
    // The wide layout shows the reason in its own column, so adding it here too would show it
    // twice.
    if (!wide && !request.reason.isEmpty())
        names->addWidget(leaveLine(request.reason, 12.5, 400, palette::muted, QStringLiteral("leaveReason"), 2));
    names->addStretch(1);
    who->addLayout(names, 1);

    QLabel *type = leaveLine(leaveTypeText(request, t), 13, 400, palette::ink, QStringLiteral("leaveType"), 2);
    QLabel *dates = leaveLine(leaveDateRangeText(request.fromDate, request.toDate) + QStringLiteral(" · ")
                                  + leaveDaysText(request.days, t),
                              13, 400, palette::ink, QStringLiteral("leaveDates"), 2);
    // Stays null unless wide, so a narrow line gets no reason cell.
    QLabel *reason = nullptr;
    if (wide) {
        reason = leaveLine(request.reason.isEmpty() ? QStringLiteral("—") : request.reason, 13, 400, palette::muted,
                           QStringLiteral("leaveReason"), 2);
    }
    column->addLayout(leaveTableLine(wide, employee, type, dates, reason, leaveRequestActions(request, wide, hooks)));
    if (QWidget *details = leaveRequestDetails(request, t)) {
        auto *under = new QHBoxLayout;
        // 42 is the avatar's 32 plus the spacing of 10, so the details start under the name.
        under->setContentsMargins(42, 0, 0, 0);
        under->addWidget(details, 1);
        column->addLayout(under);
    }
}

}  // namespace quoven
