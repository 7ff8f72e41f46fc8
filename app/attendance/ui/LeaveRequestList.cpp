/*
 * Fills a scroll area with one card that holds a header line and a row for each request.
 * Everything is built once in the constructor, in the order given, with `wide` passed on to both
 * the header and the rows so that they agree on the columns. Crossing the width limit, or new
 * data, therefore calls for a new list.
 */
#include "attendance/ui/LeaveRequestList.h"
#include "attendance/ui/LeaveRequestRow.h"

#include "attendance/ui/LeaveTexts.h"
#include "ui/AppCard.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

QFrame *leaveDivider()
{
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; }").arg(palette::border.name()));
    return divider;
}

}  // namespace

LeaveRequestList::LeaveRequestList(const QList<LeaveRequest> &requests, bool wide, const LeaveRequestHooks &hooks,
                                   QWidget *parent)
    : QScrollArea(parent)
    , m_wide(wide)
{
    setObjectName(QStringLiteral("leaveRequestTable"));
    setProperty("wide", wide);
    setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport and scrolls only vertically, since the
    // horizontal bar is off.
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
    // Made only when wide; leaveTableLine leaves out a null reason.
    QLabel *reasonTitle = wide ? title(pickText(t, QStringLiteral("Lý do"), QStringLiteral("Reason")),
                                       QStringLiteral("leaveColumnReason"))
                               : nullptr;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("leaveTableHeader"));
    // Uses the shared line builder, which sets the column widths, rather than widths of its own.
    auto *headerLine = leaveTableLine(
        wide, title(pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Employee")), QStringLiteral("leaveColumnEmployee")),
        title(pickText(t, QStringLiteral("Loại"), QStringLiteral("Type")), QStringLiteral("leaveColumnType")),
        title(pickText(t, QStringLiteral("Khoảng ngày"), QStringLiteral("Date range")), QStringLiteral("leaveColumnDates")),
        reasonTitle, title(pickText(t, QStringLiteral("Trạng thái"), QStringLiteral("Status")), QStringLiteral("leaveColumnStatus")));
    headerLine->setContentsMargins(0, 10, 0, 10);
    header->setLayout(headerLine);
    rows->addWidget(header);
    for (const LeaveRequest &request : requests) {
        // The divider goes before the row: three requests give three dividers, the first under the
        // header and none after the last row.
        rows->addWidget(leaveDivider());
        rows->addWidget(new LeaveRequestRow(request, wide, hooks));
    }
    rows->addStretch(1);
    auto *holder = new QWidget;
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->addWidget(new AppCard(panel, QMargins(16, 6, 16, 6)));
    // Keeps a short list's card at the top instead of stretching it over the viewport.
    outer->addStretch(1);
    // Comes last because the scroll area should receive a widget whose layout is already in place;
    // it also takes ownership of it.
    setWidget(holder);
}

}  // namespace quoven
