#include "attendance/ui/LeaveRequestList.h"

#include "attendance/ui/LeaveTexts.h"
#include "ui/AppCard.h"
#include "ui/InitialsAvatar.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

struct LeaveColumns
{
    int type;
    int dates;
    int status;
};

LeaveColumns leaveColumnsFor(bool wide)
{
    return wide ? LeaveColumns{170, 180, 220} : LeaveColumns{130, 150, 150};
}

// Lays out the five cells (the reason only when wide) of one line.
QHBoxLayout *leaveTableLine(bool wide, QWidget *employee, QWidget *type, QWidget *dates, QWidget *reason,
                            QWidget *status)
{
    const LeaveColumns widths = leaveColumnsFor(wide);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(employee, 1);
    type->setFixedWidth(widths.type);
    line->addWidget(type, 0);
    dates->setFixedWidth(widths.dates);
    line->addWidget(dates, 0);
    if (wide && reason)
        line->addWidget(reason, 1);
    status->setFixedWidth(widths.status);
    line->addWidget(status, 0);
    return line;
}

QFrame *leaveDivider()
{
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; }").arg(palette::border.name()));
    return divider;
}

}  // namespace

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
    names->addWidget(leaveLine(request.employeeName, 14, 600, palette::ink, QStringLiteral("leaveEmployee")));
    if (!wide && !request.reason.isEmpty())
        names->addWidget(leaveLine(request.reason, 12.5, 400, palette::muted, QStringLiteral("leaveReason")));
    who->addLayout(names, 1);

    QLabel *type = leaveLine(leaveTypeText(request, t), 13, 400, palette::ink, QStringLiteral("leaveType"), 2);
    QLabel *dates = leaveLine(leaveDateRangeText(request.fromDate, request.toDate) + QStringLiteral(" · ")
                                  + leaveDaysText(request.days, t),
                              13, 400, palette::ink, QStringLiteral("leaveDates"), 2);
    QLabel *reason = nullptr;
    if (wide) {
        reason = leaveLine(request.reason.isEmpty() ? QStringLiteral("—") : request.reason, 13, 400, palette::muted,
                           QStringLiteral("leaveReason"), 2);
    }
    column->addLayout(leaveTableLine(wide, employee, type, dates, reason, leaveRequestActions(request, wide, hooks)));
    if (QWidget *details = leaveRequestDetails(request, t)) {
        auto *under = new QHBoxLayout;
        under->setContentsMargins(42, 0, 0, 0);
        under->addWidget(details, 1);
        column->addLayout(under);
    }
}

LeaveRequestList::LeaveRequestList(const QList<LeaveRequest> &requests, bool wide, const LeaveRequestHooks &hooks,
                                   QWidget *parent)
    : QScrollArea(parent)
    , m_wide(wide)
{
    setObjectName(QStringLiteral("leaveRequestTable"));
    setProperty("wide", wide);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const AppLocalizations &t = hooks.texts;
    auto *panel = new QWidget;
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto title = [](const QString &text, const QString &name) {
        return leaveLine(text, 12, 600, palette::muted, name);
    };
    QLabel *reasonTitle = wide ? title(pickText(t, QStringLiteral("Lý do"), QStringLiteral("Reason")),
                                       QStringLiteral("leaveColumnReason"))
                               : nullptr;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("leaveTableHeader"));
    auto *headerLine = leaveTableLine(
        wide, title(pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Employee")), QStringLiteral("leaveColumnEmployee")),
        title(pickText(t, QStringLiteral("Loại"), QStringLiteral("Type")), QStringLiteral("leaveColumnType")),
        title(pickText(t, QStringLiteral("Khoảng ngày"), QStringLiteral("Date range")), QStringLiteral("leaveColumnDates")),
        reasonTitle, title(pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status")), QStringLiteral("leaveColumnStatus")));
    headerLine->setContentsMargins(0, 10, 0, 10);
    header->setLayout(headerLine);
    rows->addWidget(header);
    for (const LeaveRequest &request : requests) {
        rows->addWidget(leaveDivider());
        rows->addWidget(new LeaveRequestRow(request, wide, hooks));
    }
    rows->addStretch(1);
    auto *holder = new QWidget;
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->addWidget(new AppCard(panel, QMargins(16, 6, 16, 6)));
    outer->addStretch(1);
    setWidget(holder);
}

}  // namespace quoven
