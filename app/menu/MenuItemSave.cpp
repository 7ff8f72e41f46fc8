/*
 * Checks the item and category forms and carries out Save for new and existing items. Saving a new
 * item takes several requests, and NewMenuItemProgress is updated as they succeed, so a Save
 * repeated with the same progress picks up where the last one stopped. Create, update and status
 * toggle of an existing item go through the items notifier, which reloads the list itself; group
 * changes and a new item's status go straight to the repository and need a reload at the end.
 */
#include "menu/MenuItemSave.h"

#include "core/state/ProviderContainer.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuLog.h"
#include "menu/MenuRepository.h"
#include "ui/Format.h"
#include "ui/Validators.h"

#include <stdexcept>

namespace quoven {

namespace {
constexpr int itemNameLimit = 255;
constexpr int itemDescriptionLimit = 2000;
constexpr int categoryNameLimit = 255;
}  // namespace

std::optional<QString> menuItemFormError(const AppLocalizations &texts, const QString &name, const QString &priceText,
                                         const QString &description, const std::optional<QString> &categoryId,
                                         bool adding)
{
    // Only the emptiness test trims; the length check below measures the name as it was passed in.
    if (name.trimmed().isEmpty())
        return pickText(texts, QStringLiteral("Vui lòng nhập tên"), QStringLiteral("Name is required"));
    const std::optional<qint64> price = parseMoneyInput(priceText);
    // The empty optional is ruled out first, so `*price` is valid here and in the maximum check
    // below. Zero passes this check.
    if (!price || *price < 0)
        return pickText(texts, QStringLiteral("Giá không hợp lệ"), QStringLiteral("Enter a valid price"));
    if (auto tooLong = firstTooLongError(texts, {{name, itemNameLimit}, {description, itemDescriptionLimit}}))
        return tooLong;
    if (auto tooDear = validateMaxPrice(texts, *price))
        return tooDear;
    // An edit skips this check, so an item without a category can still be saved.
    if (adding && (!categoryId || categoryId->isEmpty()))
        return pickText(texts, QStringLiteral("Chọn danh mục"), QStringLiteral("Select a category"));
    return std::nullopt;
}

std::optional<QString> categoryNameError(const AppLocalizations &texts, const QString &name)
{
    if (name.trimmed().isEmpty())
        return pickText(texts, QStringLiteral("Vui lòng nhập tên"), QStringLiteral("Name is required"));
    return validateMaxLength(texts, name, categoryNameLimit);
}

QCoro::Task<> reloadMenuItemsIn(ProviderContainer &container)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    if (alive.expired())
        co_return;
    co_await container.notifier(menuItemsNotifierProvider).reloadMenuItems();
}

QCoro::Task<> saveNewMenuItem(ProviderContainer &container, std::shared_ptr<NewMenuItemProgress> progress,
                              MenuItemDraft draft)
{
    // The container is not owned by this coroutine: after an await, `c` may be used only while
    // `alive` has not expired.
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    // `draft` is a by-value parameter stored in the coroutine frame, so this reference stays valid
    // across the awaits.
    const MenuItemFields &f = draft.fields;
    bool followUp = false;
    if (progress->createdWithoutId)
        throw MenuItemCreatedWithoutId();
    if (progress->createdId.isEmpty()) {
        const QString id = co_await c->notifier(menuItemsNotifierProvider)
                               .addMenuItem(f.categoryId, f.description, f.imageUrl, f.name, f.price);
        if (id.isEmpty()) {
            if (!draft.groupIds.isEmpty() || !draft.selling) {
                // The item exists (the list reloaded with it); which one it
                // is cannot be told, so nothing more goes.
                progress->createdWithoutId = true;
                throw MenuItemCreatedWithoutId();
            }
            co_return;
        }
        // Recorded before any follow-up request: if one of those fails, the next Save finds the id
        // and does not create again.
        progress->createdId = id;
        progress->sentFields = f;
        progress->attachedGroupIds.clear();
        // A created item is taken to be active, so a draft with selling on sends no status
        // request.
        progress->serverStatus = menuStatusActive;
    } else if (progress->sentFields != f) {
        // An earlier Save created the item and failed later: what changed
        // since goes as an update, never as a second item.
        if (alive.expired())
            co_return;
        co_await c->notifier(menuItemsNotifierProvider)
            .editMenuItem(progress->createdId, f.categoryId, f.description, f.imageUrl, f.name, f.price);
        // Reached only when the update succeeded; after a failure the old fields stay recorded and
        // the next Save sends the update again.
        progress->sentFields = f;
    }
    if (alive.expired())
        co_return;
    const std::shared_ptr<MenuRepository> repository = c->read(menuRepositoryProvider);
    const QString id = progress->createdId;
    // Groups taken off the chips after an earlier attach come off the item.
    const QStringList attached = progress->attachedGroupIds;
    // Walks a copy, since the loop removes entries from the recorded list. Example: an earlier
    // Save attached A and failed on B; if the chips are now B and C, this loop detaches A and the
    // next one attaches B and C.
    for (const QString &groupId : attached) {
        if (draft.groupIds.contains(groupId))
            continue;
        followUp = true;
        co_await repository->detachOptionGroup(id, groupId);
        progress->attachedGroupIds.removeAll(groupId);
    }
    for (const QString &groupId : std::as_const(draft.groupIds)) {
        if (progress->attachedGroupIds.contains(groupId))
            continue;
        followUp = true;
        co_await repository->attachOptionGroup(id, groupId);
        // Added one by one after each success, so a failure partway leaves exactly the finished
        // attaches on record.
        progress->attachedGroupIds.append(groupId);
    }
    const QString wanted = draft.selling ? menuStatusActive : menuStatusInactive;
    // Compared with the last status known to be on the server, so a repeated Save sends nothing
    // when it already matches.
    if (wanted != progress->serverStatus) {
        followUp = true;
        co_await repository->setMenuItemStatus(id, wanted);
        progress->serverStatus = wanted;
    }
    // The create or update reloaded the list before these requests ran, so it does not show their
    // effect yet.
    if (followUp && !alive.expired())
        co_await reloadMenuItemsIn(*c);
}

QCoro::Task<> saveExistingMenuItem(ProviderContainer &container, MenuItem opened, MenuItemDraft draft)
{
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const MenuItemFields &f = draft.fields;
    co_await c->notifier(menuItemsNotifierProvider)
        .editMenuItem(opened.id, f.categoryId, f.description, f.imageUrl, f.name, f.price);
    if (alive.expired())
        co_return;
    // The toggle derives its target from `opened`, the same copy compared here, so a list reloaded
    // by the edit above does not change the direction.
    if (draft.selling != opened.isActive())
        co_await c->notifier(menuItemsNotifierProvider).toggleMenuItemStatus(opened);
}

}  // namespace quoven
