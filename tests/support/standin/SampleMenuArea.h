#pragma once

#include <QList>
#include <QString>

namespace quoven::standin {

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

struct SampleMenuDishEntry
{
    QString id;
    QString name;
    qint64 price = 0;
    bool active = true;
    QList<SampleMenuGroupEntry> groups;
};

const QList<SampleMenuDishEntry> &sampleMenuDishes();
const SampleMenuDishEntry *sampleMenuDish(const QString &id);

}  // namespace quoven::standin
