/*
 * Builds the two menu-tab slots that plug the option-groups and portioning pages into the menu
 * screen. A slot pairs a body factory, which makes the page widget, with an add action, which
 * opens the matching dialog as a detached coroutine. The factories use the container passed to
 * them, while the add actions keep the pointer given here.
 */
#include "menu/ui/OptionGroupSlots.h"

#include "core/refresh/DetachedTask.h"
#include "menu/ui/NewOptionDialogs.h"
#include "menu/ui/OptionGroupsTab.h"
#include "menu/ui/PortioningTab.h"

#include <QPointer>

namespace quoven {

MenuTabSlot optionGroupsTabSlot(ProviderContainer *container, const StateProvider<QString> *searchText)
{
    MenuTabSlot slot;
    slot.body = [searchText](ProviderContainer &container, std::function<void(std::optional<QString>)>) -> QWidget * {
        return new OptionGroupsPage(container, searchText);
    };
    slot.add = [container](QWidget *context, const MenuAddContext &add) {
        // The guard turns null if the widget is destroyed, so the task then skips the dialog.
        QPointer<QWidget> guard(context);
        const QString storeId = add.storeId;
        runDetached([guard, container, storeId]() -> QCoro::Task<> {
            if (guard)
                co_await showAddOptionGroupDialog(guard, *container, storeId);
        }, QStringLiteral("[menu] thêm nhóm tuỳ chọn"));
    };
    return slot;
}

MenuTabSlot portioningTabSlot(ProviderContainer *container, const StateProvider<QString> *searchText)
{
    MenuTabSlot slot;
    slot.body = [searchText](ProviderContainer &container, std::function<void(std::optional<QString>)> select) -> QWidget * {
        return new PortioningTab(container, searchText, std::move(select));
    };
    slot.add = [container](QWidget *context, const MenuAddContext &add) {
        QPointer<QWidget> guard(context);
        // Copied out of `add`, a reference to the caller's object that the detached task may
        // outlive.
        const std::optional<QString> item = add.recipeItemId;
        const QString name = add.recipeItemName;
        runDetached([guard, container, item, name]() -> QCoro::Task<> {
            if (guard)
                co_await openAddPortioningDialog(guard, *container, item, name);
        }, QStringLiteral("[menu] thêm định lượng"));
    };
    return slot;
}

}  // namespace quoven
