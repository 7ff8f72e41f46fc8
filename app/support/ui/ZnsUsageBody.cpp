/*
 * Shows a month's message counters above its message log, both shaped by the width of this widget.
 * The tiles are built once and rearranged by the flow layout's column rule, while buildLog throws
 * the log away and makes a new one when resizeEvent meets a width that maps to another
 * ZnsLogLayout. m_layout names the layout the log is built for, so it must be set before buildLog
 * runs.
 */
#include "support/ui/ZnsUsageBody.h"

#include "support/ui/ZnsCardParts.h"
#include "support/ui/ZnsFlowLayout.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

// The real width isn't known yet, so the log is first built for width 0; the first resize event
// replaces it if the real width maps to another layout.
ZnsUsageBody::ZnsUsageBody(ZnsUsageMonth month, AppLocalizations texts, QWidget *parent)
    : QWidget(parent)
    , m_month(std::move(month))
    , m_texts(std::move(texts))
    , m_layout(znsLogLayoutFor(0))
{
    setObjectName(QStringLiteral("zns-thong-ke-than"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);

    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("zns-o-dem"));
    m_tiles = new ZnsFlowLayout(10, 10, tiles);
    // The rule goes through znsLogLayoutFor, like the log, so tiles and log change shape at the
    // same widths.
    m_tiles->setColumnRule([](int width) { return znsTilesPerLine(znsLogLayoutFor(width)); });
    const AppLocalizations &t = m_texts;
    m_tiles->addWidget(new ZnsCounterTile(QStringLiteral("zns-so-gui"), pickText(t, QStringLiteral("Đã gửi"), QStringLiteral("Sent")),
                                          QString::number(m_month.sent)));
    m_tiles->addWidget(new ZnsCounterTile(QStringLiteral("zns-so-bo-qua"),
                                          pickText(t, QStringLiteral("Bỏ qua"), QStringLiteral("Skipped")),
                                          QString::number(m_month.skipped)));
    m_tiles->addWidget(new ZnsCounterTile(QStringLiteral("zns-so-that-bai"),
                                          pickText(t, QStringLiteral("Thất bại"), QStringLiteral("Failed")),
                                          QString::number(m_month.failed)));
    m_tiles->addWidget(new ZnsCounterTile(QStringLiteral("zns-so-cho"),
                                          pickText(t, QStringLiteral("Đang chờ"), QStringLiteral("Pending")),
                                          QString::number(m_month.pending)));
    m_tiles->addWidget(new ZnsCounterTile(QStringLiteral("zns-phi"),
                                          pickText(t, QStringLiteral("Phí tạm tính"), QStringLiteral("Estimated fee")),
                                          formatMoney(m_month.feeTotal)));
    m_column->addWidget(tiles);
    buildLog();
}

int ZnsUsageBody::tilesPerLine() const
{
    return znsTilesPerLine(znsLogLayoutFor(width()));
}

void ZnsUsageBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const ZnsLogLayout layout = znsLogLayoutFor(event->size().width());
    // Dragging a window edge brings a stream of resize events; comparing layouts instead of widths
    // keeps the rows in place between two thresholds.
    if (layout != m_layout) {
        m_layout = layout;
        buildLog();
    }
}

// An empty month gets one centred line; otherwise the note is followed by cards or by a header
// with rows. m_log is null on the first call, where the delete does nothing. Later the delete also
// takes the old log out of m_column, so the new one lands in the same place under the tiles.
void ZnsUsageBody::buildLog()
{
    delete m_log;  // nothing in the log takes input, so it can go at once
    m_log = new QWidget;
    m_log->setObjectName(QStringLiteral("zns-nhat-ky"));
    // The table's fixed columns must not hold the block wider than its
    // parent gives it: the width decides the layout, not the other way.
    m_log->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(m_log);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_month.recent.isEmpty()) {
        QLabel *empty = plainLabel(pickText(m_texts, QStringLiteral("Tháng này chưa có tin Zalo nào."),
                                            QStringLiteral("No Zalo messages this month.")),
                                   13, 400, palette::muted);
        empty->setObjectName(QStringLiteral("zns-trong"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        QLabel *note = plainLabel(pickText(m_texts, QStringLiteral("Tối đa 50 tin gần nhất"),
                                           QStringLiteral("Up to the 50 latest messages")),
                                  12, 400, palette::muted);
        note->setObjectName(QStringLiteral("zns-toi-da"));
        column->addWidget(note);
        column->addSpacing(8);
        if (m_layout == ZnsLogLayout::the) {
            for (const ZnsMessageRecord &message : std::as_const(m_month.recent)) {
                column->addWidget(new ZnsMessageCard(message, m_texts));
                column->addSpacing(8);
            }
        } else {
            column->addWidget(new ZnsTableHeader(m_layout, m_texts));
            for (const ZnsMessageRecord &message : std::as_const(m_month.recent)) {
                // The divider goes before its row, so the first one parts the rows from the header
                // and none trails the last: 3 messages give 3 dividers.
                column->addWidget(new HairlineDivider);
                column->addWidget(new ZnsTableRow(message, m_layout, m_texts));
            }
        }
    }
    m_column->addWidget(m_log);
    // On a rebuild the parent is already on screen, and a child added then does not become visible
    // at once by itself.
    m_log->show();
}

}  // namespace quoven
