#pragma once

#include "payroll/BonusRules.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

class ProviderContainer;

// The rewards and penalties of the store: "Thưởng" with the reward tiers
// and custom rewards, "Phạt" with the system rules, custom penalties and
// penalty tiers, and the note on manual counts. Each block shows its own
// loading ring, failure and Retry, and nothing when it has no items.
class BonusPenaltyTab final : public QWidget
{
    Q_OBJECT
public:
    explicit BonusPenaltyTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    ProviderContainer &m_container;
    AppLocalizations m_texts;
};

// One row of a tier or rule, Edit opening its form over `context` and
// Delete (none for a system item) asking first.
QWidget *bonusTierRow(QWidget *context, ProviderContainer &container, const BonusTier &tier);
QWidget *violationRuleRow(QWidget *context, ProviderContainer &container, const ViolationRule &rule);

}  // namespace quoven
