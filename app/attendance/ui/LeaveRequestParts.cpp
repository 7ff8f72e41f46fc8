/*
 * Supplies the pieces that leave requests are drawn with: the table line with its column widths,
 * text labels, the detail lines and the decision buttons. The status "PENDING" is the switch in
 * both leaveRequestDetails and leaveRequestActions; any other value counts as decided. The buttons
 * write nothing themselves but hand the request and a yes or no to hooks.decide. The widgets are
 * returned without a parent, so the caller has to place them in a layout.
 */
#include "attendance/ui/LeaveRequestParts.h"

#include "attendance/ui/LeaveTexts.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/ClampedLabel.h"
#include "ui/FieldFrame.h"
#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>

namespace quoven {

namespace {

// Fixed widths in pixels. Employee and reason have no entry because they share what is left.
struct LeaveColumns
{
    int type;
    int dates;
    int status;
};

LeaveColumns leaveColumnsFor(bool wide)
{
    // Narrow, the columns take 430 plus three gaps of 12, which is 466; of 600 px that leaves 134
    // for the employee, less any margins. Wide, they take 570 plus four gaps, which is 618; of 900
    // px that leaves 282, or 141 each for employee and reason.
    return wide ? LeaveColumns{170, 180, 220} : LeaveColumns{130, 150, 150};
}

}  // namespace

QHBoxLayout *leaveTableLine(bool wide, QWidget *employee, QWidget *type, QWidget *dates, QWidget *reason,
                            QWidget *status)
{
    const LeaveColumns widths = leaveColumnsFor(wide);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(employee, 1);
    holdColumnWidth(type, widths.type);
    line->addWidget(type, 0);
    holdColumnWidth(dates, widths.dates);
    line->addWidget(dates, 0);
    // A reason passed while narrow is not placed and stays with the caller, so pass null then.
    if (wide && reason)
        line->addWidget(reason, 1);
    holdColumnWidth(status, widths.status);
    line->addWidget(status, 0);
    return line;
}


bool leaveUserHolds(ProviderContainer &container, const QString &right)
{
    const std::optional<SignedInUser> user = container.read(signedInUserProvider).user;
    // An owner holds every right, whether or not the permission set lists it. With nobody signed
    // in, the set alone decides.
    return (user && user->isOwner()) || container.read(permissionSetProvider).contains(right);
}

QLabel *leaveLine(const QString &text, double px, int weight, const QColor &colour, const QString &name, int maxLines)
{
    // Wrapped over at most `maxLines`, the last one ending in an ellipsis,
    // and as high as the lines it draws at its width (a height capped by
    // hand cut lines in half; a line without wrapping was clipped).
    QLabel *label = new ClampedLabel(text, appFont(px, weight), colour, std::max(1, maxLines));
    label->setObjectName(name);
    // Names and reasons are free text; something like "<b>" must appear as typed and not be read
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    // Ignored keeps a long text from forcing its column wider. Height-for-width lets the layout
    // ask how tall the label is at the width it really gets.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QString leaveTypeText(const LeaveRequest &request, const AppLocalizations &texts)
{
    QString text = request.typeName;
    if (!request.isPaid)
        text += QStringLiteral(" · ") + pickText(texts, QStringLiteral("Không lương"), QStringLiteral("Unpaid"));
    return text;
}

QWidget *leaveRequestDetails(const LeaveRequest &request, const AppLocalizations &texts)
{
    QList<QLabel *> lines;
    const auto wrapped = [](const QString &text, const QColor &colour, const QString &name) {
        QLabel *label = plainLabel(text, 12.5, 400, colour);
        label->setObjectName(name);
        label->setWordWrap(true);
        return label;
    };
    if (request.status == u"PENDING") {
        if (const std::optional<QString> balance = leaveBalanceLine(request, texts))
            lines.append(wrapped(*balance, palette::muted, QStringLiteral("leaveBalance")));
        if (const std::optional<QString> rostered = leaveRosteredWarning(request, texts)) {
            QLabel *warning = wrapped(*rostered, QColor(0x93, 0x64, 0x02), QStringLiteral("leaveRostered"));
            // HexArgb keeps the alpha in the colour's name. The default form drops it, and the 12
            // % tint would become solid.
            warning->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 2px 6px; }")
                                       .arg(palette::withOpacity(QColor(0xCA, 0x8A, 0x04), 0.12).name(QColor::HexArgb)));
            lines.append(warning);
        }
    } else {
        if (!request.approverName.isEmpty())
            lines.append(wrapped(request.approverName, palette::muted, QStringLiteral("leaveApprover")));
        if (const std::optional<QString> note = leaveDecisionNoteLine(request, texts))
            lines.append(wrapped(*note, palette::muted, QStringLiteral("leaveDecisionNote")));
    }
    // Callers must test for null before adding the result.
    if (lines.isEmpty())
        return nullptr;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("leaveDetails"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The whole width each: a wrapped line held to its own width keeps the
    // height of a guessed width and is cut.
    for (QLabel *line : lines)
        column->addWidget(line);
    return box;
}

QWidget *leaveDecisionButtons(const LeaveRequest &request, bool stacked, bool destructiveReject,
                              const LeaveRequestHooks &hooks)
{
    const AppLocalizations &t = hooks.texts;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("leaveDecisionButtons"));
    QBoxLayout *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                 : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Copied, like the request, because the button callbacks run long after the references passed
    // in here may have ended.
    const auto decide = hooks.decide;
    auto *approve = new AccentButton(pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve")), [decide, request] {
        // An unset hook makes the press do nothing instead of throwing.
        if (decide)
            decide(request, true);
    });
    approve->setObjectName(QStringLiteral("leaveApprove"));
    auto *reject = new SecondaryButton(pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject")), [decide, request] {
        if (decide)
            decide(request, false);
    });
    reject->setObjectName(QStringLiteral("leaveReject"));
    if (destructiveReject) {
        reject->setTextColour(palette::errorText);
        reject->setBackground(palette::withOpacity(palette::errorRed, 0.10));
    }
    // Equal stretch and an expanding width make the buttons equally wide side by side, and as wide
    // as the box when stacked.
    for (ContentButton *button : {static_cast<ContentButton *>(approve), static_cast<ContentButton *>(reject)}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setHorizontalPadding(10);
        layout->addWidget(button, 1);
    }
    return box;
}

QWidget *leaveRequestActions(const LeaveRequest &request, bool wide, const LeaveRequestHooks &hooks)
{
    // Stacked when narrow: in a status column of 150 px, two buttons side by side would get (150 -
    // 8) / 2 = 71 px each, against 106 px in the wide one of 220.
    if (request.status == u"PENDING" && hooks.mayOperate)
        return leaveDecisionButtons(request, !wide, true, hooks);
    const LeaveChip chip = leaveStatusChip(request.status, hooks.texts);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *status = new StatusChip(chip.label, chip.tone, std::nullopt, true);
    status->setObjectName(QStringLiteral("leaveStatus"));
    // The alignment keeps the chip at its own size in the corner; without it the chip could be
    // stretched to the height of a tall row.
    row->addWidget(status, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    return box;
}

}  // namespace quoven
