#pragma once

#include "menu/InventoryItem.h"

#include <QList>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

// The data face of the inventory list: the items narrowed by the search
// (folded, by name, server order kept) and laid out by its own width: the
// table from 900 px, else cards in two columns from 600 px or one below.
// An empty store and a search without results have faces of their own.
// The whole plays its entrance once; every row or card enters with its
// position.
class InventoryItemsView final : public QWidget
{
    Q_OBJECT
public:
    using OpenItem = std::function<void(const InventoryItem &)>;
    enum class Layout { empty, noResults, table, twoColumns, oneColumn };

    InventoryItemsView(QList<InventoryItem> items, AppLocalizations texts, QString query, OpenItem onOpen,
                       QWidget *parent = nullptr);

    void setQuery(const QString &query);
    Layout shownLayout() const { return m_layout; }
    // The items shown now, in order.
    QList<InventoryItem> shownItems() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Layout layoutFor(int width) const;
    void rebuild();
    QWidget *cards(const QList<InventoryItem> &shown, bool twoColumns);

    QList<InventoryItem> m_items;
    AppLocalizations m_texts;
    QString m_query;
    OpenItem m_onOpen;
    Layout m_layout = Layout::empty;
    bool m_built = false;
    QVBoxLayout *m_box = nullptr;
    QWidget *m_face = nullptr;
};

// The items whose folded name holds the folded, trimmed query (all of them
// for an empty one), in their order.
QList<InventoryItem> filterInventoryItems(const QList<InventoryItem> &items, const QString &query);

}  // namespace quoven
