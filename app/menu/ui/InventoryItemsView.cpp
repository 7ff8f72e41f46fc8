/*
 * Narrows the inventory items by a search text and shows them in the form that fits the width. The
 * constructor, setQuery() and resizeEvent() each store a layout from layoutFor() and then call
 * rebuild(), which swaps the single face in m_box. That order matters, as rebuild() switches on
 * m_layout and does not work it out itself. Faces change inside the stage, so the entrance wrapper
 * around it is made only once.
 */
#include "menu/ui/InventoryItemsView.h"

#include "menu/ui/InventoryItemCard.h"
#include "menu/ui/InventoryTable.h"
#include "menu/ui/InventoryTexts.h"
#include "ui/EmptyState.h"
#include "ui/EntranceReveal.h"
#include "ui/HoverLiftCard.h"
#include "ui/Folding.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

QList<InventoryItem> filterInventoryItems(const QList<InventoryItem> &items, const QString &query)
{
    // Query and names are folded alike, so they compare in the same form. A query of blanks trims
    // to nothing and keeps all items.
    const QString q = foldVietnamese(query.trimmed());
    if (q.isEmpty())
        return items;
    QList<InventoryItem> kept;
    for (const InventoryItem &item : items) {
        if (foldVietnamese(item.name).contains(q))
            kept.append(item);
    }
    return kept;
}

InventoryItemsView::InventoryItemsView(QList<InventoryItem> items, AppLocalizations texts, QString query,
                                       OpenItem onOpen, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_texts(std::move(texts))
    , m_query(std::move(query))
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("inventory-items"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *stage = new QWidget;
    m_box = new QVBoxLayout(stage);
    m_box->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new EntranceReveal(stage));
    m_layout = layoutFor(width());
    rebuild();
}

QList<InventoryItem> InventoryItemsView::shownItems() const
{
    return filterInventoryItems(m_items, m_query);
}

void InventoryItemsView::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // The query goes first, because layoutFor() filters with it. The rebuild runs even if the
    // layout stays the same, since the items shown may differ.
    m_query = query;
    m_layout = layoutFor(width());
    rebuild();
}

InventoryItemsView::Layout InventoryItemsView::layoutFor(int width) const
{
    // Checked before the search: with no items the filter finds nothing either, and the face would
    // wrongly speak of missing results.
    if (m_items.isEmpty())
        return Layout::empty;
    if (shownItems().isEmpty())
        return Layout::noResults;
    // The limits are inclusive: 900 gives the table, 899 two columns, 599 one.
    if (width >= 900)
        return Layout::table;
    return width >= 600 ? Layout::twoColumns : Layout::oneColumn;
}

void InventoryItemsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Layout wanted = layoutFor(event->size().width());
    if (wanted != m_layout) {
        m_layout = wanted;
        rebuild();
    }
}

void InventoryItemsView::rebuild()
{
    if (m_face) {
        // deleteLater() waits for the event loop; hiding at once keeps the old face from sharing
        // the box with the new one until then.
        m_face->hide();
        m_face->deleteLater();
    }
    const QList<InventoryItem> shown = shownItems();
    switch (m_layout) {
    case Layout::empty:
        m_face = new EmptyState(inventoryText(m_texts, "Chưa có nguyên liệu", "No inventory items yet"), AppIcon::inventory);
        break;
    case Layout::noResults:
        m_face = new EmptyState(inventoryText(m_texts, "Không tìm thấy kết quả", "No results found"), AppIcon::search);
        break;
    case Layout::table:
        m_face = inventoryTable(shown, m_texts, m_onOpen);
        break;
    case Layout::twoColumns:
    case Layout::oneColumn:
        m_face = cards(shown, m_layout == Layout::twoColumns);
        break;
    }
    // Names a face only if it has no name yet. The cards keep theirs, on which their style sheet
    // depends.
    m_face->setObjectName(m_face->objectName().isEmpty() ? QStringLiteral("inventory-face") : m_face->objectName());
    m_box->addWidget(m_face);
}

QWidget *InventoryItemsView::cards(const QList<InventoryItem> &shown, bool twoColumns)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inventory-cards"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#inventory-cards, #inventory-cards-content { background: transparent; }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("inventory-cards-content"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 8);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    const int columns = twoColumns ? 2 : 1;
    // Equal stretch makes two columns equally wide.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    // Serves both as the position for the staggered entrance and as the grid cell: with two
    // columns, index 3 lands in row 1, column 1.
    int index = 0;
    for (const InventoryItem &item : shown) {
        const OpenItem open = m_onOpen;
        // The item is captured by value, because the list it comes from is local to rebuild() and
        // gone by the time of a press.
        auto *card = inventoryItemCard(item, m_texts, [open, item] { open(item); });
        // The lift outside the entrance, so that its shadow is drawn in the
        // grid around the card.
        grid->addWidget(new HoverLiftCard(new StaggeredEntrance(index, card), 14), index / columns, index % columns);
        ++index;
    }
    // The row after the last takes the spare height, so a few cards stay at the top. Five cards in
    // two columns fill rows 0 to 2, and row 3 stretches.
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace quoven
