/*
 * Lays out a scrolling grid that builds widgets only around the visible rows, and a row of widgets
 * that wraps. In the grid, new tiles and resizes go through relayout, which sets the scroll range
 * and then calls fillView; scrolling calls fillView directly. Cell positions are computed from the
 * index in content coordinates and shifted by the scroll value when placed. In the wrapping row,
 * one routine both measures and places, so height and positions follow the same line breaks.
 */
#include "ui/VirtualTileGrid.h"

#include "ui/Skeletons.h"

#include <QEvent>
#include <QScrollBar>

namespace quoven {

VirtualTileGrid::VirtualTileGrid(Settings settings, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_settings(settings)
{
    setFrameShape(QFrame::NoFrame);
    // Columns are fitted to the viewport width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea{background:transparent;}"));
    verticalScrollBar()->setSingleStep(24);
}

void VirtualTileGrid::setTiles(int count, Factory factory, std::function<QString(int)> keyOf)
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        // Needs the old and the new key function: the old one names the tiles here, so this loop
        // has to run before m_keyOf is replaced.
        if (keyOf && m_keyOf) {
            m_spare.insert(m_keyOf(it.key()), it.value());
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
    }
    m_tiles.clear();
    m_count = std::max(0, count);
    m_factory = std::move(factory);
    m_keyOf = std::move(keyOf);
    relayout();
    // What is left was not claimed by fillView during relayout. Tiles are hidden first because
    // deleteLater only acts once control is back in the event loop.
    for (QWidget *tile : std::as_const(m_spare)) {
        tile->hide();
        tile->deleteLater();
    }
    m_spare.clear();
}

int VirtualTileGrid::columns() const
{
    if (m_settings.maxCellWidth <= 0)
        return 1;
    const int inner = std::max(0, viewport()->width() - m_settings.padding.left() - m_settings.padding.right());
    // At least one column, which cellRect and contentHeight rely on when they divide.
    return std::max(1, maxExtentColumns(inner, m_settings.maxCellWidth, m_settings.columnSpacing));
}

QRect VirtualTileGrid::cellRect(int index) const
{
    const int cols = columns();
    const int inner = std::max(0, viewport()->width() - m_settings.padding.left() - m_settings.padding.right());
    // Kept as a fraction until the end so rounding does not add up across columns. With 600 px
    // inside, 3 columns, the default spacing and no padding, a cell is 188.67 wide; index 7 is row
    // 2, column 1, at x 205, y 696, 188 wide.
    const double cell = cols > 0 ? (inner - (cols - 1) * m_settings.columnSpacing) / double(cols) : inner;
    const int r = index / cols;
    const int c = index % cols;
    return QRect(int(m_settings.padding.left() + c * (cell + m_settings.columnSpacing)),
                 m_settings.padding.top() + r * (m_settings.cellHeight + m_settings.rowSpacing), int(cell),
                 m_settings.cellHeight);
}

int VirtualTileGrid::contentHeight() const
{
    // Without this, zero rows would subtract one row spacing from the padding.
    if (m_count == 0)
        return m_settings.padding.top() + m_settings.padding.bottom();
    // Rounds up: 7 tiles in 3 columns take 3 rows.
    const int rows = (m_count + columns() - 1) / columns();
    return m_settings.padding.top() + rows * m_settings.cellHeight + (rows - 1) * m_settings.rowSpacing
           + m_settings.padding.bottom();
}

void VirtualTileGrid::relayout()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Set before filling, because a shorter range can pull the scroll value back, and fillView
    // reads that value.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    fillView();
}

void VirtualTileGrid::fillView()
{
    if (!m_factory || m_count == 0) {
        return;
    }
    const int top = verticalScrollBar()->value();
    const int rowStep = m_settings.cellHeight + m_settings.rowSpacing;
    const int cols = columns();
    // One spare row on each side. With a row step of 348, no padding, scroll value 1000 and a
    // viewport 700 high, rows 1 to 5 are made; in 3 columns that is index 3 to 17, cut to the last
    // tile.
    const int firstRow = std::max(0, (top - m_settings.padding.top()) / std::max(1, rowStep) - 1);
    const int lastRow = (top + viewport()->height() - m_settings.padding.top()) / std::max(1, rowStep) + 1;
    const int first = firstRow * cols;
    const int last = std::min(m_count - 1, (lastRow + 1) * cols - 1);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        QWidget *tile = m_tiles.value(i);
        if (!tile && m_keyOf)
            tile = m_spare.take(m_keyOf(i));
        if (!tile) {
            tile = m_factory(i);
            // A factory may return null: the cell stays empty and is asked for again at the next
            // fill.
            if (!tile)
                continue;
            tile->setParent(viewport());
            m_tiles.insert(i, tile);
        }
        tile->setGeometry(cellRect(i).translated(0, -top));
        tile->show();
    }
}

void VirtualTileGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void VirtualTileGrid::scrollContentsBy(int, int)
{
    // The scroll distance is not needed, since fillView places tiles from the bar's current value.
    fillView();
}

bool VirtualTileGrid::viewportEvent(QEvent *event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

WrapRow::WrapRow(int spacing, int lineSpacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRow::addWidget(QWidget *child)
{
    child->setParent(this);
    m_children.append(child);
    child->show();
    updateGeometry();
    place(width(), true);
}

int WrapRow::place(int width, bool apply)
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget *child : std::as_const(m_children)) {
        if (child->isHidden() && apply)
            continue;
        const QSize hint = child->sizeHint();
        // A child wider than the row is cut to the row's width, and x > 0 below keeps it from
        // wrapping when it already starts a line. At width 100 and spacing 8, three children of 40
        // by 20 put the third on a new line at y = 28, 48 in all with a line spacing of 8.
        const int w = std::min(hint.width(), std::max(1, width));
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight + m_lineSpacing;
            lineHeight = 0;
        }
        if (apply)
            child->setGeometry(x, y, w, hint.height());
        x += w + m_spacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}

int WrapRow::heightForWidth(int width) const
{
    // The cast is sound because with apply false place only measures and moves no child.
    return const_cast<WrapRow *>(this)->place(width, false);
}

QSize WrapRow::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (QWidget *child : m_children) {
        w += child->sizeHint().width() + m_spacing;
        h = std::max(h, child->sizeHint().height());
    }
    // Takes off the spacing after the last child; with no children the result would be negative,
    // hence the floor at 0.
    return QSize(std::max(0, w - m_spacing), h);
}

QSize WrapRow::minimumSizeHint() const
{
    return QSize(0, heightForWidth(std::max(1, width())));
}

void WrapRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

bool WrapRow::event(QEvent *event)
{
    // Qt posts this to the parent when a child's size hint changes. No QLayout is installed to
    // answer it, so the row places its children again and passes the news up through
    // updateGeometry.
    if (event->type() == QEvent::LayoutRequest) {
        place(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

}  // namespace quoven
