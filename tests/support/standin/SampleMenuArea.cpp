/*
 * Answers the menu routes of a sample store from a menu held in memory, which is built from fixed
 * tables and a seeded random generator. installMenuArea builds one menu and shares it by pointer
 * with each handler it registers, so a write through one route shows in the next read through
 * another. Apart from the pictures, a request first passes an account check, then its handler
 * finds the record by id, checks the body, changes the menu and answers in JSON. Low stock,
 * servings and similar values are worked out on each read instead of being stored. The lookups at
 * the end build their own menu from the same seed, so they describe the starting state and do not
 * see later edits.
 */
#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace quoven::standin {

namespace {

// The sample store's menu: 8 categories, 60 dishes and drinks with prices
// in đồng and pictures, shared option groups (size, sugar, ice, toppings …)
// with their min/max rules, and recipes against the store's ingredients.
// Prices, stock and the few dishes off sale come from a fixed seed, so every
// run sees the same menu.
constexpr quint32 sampleMenuSeed = 20240518;
// How many of the next dish creates answer without the new dish's id.
const char *const idlessCreatesProperty = "standinIdlessDishCreates";

// One stock item that recipes draw on. The routes here only read these, so stock and threshold
// stay as they were built for as long as the menu lives.
struct MenuSampleIngredient
{
    QString id;
    QString name;
    // Free text shown beside quantities, such as g, ml or quả. Stock, threshold and recipe
    // quantities of one ingredient are all in this unit, and nothing converts between units.
    QString unit;
    double stock = 0;
    // Stock at or below this value counts as low, so being exactly on the threshold already marks
    // the dishes that use the ingredient.
    double threshold = 0;
};

// The amount of one ingredient that a single serving of a dish uses. The ingredient is referenced
// by id, so its name and unit are looked up when an answer is built.
struct MenuSampleRecipeLine
{
    QString id;
    QString ingredientId;
    double quantity = 0;
};

// What choosing an option does to the stock used. An ABSOLUTE line names an ingredient and an
// amount of it, while a PERCENT line names none and holds a signed percentage.
struct MenuSampleConsumptionLine
{
    QString id;
    QString ingredientId;  // "" for a percentage line
    // Its meaning depends on mode: 40 in an ABSOLUTE line is 40 of the ingredient's unit, while
    // -20 in a PERCENT line is twenty per cent less.
    double quantity = 0;
    QString mode;          // "ABSOLUTE" or "PERCENT"
};

// One choice inside a group. It is owned by value by its group, so deleting the group or the
// option also drops its consumption lines.
struct MenuSampleOption
{
    QString id;
    QString name;
    // Added to the dish price and may be negative, as for the small cup at -5000. It is a double,
    // unlike the whole-number dish price, because an option may cost a fraction of a đồng.
    double priceDelta = 0;
    QList<MenuSampleConsumptionLine> consumption;
};

// A set of choices that several dishes can share. Dishes refer to it by id, so an edit to the
// group shows on each dish that lists it.
struct MenuSampleGroup
{
    QString id;
    QString name;
    // Stored separately from minSelect. Neither value is derived from the other, so a caller that
    // changes one has to send the other to match.
    bool required = false;
    int minSelect = 0;
    int maxSelect = 0;
    QList<MenuSampleOption> options;
    // Last in the struct so that the seed tables can leave it out and get ACTIVE. A field added
    // before it would shift the positional initialisers in sampleMenuGroups.
    QString status = QStringLiteral("ACTIVE");
};

// A heading of the menu. Dishes point to it by id, and it holds no list of them.
struct MenuSampleCategory
{
    QString id;
    QString name;
    // Position in the menu, counted from 1 in the seed. Two categories may share a value, in which
    // case the stable sorts below keep their existing order.
    int sortOrder = 0;
    QString status = QStringLiteral("ACTIVE");
};

// A dish or drink together with its recipe. Groups are held as ids and recipe lines by value, so a
// recipe belongs to one dish while groups are shared.
struct MenuSampleDish
{
    QString id;
    QString categoryId;
    QString name;
    QString description;
    // Whole đồng. The write routes refuse fractions before they convert the JSON number to this
    // type.
    qint64 price = 0;
    QString status = QStringLiteral("ACTIVE");
    // In the order the groups are listed for the dish. The attach route keeps each id at most
    // once, and deleting a group removes its id from here.
    QStringList groupIds;
    QList<MenuSampleRecipeLine> recipe;
    // The owner's own picture; none keeps the sample picture, and a dish
    // added here starts without one.
    std::optional<QString> imageUrl;
};

// The whole state behind the routes. The find functions scan the lists from the front and return a
// pointer into them, or null when the id is unknown. Such a pointer holds only until that list is
// appended to, sorted or replaced, so handlers must finish with it before they reorder.
struct MenuSampleMenu
{
    QList<MenuSampleCategory> categories;  // in sort order
    QList<MenuSampleDish> dishes;
    // In display order. The group reorder route replaces this list as a whole, and the groups
    // carry no sort number of their own.
    QList<MenuSampleGroup> groups;
    QList<MenuSampleIngredient> ingredients;
    // The three counters only go up, so an id is not handed out again after its record is deleted.
    int nextCategory = 1;
    int nextDish = 1;
    int nextOptionWrite = 1;  // ids of groups, options and recipe lines made here

    // An empty id, as a percentage line has, matches no ingredient and gives null. Callers use
    // that to leave the name and unit blank.
    const MenuSampleIngredient *ingredient(const QString &id) const
    {
        for (const MenuSampleIngredient &i : ingredients)
            if (i.id == id)
                return &i;
        return nullptr;
    }
    const MenuSampleGroup *group(const QString &id) const
    {
        for (const MenuSampleGroup &g : groups)
            if (g.id == id)
                return &g;
        return nullptr;
    }
    const MenuSampleDish *dish(const QString &id) const
    {
        for (const MenuSampleDish &d : dishes)
            if (d.id == id)
                return &d;
        return nullptr;
    }
    // The overload for writes. Iterating a non-const QList detaches it first if its data is shared
    // with a copy, so a change made through the pointer does not reach that copy.
    MenuSampleDish *dish(const QString &id)
    {
        for (MenuSampleDish &d : dishes)
            if (d.id == id)
                return &d;
        return nullptr;
    }
    MenuSampleCategory *category(const QString &id)
    {
        for (MenuSampleCategory &c : categories)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    // Chosen whenever the menu is reached through the handlers' shared pointer, since that points
    // to a non-const menu. Read handlers then store the result in a pointer to const.
    MenuSampleGroup *group(const QString &id)
    {
        for (MenuSampleGroup &g : groups)
            if (g.id == id)
                return &g;
        return nullptr;
    }
    // Options have no index of their own, so each group is searched in turn. Routes that carry
    // only an option id rely on option ids being unique across all groups, not just within one.
    MenuSampleOption *option(const QString &id)
    {
        for (MenuSampleGroup &g : groups)
            for (MenuSampleOption &o : g.options)
                if (o.id == id)
                    return &o;
        return nullptr;
    }
    const MenuSampleOption *option(const QString &id) const
    {
        for (const MenuSampleGroup &g : groups)
            for (const MenuSampleOption &o : g.options)
                if (o.id == id)
                    return &o;
        return nullptr;
    }
};

// Holds string literals in UTF-8. They must go through QString::fromUtf8, because a Latin-1
// conversion would garble the Vietnamese letters.
struct MenuSampleDishSeed
{
    const char *name;
    const char *description;
};

// One category with what its dishes have in common: a price floor, option groups and a base
// recipe. The dishes themselves add only a name and a description, and the random draws make them
// differ.
struct MenuSampleCategorySeed
{
    const char *id;
    const char *name;
    // The lowest price a dish of this category can get. The draw in menuAreaBuildSampleMenu adds 0
    // to 20 000 đ on top.
    int basePrice;  // đồng
    QStringList groupIds;
    // Ingredient id and quantity per serving.
    QList<QPair<const char *, double>> recipe;
    // The order here fixes the dish numbers. Inserting a dish in the middle renumbers each dish
    // after it and also shifts their random prices, status and recipes.
    QList<MenuSampleDishSeed> dishes;
};

// Takes exactly one random number per ingredient from the generator shared with the dishes. Adding
// or removing an ingredient therefore also changes the prices, status and recipes drawn
// afterwards.
QList<MenuSampleIngredient> sampleMenuIngredients(QRandomGenerator &random)
{
    // The typical amount is the base for both the random stock and the fixed threshold, so the two
    // stay in proportion whatever the unit is.
    struct Seed { const char *id; const char *name; const char *unit; double typical; };
    const QList<Seed> seeds{
        {"inv-ca-phe", "Cà phê hạt", "g", 4000},     {"inv-sua-dac", "Sữa đặc", "ml", 6000},
        {"inv-sua-tuoi", "Sữa tươi", "ml", 12000},   {"inv-duong", "Đường", "g", 8000},
        {"inv-da", "Đá viên", "g", 40000},           {"inv-tra-den", "Trà đen", "g", 2000},
        {"inv-tra-xanh", "Trà xanh", "g", 2000},     {"inv-bot-sua", "Bột sữa", "g", 5000},
        {"inv-tran-chau", "Trân châu", "g", 3000},   {"inv-trai-cay", "Trái cây tươi", "g", 15000},
        {"inv-sua-chua", "Sữa chua", "hũ", 60},      {"inv-bot-mi", "Bột mì", "g", 10000},
        {"inv-trung", "Trứng gà", "quả", 120},       {"inv-bo", "Bơ lạt", "g", 3000},
        {"inv-banh-mi", "Bánh mì", "ổ", 80},         {"inv-thit", "Thịt heo", "g", 8000},
        {"inv-gao", "Gạo", "g", 20000},              {"inv-mi", "Mì trứng", "g", 6000},
        {"inv-kem", "Kem cheese", "g", 2500},        {"inv-thach", "Thạch cà phê", "g", 2000},
    };
    QList<MenuSampleIngredient> ingredients;
    for (const Seed &seed : seeds) {
        // Between a tenth and twice the usual stock, so a few run low.
        const double stock = std::round(seed.typical * (0.1 + random.bounded(190) / 100.0));
        // The threshold is a quarter of the typical amount. For coffee beans, typical 4000 gives a
        // threshold of 1000 and a stock from 400 to 7960. A draw of 15 gives 4000 × 0.25 = 1000,
        // which just counts as low, while 16 gives 1040, which does not.
        ingredients.append({QString::fromUtf8(seed.id), QString::fromUtf8(seed.name), QString::fromUtf8(seed.unit),
                            stock, std::round(seed.typical * 0.25)});
    }
    return ingredients;
}

// Builds the shared groups with fixed ids and no random draws, so changing an option here leaves
// the rest of the sample menu as it was. The ids must match those in sampleMenuCategorySeeds,
// because an unknown group id is skipped silently when answers are built.
QList<MenuSampleGroup> sampleMenuGroups()
{
    // An option without consumption lines changes at most the price. It is then reported with
    // has_recipe false, as the medium cup is.
    auto opt = [](const char *id, const char *name, double delta, QList<MenuSampleConsumptionLine> lines = {}) {
        return MenuSampleOption{QString::fromUtf8(id), QString::fromUtf8(name), delta, std::move(lines)};
    };
    auto absolute = [](const char *id, const char *ingredient, double quantity) {
        return MenuSampleConsumptionLine{QString::fromUtf8(id), QString::fromUtf8(ingredient), quantity,
                                     QStringLiteral("ABSOLUTE")};
    };
    // Leaves the ingredient empty, which is how the option recipe route recognises a percentage
    // line and answers null for its item.
    auto percent = [](const char *id, double quantity) {
        return MenuSampleConsumptionLine{QString::fromUtf8(id), QString(), quantity, QStringLiteral("PERCENT")};
    };
    // The fields after the name are required, minimum, maximum and options. The cup size is thus
    // required with exactly one choice, while toppings are optional with up to three.
    return {
        {QStringLiteral("og-size"), QStringLiteral("Cỡ ly"), true, 1, 1,
         {opt("opt-size-s", "Nhỏ", -5000, {percent("cl-size-s", -20)}), opt("opt-size-m", "Vừa", 0),
          opt("opt-size-l", "Lớn", 7000, {percent("cl-size-l", 30)})}},
        {QStringLiteral("og-sugar"), QStringLiteral("Lượng đường"), true, 1, 1,
         {opt("opt-sugar-0", "Không đường", 0), opt("opt-sugar-30", "30% đường", 0),
          opt("opt-sugar-50", "50% đường", 0), opt("opt-sugar-70", "70% đường", 0),
          opt("opt-sugar-100", "100% đường", 0)}},
        {QStringLiteral("og-ice"), QStringLiteral("Lượng đá"), true, 1, 1,
         {opt("opt-ice-0", "Không đá", 0), opt("opt-ice-less", "Ít đá", 0), opt("opt-ice-normal", "Đá bình thường", 0),
          opt("opt-ice-more", "Nhiều đá", 0)}},
        {QStringLiteral("og-topping"), QStringLiteral("Topping"), false, 0, 3,
         {opt("opt-top-pearl", "Trân châu đen", 8000, {absolute("cl-top-pearl", "inv-tran-chau", 40)}),
          opt("opt-top-jelly", "Thạch cà phê", 7000, {absolute("cl-top-jelly", "inv-thach", 40)}),
          opt("opt-top-cheese", "Kem cheese", 12000, {absolute("cl-top-cheese", "inv-kem", 30)}),
          opt("opt-top-pudding", "Pudding trứng", 10000, {absolute("cl-top-pudding", "inv-trung", 1)})}},
        {QStringLiteral("og-milk"), QStringLiteral("Loại sữa"), false, 0, 1,
         {opt("opt-milk-condensed", "Sữa đặc", 0), opt("opt-milk-fresh", "Sữa tươi", 5000,
                                                          {absolute("cl-milk-fresh", "inv-sua-tuoi", 60)})}},
        {QStringLiteral("og-spicy"), QStringLiteral("Độ cay"), false, 0, 1,
         {opt("opt-spicy-0", "Không cay", 0), opt("opt-spicy-1", "Cay vừa", 0), opt("opt-spicy-2", "Cay nhiều", 0)}},
        {QStringLiteral("og-extra"), QStringLiteral("Thêm món"), false, 0, 2,
         {opt("opt-extra-egg", "Thêm trứng", 6000, {absolute("cl-extra-egg", "inv-trung", 1)}),
          opt("opt-extra-meat", "Thêm thịt", 15000, {absolute("cl-extra-meat", "inv-thit", 60)})}},
        // Switched off and on no dish; its sauce costs a fraction of a đồng
        // more, as an imported price list can leave it.
        {QStringLiteral("og-sauce"), QStringLiteral("Nước chấm"), false, 0, 2,
         {opt("opt-sauce-chili", "Tương ớt", 0), opt("opt-sauce-soy", "Xì dầu", 2500.5)}, QStringLiteral("INACTIVE")},
    };
}

// The category tables, in menu order. Group ids must exist in sampleMenuGroups, and recipe ids in
// sampleMenuIngredients.
QList<MenuSampleCategorySeed> sampleMenuCategorySeeds()
{
    // The groups common to several drink categories. Adding a list to it below makes a new list,
    // so one category's extra group does not leak into the next.
    const QStringList drink{QStringLiteral("og-size"), QStringLiteral("og-sugar"), QStringLiteral("og-ice")};
    // An empty group list, as for the cakes, gives dishes without options. An empty description is
    // kept as it is and sent as an empty string.
    return {
        {"cat-ca-phe", "Cà phê", 25000, drink + QStringList{QStringLiteral("og-milk")},
         {{"inv-ca-phe", 20}, {"inv-sua-dac", 30}, {"inv-da", 150}},
         {{"Cà phê đen đá", "Phin truyền thống, đậm vị"}, {"Cà phê sữa đá", "Cà phê phin với sữa đặc"},
          {"Bạc xỉu", "Nhiều sữa, ít cà phê"}, {"Cà phê muối", "Kem muối béo mặn trên nền cà phê"},
          {"Cà phê trứng", "Kem trứng đánh bông kiểu Hà Nội"}, {"Americano", ""}, {"Cappuccino", "Espresso và sữa đánh bọt"},
          {"Latte", ""}, {"Cold brew cam", "Ủ lạnh 16 giờ, thêm cam vàng"}}},
        {"cat-tra", "Trà", 35000, drink,
         {{"inv-tra-den", 8}, {"inv-duong", 20}, {"inv-trai-cay", 60}, {"inv-da", 150}},
         {{"Trà đào cam sả", "Trà đen, đào ngâm, cam, sả"}, {"Trà vải", ""}, {"Trà chanh giã tay", ""},
          {"Trà sen vàng", "Trà ô long, hạt sen, kem"}, {"Trà ổi hồng", ""}, {"Trà dưa lưới", ""},
          {"Trà xanh nhài", ""}, {"Trà tắc mật ong", ""}}},
        {"cat-tra-sua", "Trà sữa", 39000, drink + QStringList{QStringLiteral("og-topping")},
         {{"inv-tra-den", 6}, {"inv-bot-sua", 30}, {"inv-duong", 25}, {"inv-da", 150}},
         {{"Trà sữa truyền thống", ""}, {"Trà sữa trân châu đường đen", "Trân châu nấu đường đen"},
          {"Trà sữa matcha", ""}, {"Trà sữa khoai môn", ""}, {"Hồng trà sữa", ""}, {"Trà sữa ô long nướng", ""},
          {"Sữa tươi trân châu", "Sữa tươi thanh trùng, trân châu"}, {"Trà sữa socola", ""}}},
        {"cat-sinh-to", "Sinh tố & nước ép", 42000, {QStringLiteral("og-size"), QStringLiteral("og-sugar")},
         {{"inv-trai-cay", 200}, {"inv-duong", 15}, {"inv-da", 100}},
         {{"Sinh tố bơ", ""}, {"Sinh tố xoài", ""}, {"Sinh tố dâu", ""}, {"Nước ép cam", "Cam vắt nguyên chất"},
          {"Nước ép dưa hấu", ""}, {"Nước ép cà rốt", ""}, {"Sinh tố mãng cầu", ""}}},
        {"cat-da-xay", "Đá xay", 49000, {QStringLiteral("og-size"), QStringLiteral("og-topping")},
         {{"inv-sua-tuoi", 100}, {"inv-duong", 20}, {"inv-da", 250}},
         {{"Cookie đá xay", ""}, {"Matcha đá xay", ""}, {"Socola đá xay", ""}, {"Cà phê đá xay", ""},
          {"Chanh tuyết", "Chanh xay cùng đá và sữa"}, {"Dâu đá xay", ""}, {"Caramel đá xay", ""}}},
        {"cat-banh-ngot", "Bánh ngọt", 29000, {},
         {{"inv-bot-mi", 60}, {"inv-trung", 1}, {"inv-bo", 20}, {"inv-duong", 25}},
         {{"Bánh flan", "Flan caramel nhà làm"}, {"Tiramisu", ""}, {"Bánh mousse chanh dây", ""},
          {"Croissant bơ", ""}, {"Bánh bông lan trứng muối", ""}, {"Cheesecake dâu", ""}, {"Bánh su kem", ""}}},
        {"cat-an-nhe", "Đồ ăn nhẹ", 35000, {QStringLiteral("og-spicy")},
         {{"inv-banh-mi", 1}, {"inv-thit", 50}, {"inv-trung", 1}},
         {{"Bánh mì chảo", ""}, {"Bánh mì thịt nướng", ""}, {"Khoai tây chiên", ""}, {"Xúc xích nướng", ""},
          {"Bánh tráng trộn", ""}, {"Gỏi cuốn", "Tôm, thịt, bún, rau sống"}, {"Hạt hướng dương", ""}}},
        {"cat-mon-chinh", "Món chính", 55000, {QStringLiteral("og-spicy"), QStringLiteral("og-extra")},
         {{"inv-gao", 150}, {"inv-thit", 120}, {"inv-trung", 1}},
         {{"Cơm tấm sườn", ""}, {"Cơm gà xối mỡ", ""}, {"Mì xào bò", ""}, {"Bún bò Huế", ""},
          {"Phở bò tái", ""}, {"Cơm chiên dương châu", ""}, {"Mì Ý sốt bò bằm", ""}}},
    };
}

// Makes the starting menu. The same seed and the same order of draws give the same result on each
// call, which lets the installed routes and the lookups at the end of the code agree without
// sharing an object. A draw added, removed or moved changes the data that follows it.
MenuSampleMenu menuAreaBuildSampleMenu()
{
    QRandomGenerator random(sampleMenuSeed);
    MenuSampleMenu menu;
    // Must come before the dishes, since it uses the first twenty numbers of the generator.
    menu.ingredients = sampleMenuIngredients(random);
    menu.groups = sampleMenuGroups();
    int sort = 1;
    int dishNumber = 1;
    // Runs on across all dishes, so a recipe line id is unique in the whole menu and not only
    // within its dish.
    int recipeLine = 1;
    for (const MenuSampleCategorySeed &seed : sampleMenuCategorySeeds()) {
        // Takes the position from sort and leaves the status at its default, so each category
        // starts out ACTIVE.
        menu.categories.append({QString::fromUtf8(seed.id), QString::fromUtf8(seed.name), sort++});
        for (const MenuSampleDishSeed &dishSeed : seed.dishes) {
            MenuSampleDish dish;
            // Padded to two digits, so the ids run from mon-01 to mon-60. The padding is a minimum
            // width, and later numbers above 99 simply get longer.
            dish.id = QStringLiteral("mon-%1").arg(dishNumber++, 2, 10, QLatin1Char('0'));
            dish.categoryId = QString::fromUtf8(seed.id);
            dish.name = QString::fromUtf8(dishSeed.name);
            dish.description = QString::fromUtf8(dishSeed.description);
            // The category's base price, up to 20 000 đ more, in steps of 1 000 đ.
            dish.price = seed.basePrice + qint64(random.bounded(21)) * 1000;
            // About one dish in twelve is off sale.
            if (random.bounded(12) == 0)
                dish.status = QStringLiteral("INACTIVE");
            dish.groupIds = seed.groupIds;
            // Three dishes in four have a recipe.
            if (random.bounded(4) != 0) {
                // Uses one draw per line, and none when the dish has no recipe. Whether one dish
                // has a recipe therefore shifts the numbers that the following dishes get.
                for (const auto &line : seed.recipe) {
                    // Gives one of five factors: 0.8, 0.9, 1.0, 1.1 or 1.2. Dishes of a category
                    // thus use the same ingredients in slightly different amounts.
                    const double scale = 0.8 + random.bounded(5) / 10.0;
                    // Rounds to one decimal. A base of 8 g with a draw of 1 gives 8 × 0.9 = 7.2,
                    // and multiplying by 10 before rounding is what keeps the decimal.
                    dish.recipe.append({QStringLiteral("rl-%1").arg(recipeLine++), QString::fromUtf8(line.first),
                                        std::round(line.second * scale * 10) / 10});
                }
            }
            menu.dishes.append(dish);
        }
    }
    // Both counters already stand one past the last number used. With 8 categories and 60 dishes
    // the next ones made get 9 and 61.
    menu.nextCategory = sort;
    menu.nextDish = dishNumber;
    return menu;
}

// A picture for each dish: a coloured tile with the dish's initials, as SVG.
QByteArray sampleMenuPicture(const MenuSampleDish &dish)
{
    static const char *const colours[] = {"#C8553D", "#F28F3B", "#588B8B", "#2D6A4F", "#8E5572", "#3D5A80"};
    // Skipping empty parts means that double spaces in a name do not give an empty word.
    const QStringList words = dish.name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString initials;
    // Takes the first letter of up to two words, so "Cà phê đen đá" gives CP. A name of one word
    // gives a single letter.
    for (int i = 0; i < words.size() && initials.size() < 2; ++i)
        initials += words.at(i).left(1).toUpper();
    // The colour follows from the id alone, so renaming a dish keeps it. No seed is passed to
    // qHash, as QHash's own per-process seed would change the colours between runs. Adding a
    // colour to the table changes the modulus and so most tiles.
    const char *colour = colours[qHash(dish.id) % (sizeof(colours) / sizeof(colours[0]))];
    // The initials are escaped because a dish name can come from a request, and a character such
    // as & or < would otherwise break the SVG.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"240\" viewBox=\"0 0 240 240\">"
                          "<rect width=\"240\" height=\"240\" rx=\"24\" fill=\"%1\"/>"
                          "<text x=\"120\" y=\"142\" font-family=\"sans-serif\" font-size=\"72\" fill=\"#fff\" "
                          "text-anchor=\"middle\">%2</text></svg>")
        .arg(QLatin1String(colour), initials.toHtmlEscaped())
        .toUtf8();
}

// True as soon as one ingredient of the recipe is low. An empty recipe gives false, and a line
// whose ingredient is unknown is passed over.
bool sampleMenuLowStock(const MenuSampleMenu &menu, const QList<MenuSampleRecipeLine> &recipe)
{
    return std::any_of(recipe.begin(), recipe.end(), [&menu](const MenuSampleRecipeLine &line) {
        const MenuSampleIngredient *ingredient = menu.ingredient(line.ingredientId);
        return ingredient && ingredient->stock <= ingredient->threshold;
    });
}

// The answer form of a category, shared by the list route and the routes that create or change
// one, so they all return the same fields.
QJsonObject menuAreaSampleCategoryJson(const MenuSampleCategory &category)
{
    return {{QStringLiteral("id"), category.id},
            {QStringLiteral("name"), category.name},
            {QStringLiteral("sort_order"), category.sortOrder},
            {QStringLiteral("status"), category.status}};
}

// The row of the dish list. The host is needed because picture links are absolute, and it comes
// from the request so that a link leads back to the server the client is already talking to.
QJsonObject menuAreaSampleDishJson(const MenuSampleMenu &menu, const MenuSampleDish &dish, const QString &host)
{
    // Names only for groups that still exist, while option_group_ids lists the stored ids. The two
    // arrays match by position only as long as each id is known.
    QJsonArray names;
    for (const QString &groupId : dish.groupIds)
        if (const MenuSampleGroup *group = menu.group(groupId))
            names.append(group->name);
    // The sample picture's link is used only while imageUrl is unset. An owner's picture that is
    // set but empty is sent as an empty string and does not bring the sample one back.
    return {{QStringLiteral("id"), dish.id},
            {QStringLiteral("category_id"), dish.categoryId},
            {QStringLiteral("name"), dish.name},
            {QStringLiteral("description"), dish.description},
            {QStringLiteral("image_url"),
             dish.imageUrl ? *dish.imageUrl : QStringLiteral("http://%1/sample-images/menu/%2.svg").arg(host, dish.id)},
            {QStringLiteral("price"), double(dish.price)},
            {QStringLiteral("status"), dish.status},
            {QStringLiteral("option_groups"), names},
            {QStringLiteral("option_group_ids"), QJsonArray::fromStringList(dish.groupIds)},
            {QStringLiteral("has_recipe"), !dish.recipe.isEmpty()},
            {QStringLiteral("low_stock"), sampleMenuLowStock(menu, dish.recipe)}};
}

// Writes a group with its options in their stored order. The consumption lines are reduced to
// has_recipe, and a client that needs them asks the option's recipe route.
QJsonObject menuAreaSampleGroupJson(const MenuSampleGroup &group)
{
    QJsonArray options;
    for (const MenuSampleOption &option : group.options)
        options.append(QJsonObject{{QStringLiteral("id"), option.id},
                                   {QStringLiteral("name"), option.name},
                                   {QStringLiteral("price_delta"), option.priceDelta},
                                   {QStringLiteral("has_recipe"), !option.consumption.isEmpty()}});
    return {{QStringLiteral("id"), group.id},
            {QStringLiteral("name"), group.name},
            {QStringLiteral("required"), group.required},
            {QStringLiteral("min_select"), group.minSelect},
            {QStringLiteral("max_select"), group.maxSelect},
            {QStringLiteral("status"), group.status},
            {QStringLiteral("options"), options}};
}

// Works out how many servings of a dish the stock allows, which is decided by its scarcest
// ingredient.
QJsonObject menuAreaSampleOverviewJson(const MenuSampleMenu &menu, const MenuSampleDish &dish)
{
    QJsonArray ingredients;
    // Stays empty until a known ingredient is seen, which keeps "no recipe" (null in the answer)
    // apart from "cannot make any" (0).
    std::optional<double> servings;
    for (const MenuSampleRecipeLine &line : dish.recipe) {
        const MenuSampleIngredient *ingredient = menu.ingredient(line.ingredientId);
        // A line with an unknown ingredient is left out of both the list and the servings, so it
        // cannot pull the count down to 0.
        if (!ingredient)
            continue;
        ingredients.append(QJsonObject{{QStringLiteral("name"), ingredient->name},
                                       {QStringLiteral("unit"), ingredient->unit},
                                       {QStringLiteral("quantity_required"), line.quantity}});
        // Only whole servings count, and the quantity check avoids a division by zero. With 1000 g
        // in stock and 24 g per serving, 41.67 becomes 41.
        const double canMake = line.quantity > 0 ? std::floor(ingredient->stock / line.quantity) : 0;
        // Keeps the smallest count so far. Coffee for 41 servings and milk for 200 give 41.
        servings = servings ? std::min(*servings, canMake) : canMake;
    }
    return {{QStringLiteral("item_id"), dish.id},
            {QStringLiteral("item_name"), dish.name},
            {QStringLiteral("category_id"), dish.categoryId},
            {QStringLiteral("ingredients"), ingredients},
            {QStringLiteral("servings"), servings ? QJsonValue(*servings) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("low_stock"), sampleMenuLowStock(menu, dish.recipe)}};
}

// The Host header includes the port when the client sends one, which is what makes the picture
// links reachable. Without the header the loopback address is used, with no port.
QString sampleMenuHost(const RecordedRequest &request)
{
    const QByteArray host = request.header("Host");
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : QString::fromLatin1(host);
}

}  // namespace

// The menu routes. A signed-in account sees and edits its own store's menu
// only (403 for another store, 404 for a dish or option of another store).
void answerNextDishCreatesWithoutId(SampleStore &store, int count)
{
    // The count is kept as a dynamic property on the store, where the dish create route reads it
    // and counts it down. A second call replaces what is left instead of adding to it, and 0 ends
    // the scripted answers.
    store.setProperty(idlessCreatesProperty, count);
}

void installMenuArea(SampleStore &store)
{
    // Each call makes a fresh menu, so two stores do not see each other's edits. The handlers hold
    // copies of the shared pointer and so keep the menu alive after this function returns.
    auto menu = std::make_shared<MenuSampleMenu>(menuAreaBuildSampleMenu());
    SampleStore *owner = &store;

    // A manager reaches the menu only with the "menu" permission.
    auto refused = [](const SampleStore::Account &account) {
        // An owner needs no permission entry. Any other role is let through only by the "menu"
        // permission, whatever the role is called.
        return account.role != u"OWNER" && !account.permissions.contains(QStringLiteral("menu"));
    };
    // Runs `answer` for a signed-in account of the store in the path.
    auto forStore = [owner, refused](std::function<Reply(const RecordedRequest &)> answer) {
        // The returned handler keeps its own copies of answer and refused, but only a plain
        // pointer to the store. The store must therefore outlive the handlers registered on it.
        return [owner, answer, refused](const RecordedRequest &request) {
            const auto account = owner->accountOf(request);
            // Signing in is checked first, as the checks after it read the account's role and
            // store.
            if (!account)
                return SampleStore::unauthorized();
            if (refused(*account))
                return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
            // Compares with the store named in the path, so this wrapper fits only routes that
            // have a {storeId} part.
            if (account->storeId != request.param(QStringLiteral("storeId")))
                return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
            return answer(request);
        };
    };
    // The sample menu belongs to the sample store only.
    auto forOwnMenu = [owner, refused](std::function<Reply(const RecordedRequest &)> answer) {
        // For routes whose path names a dish, category, group or option but no store. With no
        // store in the path to compare, the account's store is checked against the sample store's
        // id.
        return [owner, answer, refused](const RecordedRequest &request) {
            const auto account = owner->accountOf(request);
            if (!account)
                return SampleStore::unauthorized();
            if (refused(*account))
                return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
            // Answers 404 instead of 403, so for an account of another store the record looks just
            // like one that does not exist.
            if (account->storeId != SampleStore::storeId())
                return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
            return answer(request);
        };
    };
    auto notFound = [] { return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording()); };

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/categories"),
             forStore([menu](const RecordedRequest &) {
                 QJsonArray rows;
                 // Categories that are switched off are listed too, with their status, so the
                 // client can show them and switch them on again.
                 for (const MenuSampleCategory &category : menu->categories)
                     rows.append(menuAreaSampleCategoryJson(category));
                 return Reply::json(QJsonObject{{QStringLiteral("categories"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/items"),
             forStore([menu](const RecordedRequest &request) {
                 QJsonArray rows;
                 // Dishes come in the order they were made, not grouped by category. Those off
                 // sale are included with their status.
                 for (const MenuSampleDish &dish : menu->dishes)
                     rows.append(menuAreaSampleDishJson(*menu, dish, sampleMenuHost(request)));
                 return Reply::json(QJsonObject{{QStringLiteral("items"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/option-groups"),
             forStore([menu](const RecordedRequest &) {
                 QJsonArray rows;
                 for (const MenuSampleGroup &group : menu->groups)
                     rows.append(menuAreaSampleGroupJson(group));
                 return Reply::json(QJsonObject{{QStringLiteral("option_groups"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/menu/recipes-overview"),
             forStore([menu](const RecordedRequest &) {
                 QJsonArray rows;
                 for (const MenuSampleDish &dish : menu->dishes)
                     rows.append(menuAreaSampleOverviewJson(*menu, dish));
                 return Reply::json(QJsonObject{{QStringLiteral("rows"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/menu/items/{itemId}/options"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 const MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 if (!dish)
                     return notFound();
                 QJsonArray rows;
                 // Follows the dish's own order of groups, which may differ from the store-wide
                 // order that the reorder route sets.
                 for (const QString &groupId : dish->groupIds)
                     if (const MenuSampleGroup *group = menu->group(groupId))
                         rows.append(menuAreaSampleGroupJson(*group));
                 return Reply::json(QJsonObject{{QStringLiteral("option_groups"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/menu/items/{itemId}/recipes"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 const MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 if (!dish)
                     return notFound();
                 QJsonArray rows;
                 for (const MenuSampleRecipeLine &line : dish->recipe) {
                     const MenuSampleIngredient *ingredient = menu->ingredient(line.ingredientId);
                     // Unlike the overview, this keeps a line whose ingredient is unknown and
                     // sends an empty name and unit, so the line's id still reaches the client.
                     rows.append(QJsonObject{{QStringLiteral("id"), line.id},
                                             {QStringLiteral("inventory_item_id"), line.ingredientId},
                                             {QStringLiteral("inventory_item_name"), ingredient ? ingredient->name : QString()},
                                             {QStringLiteral("inventory_item_unit"), ingredient ? ingredient->unit : QString()},
                                             {QStringLiteral("quantity_required"), line.quantity}});
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("recipes"), rows}});
             }));
    store.on(QStringLiteral("GET"), QStringLiteral("/menu/options/{optionId}/recipes"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 const QString optionId = request.param(QStringLiteral("optionId"));
                 const MenuSampleOption *option = menu->option(optionId);
                 if (!option)
                     return notFound();
                 QJsonArray rows;
                 for (const MenuSampleConsumptionLine &line : option->consumption) {
                     const MenuSampleIngredient *ingredient = menu->ingredient(line.ingredientId);
                     // A percentage line has no ingredient, so its item id is sent as null and its
                     // name and unit as empty strings. The client tells the two kinds apart by
                     // consume_mode.
                     rows.append(QJsonObject{
                         {QStringLiteral("id"), line.id},
                         {QStringLiteral("option_id"), optionId},
                         {QStringLiteral("inventory_item_id"),
                          line.ingredientId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(line.ingredientId)},
                         {QStringLiteral("inventory_item_name"), ingredient ? ingredient->name : QString()},
                         {QStringLiteral("inventory_item_unit"), ingredient ? ingredient->unit : QString()},
                         {QStringLiteral("quantity_required"), line.quantity},
                         {QStringLiteral("consume_mode"), line.mode}});
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("recipes"), rows}});
             }));

    // Category writes.
    auto validation = [](const Wording &message) {
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), message);
    };
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/menu/categories"),
             forStore([menu, validation](const RecordedRequest &request) {
                 const QJsonObject body = request.jsonObject();
                 // A missing name, a value that is not a string and a name of blanks all end up
                 // empty here and get the same refusal.
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 MenuSampleCategory category;
                 // The -moi- part keeps new ids apart from the seeded ones, which are made of
                 // words. The first category created gets cat-moi-9.
                 category.id = QStringLiteral("cat-moi-%1").arg(menu->nextCategory++);
                 category.name = name;
                 // Without a usable number the category goes to the end. With 8 categories in the
                 // seed order, the default is 9.
                 category.sortOrder = body.value(QStringLiteral("sort_order")).toInt(menu->categories.size() + 1);
                 menu->categories.append(category);
                 // Keeps the list in the order the list route sends it. Since the new category was
                 // appended and the sort is stable, one sent with sort_order 3 lands after an
                 // existing 3.
                 std::stable_sort(menu->categories.begin(), menu->categories.end(),
                                  [](const MenuSampleCategory &a, const MenuSampleCategory &b) { return a.sortOrder < b.sortOrder; });
                 return Reply::json(menuAreaSampleCategoryJson(category), 201);
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/{categoryId}"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleCategory *category = menu->category(request.param(QStringLiteral("categoryId")));
                 if (!category)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 category->name = name;
                 // A body without sort_order keeps the present position, so a rename does not move
                 // the category.
                 category->sortOrder = body.value(QStringLiteral("sort_order")).toInt(category->sortOrder);
                 // The copy must be taken before the sort. Sorting moves the records inside the
                 // list, so afterwards the pointer may refer to another category and the answer
                 // would describe the wrong one.
                 const MenuSampleCategory changed = *category;
                 std::stable_sort(menu->categories.begin(), menu->categories.end(),
                                  [](const MenuSampleCategory &a, const MenuSampleCategory &b) { return a.sortOrder < b.sortOrder; });
                 return Reply::json(menuAreaSampleCategoryJson(changed));
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/categories/{categoryId}/status"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleCategory *category = menu->category(request.param(QStringLiteral("categoryId")));
                 if (!category)
                     return notFound();
                 const QString status = request.jsonObject().value(QStringLiteral("status")).toString();
                 // Compared exactly, so lower case or a missing status is refused and the category
                 // stays as it was.
                 if (status != QLatin1String("ACTIVE") && status != QLatin1String("INACTIVE"))
                     return validation({QStringLiteral("status phải là ACTIVE hoặc INACTIVE."),
                                        QStringLiteral("status must be ACTIVE or INACTIVE")});
                 // Changes the category alone. Its dishes keep their own status and still appear
                 // in the dish list.
                 category->status = status;
                 return Reply::json(menuAreaSampleCategoryJson(*category));
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/menu/categories/reorder"),
             forStore([menu, validation](const RecordedRequest &request) {
                 // Kept as a JSON value, because toArray turns anything that is not an array into
                 // an empty list and the isArray check below has to tell the two apart.
                 const QJsonValue ids = request.jsonObject().value(QStringLiteral("category_ids"));
                 QStringList order;
                 for (const QJsonValue &id : ids.toArray())
                     order.append(id.toString());
                 QStringList known;
                 for (const MenuSampleCategory &category : menu->categories)
                     known.append(category.id);
                 // The new order must name every category exactly once.
                 QStringList sortedOrder = order;
                 // Both lists are sorted as copies, since order itself is still needed for the new
                 // arrangement. Comparing them catches a missing, unknown or repeated id: for a,
                 // b, c the list a, a, b is refused.
                 QStringList sortedKnown = known;
                 sortedOrder.sort();
                 sortedKnown.sort();
                 if (!ids.isArray() || sortedOrder != sortedKnown)
                     return validation({QStringLiteral("category_ids phải có mỗi danh mục đúng một lần."),
                                        QStringLiteral("category_ids must list every category once")});
                 // The new arrangement is built apart from the menu, because the lookups in the
                 // loop still read the old list.
                 QList<MenuSampleCategory> reordered;
                 for (int i = 0; i < order.size(); ++i) {
                     // The lookup cannot give null here, since the comparison above has shown that
                     // each id is known.
                     MenuSampleCategory category = *menu->category(order.at(i));
                     // Renumbers from 1 without gaps, so a later sort by sortOrder gives the same
                     // arrangement and a new category's default number falls after the last one.
                     category.sortOrder = i + 1;
                     reordered.append(category);
                 }
                 menu->categories = reordered;
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));

    // Dish writes.
    // The fields a create or update may carry, checked as the server does.
    auto dishProblem = [menu](const QJsonObject &body, bool creating) -> std::optional<Wording> {
        // The checks stop at the first problem, so a body with several mistakes is told only about
        // the earliest: name, then price, then category.
        if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
            return Wording{QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")};
        const QJsonValue price = body.value(QStringLiteral("price"));
        if (!price.isDouble() || price.toDouble() < 0 || price.toDouble() > 1'000'000'000.0
            || price.toDouble() != std::floor(price.toDouble()))
            return Wording{QStringLiteral("Giá phải là số nguyên từ 0 đến 1000000000."),
                           QStringLiteral("price must be a whole number from 0 to 1000000000")};
        const QString categoryId = body.value(QStringLiteral("category_id")).toString();
        // When creating, a known category is a must. For an update an absent or empty category_id
        // passes this check, and one that is given still has to exist.
        if ((creating || !categoryId.isEmpty()) && !menu->category(categoryId))
            return Wording{QStringLiteral("Không có danh mục này."), QStringLiteral("unknown category")};
        return std::nullopt;
    };
    // Writes all five fields from the body instead of merging them, so a field left out of the
    // body becomes empty. The dish's id, status, option groups and recipe are not touched. It
    // relies on dishProblem having accepted the body, which bounds the price before the conversion
    // to an integer.
    auto applyDish = [](MenuSampleDish &dish, const QJsonObject &body) {
        dish.categoryId = body.value(QStringLiteral("category_id")).toString();
        dish.name = body.value(QStringLiteral("name")).toString().trimmed();
        dish.description = body.value(QStringLiteral("description")).toString();
        dish.price = qint64(body.value(QStringLiteral("price")).toDouble());
        // Sets the optional even when the body has no picture. From then on the dish no longer
        // falls back to the sample picture's link.
        dish.imageUrl = body.value(QStringLiteral("image_url")).toString();
    };
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/menu/items"),
             forStore([menu, owner, validation, dishProblem, applyDish](const RecordedRequest &request) {
                 const QJsonObject body = request.jsonObject();
                 if (const auto problem = dishProblem(body, true))
                     return validation(*problem);
                 MenuSampleDish dish;
                 // Taken only after the body has passed, so a refused create uses up no number.
                 // The first dish made here is mon-61.
                 dish.id = QStringLiteral("mon-%1").arg(menu->nextDish++, 2, 10, QLatin1Char('0'));
                 applyDish(dish, body);
                 menu->dishes.append(dish);
                 // The dish is made either way; a scripted answer leaves its id out.
                 if (const int idless = owner->property(idlessCreatesProperty).toInt(); idless > 0) {
                     // Counts down once per dish made. Refused creates return earlier and do not
                     // use up a scripted answer, and a store without the property reads as 0.
                     owner->setProperty(idlessCreatesProperty, idless - 1);
                     return Reply::json(QJsonObject{{QStringLiteral("ok"), true}}, 201);
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("id"), dish.id}}, 201);
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{itemId}"),
             forOwnMenu([menu, validation, notFound, dishProblem, applyDish](const RecordedRequest &request) {
                 MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 if (!dish)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 if (const auto problem = dishProblem(body, false))
                     return validation(*problem);
                 // Only the id is answered, so a client that wants the changed dish has to read
                 // the list again.
                 applyDish(*dish, body);
                 return Reply::json(QJsonObject{{QStringLiteral("id"), dish->id}});
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/items/{itemId}/status"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 if (!dish)
                     return notFound();
                 const QString status = request.jsonObject().value(QStringLiteral("status")).toString();
                 if (status != QLatin1String("ACTIVE") && status != QLatin1String("INACTIVE"))
                     return validation({QStringLiteral("status phải là ACTIVE hoặc INACTIVE."),
                                        QStringLiteral("status must be ACTIVE or INACTIVE")});
                 dish->status = status;
                 return Reply::json(QJsonObject{{QStringLiteral("id"), dish->id}, {QStringLiteral("status"), status}});
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/menu/items/{itemId}/option-groups/{groupId}"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 const QString groupId = request.param(QStringLiteral("groupId"));
                 // Both ends must exist, so a dish does not get the id of a group that is not
                 // there.
                 if (!dish || !menu->group(groupId))
                     return notFound();
                 // Attaching a group twice succeeds without adding a second entry, so a repeated
                 // request does no harm to the dish's order.
                 if (!dish->groupIds.contains(groupId))
                     dish->groupIds.append(groupId);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/menu/items/{itemId}/option-groups/{groupId}"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 const QString groupId = request.param(QStringLiteral("groupId"));
                 if (!dish || !menu->group(groupId))
                     return notFound();
                 // Detaching a known group that the dish does not have also succeeds and changes
                 // nothing. The group itself stays in the menu for other dishes.
                 dish->groupIds.removeAll(groupId);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));

    // Option group and recipe writes.
    auto readRule = [](const QJsonObject &body) {
        // A body that leaves both out gives 0 to 1, an optional single choice. Sending only
        // min_select 2 gives 2 and 1, which the create route refuses.
        return std::pair<int, int>{body.value(QStringLiteral("min_select")).toInt(0),
                                   body.value(QStringLiteral("max_select")).toInt(1)};
    };
    // Tells whether sent is a rearrangement of have. It takes both lists by value and sorts the
    // copies, so the caller keeps the order it was sent.
    auto sameIds = [](QStringList sent, QStringList have) {
        // The set drops repeats, so for a, a against a, b it holds one id where two were sent and
        // the answer is false. Two empty lists count as the same.
        if (sent.size() != have.size() || QSet<QString>(sent.begin(), sent.end()).size() != sent.size())
            return false;
        std::sort(sent.begin(), sent.end());
        std::sort(have.begin(), have.end());
        return sent == have;
    };
    auto idList = [](const QJsonValue &value) {
        // Anything but an array gives an empty list, and an entry that is not a string gives an
        // empty id. Neither matches existing ids, so the check by sameIds turns them down unless
        // there is nothing to order.
        QStringList ids;
        for (const QJsonValue &id : value.toArray())
            ids.append(id.toString());
        return ids;
    };
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/option-groups/reorder"),
             forStore([menu, validation, sameIds, idList](const RecordedRequest &request) {
                 const QStringList ids = idList(request.jsonObject().value(QStringLiteral("group_ids")));
                 QStringList have;
                 for (const MenuSampleGroup &g : menu->groups)
                     have.append(g.id);
                 if (!sameIds(ids, have))
                     return validation({QStringLiteral("group_ids phải có mỗi nhóm đúng một lần."),
                                        QStringLiteral("group_ids must hold every group once")});
                 // Filled from the old list by id, which has to stay in place until the loop ends.
                 // As sameIds has passed, no lookup gives null and no group is lost.
                 QList<MenuSampleGroup> ordered;
                 for (const QString &id : ids)
                     ordered.append(*menu->group(id));
                 menu->groups = ordered;
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/option-groups"),
             forStore([menu, validation, readRule](const RecordedRequest &request) {
                 const QJsonObject body = request.jsonObject();
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 const auto [min, max] = readRule(body);
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 // Equal values are fine and ask for an exact number of choices, as 1 and 1 do for
                 // the cup size.
                 if (min > max)
                     return validation({QStringLiteral("min_select không được lớn hơn max_select."),
                                        QStringLiteral("min_select cannot exceed max_select")});
                 MenuSampleGroup group;
                 // Groups, options and both kinds of recipe lines draw from one counter, so
                 // numbers skip within a kind. A group made first is og-moi-1, and an option made
                 // next is opt-moi-2.
                 group.id = QStringLiteral("og-moi-%1").arg(menu->nextOptionWrite++);
                 group.name = name;
                 group.required = body.value(QStringLiteral("required")).toBool();
                 group.minSelect = min;
                 group.maxSelect = max;
                 // The new group goes to the end of the display order, starts ACTIVE with no
                 // options and is on no dish until it is attached.
                 menu->groups.append(group);
                 return Reply::json(menuAreaSampleGroupJson(group), 201);
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/option-groups/{groupId}"),
             forOwnMenu([menu, validation, notFound, readRule](const RecordedRequest &request) {
                 MenuSampleGroup *group = menu->group(request.param(QStringLiteral("groupId")));
                 if (!group)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 const auto [min, max] = readRule(body);
                 group->name = name;
                 // An absent required is read as false, so an update has to send the whole rule
                 // and not just the part that changes.
                 group->required = body.value(QStringLiteral("required")).toBool();
                 group->minSelect = min;
                 group->maxSelect = max;
                 return Reply::json(menuAreaSampleGroupJson(*group));
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/option-groups/{groupId}/status"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleGroup *group = menu->group(request.param(QStringLiteral("groupId")));
                 if (!group)
                     return notFound();
                 const QString status = request.jsonObject().value(QStringLiteral("status")).toString();
                 if (status != QLatin1String("ACTIVE") && status != QLatin1String("INACTIVE"))
                     return validation({QStringLiteral("status phải là ACTIVE hoặc INACTIVE."),
                                        QStringLiteral("status must be ACTIVE or INACTIVE")});
                 // The group stays attached to its dishes when it is switched off. Their option
                 // lists go on naming it, with the new status.
                 group->status = status;
                 return Reply::json(menuAreaSampleGroupJson(*group));
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/menu/option-groups/{groupId}"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 const QString id = request.param(QStringLiteral("groupId"));
                 if (!menu->group(id))
                     return notFound();
                 menu->groups.removeIf([&id](const MenuSampleGroup &g) { return g.id == id; });
                 // Takes the id off the dishes as well. Otherwise option_group_ids would still
                 // name a group that the client can no longer find.
                 for (MenuSampleDish &dish : menu->dishes)
                     dish.groupIds.removeAll(id);
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/menu/option-groups/{groupId}/options"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleGroup *group = menu->group(request.param(QStringLiteral("groupId")));
                 if (!group)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 MenuSampleOption option;
                 option.id = QStringLiteral("opt-moi-%1").arg(menu->nextOptionWrite++);
                 option.name = name;
                 // An absent price_delta means no extra charge. Fractions and negative amounts are
                 // kept as sent.
                 option.priceDelta = body.value(QStringLiteral("price_delta")).toDouble();
                 group->options.append(option);
                 return Reply::json(QJsonObject{{QStringLiteral("id"), option.id}, {QStringLiteral("name"), name}}, 201);
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/option-groups/{groupId}/options/reorder"),
             forOwnMenu([menu, validation, notFound, sameIds, idList](const RecordedRequest &request) {
                 MenuSampleGroup *group = menu->group(request.param(QStringLiteral("groupId")));
                 if (!group)
                     return notFound();
                 const QStringList ids = idList(request.jsonObject().value(QStringLiteral("option_ids")));
                 QStringList have;
                 for (const MenuSampleOption &o : group->options)
                     have.append(o.id);
                 if (!sameIds(ids, have))
                     return validation({QStringLiteral("option_ids phải có mỗi lựa chọn đúng một lần."),
                                        QStringLiteral("option_ids must hold every option once")});
                 // Copies the whole options, so their prices and consumption lines move along with
                 // them. The inner scan finds one match per id, since option ids are unique.
                 QList<MenuSampleOption> ordered;
                 for (const QString &id : ids)
                     for (const MenuSampleOption &o : group->options)
                         if (o.id == id)
                             ordered.append(o);
                 group->options = ordered;
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("PATCH"), QStringLiteral("/menu/options/{optionId}"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleOption *option = menu->option(request.param(QStringLiteral("optionId")));
                 if (!option)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                 if (name.isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 option->name = name;
                 // Also overwritten when the body has no price_delta, in which case it becomes 0.
                 // The option's consumption lines are left alone.
                 option->priceDelta = body.value(QStringLiteral("price_delta")).toDouble();
                 return Reply::json(QJsonObject{{QStringLiteral("id"), option->id}});
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/menu/options/{optionId}"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 const QString id = request.param(QStringLiteral("optionId"));
                 if (!menu->option(id))
                     return notFound();
                 // The path does not say which group holds the option, so each one is scanned. The
                 // group remains even when its last option goes.
                 for (MenuSampleGroup &g : menu->groups)
                     g.options.removeIf([&id](const MenuSampleOption &o) { return o.id == id; });
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/menu/options/{optionId}/recipes"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleOption *option = menu->option(request.param(QStringLiteral("optionId")));
                 if (!option)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const double quantity = body.value(QStringLiteral("quantity_required")).toDouble();
                 const QString mode = body.value(QStringLiteral("consume_mode")).toString(QStringLiteral("ABSOLUTE"));
                 const QString ingredient = body.value(QStringLiteral("inventory_item_id")).toString();
                 // Written as a negated comparison so that anything not clearly above zero is
                 // refused, including a missing quantity, which reads as 0.
                 if (!(quantity > 0))
                     return validation({QStringLiteral("quantity_required phải lớn hơn 0."),
                                        QStringLiteral("quantity_required must be above 0")});
                 // The ingredient is checked only for lines that are not percentages, as a
                 // percentage line has none to name.
                 if (mode != QLatin1String("PERCENT") && !menu->ingredient(ingredient))
                     return validation({QStringLiteral("inventory_item_id không phải mặt hàng trong kho."),
                                        QStringLiteral("inventory_item_id is not a known item")});
                 // An ingredient sent along with PERCENT is dropped, which keeps the rule that a
                 // percentage line has an empty item id.
                 MenuSampleConsumptionLine line{QStringLiteral("cl-moi-%1").arg(menu->nextOptionWrite++),
                                                mode == QLatin1String("PERCENT") ? QString() : ingredient, quantity, mode};
                 option->consumption.append(line);
                 return Reply::json(QJsonObject{{QStringLiteral("id"), line.id}}, 201);
             }));
    store.on(QStringLiteral("DELETE"), QStringLiteral("/menu/options/{optionId}/recipes/{recipeId}"),
             forOwnMenu([menu, notFound](const RecordedRequest &request) {
                 MenuSampleOption *option = menu->option(request.param(QStringLiteral("optionId")));
                 const QString id = request.param(QStringLiteral("recipeId"));
                 if (!option)
                     return notFound();
                 const auto removed = option->consumption.removeIf([&id](const MenuSampleConsumptionLine &l) { return l.id == id; });
                 // A line id that belongs to another option also ends here, because only the named
                 // option's lines are searched.
                 if (removed == 0)
                     return notFound();
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             }));
    store.on(QStringLiteral("POST"), QStringLiteral("/menu/items/{itemId}/recipes"),
             forOwnMenu([menu, validation, notFound](const RecordedRequest &request) {
                 MenuSampleDish *dish = menu->dish(request.param(QStringLiteral("itemId")));
                 if (!dish)
                     return notFound();
                 const QJsonObject body = request.jsonObject();
                 const double quantity = body.value(QStringLiteral("quantity_required")).toDouble();
                 const QString ingredient = body.value(QStringLiteral("inventory_item_id")).toString();
                 if (!(quantity > 0))
                     return validation({QStringLiteral("quantity_required phải lớn hơn 0."),
                                        QStringLiteral("quantity_required must be above 0")});
                 if (!menu->ingredient(ingredient))
                     return validation({QStringLiteral("inventory_item_id không phải mặt hàng trong kho."),
                                        QStringLiteral("inventory_item_id is not a known item")});
                 MenuSampleRecipeLine line{QStringLiteral("rl-moi-%1").arg(menu->nextOptionWrite++), ingredient, quantity};
                 // Takes effect on the next read: has_recipe turns true, and low stock and
                 // servings then count the new line too.
                 dish->recipe.append(line);
                 return Reply::json(QJsonObject{{QStringLiteral("id"), line.id}}, 201);
             }));

    // Pictures of the dishes, public like a CDN's.
    store.on(QStringLiteral("GET"), QStringLiteral("/sample-images/menu/{file}"), [menu](const RecordedRequest &request) {
        QString file = request.param(QStringLiteral("file"));
        // Checked before the cut below, which removes four characters whatever they are. With the
        // ending sure, mon-07.svg becomes mon-07.
        if (!file.endsWith(QLatin1String(".svg")))
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
        file.chop(4);
        const MenuSampleDish *dish = menu->dish(file);
        if (!dish)
            return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
        // Drawn from the dish as it is now, so a renamed dish shows its new initials at the same
        // link.
        return Reply::raw(sampleMenuPicture(*dish), "image/svg+xml");
    });
}

// The starting dishes in a plain form for callers that need them without a running store. Edits
// made through the routes do not show here.
const QList<SampleMenuDishEntry> &sampleMenuDishes()
{
    // Built on the first call and kept for the rest of the run, so references and pointers into
    // the list stay usable.
    static const QList<SampleMenuDishEntry> dishes = [] {
        const MenuSampleMenu menu = menuAreaBuildSampleMenu();
        QList<SampleMenuDishEntry> entries;
        for (const MenuSampleDish &dish : menu.dishes) {
            // The status becomes a flag that is true only for ACTIVE. The recipe and groups start
            // empty and are filled below.
            SampleMenuDishEntry entry{dish.id, dish.name, dish.price, dish.status == u"ACTIVE", {}, {}};
            for (const MenuSampleRecipeLine &line : dish.recipe)
                entry.recipe.append({line.ingredientId, line.quantity});
            for (const QString &groupId : dish.groupIds) {
                const MenuSampleGroup *group = menu.group(groupId);
                if (!group)
                    continue;
                // Carries the choice rule and the options' prices, but not the options'
                // consumption lines.
                SampleMenuGroupEntry g{group->id, group->required, group->minSelect, group->maxSelect, {}};
                for (const MenuSampleOption &option : group->options)
                    g.options.append({option.id, option.name, option.priceDelta});
                entry.groups.append(g);
            }
            entries.append(entry);
        }
        return entries;
    }();
    return dishes;
}

// The starting ingredients in the same manner, built once and unaffected by the routes. The values
// match the installed menu because both come from the same seed.
const QList<SampleMenuIngredientEntry> &sampleMenuIngredientEntries()
{
    static const QList<SampleMenuIngredientEntry> ingredients = [] {
        QList<SampleMenuIngredientEntry> entries;
        // The range variable is bound to a member of the temporary menu, which keeps that whole
        // menu alive until the loop ends.
        for (const MenuSampleIngredient &i : menuAreaBuildSampleMenu().ingredients)
            entries.append({i.id, i.name, i.unit, i.stock, i.threshold});
        return entries;
    }();
    return ingredients;
}

// Finds a starting dish by id. The pointer leads into the list kept by sampleMenuDishes, so the
// caller does not own it. An unknown id gives null, and so does the id of a dish created through
// the routes.
const SampleMenuDishEntry *sampleMenuDish(const QString &id)
{
    for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
        if (dish.id == id)
            return &dish;
    }
    return nullptr;
}

}  // namespace quoven::standin
