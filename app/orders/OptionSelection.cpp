/*
 * Holds the choices made in a dish's options dialog and turns them into a cart line. The groups
 * given at construction fix the rules and the order, while a set of option ids per group records
 * what is chosen. Taps change those sets; the checks and the finished line are derived from them
 * on each call, so nothing else has to be kept in step.
 */
#include "orders/OptionSelection.h"

#include <algorithm>

namespace quoven {

QList<OptionGroup> activeOptionGroups(const QList<OptionGroup> &groups)
{
    QList<OptionGroup> active;
    for (const OptionGroup &group : groups) {
        if (group.status == menuStatusActive)
            active.append(group);
    }
    return active;
}

// Nothing is preselected, so a required group starts out unsatisfied, a radio group included.
OptionSelection::OptionSelection(QList<OptionGroup> groups)
    : m_groups(std::move(groups))
{
    for (const OptionGroup &g : m_groups)
        m_chosen.insert(g.id, {});
}

const OptionGroup *OptionSelection::group(const QString &groupId) const
{
    for (const OptionGroup &g : m_groups) {
        if (g.id == groupId)
            return &g;
    }
    return nullptr;
}

void OptionSelection::tap(const QString &groupId, const QString &optionId)
{
    const OptionGroup *g = group(groupId);
    if (!g)
        return;
    QSet<QString> &chosen = m_chosen[groupId];
    // Replacing the whole set makes a second tap on the chosen radio option leave it chosen.
    if (g->maxSelect == 1) {
        chosen = {optionId};
        return;
    }
    // Removal comes before the cap check; otherwise a full group could not be changed, as taps on
    // its chosen options would be ignored too.
    if (chosen.contains(optionId)) {
        chosen.remove(optionId);
        return;
    }
    if (g->maxSelect > 0 && chosen.size() >= g->maxSelect)
        return;
    chosen.insert(optionId);
}

bool OptionSelection::isChosen(const QString &groupId, const QString &optionId) const
{
    return m_chosen.value(groupId).contains(optionId);
}

int OptionSelection::chosenCount(const QString &groupId) const
{
    return int(m_chosen.value(groupId).size());
}

bool OptionSelection::isSatisfied(const OptionGroup &group, int chosen)
{
    if (!group.required)
        return true;
    return chosen >= std::max(group.minSelect, 1);
}

bool OptionSelection::allSatisfied() const
{
    return std::all_of(m_groups.begin(), m_groups.end(),
                       [this](const OptionGroup &g) { return isSatisfied(g, chosenCount(g.id)); });
}

QList<CartOption> OptionSelection::chosenOptions() const
{
    // The sets have no order of their own, so the menu's groups and options are walked instead.
    // The same choices then give an equal list whatever order they were tapped in.
    QList<CartOption> options;
    for (const OptionGroup &g : m_groups) {
        for (const MenuOption &option : g.options) {
            if (isChosen(g.id, option.id))
                options.append(CartOption{option.id, option.name, option.priceDelta});
        }
    }
    return options;
}

CartLine OptionSelection::lineFor(const MenuItem &item, int quantity, const QString &note) const
{
    return CartLine{item.id, item.name, item.price, std::max(quantity, 1), chosenOptions(), note.trimmed()};
}

}  // namespace quoven
