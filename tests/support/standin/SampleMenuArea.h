#pragma once

#include <QList>
#include <QString>

namespace quoven::standin {

class SampleStore;

// The next `count` dish creates make the dish but answer without its id.
void answerNextDishCreatesWithoutId(SampleStore &store, int count = 1);

// The sample menu's dishes as first built (ids, prices, option groups and
// their rules), for the areas whose data must match it: the orders sample
// sells these dishes and the counter order routes check against them.
struct SampleMenuOptionEntry
{
    QString id;
    QString name;
    double priceDelta = 0;
};

struct SampleMenuGroupEntry
{
    QString id;
    bool required = false;
    int minSelect = 0;
    int maxSelect = 0;
    QList<SampleMenuOptionEntry> options;
};

// One line of a dish's recipe: the ingredient and the quantity per serving.
struct SampleMenuRecipeEntry
{
    QString ingredientId;
    double quantity = 0;
};

struct SampleMenuDishEntry
{
    QString id;
    QString name;
    qint64 price = 0;
    bool active = true;
    QList<SampleMenuGroupEntry> groups;
    QList<SampleMenuRecipeEntry> recipe;
};

const QList<SampleMenuDishEntry> &sampleMenuDishes();
const SampleMenuDishEntry *sampleMenuDish(const QString &id);

// The store's ingredients as the menu first built them (the recipes name
// them): the inventory sample starts its stock from these.
struct SampleMenuIngredientEntry
{
    QString id;
    QString name;
    QString unit;
    double stock = 0;
    double threshold = 0;
};
const QList<SampleMenuIngredientEntry> &sampleMenuIngredientEntries();

}  // namespace quoven::standin
