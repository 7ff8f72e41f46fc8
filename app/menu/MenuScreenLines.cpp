/*
 * Builds the wording of the menu page: tab names, add buttons, the shell header and the count
 * under a category. Everything is worked out from the arguments and nothing is kept between calls,
 * so the page can ask again on each rebuild and compare the resulting header lines with the
 * previous ones. The header title is put together from the tab's own label, while its count line
 * waits for the lists it mentions and for enough width.
 */
#include "menu/MenuScreenLines.h"

namespace quoven {

QString menuTabLabel(const AppLocalizations &t, MenuTab tab)
{
    switch (tab) {
    case MenuTab::categories:
        return pickText(t, QStringLiteral("Danh mục"), QStringLiteral("Categories"));
    case MenuTab::items:
        return pickText(t, QStringLiteral("Món ăn"), QStringLiteral("Menu items"));
    case MenuTab::groups:
        return pickText(t, QStringLiteral("Nhóm tuỳ chọn"), QStringLiteral("Option groups"));
    case MenuTab::recipes:
        return pickText(t, QStringLiteral("Định lượng"), QStringLiteral("Portioning"));
    case MenuTab::signature:
        return pickText(t, QStringLiteral("Món đặc trưng"), QStringLiteral("Signature items"));
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at a new tab without a label.
    return {};
}

std::optional<QString> menuTabAddLabel(const AppLocalizations &t, MenuTab tab)
{
    switch (tab) {
    case MenuTab::categories:
        return pickText(t, QStringLiteral("Thêm danh mục"), QStringLiteral("Add category"));
    case MenuTab::items:
        return pickText(t, QStringLiteral("Thêm món"), QStringLiteral("Add item"));
    case MenuTab::groups:
        return pickText(t, QStringLiteral("Thêm nhóm"), QStringLiteral("Add group"));
    case MenuTab::recipes:
        return pickText(t, QStringLiteral("Thêm định lượng"), QStringLiteral("Add portioning"));
    case MenuTab::signature:
        return std::nullopt;
    }
    return std::nullopt;
}

MenuHeaderLines menuHeaderLines(const AppLocalizations &t, MenuTab tab, int width, const MenuHeaderInputs &in)
{
    MenuHeaderLines lines;
    // The groups tab in English gives "Menu · Option groups". For dishes the title stays unset,
    // which differs from an empty text: unset keeps the route's title.
    if (tab != MenuTab::items)
        lines.title = pickText(t, QStringLiteral("Thực đơn"), QStringLiteral("Menu")) + QStringLiteral(" · ")
                      + menuTabLabel(t, tab);
    // The title is already set here, so a width of 599 returns it without a count line and 600
    // goes on to the switch. This holds for the signature tab's fixed line too.
    if (width < 600)
        return lines;
    const auto n = [](qsizetype count) { return QString::number(count); };
    switch (tab) {
    case MenuTab::categories:
        // A list that has not loaded leaves the subtitle unset, while a loaded but empty one gives
        // a count of 0. The check must come before the value is dereferenced.
        if (in.categories.hasValue())
            lines.subtitle = n(in.categories.value->size())
                             + pickText(t, QStringLiteral(" danh mục · kéo thả để sắp thứ tự"),
                                        QStringLiteral(" categories · drag to reorder"));
        break;
    case MenuTab::items:
        // The sentence names three counts, so one list still loading holds back the whole line.
        if (in.items.hasValue() && in.categories.hasValue() && in.groups.hasValue()) {
            const QString items = n(in.items.value->size());
            const QString categories = n(in.categories.value->size());
            const QString groups = n(in.groups.value->size());
            lines.subtitle = pickText(t, items + QStringLiteral(" món · ") + categories + QStringLiteral(" danh mục · ")
                                             + groups + QStringLiteral(" nhóm tuỳ chọn"),
                                      items + QStringLiteral(" items · ") + categories
                                          + QStringLiteral(" categories · ") + groups
                                          + QStringLiteral(" option groups"));
        }
        break;
    case MenuTab::groups:
        if (in.groups.hasValue())
            lines.subtitle = n(in.groups.value->size())
                             + pickText(t, QStringLiteral(" nhóm dùng chung · gắn vào món"),
                                        QStringLiteral(" shared groups · attach to dishes"));
        break;
    case MenuTab::recipes:
        if (in.recipes.hasValue()) {
            // Counts dishes with at least one ingredient, not overview rows: 10 rows of which 4
            // have no ingredients read "6 recipes".
            qsizetype withRecipe = 0;
            for (const RecipeOverviewItem &row : *in.recipes.value)
                withRecipe += row.ingredients.isEmpty() ? 0 : 1;
            lines.subtitle = n(withRecipe)
                             + pickText(t, QStringLiteral(" công thức · trừ kho tự động khi có đơn"),
                                        QStringLiteral(" recipes · stock auto-deducts per order"));
        }
        break;
    case MenuTab::signature:
        lines.subtitle = pickText(t, QStringLiteral("Khung nổi bật trên app khách (Zalo)"),
                                  QStringLiteral("Featured section on the customer app (Zalo)"));
        break;
    }
    return lines;
}

bool menuPageSearchActive(MenuTab tab, bool recipeItemSelected)
{
    // The flag counts on every tab, so a caller passes true only while a recipe is open.
    return tab != MenuTab::signature && !recipeItemSelected;
}

QString categoryCountLine(const AppLocalizations &texts, const MenuCategory &category, int sellingCount)
{
    if (!category.isActive()) {
        if (texts.isVietnamese())
            return QStringLiteral("Đã ẩn · ") + QString::number(sellingCount) + QStringLiteral(" món");
        return QStringLiteral("Hidden · ") + QString::number(sellingCount)
            + (sellingCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    }
    return QString::number(sellingCount) + pickText(texts, QStringLiteral(" món đang bán"), QStringLiteral(" items selling"));
}

}  // namespace quoven
