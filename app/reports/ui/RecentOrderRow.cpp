/*
 * Builds one order's labels and status chip, then arranges the same widgets as fixed columns or as
 * three stacked groups. With an open action the row also acts as a button: the press arms it, and
 * a left release inside the row runs the action. The armed flag is the only state that changes
 * after construction.
 */
#include "reports/ui/RecentOrderRow.h"

#include "reports/ui/DashboardCardRules.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quoven {

RecentOrderRow::RecentOrderRow(const RecentOrder &order, const AppLocalizations &texts, bool wide,
                               std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("recentOrderRow"));
    // Tests the member, because the parameter was moved from in the initialiser list. A row
    // without an action gets neither the hand cursor nor the tooltip.
    if (m_onOpen) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(pickText(texts, QStringLiteral("Xem đơn"), QStringLiteral("View order")));
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    QLabel *number = makeReportLabel(u'#' + QString::number(order.number), 13, 700, palette::ink, 1, this);
    QLabel *summary = makeReportLabel(order.summary, 13, 400, palette::ink, 1, this);
    summary->setObjectName(QStringLiteral("recentOrderSummary"));
    const QString place = recentOrderPlace(texts, order);
    QLabel *total = makeReportLabel(formatMoney(order.total), 13, 700, palette::ink, 1, this);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const RecentOrderChip chipValue = recentOrderChip(texts, order);
    auto *chip = new StatusChip(chipValue.text, chipValue.tone, std::nullopt, true, this);
    chip->setObjectName(QStringLiteral("recentOrderStatus"));
    if (wide) {
        // The fixed widths and four gaps of 8 px take 64 + 90 + 110 + 108 + 32 = 404 px, and the
        // summary gets the rest: 296 px in a row of 700.
        number->setFixedWidth(64);
        row->addWidget(number);
        row->addWidget(summary, 1);
        QLabel *table = makeReportLabel(place, 13, 700, palette::muted, 1, this);
        table->setObjectName(QStringLiteral("recentOrderPlace"));
        table->setFixedWidth(90);
        row->addWidget(table);
        total->setFixedWidth(110);
        row->addWidget(total);
        auto *chipBox = new QWidget(this);
        chipBox->setFixedWidth(108);
        auto *chipLayout = new QHBoxLayout(chipBox);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        // The stretch pushes the chip to the right edge of its column while it keeps its own
        // width.
        chipLayout->addStretch(1);
        chipLayout->addWidget(chip);
        row->addWidget(chipBox);
        return;
    }
    number->setFixedWidth(52);
    row->addWidget(number, 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(summary);
    QLabel *table = makeReportLabel(place, 12, 400, palette::muted, 1, this);
    table->setObjectName(QStringLiteral("recentOrderPlace"));
    middle->addWidget(table);
    row->addLayout(middle, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(total, 0, Qt::AlignRight);
    right->addWidget(chip, 0, Qt::AlignRight);
    row->addLayout(right);
}

void RecentOrderRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from going on to the parent. Each press sets the flag afresh,
    // so a second button pressed during a left press disarms the row.
    m_pressed = m_onOpen && event->button() == Qt::LeftButton;
    if (m_pressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void RecentOrderRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release reaches this row even when the pointer has left it, so dragging off before
    // letting go cancels the click.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tapped) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The action may rebuild the card, and this row with it.
    const std::function<void()> open = m_onOpen;
    // Runs from the local copy and comes last: if the action deletes this row, m_onOpen goes with
    // it, and no member may be touched afterwards.
    open();
}

}  // namespace quoven
