/*
 * Turns option groups, price differences and recipe rows into short texts in Vietnamese or
 * English, and reads typed numbers back. The functions are free and share no state, so each result
 * follows from its arguments. Numbers go both ways: typedQuantity parses what was entered, while
 * shortQuantityText and receivedQuantityText write quantities out. The list helpers filter,
 * reorder and count without changing the caller's lists.
 */
#include "menu/OptionGroupTexts.h"

#include "ui/Folding.h"
#include "ui/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace quoven {

QString formatPriceDelta(double amount)
{
    if (amount == 0)
        return {};
    const QString sign = amount < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // The sign is already taken, so both forms below work on the magnitude and cannot print a
    // second minus.
    const double a = std::abs(amount);
    // 5000 leaves no remainder and gives "+5k"; 2500 leaves 500 and 500 is below the bound, so
    // both are written as full money amounts.
    if (a >= 1000 && std::fmod(a, 1000.0) == 0)
        return sign + QString::number(qint64(a / 1000)) + QStringLiteral("k");
    return sign + formatMoney(a);
}

QString optionGroupRule(const AppLocalizations &texts, const OptionGroup &group)
{
    const int min = group.minSelect;
    const int max = group.maxSelect;
    // Equality is tested first, so 1 and 1 reads "pick exactly 1" rather than "1–1 choose". After
    // that, 0 and 3 gives "up to 3", and 1 and 3 gives the range.
    if (min == max)
        return pickText(texts, QStringLiteral("chọn đúng "), QStringLiteral("pick exactly ")) + QString::number(min);
    if (min < 1)
        return pickText(texts, QStringLiteral("tối đa "), QStringLiteral("up to ")) + QString::number(max);
    return QString::number(min) + QStringLiteral("–") + QString::number(max) + QStringLiteral(" ")
           + pickText(texts, QStringLiteral("chọn"), QStringLiteral("choose"));
}

std::optional<QString> optionGroupRuleProblem(const AppLocalizations &texts, int minSelect, int maxSelect)
{
    if (minSelect <= maxSelect)
        return std::nullopt;
    return pickText(texts, QStringLiteral("Chọn tối thiểu không được lớn hơn chọn tối đa."),
                    QStringLiteral("Min select cannot be more than Max select."));
}

int optionSelectNumber(const QString &text, int fallback)
{
    bool ok = false;
    // " 3 " gives 3, while an empty text, "2.5" or a number too large for an int gives the
    // fallback. Negative numbers do read, so a range check is up to the caller.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString shortQuantityText(double quantity)
{
    // The bound keeps the cast to qint64 in range and exact. Infinities, NaN and fractions take
    // the shortest form below.
    if (std::isfinite(quantity) && quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', QLocale::FloatingPointShortest);
}

QString receivedQuantityText(double quantity, bool isReal)
{
    if (!isReal || !std::isfinite(quantity))
        return shortQuantityText(quantity);
    const double size = std::abs(quantity);
    // Plain decimals in the everyday range; the far ends keep an exponent
    // rather than a long run of zeros.
    if (size != 0 && (size < 1e-6 || size >= 1e21))
        return QString::number(quantity, 'g', QLocale::FloatingPointShortest);
    // For 18 this gives "18", so ".0" is added to show that the value came as a real. Zero also
    // lands here and becomes "0.0".
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QJsonValue typedQuantity(const QString &text, bool commaAsPoint)
{
    QString s = text.trimmed();
    if (commaAsPoint)
        s.replace(u',', u'.');
    // Static, so the patterns are built once. Neither accepts an exponent, so "1e3" counts as
    // unreadable.
    static const QRegularExpression wholeForm(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression realForm(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // The whole form goes first so that "18" stays an integer while "18.0" becomes a real. Digits
    // too long for qint64 fail the conversion, fall through and are read as a double.
    if (wholeForm.match(s).hasMatch()) {
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        if (ok)
            return QJsonValue(v);
    }
    if (realForm.match(s).hasMatch()) {
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (ok && std::isfinite(v))
            return QJsonValue(v);
    }
    // Unreadable text and a typed 0 give the same result, so a caller that must tell them apart
    // has to look at the text.
    return QJsonValue(qint64(0));
}

QString recipeIngredientsText(const AppLocalizations &texts, const RecipeOverviewItem &item)
{
    if (item.ingredients.isEmpty())
        return pickText(texts, QStringLiteral("— chưa có định lượng"), QStringLiteral("— no portioning yet"));
    QStringList pieces;
    for (const RecipeIngredientLine &line : item.ingredients)
        pieces.append(quantityWithUnit(shortQuantityText(line.quantityRequired), line.unit) + u' ' + line.name);
    return pieces.join(QStringLiteral(" · "));
}

QString recipeCanMakeText(const AppLocalizations &texts, const RecipeOverviewItem &item)
{
    // No servings value means that nothing is deducted; a value of 0 still prints "≈ 0".
    if (!item.servings)
        return pickText(texts, QStringLiteral("không trừ kho"), QStringLiteral("no stock deduction"));
    return QStringLiteral("≈ ") + QString::number(*item.servings)
           + pickText(texts, QStringLiteral(" phần"), QStringLiteral(" servings"));
}

RecipeStatusLook recipeStatus(const AppLocalizations &texts, const RecipeOverviewItem &item)
{
    // The missing recipe is tested before the stock flag, so an item without ingredients shows as
    // missing whatever lowStock says.
    if (item.ingredients.isEmpty())
        return {pickText(texts, QStringLiteral("Thiếu công thức"), QStringLiteral("Missing recipe")), ChipTone::warning};
    if (!item.lowStock)
        return {pickText(texts, QStringLiteral("Ổn định"), QStringLiteral("Stable")), ChipTone::success};
    return {pickText(texts, QStringLiteral("Sắp hết NL"), QStringLiteral("Low stock")), ChipTone::destructive};
}

// The caller folds the query; here just the names are folded. An unfolded query with accents would
// find nothing.
QList<RecipeOverviewItem> filterRecipesOverview(const QList<RecipeOverviewItem> &rows, const QString &foldedQuery)
{
    if (foldedQuery.isEmpty())
        return rows;
    QList<RecipeOverviewItem> kept;
    for (const RecipeOverviewItem &row : rows)
        if (foldVietnamese(row.itemName).contains(foldedQuery))
            kept.append(row);
    return kept;
}

QList<OptionGroup> filterOptionGroups(const QList<OptionGroup> &groups, const QString &foldedQuery)
{
    if (foldedQuery.isEmpty())
        return groups;
    QList<OptionGroup> kept;
    for (const OptionGroup &group : groups)
        if (foldVietnamese(group.name).contains(foldedQuery))
            kept.append(group);
    return kept;
}

QStringList movedIds(QStringList ids, int from, int to)
{
    // Both indexes must exist in the list, since QList::move requires it; otherwise the order
    // comes back unchanged. Moving 0 to 2 in a, b, c gives b, c, a.
    if (from < 0 || from >= ids.size() || to < 0 || to >= ids.size() || from == to)
        return ids;
    ids.move(from, to);
    return ids;
}

int optionGroupItemCount(const QList<MenuItem> &items, const QString &groupId)
{
    int count = 0;
    // An item is counted once even if its list held the same group id twice.
    for (const MenuItem &item : items)
        if (item.optionGroupIds.contains(groupId))
            ++count;
    return count;
}

}  // namespace quoven
