#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"
#include "menu/MenuScreenLines.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace quoven {

class ChoicePill;
class IndexedSlideSwitcher;
class MenuCategoriesTab;
class MenuItemsTab;

// What a tab's add action needs to know when it runs.
struct MenuAddContext
{
    QString storeId;
    std::optional<QString> recipeItemId;  // the dish whose recipe is open
    QString recipeItemName;  // "" when none or the dishes are not loaded
};

// A tab built outside the page (option groups, portioning, signature
// dishes): its body and its add action. Without a body the tab shows the
// coming-soon page; without an action it has no add button.
struct MenuTabSlot
{
    // `selectRecipeItem` is for the portioning tab: it reports the dish whose
    // recipe it opened (none when back on the overview).
    std::function<QWidget *(ProviderContainer &, std::function<void(std::optional<QString>)> selectRecipeItem)> body;
    std::function<void(QWidget *context, const MenuAddContext &)> add;
};

// The page at "/menu": five tabs (categories, dishes, option groups,
// portioning, signature dishes), all kept alive; the tab chips and the
// current tab's add button; the shell's title, count line, add action (when
// narrow) and page-search flag, reset when the page goes.
class MenuScreen final : public QWidget
{
    Q_OBJECT
public:
    using AddAction = std::shared_ptr<const std::function<void()>>;
    // What the shell hands the page.
    struct Settings
    {
        const StateProvider<QString> *searchText = nullptr;
        const StateProvider<std::optional<QString>> *title = nullptr;
        const StateProvider<std::optional<QString>> *subtitle = nullptr;
        const StateProvider<AddAction> *addAction = nullptr;
        std::function<void(bool)> setPageSearchActive;
        MenuTabSlot groups;
        MenuTabSlot recipes;
        MenuTabSlot signature;
    };

    MenuScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~MenuScreen() override;

    MenuTab currentTab() const { return m_tab; }
    void setCurrentTab(MenuTab tab);
    std::optional<QString> selectedRecipeItem() const { return m_recipeItem; }
    void setSelectedRecipeItem(std::optional<QString> itemId);
    // The current tab's add action; none for a tab without one.
    std::function<void()> tabAddAction(MenuTab tab);
    MenuHeaderLines headerLines() const;

    QList<ChoicePill *> tabPills() const { return m_pills; }
    QWidget *addButton() const { return m_addButton; }
    IndexedSlideSwitcher *tabStack() const { return m_stack; }
    MenuCategoriesTab *categoriesTab() const { return m_categoriesTab; }
    MenuItemsTab *itemsTab() const { return m_itemsTab; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTopRow();
    void scheduleShellUpdate();
    void updateShell();
    void watchGroups(const QString &storeId);
    int band() const;
    const MenuTabSlot *slotOf(MenuTab tab) const;

    ProviderContainer &m_container;
    Settings m_settings;
    MenuTab m_tab = MenuTab::items;
    std::optional<QString> m_recipeItem;
    MenuHeaderInputs m_inputs;
    QString m_storeId;
    Subscription m_groupsSub;
    int m_band = -1;
    bool m_shellScheduled = false;
    AddAction m_shellAction;
    std::optional<MenuTab> m_shellActionTab;

    QHBoxLayout *m_topLine = nullptr;
    QWidget *m_top = nullptr;
    QList<ChoicePill *> m_pills;
    QWidget *m_addButton = nullptr;
    IndexedSlideSwitcher *m_stack = nullptr;
    MenuCategoriesTab *m_categoriesTab = nullptr;
    MenuItemsTab *m_itemsTab = nullptr;
};

}  // namespace quoven
