#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The store's menu as the server sends it. Read-only once read; no record is
// ever sent back whole (the edit requests send their own keys). The records
// have no equality on purpose: two reads of one reply are two records.
//
// Every reader fails with RecordParseFailure when a key holds a value of the
// wrong JSON type or a required id is missing; the read of a list fails with
// its first bad element.

inline const QString menuStatusActive = QStringLiteral("ACTIVE");
inline const QString menuStatusInactive = QStringLiteral("INACTIVE");
inline const QString consumeModeAbsolute = QStringLiteral("ABSOLUTE");
inline const QString consumeModePercent = QStringLiteral("PERCENT");

struct MenuCategory
{
    QString id;
    QString name;
    int sortOrder = 0;  // the server orders the list; kept for the editors
    QString status = menuStatusActive;

    bool isActive() const { return status == menuStatusActive; }
};

struct MenuItem
{
    QString id;
    QString categoryId;
    QString name;
    QString description;
    QString imageUrl;  // "" when the dish has no picture
    qint64 price = 0;  // whole đồng
    QString status = menuStatusActive;
    QStringList optionGroupNames;  // for display only
    QStringList optionGroupIds;
    bool lowStock = false;

    bool isActive() const { return status == menuStatusActive; }
};

struct MenuOption
{
    QString id;
    QString name;
    double priceDelta = 0;  // đồng added to the item's price, may be negative
    bool hasRecipe = false;
};

struct OptionGroup
{
    QString id;
    QString name;
    bool required = false;
    int minSelect = 0;
    int maxSelect = 0;
    QString status = menuStatusActive;
    QList<MenuOption> options;  // server order
};

// What choosing an option takes from stock.
struct OptionRecipeLine
{
    QString id;
    QString inventoryItemId;  // "" for a percentage line
    QString inventoryItemName;
    QString inventoryItemUnit;
    double quantityRequired = 0;  // in the item's unit, or the percentage
    bool quantityIsReal = false;  // see quantityIsReal below
    QString consumeMode = consumeModeAbsolute;
};

// quantityIsReal on a recipe or consumption line: the quantity was written as
// a real ("18.0", "1e2") rather than as an integer ("18"). A parsed reply
// keeps 18.0 as the whole number 18, so a reader given only the object marks
// just the quantities with a fraction; the reply readers below take the rest
// from the reply's text.

// One ingredient of a dish's recipe.
struct MenuItemRecipeLine
{
    QString inventoryItemName;
    QString inventoryItemUnit;
    double quantityRequired = 0;  // per serving
    bool quantityIsReal = false;
};

struct RecipeIngredientLine
{
    QString name;
    QString unit;
    double quantityRequired = 0;
    bool quantityIsReal = false;
};

// One row of the recipes overview.
struct RecipeOverviewItem
{
    QString itemId;
    QString itemName;
    QList<RecipeIngredientLine> ingredients;  // empty: no recipe yet
    std::optional<int> servings;  // none when the dish deducts no stock
    bool lowStock = false;
};

MenuCategory parseMenuCategory(const QJsonObject &json);
MenuItem parseMenuItem(const QJsonObject &json);
OptionGroup parseOptionGroup(const QJsonObject &json);
MenuOption parseMenuOption(const QJsonObject &json);
OptionRecipeLine parseOptionRecipeLine(const QJsonObject &json);
MenuItemRecipeLine parseMenuItemRecipeLine(const QJsonObject &json);
RecipeOverviewItem parseRecipeOverviewItem(const QJsonObject &json);
RecipeIngredientLine parseRecipeIngredientLine(const QJsonObject &json);

// The array under `key` of a list reply: empty when the key is absent or
// null; any other non-array value fails.
QJsonArray menuListRows(const QJsonObject &reply, const QString &key);

// Each element read with its record's reader, in order; an element that is
// not an object fails the whole list.
QList<MenuCategory> parseMenuCategories(const QJsonArray &rows);
QList<MenuItem> parseMenuItems(const QJsonArray &rows);
QList<OptionGroup> parseOptionGroups(const QJsonArray &rows);
QList<RecipeOverviewItem> parseRecipeOverviewItems(const QJsonArray &rows);
QList<OptionRecipeLine> parseOptionRecipeLines(const QJsonArray &rows);
QList<MenuItemRecipeLine> parseMenuItemRecipeLines(const QJsonArray &rows);

// The recipe and consumption list replies ("recipes", "rows"), read with how
// each quantity was written in `body`, the reply's text. Text that does not
// walk as JSON leaves the marks of the parsed values alone.
QList<OptionRecipeLine> optionRecipeLinesFromReply(const QJsonObject &reply, const QByteArray &body);
QList<MenuItemRecipeLine> itemRecipeLinesFromReply(const QJsonObject &reply, const QByteArray &body);
QList<RecipeOverviewItem> recipesOverviewFromReply(const QJsonObject &reply, const QByteArray &body);

}  // namespace quoven
