/*
 * Builds the ticket widgets of the inbox: a card for the grid, a short item for the list and a
 * panel with the full ticket. Their constructors lay out child widgets from one ticket with the
 * shared helpers below and keep no copy of it, so a changed ticket needs a new widget. A decision
 * leaves through the callback in TicketActions, which gets the choice and a starting note; no
 * request is sent from here. In the card and the panel a pending ticket gets the decision area
 * and, after a long enough wait, a badge, while other tickets get the lines about who decided and
 * why.
 */
#include "staff/requests/ui/TicketCards.h"

#include "staff/requests/ui/TicketTexts.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/InitialsAvatar.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

void paintTicketCard(QWidget *widget, double radius, const QColor &fill, const QColor &edge, double edgeWidth)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    // QPainter centres a stroke on its path, so the rectangle is pulled in by half the pen's
    // width; otherwise the outer half of the edge would be cut off at the widget's border. With a
    // 1.5 px edge a 200 by 100 widget gives a 198.5 by 98.5 rectangle that starts at 0.75.
    const QRectF r = QRectF(widget->rect()).adjusted(edgeWidth / 2, edgeWidth / 2, -edgeWidth / 2, -edgeWidth / 2);
    p.setPen(QPen(edge, edgeWidth));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

QLabel *ticketText(const QString &text, double px, int weight, const QColor &colour, const QString &name,
                   int maxLines = 0)
{
    QFont font = appFont(px, weight);
    QLabel *label = wrappedLabel(text, font, colour);
    label->setObjectName(name);
    // The cap works on the height alone: the text is not shortened, so lines past the limit are
    // clipped. 0 means no cap. With a line spacing of 18 and 2 lines the label may grow to 18 * 2
    // + 2 = 38 px.
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(font).lineSpacing() * maxLines + 2);
    return label;
}

// A box of #F4F7F6 around the body text.
QWidget *ticketBodyBox(const QString &text, double px, const QColor &colour, int maxLines, QMargins margins)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ticketBodyBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector holds the style to the box itself, so the label inside does not get a
    // background and rounded corners of its own.
    box->setStyleSheet(QStringLiteral("#ticketBodyBox{background:#F4F7F6;border-radius:14px;}"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(ticketText(text, px, 400, colour, QStringLiteral("ticketBody"), maxLines));
    return box;
}

// The label fills its own background through the palette, with the tint blended over the white of
// the card beneath it. It sits in a row with a stretch after it; without the stretch the column
// would widen the badge to its full width.
QWidget *waitingBadge(qint64 hours, const AppLocalizations &t)
{
    QLabel *badge = plainLabel(ticketWaitingText(hours, t), 12, 600, QColor(0x93, 0x64, 0x02));
    badge->setObjectName(QStringLiteral("ticketWaiting"));
    badge->setContentsMargins(8, 3, 8, 3);
    badge->setAutoFillBackground(true);
    QPalette pal = badge->palette();
    pal.setColor(QPalette::Window, palette::blend(palette::white, palette::withOpacity(QColor(0xCA, 0x8A, 0x04), 0.12)));
    badge->setPalette(pal);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(badge);
    layout->addStretch(1);
    return row;
}

SecondaryButton *redRejectButton(const QString &label, std::function<void()> onPressed)
{
    auto *reject = new SecondaryButton(label, std::move(onPressed));
    reject->setTextColour(palette::errorText);
    reject->setBackground(palette::blend(palette::white, palette::withOpacity(palette::errorRed, 0.12)));
    reject->setBorderColour(Qt::transparent);
    return reject;
}

// The own-ticket sentence, or the two decision buttons.
QWidget *decisionArea(const StaffTicket &ticket, const AppLocalizations &t, const TicketActions &actions,
                      const QString &approveLabel, int spacing, std::function<QString()> note)
{
    // One's own ticket returns before the buttons are built, so there is no control through which
    // decide could be called. The label, the spacing and the note function go unused in this case.
    if (actions.own) {
        return ticketText(pickText(t, QStringLiteral("Phiếu do chính bạn gửi — cần người khác duyệt."),
                                   QStringLiteral("You submitted this request — someone else must decide it.")),
                          12, 400, palette::muted, QStringLiteral("ticketOwnNote"));
    }
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The handlers outlive this call, so they hold copies of decide and note and not the reference
    // to actions. The note function is called at the press, which is how text typed after the
    // buttons were built still reaches the decision. With no decide set, a press does nothing.
    const auto decide = actions.decide;
    auto *approve = new AccentButton(approveLabel, [decide, note] {
        if (decide)
            decide(true, note());
    });
    approve->setObjectName(QStringLiteral("ticketApprove"));
    auto *reject = redRejectButton(pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject")), [decide, note] {
        if (decide)
            decide(false, note());
    });
    reject->setObjectName(QStringLiteral("ticketReject"));
    // The lock is read once, while the buttons are built; nothing in these widgets changes it
    // later.
    approve->setEnabled(!actions.locked);
    reject->setEnabled(!actions.locked);
    approve->setProperty("ticketId", ticket.id);
    reject->setProperty("ticketId", ticket.id);
    layout->addWidget(approve, 1);
    layout->addWidget(reject, 1);
    return row;
}

// "Người xử lý: …" and "Ghi chú xử lý: …" of a decided ticket.
void addDecisionLines(QVBoxLayout *column, const StaffTicket &ticket, const AppLocalizations &t, int gap,
                      double notePx)
{
    // Each line brings its own spacing, so a missing name or note leaves no empty gap. The name is
    // held to one line, while the note may wrap over as many lines as it needs.
    if (!ticket.deciderName.isEmpty()) {
        column->addSpacing(gap);
        column->addWidget(ticketText(pickText(t, QStringLiteral("Người xử lý: "), QStringLiteral("Handled by: "))
                                         + ticket.deciderName,
                                     12, 400, palette::muted, QStringLiteral("ticketDecider"), 1));
    }
    if (!ticket.decisionNote.isEmpty()) {
        column->addSpacing(6);
        column->addWidget(ticketText(pickText(t, QStringLiteral("Ghi chú xử lý"), QStringLiteral("Decision note"))
                                         + QStringLiteral(": ") + ticket.decisionNote,
                                     notePx, 400, palette::ink, QStringLiteral("ticketDecisionNote")));
    }
}

QWidget *chipsLine(const StaffTicket &ticket, const AppLocalizations &t, const QDateTime &now, double sentPx,
                   int spacing)
{
    auto *line = new QWidget;
    auto *wrap = new WrapLayout(spacing, line);
    wrap->setContentsMargins(0, 0, 0, 0);
    auto *category = new StatusChip(ticketCategoryLabel(ticket.category, t), ChipTone::warning, std::nullopt, true);
    category->setObjectName(QStringLiteral("ticketCategory"));
    wrap->addWidget(category);
    // A ticket without a creation time shows the category chip alone. The caller passes now, so
    // the sent time and the waiting hours on one widget are worked out from the same moment.
    if (ticket.createdAt) {
        wrap->addWidget(ticketText(pickText(t, QStringLiteral("Gửi "), QStringLiteral("Sent "))
                                       + ticketSentTime(*ticket.createdAt, now),
                                   sentPx, 400, palette::muted, QStringLiteral("ticketSent"), 1));
    }
    return line;
}

StatusChip *statusChipOf(const StaffTicket &ticket, const AppLocalizations &t)
{
    const TicketStatusLabel status = ticketStatusLabel(ticket.status, t);
    auto *chip = new StatusChip(status.label, status.tone, std::nullopt, true);
    chip->setObjectName(QStringLiteral("ticketStatus"));
    return chip;
}

}  // namespace

// Lays the card out from top to bottom: the head, the category and time, the body, and last the
// part that depends on the status. The column's own spacing is 0 and the gaps are added next to
// the parts they belong to, so a part that is left out takes its gap with it.
TicketRow::TicketRow(const StaffTicket &ticket, const AppLocalizations &t, const QDateTime &now,
                     TicketActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ticketRow"));
    setProperty("ticketId", ticket.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    // The avatar and the status chip are aligned to the top, so a title that wraps to two lines
    // does not move them to the middle of the taller head.
    head->addWidget(new InitialsAvatar(ticket.staffName, {}, 40), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(ticketText(ticket.title, 15.5, 700, palette::ink, QStringLiteral("ticketTitle"), 2));
    names->addWidget(ticketText(pickText(t, QStringLiteral("Người gửi: "), QStringLiteral("From: ")) + ticket.staffName,
                                13, 400, palette::muted, QStringLiteral("ticketFrom"), 1));
    head->addLayout(names, 1);
    head->addWidget(statusChipOf(ticket, t), 0, Qt::AlignTop);
    column->addLayout(head);
    column->addSpacing(12);
    column->addWidget(chipsLine(ticket, t, now, 12, 8));
    // The card cuts the body at six lines; TicketDetailPanel shows it in full.
    if (!ticket.body.isEmpty()) {
        column->addSpacing(12);
        column->addWidget(ticketBodyBox(ticket.body, 13, palette::ink, 6, QMargins(12, 10, 12, 10)));
    }
    if (isPendingTicket(ticket)) {
        // With no waiting time there is no badge, and the optional has to be tested before it is
        // read. A wait equal to the limit already gets the badge.
        const std::optional<qint64> hours = ticketWaitingHours(ticket, now);
        if (hours && *hours >= kTicketWaitingBadgeHours) {
            column->addSpacing(12);
            column->addWidget(waitingBadge(*hours, t));
        }
        column->addSpacing(14);
        // The card has no note field, so a press hands over an empty starting note.
        column->addWidget(decisionArea(ticket, t, actions, pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve")),
                                       10, [] { return QString(); }));
    } else {
        addDecisionLines(column, ticket, t, 12, 12.5);
    }
}

// Qt paints a parent before its children, so the fill drawn here lies beneath the labels and
// buttons.
void TicketRow::paintEvent(QPaintEvent *)
{
    paintTicketCard(this, 16, palette::white, palette::border, 1.5);
}

// The selection is fixed at construction: it picks the title's colour here and the fill and edge
// in paintEvent. Moving the selection to another ticket therefore takes new items.
TicketListItem::TicketListItem(const StaffTicket &ticket, const AppLocalizations &t, bool selected,
                               std::function<void()> onTap, QWidget *parent)
    : PressScaleButton(parent)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("ticketListItem"));
    setProperty("ticketId", ticket.id);
    setOnPressed(std::move(onTap));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(ticketText(ticket.title, 14.5, 700, selected ? palette::deepTeal : palette::ink,
                                QStringLiteral("ticketTitle"), 2));
    texts->addWidget(ticketText(ticket.staffName + QStringLiteral(" · ") + ticketCategoryLabel(ticket.category, t),
                                12.5, 400, palette::muted, QStringLiteral("ticketFrom"), 1));
    row->addLayout(texts, 1);
    row->addWidget(statusChipOf(ticket, t), 0, Qt::AlignTop);
    // paintEvent reads the hover state, so a change of state has to ask for a repaint. qOverload<>
    // picks the update() without arguments out of QWidget's overloads.
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void TicketListItem::paintEvent(QPaintEvent *)
{
    // Selection wins over hover: the early return keeps the teal fill and edge while the pointer
    // is over the item. The edge is 1.5 px here against 1 px below, so the card is inset by 0.75
    // px or 0.5 px.
    if (m_selected) {
        paintTicketCard(this, 14, palette::blend(palette::white, palette::withOpacity(palette::brandTeal, 0.08)),
                        palette::brandTeal, 1.5);
        return;
    }
    const bool hovered = states().testFlag(InteractionState::hovered);
    paintTicketCard(this, 14, hovered ? palette::hoverFill : palette::white, palette::border, 1);
}

// Puts the ticket in a scroll area inside 24 px margins, so a long body scrolls while the painted
// edge of the card stays in place. onNoteChanged is used just for a pending ticket of someone
// else; otherwise there is no note field to report from.
TicketDetailPanel::TicketDetailPanel(const StaffTicket &ticket, const AppLocalizations &t, const QDateTime &now,
                                     TicketActions actions, const QString &note,
                                     std::function<void(const QString &)> onNoteChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ticketDetail"));
    setProperty("ticketId", ticket.id);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ticketText(ticket.title, 21, 700, palette::ink, QStringLiteral("ticketTitle"), 3));
    column->addSpacing(10);
    column->addWidget(chipsLine(ticket, t, now, 12.5, 10));
    column->addSpacing(16);
    auto *who = new QHBoxLayout;
    who->setSpacing(10);
    who->addWidget(new InitialsAvatar(ticket.staffName, {}, 32));
    who->addWidget(ticketText(ticket.staffName, 14, 600, palette::ink, QStringLiteral("ticketFrom"), 1), 1);
    column->addLayout(who);
    column->addSpacing(16);
    // A maxLines of 0 lifts the height cap, so the whole body can be reached by scrolling. For an
    // empty body the box stays and holds a muted sentence, where the card leaves the box out.
    column->addWidget(ticket.body.isEmpty()
                          ? ticketBodyBox(pickText(t, QStringLiteral("Không có nội dung chi tiết."),
                                                   QStringLiteral("No details provided.")),
                                          13.5, palette::muted, 0, QMargins(14, 12, 14, 12))
                          : ticketBodyBox(ticket.body, 13.5, palette::ink, 0, QMargins(14, 12, 14, 12)));
    if (isPendingTicket(ticket)) {
        const std::optional<qint64> hours = ticketWaitingHours(ticket, now);
        if (hours && *hours >= kTicketWaitingBadgeHours) {
            column->addSpacing(14);
            column->addWidget(waitingBadge(*hours, t));
        }
        column->addSpacing(18);
        // decisionArea returns the own-ticket sentence before it uses the label or calls the note
        // function, so both can be empty here.
        if (actions.own) {
            column->addWidget(decisionArea(ticket, t, actions, {}, 12, [] { return QString(); }));
        } else {
            AppTextField::Settings field;
            field.label = pickText(t, QStringLiteral("Ghi chú khi duyệt (tuỳ chọn)"),
                                   QStringLiteral("Approval note (optional)"));
            field.key = QStringLiteral("ticketPanelNote");
            field.maxLines = 2;
            // The field starts with the text handed in and reports changes through onNoteChanged.
            // The panel stores neither, so the caller has to keep the text if it is to survive a
            // rebuild of the panel.
            field.text = note;
            field.onChanged = std::move(onNoteChanged);
            auto *noteField = new AppTextField(std::move(field));
            column->addWidget(noteField);
            column->addSpacing(12);
            // The button's handler reads the field at the press. The guard turns null if the field
            // is destroyed first, and the note is then empty, where a raw pointer would dangle.
            // Outer blanks are trimmed, so "  ok " is handed over as "ok".
            QPointer<AppTextField> fieldGuard(noteField);
            column->addWidget(decisionArea(ticket, t, actions,
                                           pickText(t, QStringLiteral("Duyệt phiếu"), QStringLiteral("Approve request")),
                                           12, [fieldGuard] { return fieldGuard ? fieldGuard->text().trimmed() : QString(); }));
        }
    } else {
        addDecisionLines(column, ticket, t, 16, 13);
    }
    // Takes up the spare height, so a short ticket stays at the top of the panel.
    column->addStretch(1);
    // QScrollArea needs the widget to have its layout before setWidget and takes ownership of it,
    // so this comes after the column is filled.
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(scroll);
}

void TicketDetailPanel::paintEvent(QPaintEvent *)
{
    paintTicketCard(this, 16, palette::white, palette::border, 1.5);
}

}  // namespace quoven
