/*
 * Shows the ingredients running low in one of two faces, chosen once in the constructor from the
 * compact flag and whether there are items. The constructor sorts the entries first, so both faces
 * can take the most urgent from the front of m_sorted. The full face is finished when the
 * constructor ends. The compact face also depends on the window's width, so showEvent and
 * resizeEvent both call followWindowWidth to refresh its border and its line of text.
 */
#include "reports/ui/LowStockCard.h"

#include "ui/theme/Palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

QColor lowStockAccent()
{
    return QColor(0xE8, 0x59, 0x3C);
}

namespace {

// The inventory glyph (a crate) in the accent colour on a 12 % tint of it.
class LowStockIconBox final : public QWidget
{
public:
    explicit LowStockIconBox(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The tint is blended onto white first, so the box is painted opaque and does not depend
        // on what lies behind it.
        painter.setBrush(palette::blend(palette::white, palette::withOpacity(lowStockAccent(), 0.12)));
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        painter.setPen(QPen(lowStockAccent(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QRectF crate(12, 14, 16, 14);
        painter.drawRoundedRect(crate, 2, 2);
        // The lid runs from 11 to 29 while the crate spans 12 to 28, so it overhangs by one pixel
        // on each side.
        painter.drawLine(QPointF(11, 14), QPointF(29, 14));
        painter.drawLine(QPointF(17, 19), QPointF(23, 19));
    }
};

PillBar *lowStockBar(const LowStockEntry &entry, QWidget *parent)
{
    auto *bar = new PillBar(lowStockFill(entry), 10, lowStockAccent(), palette::withOpacity(lowStockAccent(), 0.12),
                            {}, parent);
    // The entry's id is part of the name, so each bar can be found separately.
    bar->setObjectName(QStringLiteral("dash-stock-fill-") + entry.id);
    return bar;
}

}  // namespace

// An empty list never gives the compact face, even when compact is asked for, because that face
// reads the first entry. The full face covers the empty case with its own subtitle and stops
// before the divider.
LowStockCard::LowStockCard(const QList<LowStockEntry> &items, const AppLocalizations &texts, bool compact,
                           std::optional<double> columnWidth, QWidget *parent)
    : ReportCardBox(16, parent)
    , m_sorted(sortedLowStock(items))
    , m_texts(texts)
    , m_compactFace(compact && !items.isEmpty())
{
    setObjectName(QStringLiteral("lowStockCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new LowStockIconBox(this), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    header->addLayout(titles, 1);
    layout->addLayout(header);

    if (m_compactFace) {
        const LowStockEntry &first = m_sorted.first();
        titles->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Kho sắp hết · "), QStringLiteral("Low stock · "))
                                              + first.name,
                                          14, 700, palette::ink, 2, this));
        // The text starts in its wide-window form, since the final window is not known during
        // construction; followWindowWidth rewrites it once the card is shown.
        m_compactLine = makeReportLabel(lowStockCompactLine(m_sorted, texts, false), 12, 400, palette::muted, 2, this);
        m_compactLine->setObjectName(QStringLiteral("dash-stock-compact"));
        titles->addWidget(m_compactLine);
        layout->addWidget(lowStockBar(first, this));
        return;
    }

    titles->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Kho sắp hết"), QStringLiteral("Low stock")), 14,
                                      700, palette::ink, 1, this));
    const QString subtitle =
        m_sorted.isEmpty()
            ? pickText(texts, QStringLiteral("Tồn kho đều ổn"), QStringLiteral("Stock levels are healthy"))
            : QString::number(m_sorted.size())
                  + pickText(texts, QStringLiteral(" nguyên liệu sắp hết"), QStringLiteral(" ingredients running low"));
    QLabel *subtitleLabel = makeReportLabel(subtitle, 12, 400, palette::muted, 2, this);
    subtitleLabel->setObjectName(QStringLiteral("dash-stock-subtitle"));
    titles->addWidget(subtitleLabel);
    if (m_sorted.isEmpty())
        return;

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("dash-stock-divider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E4ECEA;"));
    layout->addWidget(divider);
    // mid(0, 4) simply returns the whole list when it holds fewer than four entries.
    for (const LowStockEntry &entry : m_sorted.mid(0, 4)) {
        auto *rowBox = new QVBoxLayout;
        rowBox->setSpacing(4);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(makeReportLabel(entry.name, 13, 700, palette::ink, 1, this), 1);
        const bool hasDays = entry.daysLeftLabel.has_value();
        // The minimum is written only when there is no days-left text, so a row shows "2.5kg" with
        // the days below it, or "2.5kg / 5kg" alone.
        QLabel *quantity = makeReportLabel(lowStockQuantityText(entry, !hasDays), 12, 700, palette::errorText, 1, this);
        quantity->setObjectName(QStringLiteral("dash-stock-qty-") + entry.id);
        quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (columnWidth) {
            // The room is clamped at zero so that a very narrow column cannot produce a negative
            // maximum width.
            const double room = std::max(0.0, *columnWidth - 35);
            const int natural = quantity->fontMetrics().horizontalAdvance(quantity->text()) + 2;
            // With a column of 335 the room is 300. A quantity with days left may then take at
            // most 135. One without may take 180, or its natural width if that is larger, and the
            // minimum set below keeps it from being squeezed under that width.
            quantity->setMaximumWidth(hasDays ? int(room * 0.45) : std::max(natural, int(room * 0.6)));
            if (!hasDays)
                quantity->setMinimumWidth(natural);
        } else {
            // Without a known column width the quantity keeps its full text width and the name
            // beside it gives way.
            quantity->setMinimumWidth(quantity->fontMetrics().horizontalAdvance(quantity->text()) + 2);
        }
        line->addWidget(quantity);
        rowBox->addLayout(line);
        if (hasDays) {
            QLabel *days = makeReportLabel(*entry.daysLeftLabel, 12, 600, palette::errorText, 1, this);
            days->setObjectName(QStringLiteral("dash-stock-days-") + entry.id);
            rowBox->addWidget(days);
        }
        rowBox->addWidget(lowStockBar(entry, this));
        layout->addLayout(rowBox);
    }
    // Six entries give four rows and "+2 more".
    if (m_sorted.size() > 4) {
        QLabel *more = makeReportLabel(u'+' + QString::number(m_sorted.size() - 4)
                                           + pickText(texts, QStringLiteral(" khác"), QStringLiteral(" more")),
                                       12, 400, palette::muted, 1, this);
        more->setObjectName(QStringLiteral("dash-stock-more"));
        layout->addWidget(more);
    }
}

void LowStockCard::followWindowWidth()
{
    // This guard also protects m_compactLine, which is created only for the compact face and is
    // null otherwise.
    if (!m_compactFace)
        return;
    // The width of the top-level window decides here, not the card's own, so a narrow card in a
    // wide window keeps the ordinary border.
    const bool narrow = window()->width() < 600;
    setBorderColour(narrow ? lowStockAccent() : palette::border);
    m_compactLine->setText(lowStockCompactLine(m_sorted, m_texts, narrow));
}

void LowStockCard::showEvent(QShowEvent *event)
{
    // By now the card sits in its real window, so window() gives the width that counts.
    ReportCardBox::showEvent(event);
    followWindowWidth();
}

void LowStockCard::resizeEvent(QResizeEvent *event)
{
    ReportCardBox::resizeEvent(event);
    followWindowWidth();
}

}  // namespace quoven
