/*
 * Places items in rows that wrap at the given width. One routine, arrange, does both jobs:
 * heightForWidth runs it without moving anything to learn the height, and setGeometry runs it
 * again to place the items, so both break lines by the same rule. The layout owns its items until
 * takeAt hands one back.
 */
#include "ui/WrapLayout.h"

#include <QWidget>

namespace quoven {

WrapLayout::WrapLayout(int spacing, QWidget *parent)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    // takeAt returns null once the list is empty, which ends the loop; QLayout leaves deleting the
    // items to its subclass.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int WrapLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool right = m_lineAlignment.testFlag(Qt::AlignRight);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    // The items of the current line with their left-aligned places, moved
    // over as a whole when the line ends at the right edge.
    QList<QPair<QLayoutItem *, QRect>> line;
    const auto place = [&] {
        // The free space right of the line's last item. An item wider than the area makes it
        // negative, and the floor of 0 below keeps that item at the left edge.
        const int shift = right && !line.isEmpty() ? area.right() + 1 - line.last().second.right() - 1 : 0;
        for (const auto &[item, at] : line)
            item->setGeometry(at.translated(std::max(0, shift), 0));
        line.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // An item wraps only if another already stands on the line, so one that is too wide still
        // gets a line. At 100 px with a gap of 8 and three 40 px items, the second ends at 88 and
        // the third would end at 136, so it wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            if (apply)
                place();
            x = area.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            line.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + m_gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    if (apply)
        place();
    const QMargins m = contentsMargins();
    // y started below the top margin, so only the bottom one is still to add.
    return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace quoven
