/*
 * Implements a wrapping layout whose measuring and placing share one routine, arrange, so the
 * height promised for a width is the height used. lineCount and heightForWidth run it dry, and
 * setGeometry runs it to move the items. The layout owns its items until takeAt gives one up.
 * Items that report themselves empty, such as hidden widgets, get neither space nor a gap.
 */
#include "support/ui/ZnsFlowLayout.h"

#include <QWidget>
#include <cmath>

namespace quoven {

ZnsFlowLayout::ZnsFlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent)
    , m_h(horizontalSpacing)
    , m_v(verticalSpacing)
{
    // arrange uses the whole rectangle it is given and subtracts no margins, so they are set to
    // zero.
    setContentsMargins(0, 0, 0, 0);
}

ZnsFlowLayout::~ZnsFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget itself alone.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ZnsFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *ZnsFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int ZnsFlowLayout::lineCount(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).second;
}

int ZnsFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).first;
}

QSize ZnsFlowLayout::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // The hint is everything on one line, with a gap only between items: widths 50 and 30 with
        // a gap of 8 give 88.
        w += item->sizeHint().width() + (w > 0 ? m_h : 0);
        h = std::max(h, item->sizeHint().height());
    }
    return {w, h};
}

QSize ZnsFlowLayout::minimumSize() const
{
    int w = 0;
    int h = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // Under a column rule the tile width is computed from the line, so no item's minimum width
        // holds the layout open.
        w = std::max(w, m_columns ? 0 : item->minimumSize().width());
        h = std::max(h, item->minimumSize().height());
    }
    return {w, h};
}

void ZnsFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

std::pair<int, int> ZnsFlowLayout::arrange(const QRect &rect, bool place) const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown << item;
    }
    // With nothing shown, the column branch would end one gap below zero and the wrapping branch
    // would count an empty line.
    if (shown.isEmpty())
        return {0, 0};
    const int width = std::max(0, rect.width());
    const auto heightOf = [](QLayoutItem *item, int w) {
        return item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
    };
    int y = rect.y();
    int lines = 0;
    if (m_columns) {
        const int n = std::max(1, m_columns(width));
        // The tile width stays fractional: 500 wide with a gap of 8 and 3 columns gives (500 - 16)
        // / 3 = 161.33.
        const double tile = std::max(0.0, double(width - m_h * (n - 1)) / n);
        for (qsizetype start = 0; start < shown.size(); start += n) {
            int lineHeight = 0;
            // Heights are measured at the rounded-down width, which is never more than the tile
            // gets, so wrapped text is not measured too short.
            for (qsizetype i = start; i < std::min(shown.size(), start + n); ++i)
                lineHeight = std::max(lineHeight, heightOf(shown[i], int(std::floor(tile))));
            for (qsizetype i = start; place && i < std::min(shown.size(), start + n); ++i) {
                const double left = rect.x() + (i - start) * (tile + m_h);
                // Both edges are rounded from the exact position, so errors do not add up: in the
                // 500 wide line the tiles span 0 to 161, 169 to 331 and 339 to 500.
                const int x0 = int(std::lround(left));
                const int x1 = int(std::lround(left + tile));
                shown[i]->setGeometry(QRect(x0, y, x1 - x0, lineHeight));
            }
            y += lineHeight + m_v;
            ++lines;
        }
        // The loop adds a gap after every line, so the last one is taken off again.
        return {y - m_v - rect.y(), lines};
    }
    // Natural widths, wrapping.
    struct Placed
    {
        QLayoutItem *item;
        int x;
        int w;
    };
    QList<QList<Placed>> rows(1);
    int x = 0;
    for (QLayoutItem *item : shown) {
        const int w = std::min(width, item->sizeHint().width());
        // A row's first item never wraps, however wide, so no row stays empty. At width 200 and
        // gap 8, a 72 wide item still fits after one of 120, but 73 starts a new row.
        if (!rows.last().isEmpty() && x + m_h + w > width) {
            rows.append(QList<Placed>());
            x = 0;
        }
        if (!rows.last().isEmpty())
            x += m_h;
        rows.last().append(Placed{item, x, w});
        x += w;
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<Placed> &row = rows[r];
        // This applies only when everything fits on one line; the wrap test has already made sure
        // the moved item cannot overlap its neighbour.
        if (m_lastAtEnd && r == 0 && rows.size() == 1 && row.size() > 1)
            row.last().x = width - row.last().w;
        int lineHeight = 0;
        for (const Placed &p : row)
            lineHeight = std::max(lineHeight, heightOf(p.item, p.w));
        if (place) {
            for (const Placed &p : row)
                p.item->setGeometry(QRect(rect.x() + p.x, y, p.w, lineHeight));
        }
        y += lineHeight + m_v;
        ++lines;
    }
    return {y - m_v - rect.y(), lines};
}

}  // namespace quoven
