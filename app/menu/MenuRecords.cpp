#include "menu/MenuRecords.h"

#include "core/net/JsonTextWalk.h"
#include "core/session/SignedInUser.h"

#include <QHash>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace quoven {

namespace {

// Reading rules shared by every menu record. `record` names the record in
// the failure text (never shown to the user; friendlyError has its own).
[[noreturn]] void failMenuRead(const char *record, const QString &key, const char *expected)
{
    throw RecordParseFailure(QStringLiteral("%1: \"%2\" is not %3")
                                 .arg(QLatin1String(record), key, QLatin1String(expected))
                                 .toStdString());
}

bool menuValueAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

QString menuRequiredText(const QJsonObject &json, const QString &key, const char *record)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        failMenuRead(record, key, "a text");
    return value.toString();
}

QString menuText(const QJsonObject &json, const QString &key, const char *record, const QString &fallback = {})
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return fallback;
    if (!value.isString())
        failMenuRead(record, key, "a text");
    return value.toString();
}

// A JSON number cut toward zero (12.9 -> 12, -3.7 -> -3). Values beyond the
// range are held at its ends rather than wrapped.
template<class Int>
Int menuWholeNumber(const QJsonObject &json, const QString &key, const char *record, Int fallback = 0)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return fallback;
    if (!value.isDouble())
        failMenuRead(record, key, "a number");
    const double cut = std::trunc(value.toDouble());
    if (cut >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (cut <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(cut);
}

std::optional<int> menuWholeNumberOrNone(const QJsonObject &json, const QString &key, const char *record)
{
    if (menuValueAbsent(json.value(key)))
        return std::nullopt;
    return menuWholeNumber<int>(json, key, record);
}

double menuNumber(const QJsonObject &json, const QString &key, const char *record)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return 0;
    if (!value.isDouble())
        failMenuRead(record, key, "a number");
    return value.toDouble();
}

// A recipe quantity and, from the value alone, whether it is a real: a
// fraction shows it; a whole value may still have been written "18.0".
double menuQuantity(const QJsonObject &json, const char *record, bool *isReal)
{
    const double value = menuNumber(json, QStringLiteral("quantity_required"), record);
    *isReal = std::isfinite(value) && value != std::trunc(value);
    return value;
}

bool menuFlag(const QJsonObject &json, const QString &key, const char *record, bool fallback = false)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return fallback;
    if (!value.isBool())
        failMenuRead(record, key, "a flag");
    return value.toBool();
}

QJsonArray menuArray(const QJsonObject &json, const QString &key, const char *record)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return {};
    if (!value.isArray())
        failMenuRead(record, key, "a list");
    return value.toArray();
}

// Names and ids of attached groups are only ever shown or sent as texts; an
// element of another type becomes "" rather than failing the whole menu.
QStringList menuTextList(const QJsonObject &json, const QString &key, const char *record)
{
    QStringList texts;
    for (const QJsonValue &element : menuArray(json, key, record))
        texts.append(element.isString() ? element.toString() : QString());
    return texts;
}

template<class T>
QList<T> menuRecordList(const QJsonArray &rows, T (*parse)(const QJsonObject &), const char *record)
{
    QList<T> records;
    records.reserve(rows.size());
    for (const QJsonValue &row : rows) {
        if (!row.isObject())
            throw RecordParseFailure(QStringLiteral("%1: list element is not an object")
                                         .arg(QLatin1String(record))
                                         .toStdString());
        records.append(parse(row.toObject()));
    }
    return records;
}

}  // namespace

// Keys are read in the server's documented order, so the first bad key is
// the one named in the failure.

MenuCategory parseMenuCategory(const QJsonObject &json)
{
    constexpr const char *record = "menu category";
    MenuCategory category;
    category.id = menuRequiredText(json, QStringLiteral("id"), record);
    category.name = menuText(json, QStringLiteral("name"), record);
    category.sortOrder = menuWholeNumber<int>(json, QStringLiteral("sort_order"), record);
    category.status = menuText(json, QStringLiteral("status"), record, menuStatusActive);
    return category;
}

MenuItem parseMenuItem(const QJsonObject &json)
{
    constexpr const char *record = "menu item";
    MenuItem item;
    item.id = menuRequiredText(json, QStringLiteral("id"), record);
    item.categoryId = menuText(json, QStringLiteral("category_id"), record);
    item.name = menuText(json, QStringLiteral("name"), record);
    item.description = menuText(json, QStringLiteral("description"), record);
    item.imageUrl = menuText(json, QStringLiteral("image_url"), record);
    item.price = menuWholeNumber<qint64>(json, QStringLiteral("price"), record);
    item.status = menuText(json, QStringLiteral("status"), record, menuStatusActive);
    item.optionGroupNames = menuTextList(json, QStringLiteral("option_groups"), record);
    item.optionGroupIds = menuTextList(json, QStringLiteral("option_group_ids"), record);
    menuFlag(json, QStringLiteral("has_recipe"), record);  // checked, not kept
    item.lowStock = menuFlag(json, QStringLiteral("low_stock"), record);
    return item;
}

MenuOption parseMenuOption(const QJsonObject &json)
{
    constexpr const char *record = "menu option";
    MenuOption option;
    option.id = menuRequiredText(json, QStringLiteral("id"), record);
    option.name = menuText(json, QStringLiteral("name"), record);
    option.priceDelta = menuNumber(json, QStringLiteral("price_delta"), record);
    option.hasRecipe = menuFlag(json, QStringLiteral("has_recipe"), record);
    return option;
}

OptionGroup parseOptionGroup(const QJsonObject &json)
{
    constexpr const char *record = "option group";
    OptionGroup group;
    group.id = menuRequiredText(json, QStringLiteral("id"), record);
    group.name = menuText(json, QStringLiteral("name"), record);
    group.required = menuFlag(json, QStringLiteral("required"), record);
    group.minSelect = menuWholeNumber<int>(json, QStringLiteral("min_select"), record);
    group.maxSelect = menuWholeNumber<int>(json, QStringLiteral("max_select"), record);
    group.status = menuText(json, QStringLiteral("status"), record, menuStatusActive);
    group.options = menuRecordList(menuArray(json, QStringLiteral("options"), record), &parseMenuOption, record);
    return group;
}

OptionRecipeLine parseOptionRecipeLine(const QJsonObject &json)
{
    constexpr const char *record = "option recipe line";
    OptionRecipeLine line;
    line.id = menuRequiredText(json, QStringLiteral("id"), record);
    menuText(json, QStringLiteral("option_id"), record);  // checked, not kept
    line.inventoryItemId = menuText(json, QStringLiteral("inventory_item_id"), record);
    line.inventoryItemName = menuText(json, QStringLiteral("inventory_item_name"), record);
    line.inventoryItemUnit = menuText(json, QStringLiteral("inventory_item_unit"), record);
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    line.consumeMode = menuText(json, QStringLiteral("consume_mode"), record, consumeModeAbsolute);
    return line;
}

MenuItemRecipeLine parseMenuItemRecipeLine(const QJsonObject &json)
{
    constexpr const char *record = "item recipe line";
    MenuItemRecipeLine line;
    menuRequiredText(json, QStringLiteral("id"), record);         // required, not kept
    menuText(json, QStringLiteral("inventory_item_id"), record);  // checked, not kept
    line.inventoryItemName = menuText(json, QStringLiteral("inventory_item_name"), record);
    line.inventoryItemUnit = menuText(json, QStringLiteral("inventory_item_unit"), record);
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    return line;
}

RecipeIngredientLine parseRecipeIngredientLine(const QJsonObject &json)
{
    constexpr const char *record = "recipe ingredient";
    RecipeIngredientLine line;
    line.name = menuText(json, QStringLiteral("name"), record);
    line.unit = menuText(json, QStringLiteral("unit"), record);
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    return line;
}

RecipeOverviewItem parseRecipeOverviewItem(const QJsonObject &json)
{
    constexpr const char *record = "recipe overview row";
    RecipeOverviewItem row;
    row.itemId = menuRequiredText(json, QStringLiteral("item_id"), record);
    row.itemName = menuText(json, QStringLiteral("item_name"), record);
    menuText(json, QStringLiteral("category_id"), record);  // checked, not kept
    row.ingredients = menuRecordList(menuArray(json, QStringLiteral("ingredients"), record),
                                     &parseRecipeIngredientLine, record);
    row.servings = menuWholeNumberOrNone(json, QStringLiteral("servings"), record);
    row.lowStock = menuFlag(json, QStringLiteral("low_stock"), record);
    return row;
}

QJsonArray menuListRows(const QJsonObject &reply, const QString &key)
{
    return menuArray(reply, key, "menu reply");
}

QList<MenuCategory> parseMenuCategories(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseMenuCategory, "menu categories");
}

QList<MenuItem> parseMenuItems(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseMenuItem, "menu items");
}

QList<OptionGroup> parseOptionGroups(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseOptionGroup, "option groups");
}

QList<RecipeOverviewItem> parseRecipeOverviewItems(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseRecipeOverviewItem, "recipes overview");
}

QList<OptionRecipeLine> parseOptionRecipeLines(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseOptionRecipeLine, "option recipes");
}

QList<MenuItemRecipeLine> parseMenuItemRecipeLines(const QJsonArray &rows)
{
    return menuRecordList(rows, &parseMenuItemRecipeLine, "item recipes");
}

namespace {

// Element index (and index inside the element's "ingredients" when
// `nestedKey` is given) -> whether the quantity there was written as a real.
using MenuQuantityForms = QHash<QPair<qsizetype, qsizetype>, bool>;

MenuQuantityForms menuQuantityFormsOf(const QByteArray &body, QStringView listKey, QStringView nestedKey)
{
    MenuQuantityForms forms;
    const qsizetype depth = nestedKey.isEmpty() ? 3 : 5;
    const bool walked = walkJsonText(body, [&](const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView raw) {
        if (path.isEmpty() || !path.at(0).isKey(listKey))
            return;
        if (path.size() == 1) {
            forms.clear();  // a repeated list key: the parsed reply keeps the last
            return;
        }
        if (kind != JsonTextKind::number || path.size() != depth || !path.at(1).isIndex()
            || !path.last().isKey(u"quantity_required"))
            return;
        if (depth == 3) {
            forms.insert({path.at(1).index, -1}, jsonNumberWrittenAsReal(raw));
        } else if (path.at(2).isKey(nestedKey) && path.at(3).isIndex()) {
            forms.insert({path.at(1).index, path.at(3).index}, jsonNumberWrittenAsReal(raw));
        }
    });
    return walked ? forms : MenuQuantityForms();
}

template<class Line>
void markMenuQuantityForm(Line &line, const MenuQuantityForms &forms, qsizetype row, qsizetype inner)
{
    const auto found = forms.constFind({row, inner});
    if (found != forms.constEnd())
        line.quantityIsReal = line.quantityIsReal || *found;
}

template<class Line>
QList<Line> menuLinesFromReply(const QJsonObject &reply, const QByteArray &body, QList<Line> (*parse)(const QJsonArray &))
{
    QList<Line> lines = parse(menuListRows(reply, QStringLiteral("recipes")));
    const MenuQuantityForms forms = menuQuantityFormsOf(body, u"recipes", {});
    for (qsizetype i = 0; i < lines.size(); ++i)
        markMenuQuantityForm(lines[i], forms, i, -1);
    return lines;
}

}  // namespace

QList<OptionRecipeLine> optionRecipeLinesFromReply(const QJsonObject &reply, const QByteArray &body)
{
    return menuLinesFromReply(reply, body, &parseOptionRecipeLines);
}

QList<MenuItemRecipeLine> itemRecipeLinesFromReply(const QJsonObject &reply, const QByteArray &body)
{
    return menuLinesFromReply(reply, body, &parseMenuItemRecipeLines);
}

QList<RecipeOverviewItem> recipesOverviewFromReply(const QJsonObject &reply, const QByteArray &body)
{
    QList<RecipeOverviewItem> rows = parseRecipeOverviewItems(menuListRows(reply, QStringLiteral("rows")));
    const MenuQuantityForms forms = menuQuantityFormsOf(body, u"rows", u"ingredients");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype j = 0; j < rows[i].ingredients.size(); ++j)
            markMenuQuantityForm(rows[i].ingredients[j], forms, i, j);
    }
    return rows;
}

}  // namespace quoven
