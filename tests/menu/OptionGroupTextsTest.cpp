/*
 * Checks the text, parsing and list functions behind the option group and portioning views by
 * calling them directly, with no server, window or fixture. Most tests are QtTest tables: a _data
 * slot lists the rows and the slot of the same name runs once for each. The quantity tests pass
 * the raw reply bytes next to the parsed object, because parsed numbers no longer tell 18.0 from
 * 18. The tests share no state, so their order does not matter.
 */
#include "core/texts/AppTexts.h"
#include "menu/ConsumptionLines.h"
#include "menu/MenuRecords.h"
#include "menu/OptionGroupTexts.h"
#include "menu/ui/OptionConsumptionDialog.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quoven;

namespace {

// Any name other than "en" gives the Vietnamese texts, so a misspelt language in a row shows up as
// a wrong text and not as an error.
AppLocalizations textsIn(const QString &language)
{
    if (language == u"en")
        return AppLocalizationsEn();
    return AppLocalizationsVi();
}

// Goes through the real parser, so the rows can be written the way the server sends them. Bytes
// that are not valid JSON give an empty object, and so an item without name or ingredients.
RecipeOverviewItem overviewOf(const QByteArray &json)
{
    return parseRecipeOverviewItem(QJsonDocument::fromJson(json).object());
}

}  // namespace

// The option group and portioning texts: price differences, selection
// rules, quantities as the server wrote them and as typed, overview texts.
class OptionGroupTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void priceDelta_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // No difference gives an empty text, not "+0".
        QTest::newRow("zero") << 0.0 << "";
        // A multiple of 1000 is shortened: 5000 becomes "+5k". The sign is written for increases
        // too.
        QTest::newRow("whole thousands") << 5000.0 << "+5k";
        QTest::newRow("negative thousands") << -2000.0 << "-2k";
        // 2500 is not a multiple of 1000, so it is written in full with a point between the
        // thousands and the currency sign.
        QTest::newRow("not thousands") << 2500.0 << "+2.500đ";
        QTest::newRow("below a thousand") << 500.0 << "+500đ";
        // The same choice holds below zero: -2000 gives "-2k", while -1500 gives "-1.500đ".
        QTest::newRow("negative odd") << -1500.0 << "-1.500đ";
        QTest::newRow("large") << 120000.0 << "+120k";
    }
    void priceDelta()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(formatPriceDelta(amount), text);
    }

    void rule_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("text");
        // Equal limits read as an exact number.
        QTest::newRow("vi exactly") << "vi" << 1 << 1 << "chọn đúng 1";
        QTest::newRow("en exactly") << "en" << 2 << 2 << "pick exactly 2";
        // A minimum of 0 under a larger maximum names the maximum alone.
        QTest::newRow("vi up to") << "vi" << 0 << 3 << "tối đa 3";
        QTest::newRow("en up to") << "en" << 0 << 3 << "up to 3";
        // Other pairs are written as a range with an en dash, not a hyphen.
        QTest::newRow("vi range") << "vi" << 1 << 3 << "1–3 chọn";
        QTest::newRow("en range") << "en" << 1 << 3 << "1–3 choose";
        // The text shows the limits as they are, even the wrong way round, and neither swaps nor
        // refuses them. Refusing is the work of optionGroupRuleProblem.
        QTest::newRow("en min above max") << "en" << 2 << 1 << "2–1 choose";
    }
    void rule()
    {
        QFETCH(QString, language);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, text);
        OptionGroup group;
        group.minSelect = min;
        group.maxSelect = max;
        QCOMPARE(optionGroupRule(textsIn(language), group), text);
    }

    // A null result means the rule holds; otherwise the result is the message to show, in the
    // language given. Equal limits, as in 1 and 1, are accepted.
    void ruleProblem()
    {
        QCOMPARE(optionGroupRuleProblem(AppLocalizationsVi(), 2, 1),
                 std::optional<QString>(QStringLiteral("Chọn tối thiểu không được lớn hơn chọn tối đa.")));
        QCOMPARE(optionGroupRuleProblem(AppLocalizationsEn(), 3, 2),
                 std::optional<QString>(QStringLiteral("Min select cannot be more than Max select.")));
        QCOMPARE(optionGroupRuleProblem(AppLocalizationsEn(), 1, 1), std::nullopt);
        // Emptied fields read as 0 and 1.
        QCOMPARE(optionSelectNumber(QStringLiteral(""), 0), 0);
        // The second argument is the value for a text that is empty or blank, here 1 for the
        // maximum.
        QCOMPARE(optionSelectNumber(QStringLiteral("  "), 1), 1);
        // Blanks around the digits are dropped, and the fallback is not used when a number is
        // there.
        QCOMPARE(optionSelectNumber(QStringLiteral(" 4 "), 1), 4);
    }

    // How a typed quantity is read: the comma counts as a point in the
    // option forms and makes the text unreadable in the consumption dialog.
    void typed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commaAsPoint");
        // The number as it stands in the JSON, so the way it is written is checked along with its
        // value.
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("whole") << "2" << false << QByteArray("2");
        QTest::newRow("decimal") << "0.25" << false << QByteArray("0.25");
        // The same text "0,5" gives 0.5 with the flag on and 0 in the next row with it off.
        QTest::newRow("comma in a form") << "0,5" << true << QByteArray("0.5");
        QTest::newRow("comma in the dialog") << "0,5" << false << QByteArray("0");
        QTest::newRow("blanks around") << " 10 " << false << QByteArray("10");
        QTest::newRow("empty") << "" << true << QByteArray("0");
        // Text that is no number reads as 0 and not as an error. That is enough for the forms,
        // since a line with quantity 0 counts as incomplete.
        QTest::newRow("lone point") << "." << false << QByteArray("0");
        QTest::newRow("two points") << "1.2.3" << false << QByteArray("0");
        QTest::newRow("letters") << "abc" << true << QByteArray("0");
        // The sign is kept; reading does not clamp at 0.
        QTest::newRow("negative") << "-3" << false << QByteArray("-3");
    }
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(bool, commaAsPoint);
        QFETCH(QByteArray, sent);
        // Written out through a JSON document: "2" must come out as {"q":2}, with no ".0" added.
        const QJsonObject body{{QStringLiteral("q"), typedQuantity(text, commaAsPoint)}};
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
        QCOMPARE(json, QByteArray("{\"q\":") + sent + "}");
    }

    void lineComplete_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("complete");
        QTest::newRow("absolute with item") << "ABSOLUTE" << "inv-1" << "1" << true;
        // An absolute line takes its amount from an ingredient, so it is incomplete without one.
        // The percent row further down is complete with none.
        QTest::newRow("absolute without item") << "ABSOLUTE" << "" << "1" << false;
        QTest::newRow("quantity 0") << "ABSOLUTE" << "inv-1" << "0" << false;
        QTest::newRow("percent") << "PERCENT" << "" << "10" << true;
        // The comma counts as a point here, so this is 0.5 and above 0.
        QTest::newRow("percent with comma") << "PERCENT" << "" << "0,5" << true;
        // Unreadable text leaves the line incomplete, just as a quantity of 0 does.
        QTest::newRow("percent unreadable") << "PERCENT" << "" << "x" << false;
    }
    void lineComplete()
    {
        QFETCH(QString, mode);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(bool, complete);
        ConsumptionLineDraft line;
        line.mode = mode;
        // Rows without an item leave the id unset, as a new draft has it, and do not store an
        // empty string.
        if (!item.isEmpty())
            line.inventoryItemId = item;
        line.quantityText = quantity;
        QCOMPARE(isConsumptionLineComplete(line), complete);
    }

    // Quantities as the reply wrote them: a recipe line and a consumption
    // line keep a real's ".0", the overview drops it; a reader given only the
    // parsed object cannot tell 18.0 from 18.
    void quantities_data()
    {
        // The number exactly as it is spliced into the reply text; the other columns are what
        // three readers make of it.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("asReceived");
        QTest::addColumn<QString>("overview");
        QTest::addColumn<QString>("fromObject");
        QTest::newRow("integer") << QByteArray("18") << "18" << "18" << "18";
        // The row that tells the readers apart: a recipe line shows "18.0", while the overview and
        // the object-only reader show "18".
        QTest::newRow("real but whole") << QByteArray("18.0") << "18.0" << "18" << "18";
        QTest::newRow("fraction") << QByteArray("0.25") << "0.25" << "0.25" << "0.25";
        // An exponent marks a real just as a point does, so 1e2 shows as "100.0" although its
        // value is whole.
        QTest::newRow("exponent") << QByteArray("1e2") << "100.0" << "100" << "100";
        // The exponent letter may be a capital, and 25E-2 is shown by its value, 0.25.
        QTest::newRow("negative exponent") << QByteArray("25E-2") << "0.25" << "0.25" << "0.25";
        QTest::newRow("long fraction") << QByteArray("0.1") << "0.1" << "0.1" << "0.1";
        // Seven digits come out in full, with no grouping and no exponent.
        QTest::newRow("large real") << QByteArray("1234567.0") << "1234567.0" << "1234567" << "1234567";
    }
    void quantities()
    {
        QFETCH(QByteArray, written);
        QFETCH(QString, asReceived);
        QFETCH(QString, overview);
        QFETCH(QString, fromObject);
        // The line of interest sits between a whole and a real neighbour, so
        // a mark taken from the wrong element shows.
        const QByteArray recipes = "{\"recipes\":[{\"id\":\"l0\",\"quantity_required\":2.0},\n"
                                   " {\"id\":\"l1\",\"inventory_item_name\":\"S\u1eefa\",\"quantity_required\": " + written
                                   + " },{\"id\":\"l2\",\"quantity_required\":3}]}";
        // The object gives the values and the same bytes give which numbers were written as reals,
        // so the two must come from one text. The line break, the accented name and the blanks
        // around the number in it must not throw the reading off.
        const QJsonObject reply = QJsonDocument::fromJson(recipes).object();
        // A malformed number would leave the object empty; this stops the row here and not at a
        // confusing count further down.
        QVERIFY(!reply.isEmpty());
        const QList<MenuItemRecipeLine> itemLines = itemRecipeLinesFromReply(reply, recipes);
        const QList<OptionRecipeLine> optionLines = optionRecipeLinesFromReply(reply, recipes);
        // The counts are checked first because at(1) and at(2) below need three lines.
        QCOMPARE(itemLines.size(), 3);
        QCOMPARE(optionLines.size(), 3);
        QCOMPARE(receivedQuantityText(itemLines.at(1).quantityRequired, itemLines.at(1).quantityIsReal), asReceived);
        QCOMPARE(receivedQuantityText(optionLines.at(1).quantityRequired, optionLines.at(1).quantityIsReal), asReceived);
        // The neighbours are fixed as 2.0 and 3, one real and one whole, so a mark shifted by one
        // place is wrong whichever number stands in the middle.
        QCOMPARE(receivedQuantityText(itemLines.at(0).quantityRequired, itemLines.at(0).quantityIsReal), QStringLiteral("2.0"));
        QCOMPARE(receivedQuantityText(itemLines.at(2).quantityRequired, itemLines.at(2).quantityIsReal), QStringLiteral("3"));

        const QJsonObject line = reply.value(QStringLiteral("recipes")).toArray().at(1).toObject();
        // Given the parsed object without the bytes, so a real is known by its fraction alone:
        // 0.25 stays as it is, but 18.0 reads as "18".
        const MenuItemRecipeLine bare = parseMenuItemRecipeLine(line);
        QCOMPARE(receivedQuantityText(bare.quantityRequired, bare.quantityIsReal), fromObject);

        // The line of interest is the second ingredient of the second dish, so a mark has to be
        // matched by dish and by place within the dish.
        const QByteArray rows = "{\"rows\":[{\"item_id\":\"a\",\"ingredients\":[{\"name\":\"x\",\"quantity_required\":1.0}]},"
                                "{\"item_id\":\"b\",\"ingredients\":[{\"name\":\"y\",\"quantity_required\":5},"
                                "{\"name\":\"Coffee\",\"unit\":\"g\",\"quantity_required\":" + written + "}]}]}";
        const QList<RecipeOverviewItem> overviewRows = recipesOverviewFromReply(QJsonDocument::fromJson(rows).object(), rows);
        QCOMPARE(overviewRows.size(), 2);
        const RecipeIngredientLine &ingredient = overviewRows.at(1).ingredients.at(1);
        // The expected mark is taken from the table: "100.0" has a point and is real, "18" has
        // none.
        QCOMPARE(ingredient.quantityIsReal, asReceived.contains(u'.'));
        QVERIFY(overviewRows.at(0).ingredients.at(0).quantityIsReal);
        QVERIFY(!overviewRows.at(1).ingredients.at(0).quantityIsReal);
        // The mark is known here but the overview text does not use it: 18.0 gives "5 y · 18 g
        // Coffee". An ingredient without a unit is written as number and name.
        QCOMPARE(recipeIngredientsText(textsIn(QStringLiteral("en")), overviewRows.at(1)),
                 QStringLiteral("5 y · ") + overview + QStringLiteral(" g Coffee"));
    }

    // Text that does not walk leaves the marks the values give.
    void unreadableTextKeepsParsedMarks()
    {
        const QByteArray recipes = "{\"recipes\":[{\"id\":\"l1\",\"quantity_required\":18.0},{\"id\":\"l2\",\"quantity_required\":0.5}]}";
        const QJsonObject reply = QJsonDocument::fromJson(recipes).object();
        // The first 30 bytes end before the first quantity, so the text can give no marks, while
        // the values still come from the whole parsed object.
        const QList<OptionRecipeLine> lines = optionRecipeLinesFromReply(reply, recipes.left(30));
        QCOMPARE(lines.size(), 2);
        // 18.0 was parsed to 18, which has no fraction, so its mark is lost; 0.5 in the next line
        // shows its fraction and keeps it.
        QVERIFY(!lines.at(0).quantityIsReal);
        QVERIFY(lines.at(1).quantityIsReal);
        QCOMPARE(receivedQuantityText(lines.at(0).quantityRequired, lines.at(0).quantityIsReal), QStringLiteral("18"));
    }

    void overview_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("ingredients");
        QTest::addColumn<QString>("canMake");
        QTest::addColumn<QString>("status");
        // Held as int, so a mismatch is printed as plain numbers.
        QTest::addColumn<int>("tone");
        // One dish for both languages: the ingredient texts come from the data and stay the same,
        // while the servings and the status are translated.
        const QByteArray two = R"({"item_id":"m1","item_name":"Cà phê","ingredients":[
            {"name":"Coffee","unit":"g","quantity_required":18.0},{"name":"Sugar","unit":"kg","quantity_required":0.5}],
            "servings":12,"low_stock":false})";
        QTest::newRow("en stable") << "en" << two << "18 g Coffee · 0.5 kg Sugar" << "≈ 12 servings" << "Stable"
                                   << int(ChipTone::success);
        QTest::newRow("vi stable") << "vi" << two << "18 g Coffee · 0.5 kg Sugar" << "≈ 12 phần" << "Ổn định"
                                   << int(ChipTone::success);
        // Having no ingredients is decided before low stock: low_stock is true here, yet the chip
        // is the "Missing recipe" warning. Null servings mean nothing is deducted.
        QTest::newRow("missing recipe beats low stock")
            << "en" << QByteArray(R"({"item_id":"m2","item_name":"Trà","ingredients":[],"servings":null,"low_stock":true})")
            << "— no portioning yet" << "no stock deduction" << "Missing recipe" << int(ChipTone::warning);
        // 0 servings is a real count and is shown as "≈ 0 phần"; it must not be taken for the null
        // of a dish without a recipe.
        QTest::newRow("vi low stock, none left")
            << "vi" << QByteArray(R"({"item_id":"m3","item_name":"Bánh","ingredients":[{"name":"Bột","unit":"g","quantity_required":100}],"servings":0,"low_stock":true})")
            << "100 g Bột" << "≈ 0 phần" << "Sắp hết NL" << int(ChipTone::destructive);
        // Leaves out servings and low_stock altogether, which must read the same as a null.
        QTest::newRow("vi missing")
            << "vi" << QByteArray(R"({"item_id":"m4","item_name":"Nước","ingredients":[]})")
            << "— chưa có định lượng" << "không trừ kho" << "Thiếu công thức" << int(ChipTone::warning);
    }
    void overview()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, json);
        QFETCH(QString, ingredients);
        QFETCH(QString, canMake);
        QFETCH(QString, status);
        QFETCH(int, tone);
        const RecipeOverviewItem item = overviewOf(json);
        const AppLocalizations t = textsIn(language);
        QCOMPARE(recipeIngredientsText(t, item), ingredients);
        QCOMPARE(recipeCanMakeText(t, item), canMake);
        QCOMPARE(recipeStatus(t, item).text, status);
        QCOMPARE(int(recipeStatus(t, item).tone), tone);
    }

    // The overview searches dish names only, folded.
    void overviewSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // No query keeps the rows in the order they were given.
        QTest::newRow("blank") << "" << QStringList{"m1", "m2"};
        // Typed without marks, it still finds "Cà phê sữa", as both sides are folded before they
        // are compared.
        QTest::newRow("without marks") << "ca phe" << QStringList{"m1"};
        // "duong" would match the ingredient "Đường" of m1, so the empty result shows that
        // ingredients are not searched.
        QTest::newRow("ingredient only") << "duong" << QStringList{};
    }
    void overviewSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        const QList<RecipeOverviewItem> rows{
            overviewOf(R"({"item_id":"m1","item_name":"Cà phê sữa","ingredients":[{"name":"Đường","unit":"g","quantity_required":5}]})"),
            overviewOf(R"({"item_id":"m2","item_name":"Trà đào","ingredients":[]})")};
        QStringList shown;
        for (const RecipeOverviewItem &row : filterRecipesOverview(rows, query))
            shown.append(row.itemId);
        QCOMPARE(shown, ids);
    }

    void moved_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("ids");
        // The target is the place in the finished list: a goes from 0 to 2 and stands at index 2
        // in b, c, a, d. It is not a gap counted before the item is taken out.
        QTest::newRow("down") << 0 << 2 << QStringList{"b", "c", "a", "d"};
        // Moving up from 3 to 1 puts d at index 1 and shifts b and c down by one.
        QTest::newRow("up") << 3 << 1 << QStringList{"a", "d", "b", "c"};
        QTest::newRow("in place") << 1 << 1 << QStringList{"a", "b", "c", "d"};
        // A target past the end changes nothing; it is not clamped to the last place.
        QTest::newRow("out of range") << 1 << 9 << QStringList{"a", "b", "c", "d"};
    }
    void moved()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, ids);
        QCOMPARE(movedIds({"a", "b", "c", "d"}, from, to), ids);
    }

    // The add-line state: no mode select once a percent line exists, and
    // the ingredients already used are not offered again.
    void consumptionAddState_data()
    {
        QTest::addColumn<QStringList>("lines");  // "mode:item"
        QTest::addColumn<bool>("hasPercent");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("none") << QStringList{} << false << QStringList{"a", "b", "c"};
        QTest::newRow("one used") << QStringList{"ABSOLUTE:b"} << false << QStringList{"a", "c"};
        // The percent line has no ingredient, so it takes none off the offer: a goes because of
        // the absolute line.
        QTest::newRow("percent line") << QStringList{"PERCENT:", "ABSOLUTE:a"} << true << QStringList{"b", "c"};
    }
    void consumptionAddState()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, hasPercent);
        QFETCH(QStringList, offered);
        QList<OptionRecipeLine> recipe;
        for (const QString &l : lines) {
            OptionRecipeLine line;
            // Splits at the first colon: "ABSOLUTE:b" gives the mode ABSOLUTE and the item b, and
            // "PERCENT:" gives an empty item.
            line.consumeMode = l.section(u':', 0, 0);
            line.inventoryItemId = l.section(u':', 1);
            recipe.append(line);
        }
        // The offer is compared as a list, so the candidates must keep this stock order.
        QList<InventoryItem> stock;
        for (const char *id : {"a", "b", "c"}) {
            InventoryItem item;
            item.id = QString::fromUtf8(id);
            stock.append(item);
        }
        // The namespace has to be written out, because inside the class the plain name means this
        // test slot.
        const ConsumptionAddState state = quoven::consumptionAddState(recipe, stock);
        QCOMPARE(state.hasPercentLine, hasPercent);
        QStringList ids;
        for (const InventoryItem &item : state.candidates)
            ids.append(item.id);
        QCOMPARE(ids, offered);
    }
};

// The moc output is included after this, as the class with Q_OBJECT lives in the .cpp.
QUOVEN_TEST(OptionGroupTextsTest)
#include "OptionGroupTextsTest.moc"
