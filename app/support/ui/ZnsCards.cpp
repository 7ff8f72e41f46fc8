/*
 * Creates the three Zalo cards behind plain QWidget pointers, so a caller can place them without
 * including the concrete card classes, and passes the given parent on.
 */
#include "support/ui/ZnsCards.h"

#include "support/ui/ZnsSettingsCard.h"
#include "support/ui/ZnsUsageCard.h"
#include "support/ui/ZnsWalletCard.h"

namespace quoven {

QWidget *makeZnsSettingsCard(ProviderContainer &container, QWidget *parent)
{
    return new ZnsSettingsCard(container, parent);
}

QWidget *makeZnsUsageCard(ProviderContainer &container, QWidget *parent)
{
    return new ZnsUsageCard(container, parent);
}

QWidget *makeZnsWalletCard(ProviderContainer &container, QWidget *parent)
{
    return new ZnsWalletCard(container, parent);
}

}  // namespace quoven
