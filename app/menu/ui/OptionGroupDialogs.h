#pragma once

#include "core/state/Providers.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace quoven {

// The group editor (name, required, min/max, active; Delete).
QCoro::Task<> showEditOptionGroupDialog(QWidget *context, ProviderContainer &container, QString storeId,
                                        OptionGroup group);
// One option's actions (edit, consumption, move up/down, delete), then the
// chosen one.
QCoro::Task<> showOptionActions(QWidget *context, ProviderContainer &container, QString storeId, OptionGroup group,
                                int index);
QCoro::Task<> showEditOptionDialog(QWidget *context, ProviderContainer &container, QString storeId, MenuOption option);
// The dishes carrying the group, each ticked or not; a tick changes only
// once its request succeeded.
QCoro::Task<> showAttachToItemsSheet(QWidget *context, ProviderContainer &container, OptionGroup group);
// "Delete" confirmation; true only when confirmed.
QCoro::Task<bool> confirmMenuDelete(QWidget *context, AppLocalizations texts, QString question);

// A group's "Min select" / "Max select" pair as the editors read them.
struct OptionGroupRuleInput
{
    int minSelect = 0;
    int maxSelect = 1;
};
OptionGroupRuleInput readOptionGroupRule(const QString &minText, const QString &maxText);

// The price text an option editor opens with: whole đồng grouped by three.
QString optionPriceText(double priceDelta);
// The price to send: the option's own when the text is still the one it
// opened with (a fraction of a đồng is kept), else the digits typed.
double optionPriceToSend(const MenuOption &option, const QString &text);

}  // namespace quoven
