/*
 * Supplies the small painted parts of the report cards: labels, card box, bars, shrinking text, a
 * chart placeholder and a table drawn by a single widget. The table measures its rows and column
 * floors once in the constructor, and each resize only places the columns again. Drawing, tooltips
 * and the list of painted pieces all take their rectangles from cellRect, so what is drawn and
 * what is hit stay together. Inside the table the heading is stored as row 0, while callers of
 * cellRect count it as row -1. Sparklines elsewhere can share the table's weekly bar geometry
 * through its static function.
 */
#include "reports/ui/ReportWidgets.h"

#include "ui/PaintedControls.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

QLabel *makeReportLabel(const QString &text, double px, int weight, const QColor &colour, int maxLines,
                        QWidget *parent)
{
    // One line gives a label that shortens its text with an ellipsis; more lines give a plain
    // QLabel that wraps.
    QLabel *label = maxLines <= 1 ? new ReportLineLabel(text, parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(px, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    // Measured after setFont, as the height limit below has to match the font in use.
    const QFontMetrics metrics(label->font());
    if (maxLines > 1) {
        label->setText(text);
        label->setWordWrap(true);
        // Caps the height instead of the text: with a line spacing of 18 and two lines the label
        // stops at 38 px, and further lines are cut off without an ellipsis.
        label->setMaximumHeight(metrics.lineSpacing() * maxLines + 2);
    }
    return label;
}

ReportLineLabel::ReportLineLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize ReportLineLabel::minimumSizeHint() const
{
    // A QLabel without wrapping asks for its whole text as minimum width. Zero lets the layout
    // squeeze it, and paintEvent then shortens what no longer fits.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ReportLineLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    // Shortened anew at each paint from the current width, so text() keeps the full string and a
    // wider label shows more of it again.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment() | Qt::TextSingleLine), shown);
}

ReportCardBox::ReportCardBox(int radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_border(palette::border)
{
}

void ReportCardBox::setBorderColour(const QColor &colour)
{
    m_border = colour;
    update();
}

void ReportCardBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 px pen lies on each side of the outline, so an inset of 0.75 keeps the whole
    // border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(m_border, 1.5));
    painter.setBrush(palette::white);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

PillBar::PillBar(double fraction, int height, QColor fill, QColor track, QColor fillEnd, QWidget *parent)
    : QWidget(parent)
    , m_fraction(std::clamp(fraction, 0.0, 1.0))
    , m_height(height)
    , m_fill(fill)
    , m_track(track)
    , m_fillEnd(fillEnd)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PillBar::sizeHint() const
{
    return QSize(120, m_height);
}

QSize PillBar::minimumSizeHint() const
{
    // At its narrowest the bar is as wide as it is high, which leaves room for one round dot.
    return QSize(m_height, m_height);
}

void PillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Centred down the widget, in case the layout makes it higher than the bar.
    const QRectF track(0, (height() - m_height) / 2.0, width(), m_height);
    const double r = m_height / 2.0;
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, r, r);
    // A zero share shows the bare track; without this return the minimum width below would still
    // draw a dot.
    if (m_fraction <= 0)
        return;
    QRectF filled = track;
    // Never shorter than the bar is high, so both ends stay round: 1% of 200 px would be 2 px, but
    // a 7 px bar draws 7.
    filled.setWidth(std::max(track.width() * m_fraction, double(m_height)));
    if (m_fillEnd.isValid()) {
        // The gradient spans the filled part and not the track, so the end colour is reached at
        // the tip of any share.
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, m_fill);
        gradient.setColorAt(1, m_fillEnd);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(m_fill);
    }
    painter.drawRoundedRect(filled, r, r);
}

FitTextLabel::FitTextLabel(QString text, QFont font, QColor colour, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_colour(colour)
{
    // Ignored makes the layout disregard the text's natural width, so a long text is shrunk to the
    // space given and does not widen its card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The text is only painted, so assistive tools can read it through the accessible name alone.
    setAccessibleName(m_text);
}

double FitTextLabel::scale() const
{
    const int natural = QFontMetrics(m_font).horizontalAdvance(m_text);
    // Text that fits is not enlarged, and an empty one leaves here before the division.
    if (natural <= 0 || natural <= width())
        return 1.0;
    // A text of 200 px in a widget of 100 is drawn at 0.5. Below 0.1 it stops shrinking and runs
    // past the edge.
    return std::max(0.1, double(width()) / natural);
}

QSize FitTextLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

QSize FitTextLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(m_font).height());
}

void FitTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    const QFontMetrics metrics(m_font);
    // Moves before scaling, so the offset counts in widget pixels: a line of 20 px at scale 0.5 in
    // a height of 20 starts 5 px down.
    painter.translate(0, (height() - metrics.height() * s) / 2.0);
    painter.scale(s, s);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    // drawText with a point places the baseline there, so the ascent brings the top of the line to
    // 0.
    painter.drawText(QPointF(0, metrics.ascent()), m_text);
}

ChartPlaceholder::ChartPlaceholder(bool vietnamese, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *text = makeReportLabel(vietnamese ? QStringLiteral("Chưa có số liệu để vẽ biểu đồ.")
                                              : QStringLiteral("No data to chart yet."),
                                   13, 400, palette::muted, 2, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1, Qt::AlignCenter);
}

namespace {

const QColor paintedTableAccent{0x06, 0x7A, 0x82};
const QColor paintedTableTrack{0xEE, 0xF3, 0xF1};
const QColor paintedTableHeading(0x576862);

constexpr int paintedRowPadX = 4;
constexpr int paintedRowPadY = 10;
constexpr int paintedCellGap = 10;
constexpr int paintedBarsHeight = 22;
constexpr int paintedTrackHeight = 8;
constexpr int paintedTrackGap = 8;
constexpr int paintedAmountWidth = 84;

QFont paintedCellFont(const PaintedTableCell &cell)
{
    return appFont(cell.px, cell.bold ? 700 : 400);
}

// A one-line label's height for the cell's font, as the table's labels had
// it; kept by size and weight, as every cell of a kind asks the same.
int paintedLineHeight(const PaintedTableCell &cell)
{
    static QHash<int, int> heights;
    // Tenths of a pixel, doubled, with the lowest bit for bold: 13 px bold gives 261 and 12 px
    // regular 240. Sizes that agree to the tenth share an entry.
    const int key = int(cell.px * 10) * 2 + (cell.bold ? 1 : 0);
    const auto it = heights.constFind(key);
    if (it != heights.constEnd())
        return *it;
    const int height = QFontMetrics(paintedCellFont(cell))
                           .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, QStringLiteral("Ag"))
                           .height();
    heights.insert(key, height);
    return height;
}

// A box of `size` centred down `row` as a layout's vertical centring puts it.
QRect paintedCentredDown(const QRect &row, QSize size)
{
    return QRect(row.left(), row.top() + (row.height() - size.height()) / 2, size.width(), size.height());
}

// The amount of an index cell at its end, 84 px (less in a narrower cell).
QRect indexAmountBox(const QRect &cell)
{
    const int amount = std::min(paintedAmountWidth, cell.width());
    // QRect::right() is the last pixel inside, hence the + 1: a cell at 100 with a width of 200
    // ends at 299, and its amount starts at 216.
    return QRect(cell.right() + 1 - amount, cell.top(), amount, cell.height());
}

// The track of an index cell: the width before its amount, 8 px from it.
QRect indexTrackBox(const QRect &cell)
{
    // For that cell 200 - 84 - 8 leaves a track of 108 px, from 100 to 207. A cell of 90 px would
    // give -2, so the track is held at zero.
    const int width = std::max(0, cell.width() - std::min(paintedAmountWidth, cell.width()) - paintedTrackGap);
    return QRect(cell.left(), cell.top() + (cell.height() - paintedTrackHeight) / 2, width, paintedTrackHeight);
}

void paintedText(QPainter &painter, const QRect &box, const PaintedTableCell &cell)
{
    const QFont font = paintedCellFont(cell);
    painter.setFont(font);
    painter.setPen(cell.colour);
    const int align = (cell.alignEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // Shortens with the same font it draws with; the full text stays in the cell for the tooltip.
    painter.drawText(box, align, QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, box.width()));
}

}  // namespace

PaintedTableCell PaintedTableCell::label(QString text, bool bold, QColor colour, bool alignEnd, double px)
{
    PaintedTableCell cell;
    cell.text = std::move(text);
    cell.bold = bold;
    cell.colour = colour;
    cell.alignEnd = alignEnd;
    cell.px = px;
    return cell;
}

// A text cell with a fixed style, so headings are measured, placed and tipped like the other
// texts.
PaintedTableCell PaintedTableCell::heading(QString text, bool alignEnd)
{
    return label(std::move(text), true, paintedTableHeading, alignEnd, 11);
}

PaintedTableCell PaintedTableCell::chip(QString text, ChipTone tone)
{
    PaintedTableCell cell;
    cell.kind = Kind::chip;
    cell.text = std::move(text);
    cell.tone = tone;
    return cell;
}

PaintedTableCell PaintedTableCell::weeklyBars(QList<qint64> weekly)
{
    PaintedTableCell cell;
    cell.kind = Kind::weeklyBars;
    cell.weekly = std::move(weekly);
    return cell;
}

PaintedTableCell PaintedTableCell::indexBar(double fraction, QString amount)
{
    PaintedTableCell cell;
    cell.kind = Kind::indexBar;
    // Clamped on entry, because the painter multiplies the track's width by it without a further
    // check.
    cell.fraction = std::clamp(fraction, 0.0, 1.0);
    cell.text = std::move(amount);
    cell.colour = palette::ink;
    cell.px = 12;
    cell.alignEnd = true;
    return cell;
}

PaintedReportTable::PaintedReportTable(QList<int> flexes, QList<PaintedTableCell> heading,
                                       QList<QList<PaintedTableCell>> rows, QWidget *parent)
    : QWidget(parent)
    , m_flexes(std::move(flexes))
{
    // The fixed vertical policy makes the layout keep the height from sizeHint, which is the sum
    // of the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_rows.reserve(rows.size() + 1);
    // The heading goes in first and is measured and placed like any row, so its widths count
    // towards the column floors.
    m_rows.append(std::move(heading));
    for (QList<PaintedTableCell> &row : rows)
        m_rows.append(std::move(row));
    // Row heights do not depend on the width: measured once.
    int top = 0;
    for (const QList<PaintedTableCell> &row : std::as_const(m_rows)) {
        int tallest = 0;
        for (const PaintedTableCell &cell : row)
            tallest = std::max(tallest, cellSize(cell).height());
        // The tallest cell sets the row: a cell of 22 px gives 22 + 20 = 42, the hairline lies at
        // offset 42 and the next row starts at 43.
        const int height = tallest + 2 * paintedRowPadY;
        m_rowTops.append(top);
        m_rowHeights.append(height);
        top += height + 1;  // the hairline under it
    }
    m_height = top;
    for (const QList<PaintedTableCell> &row : std::as_const(m_rows)) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            // The list of floors grows with the longest row seen, so rows with fewer cells are
            // allowed.
            if (m_floors.size() <= c)
                m_floors.append(0);
            m_floors[c] = std::max(m_floors.at(c), cellFloor(row.at(c)));
        }
    }
    // Has to follow the floors, which it reads. The width is only provisional here; resizeEvent
    // places the columns again once the layout has set it.
    placeColumns(width());
}

// The natural size of a cell's content. Text reports a width of 0 because cellRect gives it the
// whole column, so only its height counts here.
QSize PaintedReportTable::cellSize(const PaintedTableCell &cell)
{
    switch (cell.kind) {
    case PaintedTableCell::Kind::chip: return statusChipSize(cell.text, true, false);
    case PaintedTableCell::Kind::weeklyBars: return {cell.weekly.isEmpty() ? 0 : 96, paintedBarsHeight};
    case PaintedTableCell::Kind::indexBar:
        return {paintedAmountWidth, std::max(paintedTrackHeight, paintedLineHeight(cell))};
    case PaintedTableCell::Kind::text: break;
    }
    return {0, paintedLineHeight(cell)};
}

void PaintedReportTable::placeColumns(int width)
{
    // The kit's table columns: 10 px apart, none narrower than its heading
    // and cells need while the table has the room.
    m_columns = tableColumnSpans(width, m_flexes, m_floors, paintedRowPadX, paintedCellGap);
}

// The least width a cell asks of its column: whole text or whole chip, nothing for weekly bars,
// which can narrow freely, and 84 + 8 + 8 = 100 px for an index bar.
int PaintedReportTable::cellFloor(const PaintedTableCell &cell)
{
    switch (cell.kind) {
    case PaintedTableCell::Kind::text: return wholeTextWidth(paintedCellFont(cell), cell.text);
    case PaintedTableCell::Kind::chip: return cellSize(cell).width();
    case PaintedTableCell::Kind::weeklyBars: return 0;
    case PaintedTableCell::Kind::indexBar:
        // The amount's box and a track at least as long as it is high.
        return paintedAmountWidth + paintedTrackGap + paintedTrackHeight;
    }
    return 0;
}

QRect PaintedReportTable::cellRect(int row, int column) const
{
    // Shifts the caller's count to the stored one: -1 is the heading and 0 the first row below it.
    // A position outside the table gives an empty rectangle.
    const int r = row + 1;
    if (r < 0 || r >= m_rows.size() || column < 0 || column >= m_columns.size() || column >= m_rows.at(r).size())
        return {};
    const PaintedTableCell &cell = m_rows.at(r).at(column);
    // The column's span holds its left edge and its width. The row padding is taken off above and
    // below, so the box covers the content area only.
    const QRect inner(m_columns.at(column).first, m_rowTops.at(r) + paintedRowPadY, m_columns.at(column).second,
                      m_rowHeights.at(r) - 2 * paintedRowPadY);
    QSize size = cellSize(cell);
    switch (cell.kind) {
    case PaintedTableCell::Kind::chip:
        // A chip keeps its natural width unless the column is narrower: 70 px in a column of 60
        // gives 60. The column's width must not be negative, as std::clamp needs ordered bounds.
        size.setWidth(std::clamp(size.width(), 0, inner.width()));
        break;
    case PaintedTableCell::Kind::weeklyBars:
        size.setWidth(cell.weekly.isEmpty() ? 0 : inner.width());
        break;
    case PaintedTableCell::Kind::indexBar:
    case PaintedTableCell::Kind::text:
        size.setWidth(inner.width());
        break;
    }
    return paintedCentredDown(inner, size);
}

// Finds the row by height and then tests its cells. The hairlines, the padding and the gaps
// between columns belong to no cell and give an empty string, as do chips and weekly bars.
QString PaintedReportTable::toolTipAt(QPoint at) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        // The lower bound is exclusive, so the hairline's pixel under a row does not count as part
        // of it.
        if (at.y() < m_rowTops.at(r) || at.y() >= m_rowTops.at(r) + m_rowHeights.at(r))
            continue;
        for (int c = 0; c < m_rows.at(r).size(); ++c) {
            const PaintedTableCell &cell = m_rows.at(r).at(c);
            QRect box = cellRect(r - 1, c);
            // Only the amount of an index cell carries text, so its track gives no tip.
            if (cell.kind == PaintedTableCell::Kind::indexBar)
                box = indexAmountBox(box);
            else if (cell.kind != PaintedTableCell::Kind::text)
                continue;
            if (box.contains(at))
                return cell.text;
        }
    }
    return {};
}

// Lists what paintEvent draws, with the same loop bounds and the same boxes. A new kind of cell or
// a changed placement has to be entered in both.
QList<PaintedPiece> PaintedReportTable::paintedPieces() const
{
    QList<PaintedPiece> pieces;
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < m_rows.at(r).size() && c < m_columns.size(); ++c) {
            const PaintedTableCell &cell = m_rows.at(r).at(c);
            const QRect box = cellRect(r - 1, c);
            switch (cell.kind) {
            case PaintedTableCell::Kind::text:
                if (!cell.text.isEmpty())
                    pieces.append(paintedTextPiece(paintedCellFont(cell), cell.text, box,
                                                   cell.alignEnd ? Qt::AlignRight : Qt::AlignLeft));
                break;
            case PaintedTableCell::Kind::chip:
                // The box may be cut to the column while the last rectangle keeps the natural
                // size, so the two differ when a chip does not fit.
                pieces.append({cell.text, box, QRect(box.topLeft(), cellSize(cell))});
                break;
            case PaintedTableCell::Kind::weeklyBars:
                if (!cell.weekly.isEmpty())
                    pieces.append({QStringLiteral("weekly bars"), box, box});
                break;
            case PaintedTableCell::Kind::indexBar: {
                const QRect amount = indexAmountBox(box);
                const QRect track = indexTrackBox(box);
                // A cell too narrow for a track lists its amount alone.
                if (track.width() > 0)
                    pieces.append({QStringLiteral("track"), track, track});
                pieces.append(paintedTextPiece(paintedCellFont(cell), cell.text, amount, Qt::AlignRight));
                break;
            }
            }
        }
    }
    return pieces;
}

QSize PaintedReportTable::sizeHint() const
{
    // Asks only for the paddings and gaps, so the table can be squeezed far below its floors:
    // seven columns give 8 + 60 = 68 px.
    return {2 * paintedRowPadX + paintedCellGap * int(std::max<qsizetype>(0, m_flexes.size() - 1)), m_height};
}

QSize PaintedReportTable::minimumSizeHint() const
{
    return sizeHint();
}

// Divides the width evenly among the values and scales the heights to the largest. The rectangles
// start at (0, 0), so the table has to move them into its cell.
QList<QRectF> PaintedReportTable::weeklyBarRects(const QList<qint64> &weekly, QSizeF size)
{
    QList<QRectF> bars;
    const qsizetype n = weekly.size();
    if (n == 0)
        return bars;
    // Starting from 0 keeps the peak from going negative; when no value is above 0, every bar gets
    // the minimum height.
    qint64 peak = 0;
    for (qint64 v : weekly)
        peak = std::max(peak, v);
    const double w = size.width();
    const double h = size.height();
    // With less than 3 px for each value the gaps are dropped, as they would take most of the
    // width: 40 values in 96 px become bars of 2.4 px side by side.
    const double gap = w < 3.0 * double(n) ? 0 : 2;
    // Four values in 96 px leave 96 - 6 = 90 for the bars, so each is 22.5 wide and they start at
    // 0, 24.5, 49 and 73.5.
    const double barWidth = std::max(0.0, (w - gap * double(n - 1)) / double(n));
    for (qsizetype i = 0; i < n; ++i) {
        // In a height of 22 px half the peak gives 11 px and a zero still 1.32, so a week without
        // sales keeps its mark.
        const double share = peak > 0 ? std::clamp(double(weekly.at(i)) / double(peak), 0.06, 1.0) : 0.06;
        const double barHeight = h * share;
        bars.append(QRectF(double(i) * (barWidth + gap), h - barHeight, barWidth, barHeight));
    }
    return bars;
}

bool PaintedReportTable::event(QEvent *event)
{
    // The cells are not widgets and cannot have tooltips of their own, so the table answers the
    // request from the pointer's position.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            // Ignoring the event lets it go on to the parent, and hiding first removes the tip of
            // a cell the pointer has just left.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void PaintedReportTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the columns follow the width; row tops, heights and floors stay as the constructor
    // measured them.
    placeColumns(width());
}

void PaintedReportTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (int r = 0; r < m_rows.size(); ++r) {
        const int top = m_rowTops.at(r);
        const int bottom = top + m_rowHeights.at(r);  // the hairline's row
        // Skips rows outside the area to repaint. Both tests keep a row that merely touches it, so
        // a hairline on the area's first pixel row is still drawn.
        if (bottom < dirty.top() || top > dirty.bottom())
            continue;
        const QList<PaintedTableCell> &row = m_rows.at(r);
        for (int c = 0; c < row.size() && c < m_columns.size(); ++c) {
            const PaintedTableCell &cell = row.at(c);
            const QRect box = cellRect(r - 1, c);
            switch (cell.kind) {
            case PaintedTableCell::Kind::text:
                paintedText(painter, box, cell);
                break;
            case PaintedTableCell::Kind::chip:
                paintStatusChip(painter, QRectF(box), cell.text, cell.tone, std::nullopt, true);
                break;
            case PaintedTableCell::Kind::weeklyBars: {
                // Saved and restored so that smoothing, brush and the missing pen do not carry
                // over to later cells.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(paintedTableAccent);
                for (const QRectF &bar : weeklyBarRects(cell.weekly, QSizeF(box.size())))
                    painter.drawRoundedRect(bar.translated(box.topLeft()), 2, 2);
                painter.restore();
                break;
            }
            case PaintedTableCell::Kind::indexBar: {
                const QRectF track(indexTrackBox(box));
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(paintedTableTrack);
                painter.drawRoundedRect(track, 4, 4);
                if (cell.fraction > 0) {
                    painter.setBrush(paintedTableAccent);
                    // Unlike PillBar there is no minimum length: a fraction of 0.01 on a track of
                    // 108 px draws about 1 px.
                    painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * cell.fraction, track.height()),
                                            4, 4);
                }
                painter.restore();
                // Comes after the restore, so the amount is drawn with the painter's settings for
                // plain text.
                paintedText(painter, indexAmountBox(box), cell);
                break;
            }
            }
        }
        // Drawn for the last row too, and across the full width, including the side padding the
        // cells keep clear of.
        painter.fillRect(QRect(0, bottom, width(), 1), palette::hoverFill);
    }
}

}  // namespace quoven
