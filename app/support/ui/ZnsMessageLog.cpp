/*
 * Builds the Zalo message log in three forms picked by the width at hand: a full table, a compact
 * table and separate cards. The header and its rows must be given the same layout value, because
 * their columns line up only through the equal widths both constructors hold. Rows and cards read
 * the record while they are constructed and keep no reference to it, so a changed record or layout
 * needs new widgets.
 */
#include "support/ui/ZnsMessageLog.h"

#include "support/ZnsTexts.h"
#include "support/ZnsUsage.h"
#include "support/ui/ZnsCardParts.h"
#include "support/ui/ZnsTextViews.h"
#include "ui/ClampedLabel.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

ZnsLogLayout znsLogLayoutFor(double width)
{
    // The bounds are inclusive and tested from the widest down: 760 gives day, 759.5 gives vua and
    // 519 gives the.
    if (width >= 760)
        return ZnsLogLayout::day;
    if (width >= 520)
        return ZnsLogLayout::vua;
    return ZnsLogLayout::the;
}

int znsTilesPerLine(ZnsLogLayout layout)
{
    switch (layout) {
    case ZnsLogLayout::day:
        return 5;
    case ZnsLogLayout::vua:
        return 3;
    case ZnsLogLayout::the:
        return 2;
    }
    // The switch covers every named layout; this return only serves a value outside the enum.
    return 2;
}

namespace {

constexpr int columnGap = 8;

QString orderText(const ZnsMessageRecord &m)
{
    return m.orderNumber ? QStringLiteral("#%1").arg(*m.orderNumber) : QStringLiteral("—");
}

QString typeKey(const ZnsMessageRecord &m)
{
    // The order number makes the name specific, as in "zns-loai-42". Messages without an order
    // share the bare prefix, and several messages of one order share a name too.
    return QStringLiteral("zns-loai-") + (m.orderNumber ? QString::number(*m.orderNumber) : QString());
}

QHBoxLayout *rowLayout(QWidget *row)
{
    // The header and the rows both take their margins and gap from here, which keeps their columns
    // in step.
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(columnGap);
    return line;
}

// The chip at the left of its column, at its own width.
QWidget *chipCell(const ZnsMessageRecord &m, const AppLocalizations &texts)
{
    // The wrapper takes the held column width in place of the chip, and the stretch after the chip
    // absorbs what is left over.
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    StatusChip *chip = znsStatusChip(m.status, texts, true);
    chip->setObjectName(QStringLiteral("zns-trang-thai"));
    line->addWidget(chip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    line->addStretch(1);
    return cell;
}

}  // namespace

ZnsTableHeader::ZnsTableHeader(ZnsLogLayout layout, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zns-bang-dau"));
    QHBoxLayout *line = rowLayout(this);
    // In the full table the held columns add up to 72 + 128 + 104 + 84 + 92 + 92 = 572, and six
    // gaps add 48, so at 760 the reason column gets 140. The compact table holds 112 + 104 + 84 +
    // 92 = 392 plus four gaps of 8, which leaves 96 at 520. Widening a column takes that space
    // from the reason, and the same number must change in ZnsTableRow.
    const bool full = layout == ZnsLogLayout::day;
    line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Đơn"), QStringLiteral("Order"))), full ? 72 : 112));
    if (full)
        line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Loại tin"), QStringLiteral("Message"))), 128));
    line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Trạng thái"), QStringLiteral("Status"))), 104));
    // This is the only cell with a stretch factor, so it receives all the width the held columns
    // leave.
    line->addWidget(tableHeaderCell(pickText(texts, QStringLiteral("Lý do"), QStringLiteral("Reason"))), 1);
    line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Phí"), QStringLiteral("Fee")), true), 84));
    // Every table has the time a message was queued; the full one also
    // when it went out.
    line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Tạo lúc"), QStringLiteral("Queued at")), true), 92));
    if (full)
        line->addWidget(holdColumnWidth(tableHeaderCell(pickText(texts, QStringLiteral("Gửi lúc"), QStringLiteral("Sent at")), true), 92));
}

ZnsTableRow::ZnsTableRow(const ZnsMessageRecord &m, ZnsLogLayout layout, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zns-dong"));
    QHBoxLayout *line = rowLayout(this);
    const bool full = layout == ZnsLogLayout::day;
    // The order cell is a column of its own so that the compact table can put the message type
    // under the number.
    auto *order = new QWidget;
    auto *orderColumn = new QVBoxLayout(order);
    orderColumn->setContentsMargins(0, 0, 0, 0);
    orderColumn->setSpacing(2);
    auto *number = new StyledLabel(orderText(m), true, palette::ink);
    number->setObjectName(QStringLiteral("zns-don"));
    orderColumn->addWidget(number);
    // Alone in its column the type gets one line; under the order number it may run to two, as the
    // narrower table has no column for it.
    auto *type = new ClampedLabel(znsMessageTypeText(m.type, texts), appFont(12), palette::muted, full ? 1 : 2);
    type->setObjectName(typeKey(m));
    // The type label ends up in exactly one place, either its own column or the order cell. The
    // widths 72, 128 and 112 must match those in ZnsTableHeader.
    if (full) {
        line->addWidget(holdColumnWidth(order, 72));
        line->addWidget(holdColumnWidth(type, 128));
    } else {
        orderColumn->addWidget(type);
        line->addWidget(holdColumnWidth(order, 112));
    }
    line->addWidget(holdColumnWidth(chipCell(m, texts), 104));
    auto *reason = new ClampedLabel(znsReasonCell(m, texts), appFont(13), palette::ink, 2);
    reason->setObjectName(QStringLiteral("zns-ly-do"));
    line->addWidget(reason, 1);
    auto *fee = new StyledLabel(formatMoney(m.fee), false, palette::ink, true);
    fee->setObjectName(QStringLiteral("zns-phi-tin"));
    line->addWidget(holdColumnWidth(fee, 84));
    auto *queued = new StyledLabel(znsTimeText(m.createdAt, false), false, palette::muted, true);
    queued->setObjectName(QStringLiteral("zns-tao-luc"));
    line->addWidget(holdColumnWidth(queued, 92));
    if (full) {
        // znsTimeText answers an absent time with a dash, so the cell needs no branch of its own
        // for a message that has not gone out.
        auto *sent = new StyledLabel(znsTimeText(m.sentAt, false), false, palette::muted, true);
        sent->setObjectName(QStringLiteral("zns-gui-luc"));
        line->addWidget(holdColumnWidth(sent, 92));
    }
}

ZnsMessageCard::ZnsMessageCard(const ZnsMessageRecord &m, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zns-the-tin"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    // The inner rows start without a parent; adding them to the column hands them and their
    // widgets to the card.
    auto *top = new QHBoxLayout;
    auto *number = new StyledLabel(orderText(m), true, palette::ink);
    // The labels carry the same object names as in ZnsTableRow, so a lookup by name works in
    // either form. The time a message went out is not shown on a card.
    number->setObjectName(QStringLiteral("zns-don"));
    top->addWidget(number, 1);
    StatusChip *chip = znsStatusChip(m.status, texts, true);
    chip->setObjectName(QStringLiteral("zns-trang-thai"));
    top->addWidget(chip, 0, Qt::AlignRight);
    column->addLayout(top);
    auto *type = new ClampedLabel(znsMessageTypeText(m.type, texts), appFont(12), palette::muted, 2);
    type->setObjectName(typeKey(m));
    column->addWidget(type);
    auto *reason = new ClampedLabel(znsReasonCell(m, texts), appFont(13), palette::ink, 2);
    reason->setObjectName(QStringLiteral("zns-ly-do"));
    column->addWidget(reason);
    auto *bottom = new QHBoxLayout;
    auto *queued = new StyledLabel(znsTimeText(m.createdAt, false), false, palette::muted);
    queued->setObjectName(QStringLiteral("zns-tao-luc"));
    bottom->addWidget(queued, 1);
    auto *fee = new StyledLabel(formatMoney(m.fee), true, palette::ink, true);
    fee->setObjectName(QStringLiteral("zns-phi-tin"));
    bottom->addWidget(fee);
    column->addLayout(bottom);
}

void ZnsMessageCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1));
    p.setBrush(palette::white);
    // The inset is half the 1 px pen, so the border is not clipped at the widget's edge; the two
    // numbers go together.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace quoven
