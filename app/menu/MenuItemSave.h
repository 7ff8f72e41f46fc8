#pragma once

#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quoven {

class ProviderContainer;

// The item's own fields as the item dialog sends them (trimmed).
struct MenuItemFields
{
    QString categoryId;
    QString description;
    QString imageUrl;
    QString name;
    qint64 price = 0;
    bool operator==(const MenuItemFields &) const = default;
};

// What the item dialog holds when Save is pressed.
struct MenuItemDraft
{
    MenuItemFields fields;
    bool selling = true;
    QStringList groupIds;  // chip order
};

// The checks of Save, in order; the first failing one's message, none when
// the form may be sent. `priceText` is the price box's text; `adding` asks
// for a category.
std::optional<QString> menuItemFormError(const AppLocalizations &texts, const QString &name, const QString &priceText,
                                         const QString &description, const std::optional<QString> &categoryId,
                                         bool adding);

// The category dialog's name check: empty after trimming, or too long.
std::optional<QString> categoryNameError(const AppLocalizations &texts, const QString &name);

// What the server already holds of a new item from earlier Saves of the same
// dialog. A Save that failed after the create keeps it, so the next Save
// creates nothing: it updates the item only when a field changed since and
// sends only the steps not yet done.
struct NewMenuItemProgress
{
    QString createdId;  // "" until a create answered with an id
    MenuItemFields sentFields;  // what the create (or a later update) sent
    QStringList attachedGroupIds;  // attached to the created item, in order
    QString serverStatus = menuStatusActive;
    // The create went through but named no item: its groups and status
    // cannot follow, and another Save must not make a second item.
    bool createdWithoutId = false;
};

// A new item was created but its create answer named no id, while groups
// or the Selling switch still had to be sent.
struct MenuItemCreatedWithoutId : std::runtime_error
{
    MenuItemCreatedWithoutId() : std::runtime_error("missing created item id") {}
};

// Save of a new item: the create (or, once created, the update when a field
// changed), each chip's group attach in order, the status when Selling is
// off, then one more reload of the list when anything followed the create.
// Fails with the first failing request; a create answered without an id
// fails with MenuItemCreatedWithoutId when groups or a status still had to
// be sent, and so does every later Save of the same progress (nothing sent).
QCoro::Task<> saveNewMenuItem(ProviderContainer &container, std::shared_ptr<NewMenuItemProgress> progress,
                              MenuItemDraft draft);

// Save of an existing item: the update with every field, then the status
// when Selling differs from the item as it was opened.
QCoro::Task<> saveExistingMenuItem(ProviderContainer &container, MenuItem opened, MenuItemDraft draft);

// The menu item lists' reload outside the notifier (after a group change).
QCoro::Task<> reloadMenuItemsIn(ProviderContainer &container);

}  // namespace quoven
