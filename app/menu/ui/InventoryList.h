#pragma once

#include "core/state/Providers.h"
#include "menu/InventoryItem.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quoven {

class InventoryItemsView;
class SearchField;
template<class T>
class AsyncValueView;

// The list under the inventory page's header: its own search box while the
// window is narrower than 900 px (writing the shared search text), then the
// ingredients through their async view. The filter follows the shared
// search text, which the shell's search box writes in wider windows.
class InventoryList final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        const StateProvider<QString> *searchText = nullptr;
        std::function<void(const InventoryItem &)> openItem;
    };
    InventoryList(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    SearchField *searchField() const { return m_search; }
    AsyncValueView<QList<InventoryItem>> *view() const { return m_view; }
    // The data face now, if the list shows data.
    InventoryItemsView *itemsView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindowWidth();

    ProviderContainer &m_container;
    Settings m_settings;
    QString m_query;
    SearchField *m_search = nullptr;
    AsyncValueView<QList<InventoryItem>> *m_view = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

// The loading face by its own width: a table of 7 rows from 900 px, else a
// list of cards.
class InventorySkeleton final : public QWidget
{
    Q_OBJECT
public:
    explicit InventorySkeleton(QWidget *parent = nullptr);
    bool showsTable() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_table;
    QWidget *m_cards;
};

}  // namespace quoven
