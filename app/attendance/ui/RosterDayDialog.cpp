/*
 * Builds the card that lists one employee's shifts on one day. The card changes nothing itself:
 * each button closes the route, and the value it closes with tells the caller what was chosen,
 * either the position of a shift to remove or rosterDayAddShift. Without the right to operate, the
 * shifts can only be read and Back is the one button.
 */
#include "attendance/ui/RosterDayDialog.h"

#include "attendance/ui/RosterChip.h"

#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

QWidget *rosterDayDialogCard(DialogRoute &route, const AppLocalizations &t, bool mayOperate, const QDate &day,
                             const QString &employeeName, const QList<ShiftAssignment> &shifts,
                             const RosterLookups &lookups)
{
    // The buttons keep this plain pointer, so the route has to live as long as the card can be
    // pressed.
    DialogRoute *r = &route;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("roster-day-dialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    QLabel *name = plainLabel(employeeName, 15, 700, palette::ink, body);
    name->setWordWrap(false);
    head->addWidget(name, 1);
    const qsizetype n = shifts.size();
    QLabel *count = plainLabel(
        pickText(t, QStringLiteral("Xếp %1 ca").arg(n),
                 QStringLiteral("Assign %1 %2").arg(n).arg(n == 1 ? QStringLiteral("shift") : QStringLiteral("shifts"))),
        13, 500, palette::muted, body);
    count->setObjectName(QStringLiteral("roster-day-count"));
    head->addWidget(count);
    column->addLayout(head);
    for (qsizetype i = 0; i < n; ++i) {
        const ShiftAssignment &shift = shifts.at(i);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        const ShiftPaletteEntry entry = rosterShiftColours(lookups, shift);
        // No colour means no dot, and the chip's text then starts at the left edge.
        const std::optional<QRgb> rgb = rosterStatusDotColour(lookups, shift);
        // The fill is passed because the constructor asks for it, but a chip of the line kind
        // paints no background.
        auto *chip = new RosterChip(RosterChipKind::line,
                                    shift.shiftName + QStringLiteral(" · ") + shift.startTime + u'–' + shift.endTime,
                                    QColor::fromRgb(entry.text), QColor::fromRgb(entry.fill),
                                    rgb ? std::optional<QColor>(QColor::fromRgb(*rgb)) : std::nullopt, body);
        line->addWidget(chip, 1);
        if (mayOperate) {
            // The position in shifts is what the dialog returns, so the caller must look it up in
            // the same list in the same order. It is copied for each row, as the loop variable is
            // gone by the time of a press.
            const int index = int(i);
            auto *remove = new IconTextButton(QStringLiteral("delete_forever"),
                                              pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                              [r, index] { r->closeWith(index); }, 18, 36, body);
            remove->setColour(palette::errorText);
            remove->setObjectName(QStringLiteral("roster-day-remove-%1").arg(i));
            line->addWidget(remove);
        }
        column->addLayout(line);
    }
    QList<QWidget *> actions;
    auto *back = new SecondaryButton(pickText(t, QStringLiteral("Quay lại"), QStringLiteral("Back")), [r] { r->dismiss(); });
    back->setObjectName(QStringLiteral("roster-day-back"));
    actions.append(back);
    // Adding follows the same right as the remove buttons above.
    if (mayOperate) {
        auto *add = new AccentButton(pickText(t, QStringLiteral("Thêm ca"), QStringLiteral("Add shift")),
                                     [r] { r->closeWith(rosterDayAddShift); });
        add->setObjectName(QStringLiteral("roster-day-add"));
        actions.append(add);
    }
    AppDialog::Settings card;
    card.title = pickText(t, QStringLiteral("Ca ngày "), QStringLiteral("Shifts on ")) + rosterDayTitle(day);
    card.content = body;
    card.actions = actions;
    card.maxWidth = 440;
    return new AppDialog(card);
}

}  // namespace quoven
