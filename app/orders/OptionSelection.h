#pragma once

#include "menu/MenuRecords.h"
#include "orders/OrderCart.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace quoven {

// The option groups of a dish that are on sale, in the order given.
QList<OptionGroup> activeOptionGroups(const QList<OptionGroup> &groups);

// What the options dialog of one dish has chosen so far, under each group's
// rules: a group with a maximum of 1 is a radio group that a tap never
// empties; any other positive maximum caps the choices (a tap beyond it does
// nothing); 0 means no cap.
class OptionSelection
{
public:
    explicit OptionSelection(QList<OptionGroup> groups);

    const QList<OptionGroup> &groups() const { return m_groups; }
    void tap(const QString &groupId, const QString &optionId);
    bool isChosen(const QString &groupId, const QString &optionId) const;
    int chosenCount(const QString &groupId) const;

    // A group that is not required never blocks; a required one needs its
    // minimum, counting a minimum below 1 as 1.
    static bool isSatisfied(const OptionGroup &group, int chosen);
    bool allSatisfied() const;

    // The chosen options, groups in order and options in their group's order.
    QList<CartOption> chosenOptions() const;
    // The line "Add" builds: the dish as it is now, quantity at least 1, the
    // note trimmed.
    CartLine lineFor(const MenuItem &item, int quantity, const QString &note) const;

private:
    const OptionGroup *group(const QString &groupId) const;

    QList<OptionGroup> m_groups;
    QHash<QString, QSet<QString>> m_chosen;
};

}  // namespace quoven
