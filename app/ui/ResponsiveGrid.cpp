/*
 * Lays out pages by the width they get. ResponsiveGrid recomputes its column count on each resize
 * and, when it changes, rebuilds the rows around tiles that are built once and kept.
 * ResponsivePagePadding changes its side margins at the same widths, 600 and 900, and ExpandedBody
 * stretches its child to the full height.
 */
#include "ui/ResponsiveGrid.h"

#include "ui/EntranceReveal.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

int responsiveGridColumns(double width, double horizontalPadding, double minTileWidth, double spacing)
{
    if (!std::isfinite(width))
        return 1;
    int columns = width >= 900 ? 3 : width >= 600 ? 2 : 1;
    // Drops columns until the tiles are wide enough. Width 620 starts at two; with padding 32,
    // spacing 12 and a minimum of 290, (620 - 32 - 12) / 2 = 288 is too narrow, so one remains. A
    // single column is accepted at any width.
    while (columns >= 2 && (width - horizontalPadding - (columns - 1) * spacing) / columns < minTileWidth)
        --columns;
    return columns;
}

ResponsiveGrid::ResponsiveGrid(Settings settings, QWidget *parent)
    : QScrollArea(parent)
    , m_settings(std::move(settings))
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(m_settings.padding);
    m_rows->setSpacing(0);
    setWidget(m_content);
    m_tiles.resize(std::max(0, m_settings.itemCount));
}

int ResponsiveGrid::rowCount() const
{
    if (m_columns <= 0)
        return 0;
    // Rounds up, so a partly filled last row counts: 7 tiles in 3 columns make (7 + 2) / 3 = 3
    // rows.
    return (m_settings.itemCount + m_columns - 1) / m_columns;
}

QWidget *ResponsiveGrid::tile(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles[index].data() : nullptr;
}

void ResponsiveGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int columns = responsiveGridColumns(event->size().width(),
                                              m_settings.padding.left() + m_settings.padding.right(),
                                              m_settings.minTileWidth, m_settings.spacing);
    if (columns != m_columns)
        relayout(columns);
}

void ResponsiveGrid::relayout(int columns)
{
    m_columns = columns;
    // Keep the tiles (their state survives a change of columns); drop the rows.
    for (auto &tile : m_tiles) {
        // Must come before the rows are dropped: a row deletes its children with it. Taking a
        // widget from its parent also hides it, which is why tileAt shows it again.
        if (tile)
            tile->setParent(nullptr);
    }
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // The stretch at the end has no widget, so only its layout item goes.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // Builds a tile the first time it is needed and reuses it afterwards. If the builder returns
    // null the slot stays empty and is tried again at the next relayout.
    auto tileAt = [this](int index) -> QWidget * {
        if (!m_tiles[index] && m_settings.itemBuilder)
            m_tiles[index] = m_settings.itemBuilder(index);
        if (m_tiles[index])
            m_tiles[index]->setVisible(true);  // taken out of its old row
        return m_tiles[index].data();
    };
    if (columns == 1) {
        for (int i = 0; i < m_settings.itemCount; ++i) {
            if (QWidget *t = tileAt(i))
                m_rows->addWidget(new StaggeredEntrance(i, t));
        }
    } else {
        for (int r = 0; r < rowCount(); ++r) {
            auto *row = new QWidget;
            auto *cells = new QHBoxLayout(row);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(m_settings.spacing);
            for (int j = 0; j < columns; ++j) {
                // With 7 tiles in 3 columns the last row starts at 6; 7 and 8 are past the end and
                // get blank cells, so the last tile stays a third wide.
                const int index = r * columns + j;
                QWidget *cell = index < m_settings.itemCount ? tileAt(index) : nullptr;
                if (!cell)
                    cell = new QWidget;  // an empty cell keeps the share
                cells->addWidget(cell, 1, Qt::AlignTop);
            }
            m_rows->addWidget(new StaggeredEntrance(r, row));
        }
    }
    // Takes the spare height, so a few rows stay at the top instead of spreading out.
    m_rows->addStretch(1);
}

int ResponsivePagePadding::sidePaddingFor(double width)
{
    if (!std::isfinite(width))
        return 16;
    return width >= 900 ? 32 : width >= 600 ? 24 : 16;
}

ResponsivePagePadding::ResponsivePagePadding(QWidget *child, int top, int bottom, QWidget *parent)
    : QWidget(parent)
    , m_top(top)
    , m_bottom(bottom)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    // 16 is the narrowest side padding; the first resize replaces it if the width calls for more.
    column->setContentsMargins(16, top, 16, bottom);
    if (child)
        column->addWidget(child);
}

void ResponsivePagePadding::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = sidePaddingFor(event->size().width());
    // Margins are set only when the side changes, since setting them triggers a new layout.
    if (layout()->contentsMargins().left() != side)
        layout()->setContentsMargins(side, m_top, side, m_bottom);
}

ExpandedBody::ExpandedBody(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child) {
        child->setSizePolicy(child->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        column->addWidget(child, 1);
    }
}

}  // namespace quoven
