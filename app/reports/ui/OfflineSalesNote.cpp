/*
 * Draws a bordered strip that sums up a range's offline sales, or takes no room when there are
 * none. The constructor decides this once in m_shown, and sizeHint and paintEvent follow the same
 * flag, so size and painting agree. The content is built from the summary at construction, and the
 * widget keeps no copy of it, so new figures need a new widget.
 */
#include "reports/ui/OfflineSalesNote.h"

#include "reports/ui/ReportWidgets.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quoven {

OfflineSalesNote::OfflineSalesNote(const DailySalesSummary &summary, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_shown(summary.offlineOrders >= 1)
{
    setObjectName(QStringLiteral("offlineSalesNote"));
    if (!m_shown) {
        // The early return leaves the widget without a layout or children, and the fixed zero size
        // keeps a surrounding layout from giving it space.
        setFixedSize(0, 0);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(new StatusChip(pickText(texts, QStringLiteral("Ngoại tuyến"), QStringLiteral("Offline")),
                                  ChipTone::info, std::nullopt, false, this));
    const QString line =
        QString::number(summary.offlineOrders)
        + pickText(texts, QStringLiteral(" đơn bán ngoại tuyến · "), QStringLiteral(" offline orders · "))
        + formatMoney(summary.offlineRevenue)
        + pickText(texts, QStringLiteral(" (đã gồm trong doanh thu)"), QStringLiteral(" (included in revenue)"));
    QLabel *text = makeReportLabel(line, 13, 600, palette::ink, 2, this);
    text->setObjectName(QStringLiteral("offlineSalesLine"));
    // The sentence takes the spare width, so the warning chips sit at the right end.
    row->addWidget(text, 1);
    // Each warning chip appears only for a count above zero, so a range without such cases shows
    // just the sentence.
    if (summary.offlinePriceMismatch > 0) {
        auto *chip = new StatusChip(QString::number(summary.offlinePriceMismatch)
                                        + pickText(texts, QStringLiteral(" lệch giá"), QStringLiteral(" price differences")),
                                    ChipTone::warning, std::nullopt, false, this);
        chip->setObjectName(QStringLiteral("offlinePriceMismatch"));
        row->addWidget(chip);
    }
    if (summary.offlineStockNotDeducted > 0) {
        auto *chip = new StatusChip(
            QString::number(summary.offlineStockNotDeducted)
                + pickText(texts, QStringLiteral(" chưa trừ kho"), QStringLiteral(" stock not deducted")),
            ChipTone::warning, std::nullopt, false, this);
        chip->setObjectName(QStringLiteral("offlineStockNotDeducted"));
        row->addWidget(chip);
    }
}

QSize OfflineSalesNote::sizeHint() const
{
    // When shown, the base class answers with the hint of the row layout.
    return m_shown ? QWidget::sizeHint() : QSize(0, 0);
}

void OfflineSalesNote::paintEvent(QPaintEvent *)
{
    if (!m_shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(palette::white);
    // The half-pixel inset centres the one-pixel border inside the widget; drawn on the bare
    // rectangle, half of the line would be clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace quoven
