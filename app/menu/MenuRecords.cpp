/*
 * Turns the server's menu JSON into records in two layers: small typed readers that decide between
 * fallback and failure, and one parser per record built from them. A wrong type throws
 * RecordParseFailure, which passes through the list readers, so no partial list comes out. For
 * recipe quantities there is a second pass over the reply's text, because the parsed value no
 * longer tells 18 from 18.0. That pass finds its record by position, so the lists must keep one
 * record per array element, in order.
 */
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
[[noreturn]] void failMenuRead(const char *record, QLatin1StringView key, const char *expected)
{
    // For a price sent as text the message reads: menu item: "price" is not a number.
    throw RecordParseFailure(QStringLiteral("%1: \"%2\" is not %3")
                                 .arg(QLatin1String(record), key, QLatin1String(expected))
                                 .toStdString());
}

// QJsonObject::value gives Undefined for a missing key, so a missing key and an explicit null are
// treated alike by the readers that use this.
bool menuValueAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// A missing or null key fails here as well, since neither is a string. An empty string is a string
// and passes.
QString menuRequiredText(const QJsonObject &json, QLatin1StringView key, const char *record)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        failMenuRead(record, key, "a text");
    return value.toString();
}

// The fallback stands in for a missing or null key only. An empty text is kept as "", so a status
// sent as "" does not become ACTIVE.
QString menuText(const QJsonObject &json, QLatin1StringView key, const char *record, const QString &fallback = {})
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
Int menuWholeNumber(const QJsonObject &json, QLatin1StringView key, const char *record, Int fallback = 0)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return fallback;
    // isDouble is true for whole JSON numbers too. A number sent as text, such as "12", fails.
    if (!value.isDouble())
        failMenuRead(record, key, "a number");
    const double cut = std::trunc(value.toDouble());
    // Both ends are tested before the cast, because converting an out-of-range double to an
    // integer is undefined in C++. For int, 3000000000 gives 2147483647. For qint64 the maximum
    // rounds up to 2^63 as a double, so the comparison must be >= and not >, or 2^63 itself would
    // reach the cast.
    if (cut >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (cut <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(cut);
}

std::optional<int> menuWholeNumberOrNone(const QJsonObject &json, QLatin1StringView key, const char *record)
{
    // Keeps "not given" apart from zero: a missing or null key gives none, while 0 gives 0. Other
    // values follow the cutting and range rules of menuWholeNumber.
    if (menuValueAbsent(json.value(key)))
        return std::nullopt;
    return menuWholeNumber<int>(json, key, record);
}

// Keeps the fraction and the sign, unlike menuWholeNumber. A missing or null key counts as 0.
double menuNumber(const QJsonObject &json, QLatin1StringView key, const char *record)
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
    // 0.5 is marked as real, 18 and 18.0 are not. The isfinite test matters for NaN, which is
    // unequal to itself and would otherwise be marked.
    const double value = menuNumber(json, QLatin1StringView("quantity_required"), record);
    *isReal = std::isfinite(value) && value != std::trunc(value);
    return value;
}

// Takes JSON true and false only; 0, 1 or "true" fail instead of being converted.
bool menuFlag(const QJsonObject &json, QLatin1StringView key, const char *record, bool fallback = false)
{
    const QJsonValue value = json.value(key);
    if (menuValueAbsent(value))
        return fallback;
    if (!value.isBool())
        failMenuRead(record, key, "a flag");
    return value.toBool();
}

// A missing or null list counts as empty, so a record without options or ingredients still reads.
QJsonArray menuArray(const QJsonObject &json, QLatin1StringView key, const char *record)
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
QStringList menuTextList(const QJsonObject &json, QLatin1StringView key, const char *record)
{
    QStringList texts;
    // An odd element keeps its place as "", so positions do not shift: ["a", 5, "b"] gives "a",
    // "", "b". A value that is not a list at all still fails in menuArray.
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
        // toObject() on another type would give an empty object. For records with a required id
        // that would be reported as a missing id, and for a recipe ingredient, which requires no
        // key, it would pass as a blank line.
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
    category.id = menuRequiredText(json, QLatin1StringView("id"), record);
    category.name = menuText(json, QLatin1StringView("name"), record);
    category.sortOrder = menuWholeNumber<int>(json, QLatin1StringView("sort_order"), record);
    // A category sent without a status counts as active, since the fallback is menuStatusActive.
    category.status = menuText(json, QLatin1StringView("status"), record, menuStatusActive);
    return category;
}

MenuItem parseMenuItem(const QJsonObject &json)
{
    constexpr const char *record = "menu item";
    MenuItem item;
    item.id = menuRequiredText(json, QLatin1StringView("id"), record);
    item.categoryId = menuText(json, QLatin1StringView("category_id"), record);
    item.name = menuText(json, QLatin1StringView("name"), record);
    item.description = menuText(json, QLatin1StringView("description"), record);
    item.imageUrl = menuText(json, QLatin1StringView("image_url"), record);
    // Read as qint64 and cut toward zero, so 45000.9 becomes 45000. The value passes through a
    // double, which is exact for whole numbers up to 2^53.
    item.price = menuWholeNumber<qint64>(json, QLatin1StringView("price"), record);
    item.status = menuText(json, QLatin1StringView("status"), record, menuStatusActive);
    item.optionGroupNames = menuTextList(json, QLatin1StringView("option_groups"), record);
    item.optionGroupIds = menuTextList(json, QLatin1StringView("option_group_ids"), record);
    menuFlag(json, QLatin1StringView("has_recipe"), record);  // checked, not kept
    item.lowStock = menuFlag(json, QLatin1StringView("low_stock"), record);
    return item;
}

MenuOption parseMenuOption(const QJsonObject &json)
{
    constexpr const char *record = "menu option";
    MenuOption option;
    option.id = menuRequiredText(json, QLatin1StringView("id"), record);
    option.name = menuText(json, QLatin1StringView("name"), record);
    // Read as a plain number, so -5000 stays negative and a fraction is kept, while an item's
    // price is cut to a whole number.
    option.priceDelta = menuNumber(json, QLatin1StringView("price_delta"), record);
    option.hasRecipe = menuFlag(json, QLatin1StringView("has_recipe"), record);
    return option;
}

OptionGroup parseOptionGroup(const QJsonObject &json)
{
    constexpr const char *record = "option group";
    OptionGroup group;
    group.id = menuRequiredText(json, QLatin1StringView("id"), record);
    group.name = menuText(json, QLatin1StringView("name"), record);
    group.required = menuFlag(json, QLatin1StringView("required"), record);
    group.minSelect = menuWholeNumber<int>(json, QLatin1StringView("min_select"), record);
    group.maxSelect = menuWholeNumber<int>(json, QLatin1StringView("max_select"), record);
    group.status = menuText(json, QLatin1StringView("status"), record, menuStatusActive);
    // One bad option fails the whole group. A bad key inside an option is reported under "menu
    // option", an element that is not an object under "option group".
    group.options = menuRecordList(menuArray(json, QLatin1StringView("options"), record), &parseMenuOption, record);
    return group;
}

OptionRecipeLine parseOptionRecipeLine(const QJsonObject &json)
{
    constexpr const char *record = "option recipe line";
    OptionRecipeLine line;
    line.id = menuRequiredText(json, QLatin1StringView("id"), record);
    menuText(json, QLatin1StringView("option_id"), record);  // checked, not kept
    line.inventoryItemId = menuText(json, QLatin1StringView("inventory_item_id"), record);
    line.inventoryItemName = menuText(json, QLatin1StringView("inventory_item_name"), record);
    line.inventoryItemUnit = menuText(json, QLatin1StringView("inventory_item_unit"), record);
    // The mark set here rests on the parsed value alone; optionRecipeLinesFromReply may raise it
    // later from the reply's text.
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    line.consumeMode = menuText(json, QLatin1StringView("consume_mode"), record, consumeModeAbsolute);
    return line;
}

MenuItemRecipeLine parseMenuItemRecipeLine(const QJsonObject &json)
{
    constexpr const char *record = "item recipe line";
    MenuItemRecipeLine line;
    menuRequiredText(json, QLatin1StringView("id"), record);         // required, not kept
    menuText(json, QLatin1StringView("inventory_item_id"), record);  // checked, not kept
    line.inventoryItemName = menuText(json, QLatin1StringView("inventory_item_name"), record);
    line.inventoryItemUnit = menuText(json, QLatin1StringView("inventory_item_unit"), record);
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    return line;
}

// No key is required here: an empty object gives a line with no name, no unit and quantity 0.
RecipeIngredientLine parseRecipeIngredientLine(const QJsonObject &json)
{
    constexpr const char *record = "recipe ingredient";
    RecipeIngredientLine line;
    line.name = menuText(json, QLatin1StringView("name"), record);
    line.unit = menuText(json, QLatin1StringView("unit"), record);
    line.quantityRequired = menuQuantity(json, record, &line.quantityIsReal);
    return line;
}

RecipeOverviewItem parseRecipeOverviewItem(const QJsonObject &json)
{
    constexpr const char *record = "recipe overview row";
    RecipeOverviewItem row;
    row.itemId = menuRequiredText(json, QLatin1StringView("item_id"), record);
    row.itemName = menuText(json, QLatin1StringView("item_name"), record);
    menuText(json, QLatin1StringView("category_id"), record);  // checked, not kept
    // Each array element gives one ingredient at the same index, which recipesOverviewFromReply
    // relies on when it matches quantities by position.
    row.ingredients = menuRecordList(menuArray(json, QLatin1StringView("ingredients"), record),
                                     &parseRecipeIngredientLine, record);
    // A missing or null count stays empty and does not turn into 0 servings.
    row.servings = menuWholeNumberOrNone(json, QLatin1StringView("servings"), record);
    row.lowStock = menuFlag(json, QLatin1StringView("low_stock"), record);
    return row;
}

QJsonArray menuListRows(const QJsonObject &reply, const QString &key)
{
    // The view passed on the next line points into these bytes, so they need a named variable that
    // lives through the call. Characters outside Latin-1 would not survive the conversion, so keys
    // have to stay within it.
    const QByteArray name = key.toLatin1();
    return menuArray(reply, QLatin1StringView(name), "menu reply");
}

QList<MenuCategory> parseMenuCategories(const QJsonArray &rows)
{
    // The name given here shows up only when an element is not an object; a bad key inside a
    // category is reported under the record's own name.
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

// Walks the raw text once and notes how each quantity_required under listKey was written. Numbers
// elsewhere in the reply are ignored, so other keys and other lists leave no entries.
MenuQuantityForms menuQuantityFormsOf(const QByteArray &body, QStringView listKey, QStringView nestedKey)
{
    MenuQuantityForms forms;
    // The path of recipes[2].quantity_required has three parts: key, index, key. That of
    // rows[1].ingredients[0].quantity_required has five.
    const qsizetype depth = nestedKey.isEmpty() ? 3 : 5;
    const bool walked = walkJsonText(body, [&](const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView raw) {
        // The emptiness test has to come first, because at(0) on an empty path is out of range.
        if (path.isEmpty() || !path.at(0).isKey(listKey))
            return;
        if (path.size() == 1) {
            forms.clear();  // a repeated list key: the parsed reply keeps the last
            return;
        }
        // The length is checked before the parts are looked at, so at(1), last() and, for the
        // nested form, at(2) and at(3) stay within the path.
        if (kind != JsonTextKind::number || path.size() != depth || !path.at(1).isIndex()
            || !path.last().isKey(u"quantity_required"))
            return;
        if (depth == 3) {
            // -1 fills the inner index of a flat list, and markMenuQuantityForm must be called
            // with the same -1 to find it. insert replaces an earlier entry, so a repeated
            // quantity_required within one row leaves the last form seen.
            forms.insert({path.at(1).index, -1}, jsonNumberWrittenAsReal(raw));
        } else if (path.at(2).isKey(nestedKey) && path.at(3).isIndex()) {
            forms.insert({path.at(1).index, path.at(3).index}, jsonNumberWrittenAsReal(raw));
        }
    });
    // When the walk fails, entries gathered up to that point are thrown away, so a reply is never
    // marked halfway.
    return walked ? forms : MenuQuantityForms();
}

template<class Line>
void markMenuQuantityForm(Line &line, const MenuQuantityForms &forms, qsizetype row, qsizetype inner)
{
    // A position without an entry leaves the line as it was. The text can raise the mark but not
    // clear it: 18.0 parses as false and becomes true here, while 0.5 is true already and stays
    // so.
    const auto found = forms.constFind({row, inner});
    if (found != forms.constEnd())
        line.quantityIsReal = line.quantityIsReal || *found;
}

template<class Line>
QList<Line> menuLinesFromReply(const QJsonObject &reply, const QByteArray &body, QList<Line> (*parse)(const QJsonArray &))
{
    // The records are parsed first, so a reply with a bad element throws before its text is
    // walked.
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

// The nested counterpart of menuLinesFromReply: the text is walked once for the whole reply, then
// each ingredient is looked up by row and place. A quantity written 2.0 in the first ingredient of
// the second row is stored under {1, 0} and marks rows[1].ingredients[0].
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
