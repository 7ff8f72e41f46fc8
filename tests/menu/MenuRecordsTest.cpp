/*
 * Checks how the menu record readers turn JSON objects into typed records, and which inputs they
 * refuse. A table row names a reader, gives a JSON text, says whether the read should succeed and
 * lists the fields to compare. menuRecordFields picks the reader by that name and flattens its
 * record into a QVariantMap, so one test body serves the different record types. A second table
 * sends whole replies through menuListRows and parseMenuItems to check how a list succeeds or
 * fails. A refused read arrives as a RecordParseFailure, which both test bodies catch and compare
 * with the row's reads flag.
 */
#include "core/session/SignedInUser.h"
#include "menu/MenuRecords.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QTest>

using namespace quoven;

namespace {

// The fields of one record as a map, so one table covers every reader.
QVariantMap menuRecordFields(const QString &reader, const QJsonObject &json)
{
    // The names compared here are the ones in the table's reader column; a new reader needs its
    // own branch, or its rows end in the qFatal below.
    if (reader == u"category") {
        const MenuCategory c = parseMenuCategory(json);
        return {{"id", c.id}, {"name", c.name}, {"sortOrder", c.sortOrder}, {"status", c.status}};
    }
    if (reader == u"item") {
        const MenuItem i = parseMenuItem(json);
        // The map leaves out has_recipe, which the reader nevertheless checks: a row can show a
        // wrong type there only through a failed read.
        return {{"id", i.id},
                {"categoryId", i.categoryId},
                {"name", i.name},
                {"description", i.description},
                {"imageUrl", i.imageUrl},
                {"price", i.price},
                {"status", i.status},
                {"optionGroupNames", i.optionGroupNames},
                {"optionGroupIds", i.optionGroupIds},
                {"lowStock", i.lowStock}};
    }
    if (reader == u"group") {
        const OptionGroup g = parseOptionGroup(json);
        // Options are reduced to their ids, in the record's order, so that a row can state them as
        // a plain string list. The other option fields are covered by the rows of the option
        // reader.
        QStringList optionIds;
        for (const MenuOption &o : g.options)
            optionIds.append(o.id);
        return {{"id", g.id},           {"name", g.name},         {"required", g.required},
                {"minSelect", g.minSelect}, {"maxSelect", g.maxSelect}, {"status", g.status},
                {"options", optionIds}};
    }
    if (reader == u"option") {
        const MenuOption o = parseMenuOption(json);
        return {{"id", o.id}, {"name", o.name}, {"priceDelta", o.priceDelta}, {"hasRecipe", o.hasRecipe}};
    }
    if (reader == u"optionRecipe") {
        const OptionRecipeLine l = parseOptionRecipeLine(json);
        return {{"id", l.id},
                {"inventoryItemId", l.inventoryItemId},
                {"quantityRequired", l.quantityRequired},
                {"consumeMode", l.consumeMode}};
    }
    if (reader == u"itemRecipe") {
        const MenuItemRecipeLine l = parseMenuItemRecipeLine(json);
        return {{"inventoryItemName", l.inventoryItemName}, {"quantityRequired", l.quantityRequired}};
    }
    if (reader == u"overview") {
        const RecipeOverviewItem r = parseRecipeOverviewItem(json);
        // The optional servings become the text "none" when unset, which keeps an unknown count
        // apart from a real zero: null gives "none", while 0 gives the number 0.
        return {{"itemId", r.itemId},
                {"ingredients", int(r.ingredients.size())},
                {"servings", r.servings ? QVariant(*r.servings) : QVariant(QStringLiteral("none"))},
                {"lowStock", r.lowStock}};
    }
    // Ends the test program instead of throwing, so a misspelt reader name cannot pass for a
    // refused record. It does not return, which is why no value follows.
    qFatal("unknown reader");
}

}  // namespace

// The readers of the menu records: defaults, cutting of whole numbers, and
// the type failures that fail a record and with it its list.
class MenuRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("json");
        // Where this is false the expected map stays empty, because the test body returns before
        // it compares fields.
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QVariantMap>("expected");  // a subset of the fields

        QTest::newRow("category of an id only")
            << "category" << QByteArray(R"({"id":"c1"})") << true
            << QVariantMap{{"name", ""}, {"sortOrder", 0}, {"status", "ACTIVE"}};
        // A fraction is cut, not rounded: 2.9 gives 2, where rounding would give 3.
        QTest::newRow("category sort order cut") << "category" << QByteArray(R"({"id":"c1","sort_order":2.9})") << true
                                                 << QVariantMap{{"sortOrder", 2}};
        // Cutting goes toward zero, so -3.7 gives -3; rounding down would give -4.
        QTest::newRow("negative sort order cut toward zero")
            << "category" << QByteArray(R"({"id":"c1","sort_order":-3.7})") << true << QVariantMap{{"sortOrder", -3}};
        // A null is read like an absent key and gets the same default, so the status becomes
        // ACTIVE and not an empty text.
        QTest::newRow("category nulls") << "category" << QByteArray(R"({"id":"c1","name":null,"status":null})") << true
                                        << QVariantMap{{"name", ""}, {"status", "ACTIVE"}};
        QTest::newRow("category without id") << "category" << QByteArray(R"({"name":"Trà"})") << false << QVariantMap{};
        // The number 7 is not turned into the text "7": an id of the wrong type fails the record.
        QTest::newRow("category numeric id") << "category" << QByteArray(R"({"id":7})") << false << QVariantMap{};
        // The same strictness the other way round: digits inside a text are not taken as a number.
        QTest::newRow("category sort order as text")
            << "category" << QByteArray(R"({"id":"c1","sort_order":"2"})") << false << QVariantMap{};

        // The price is a whole 64-bit number, so 15000.5 loses its half and gives 15000.
        QTest::newRow("item price cut") << "item" << QByteArray(R"({"id":"i1","price":15000.5})") << true
                                        << QVariantMap{{"price", qint64(15000)}};
        // The JSON carries a valid has_recipe and no other optional key, so the row shows the
        // defaults and also that a proper boolean there does no harm.
        QTest::newRow("item defaults")
            << "item" << QByteArray(R"({"id":"i1","has_recipe":true})") << true
            << QVariantMap{{"categoryId", ""},          {"imageUrl", ""},      {"price", qint64(0)},
                           {"status", "ACTIVE"},        {"lowStock", false},   {"optionGroupNames", QStringList{}},
                           {"optionGroupIds", QStringList{}}};
        // Names and ids come from two separate arrays, and each keeps the order it was sent in.
        QTest::newRow("item lists")
            << "item" << QByteArray(R"({"id":"i1","option_groups":["Cỡ ly","Đá"],"option_group_ids":["og-1","og-2"]})")
            << true
            << QVariantMap{{"optionGroupNames", QStringList{"Cỡ ly", "Đá"}}, {"optionGroupIds", QStringList{"og-1", "og-2"}}};
        QTest::newRow("item price as text") << "item" << QByteArray(R"({"id":"i1","price":"15000"})") << false
                                            << QVariantMap{};
        // Fails on a key the item map does not show: has_recipe must be a boolean when it is
        // present.
        QTest::newRow("item has_recipe as text")
            << "item" << QByteArray(R"({"id":"i1","has_recipe":"yes"})") << false << QVariantMap{};
        // A single text is not wrapped into a list of one.
        QTest::newRow("item option groups not a list")
            << "item" << QByteArray(R"({"id":"i1","option_groups":"Cỡ ly"})") << false << QVariantMap{};
        // The number 1 does not count as true.
        QTest::newRow("item low stock as number")
            << "item" << QByteArray(R"({"id":"i1","low_stock":1})") << false << QVariantMap{};

        QTest::newRow("group defaults") << "group" << QByteArray(R"({"id":"g1"})") << true
                                        << QVariantMap{{"required", false}, {"minSelect", 0}, {"maxSelect", 0},
                                                       {"status", "ACTIVE"}, {"options", QStringList{}}};
        // min_select is cut like the other whole numbers, from 1.7 to 1, and the nested options
        // keep their order.
        QTest::newRow("group rules cut")
            << "group" << QByteArray(R"({"id":"g1","min_select":1.7,"max_select":3,"options":[{"id":"o1"},{"id":"o2"}]})")
            << true << QVariantMap{{"minSelect", 1}, {"maxSelect", 3}, {"options", QStringList{"o1", "o2"}}};
        QTest::newRow("group option not an object")
            << "group" << QByteArray(R"({"id":"g1","options":["o1"]})") << false << QVariantMap{};
        // The failure of a nested option passes up: one option without an id fails the whole
        // group.
        QTest::newRow("group option without id")
            << "group" << QByteArray(R"({"id":"g1","options":[{"name":"Lớn"}]})") << false << QVariantMap{};

        // Unlike the item's price, an option's price difference is not cut: 2500.5 stays 2500.5.
        QTest::newRow("option fractional delta kept")
            << "option" << QByteArray(R"({"id":"o1","price_delta":2500.5})") << true << QVariantMap{{"priceDelta", 2500.5}};
        QTest::newRow("option negative delta") << "option" << QByteArray(R"({"id":"o1","price_delta":-5000})") << true
                                               << QVariantMap{{"priceDelta", -5000.0}, {"hasRecipe", false}};

        QTest::newRow("option recipe default mode")
            << "optionRecipe" << QByteArray(R"({"id":"l1","inventory_item_id":"inv-1"})") << true
            << QVariantMap{{"consumeMode", "ABSOLUTE"}, {"inventoryItemId", "inv-1"}};
        // A line that consumes by percentage may come without an inventory item; the id is then
        // empty and the record still reads.
        QTest::newRow("percentage line without ingredient")
            << "optionRecipe" << QByteArray(R"({"id":"l1","consume_mode":"PERCENT","quantity_required":30})") << true
            << QVariantMap{{"consumeMode", "PERCENT"}, {"inventoryItemId", ""}, {"quantityRequired", 30.0}};
        // option_id is not among the compared fields, yet a number in it fails the read.
        QTest::newRow("option recipe option id checked")
            << "optionRecipe" << QByteArray(R"({"id":"l1","option_id":5})") << false << QVariantMap{};

        // The id is required here although the compared fields of this reader do not include it.
        QTest::newRow("item recipe line without id")
            << "itemRecipe" << QByteArray(R"({"inventory_item_name":"Sữa"})") << false << QVariantMap{};
        QTest::newRow("item recipe line")
            << "itemRecipe" << QByteArray(R"({"id":"r1","inventory_item_name":"Sữa","quantity_required":12.5})") << true
            << QVariantMap{{"inventoryItemName", "Sữa"}, {"quantityRequired", 12.5}};

        // Null and zero are different answers: null leaves servings unset, and the next row shows
        // that 0 is kept as a value.
        QTest::newRow("overview servings null") << "overview" << QByteArray(R"({"item_id":"i1","servings":null})") << true
                                                << QVariantMap{{"servings", "none"}, {"ingredients", 0}};
        QTest::newRow("overview servings zero") << "overview" << QByteArray(R"({"item_id":"i1","servings":0})") << true
                                                << QVariantMap{{"servings", 0}};
        QTest::newRow("overview servings cut")
            << "overview" << QByteArray(R"({"item_id":"i1","servings":12.9,"ingredients":[{"name":"Sữa"}]})") << true
            << QVariantMap{{"servings", 12}, {"ingredients", 1}};
        // A plain id does not stand in for item_id, which is the key this reader requires.
        QTest::newRow("overview without item id") << "overview" << QByteArray(R"({"id":"i1"})") << false << QVariantMap{};
        QTest::newRow("overview category id checked")
            << "overview" << QByteArray(R"({"item_id":"i1","category_id":3})") << false << QVariantMap{};
    }
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(QVariantMap, expected);
        // A text that is not valid JSON gives an empty object here, so a mistyped row is read as a
        // record without keys.
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QVariantMap fields;
        try {
            fields = menuRecordFields(reader, object);
        } catch (const RecordParseFailure &) {
            // A throw is right only where the row expects one. The return matters as well, since
            // fields is still empty and must not reach the comparison.
            QVERIFY2(!reads, "the read failed");
            return;
        }
        QVERIFY2(reads, "the read should have failed");
        // Walks the expected map, not the record's, so a row checks just the fields it names.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(fields.value(it.key()), it.value());
    }

    void lists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QStringList>("ids");
        // An absent key and a null both mean an empty list, not a failure.
        QTest::newRow("list key absent") << QByteArray(R"({})") << true << QStringList{};
        QTest::newRow("list key null") << QByteArray(R"({"items":null})") << true << QStringList{};
        QTest::newRow("server order kept") << QByteArray(R"({"items":[{"id":"b"},{"id":"a"}]})") << true
                                           << QStringList{"b", "a"};
        // The bad element stands between two good ones to show that the list is not shortened to a
        // and c: it fails as a whole.
        QTest::newRow("one element without id fails the list")
            << QByteArray(R"({"items":[{"id":"a"},{"name":"x"},{"id":"c"}]})") << false << QStringList{};
        QTest::newRow("element not an object") << QByteArray(R"({"items":[{"id":"a"},"b"]})") << false << QStringList{};
        // An object under the key is refused, even though it looks like one valid row.
        QTest::newRow("list key not a list") << QByteArray(R"({"items":{"id":"a"}})") << false << QStringList{};
    }
    void lists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, reads);
        QFETCH(QStringList, ids);
        try {
            // Two steps may throw here: menuListRows takes the rows out of the reply and
            // parseMenuItems reads them. The handler below treats both alike, so a row does not
            // tell which step refused it.
            const QList<MenuItem> items =
                parseMenuItems(menuListRows(QJsonDocument::fromJson(reply).object(), QStringLiteral("items")));
            QVERIFY(reads);
            QStringList got;
            for (const MenuItem &item : items)
                got.append(item.id);
            // Compared as ordered lists, which is what makes the row with b before a meaningful.
            QCOMPARE(got, ids);
        } catch (const RecordParseFailure &) {
            QVERIFY(!reads);
        }
    }
};

// The class carries Q_OBJECT and lives in a .cpp, so the moc result is included below it; without
// that its meta-object code would be missing at link time.
QUOVEN_TEST(MenuRecordsTest)
#include "MenuRecordsTest.moc"
