#pragma once

#include "core/state/Providers.h"
#include "menu/InventoryItem.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace quoven {

class InventoryList;
class PageScaffold;
class StatusChip;

// The page at "/inventory": the count of ingredients running low, the
// new-ingredient and restock actions, and the list of ingredients; a press
// on an item opens its stock adjustment. Its refresh reloads the list.
class InventoryScreen final : public QWidget
{
    Q_OBJECT
public:
    // What the shell hands the page: its search text and the way to empty
    // it, which the page does once it has gone.
    struct Settings
    {
        const StateProvider<QString> *searchText = nullptr;
        std::function<void(ProviderContainer &)> clearSearchText;
    };
    InventoryScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~InventoryScreen() override;

    InventoryList *list() const { return m_list; }
    PageScaffold *scaffold() const { return m_scaffold; }
    // The "N sắp hết" chip; none while nothing is low.
    StatusChip *lowChip() const { return m_lowChip; }
    QWidget *addButton() const { return m_add; }
    QWidget *restockButton() const { return m_restock; }
    bool showsRoundButtons() const { return m_round; }

    void openNewIngredient();
    void openRestock();
    // The restock flow's dialog is up (or it ended): another press may start one.
    void restockFlowEnded() { m_restockWaiting = false; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLowCount(int count);
    void buildActions();
    void applyMargins();

    ProviderContainer &m_container;
    Settings m_settings;
    PageScaffold *m_scaffold = nullptr;
    InventoryList *m_list = nullptr;
    QWidget *m_header = nullptr;
    QHBoxLayout *m_headerLine = nullptr;
    QHBoxLayout *m_actionsLine = nullptr;
    QWidget *m_lowBox = nullptr;
    StatusChip *m_lowChip = nullptr;
    QWidget *m_add = nullptr;
    QWidget *m_restock = nullptr;
    QWidget *m_body = nullptr;
    int m_lowCount = -1;
    bool m_round = false;
    bool m_actionsBuilt = false;
    bool m_restockWaiting = false;
};

}  // namespace quoven
