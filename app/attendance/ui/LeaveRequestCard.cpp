/*
 * Lays out one leave request from top to bottom inside an AppCard. The constructor does all the
 * work, using the labels, details and buttons that the list view's parts also provide, and keeps
 * nothing but the id. A request whose status changes therefore needs a new card. Presses go out
 * through the hooks.
 */
#include "attendance/ui/LeaveRequestCard.h"

#include "attendance/ui/LeaveTexts.h"
#include "ui/AppCard.h"
#include "ui/InitialsAvatar.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

LeaveRequestCard::LeaveRequestCard(const LeaveRequest &request, const LeaveRequestHooks &hooks, QWidget *parent)
    : QWidget(parent)
    , m_id(request.id)
{
    setObjectName(QStringLiteral("leaveRequestCard"));
    setProperty("requestId", request.id);
    const AppLocalizations &t = hooks.texts;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new InitialsAvatar(request.employeeName, QString(), 32));
    // The label asks for no width of its own, so stretch 1 is what gives it the room between
    // avatar and chip.
    head->addWidget(leaveLine(request.employeeName, 14, 600, palette::ink, QStringLiteral("leaveEmployee")), 1);
    const LeaveChip chip = leaveStatusChip(request.status, t);
    auto *status = new StatusChip(chip.label, chip.tone, std::nullopt, true);
    status->setObjectName(QStringLiteral("leaveStatus"));
    head->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(head);
    QString kind = request.typeName + QStringLiteral(" · ") + leaveDaysText(request.days, t);
    if (!request.isPaid)
        kind += QStringLiteral(" · ") + pickText(t, QStringLiteral("Không lương"), QStringLiteral("Unpaid"));
    column->addWidget(leaveLine(kind, 13, 500, palette::ink, QStringLiteral("leaveKind"), 2));
    column->addWidget(leaveLine(leaveDateRangeText(request.fromDate, request.toDate), 12.5, 400, palette::muted,
                                QStringLiteral("leaveDates")));
    if (!request.reason.isEmpty()) {
        QLabel *reason = leaveLine(pickText(t, QStringLiteral("Lý do xin nghỉ"), QStringLiteral("Reason given"))
                                       + QStringLiteral(": ") + request.reason,
                                   12.5, 400, palette::muted, QStringLiteral("leaveReason"), 3);
        column->addWidget(reason);
    }
    // Null when there is nothing to tell; skipping it avoids an empty row with its 6 px of
    // spacing.
    if (QWidget *details = leaveRequestDetails(request, t))
        column->addWidget(details);
    // The two false flags put the buttons side by side and leave Reject in its ordinary colours.
    // Without the right to operate, a pending request shows just its chip.
    if (request.status == u"PENDING" && hooks.mayOperate)
        column->addWidget(leaveDecisionButtons(request, false, false, hooks));
    // Takes up surplus height, so the lines stay together at the top.
    column->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(content, QMargins(14, 14, 14, 14)));
}

}  // namespace quoven
