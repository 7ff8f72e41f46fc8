#pragma once

#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"
#include "ui/ChipTone.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace quoven {

// The signed short price difference of an option: "" for 0, "+5k" for a
// whole number of thousands, else "+2.500đ" / "-2.500đ".
QString formatPriceDelta(double amount);

// A group's selection rule: "chọn đúng 2", "tối đa 3", "1–3 chọn".
QString optionGroupRule(const AppLocalizations &texts, const OptionGroup &group);

// The refusal when a minimum is above the maximum; none when the rule holds.
std::optional<QString> optionGroupRuleProblem(const AppLocalizations &texts, int minSelect, int maxSelect);

// A "Min select" / "Max select" text read as an integer, `fallback` when it
// is not one (an empty field included).
int optionSelectNumber(const QString &text, int fallback);

// A quantity without its form: 18 and 18.0 give "18", 0.5 gives "0.5" (the
// recipes overview).
QString shortQuantityText(double quantity);

// A quantity in its plain number form as received: an integer without
// decimals ("18"), a real in its shortest decimal form that keeps a whole
// value's ".0" ("18.0", "0.25", "100.0" for 1e2), as a recipe line shows it.
QString receivedQuantityText(double quantity, bool isReal);

// A typed quantity read as a number (a whole one when the text is a plain
// integer); 0 when it does not read. With `commaAsPoint` a "," counts as
// the decimal point, without it a comma makes the text unreadable.
QJsonValue typedQuantity(const QString &text, bool commaAsPoint);
inline double typedQuantityValue(const QString &text, bool commaAsPoint)
{
    return typedQuantity(text, commaAsPoint).toDouble();
}

// The recipes overview row's texts.
QString recipeIngredientsText(const AppLocalizations &texts, const RecipeOverviewItem &item);
QString recipeCanMakeText(const AppLocalizations &texts, const RecipeOverviewItem &item);
struct RecipeStatusLook
{
    QString text;
    ChipTone tone = ChipTone::neutral;
};
RecipeStatusLook recipeStatus(const AppLocalizations &texts, const RecipeOverviewItem &item);

// Rows whose folded name holds the folded query ("" keeps all).
QList<RecipeOverviewItem> filterRecipesOverview(const QList<RecipeOverviewItem> &rows, const QString &foldedQuery);
QList<OptionGroup> filterOptionGroups(const QList<OptionGroup> &groups, const QString &foldedQuery);

// The ids in their new order after the one at `from` moved to `to` (an
// index of the result).
QStringList movedIds(QStringList ids, int from, int to);

// Menu items that carry the group.
int optionGroupItemCount(const QList<MenuItem> &items, const QString &groupId);

}  // namespace quoven
