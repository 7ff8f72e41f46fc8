#pragma once

class QWidget;

namespace quoven {

class ProviderContainer;

// The three Zalo message cards as the store settings page places them (its
// card factories): settings, usage and wallet, each reading its providers.
QWidget *makeZnsSettingsCard(ProviderContainer &container, QWidget *parent);
QWidget *makeZnsUsageCard(ProviderContainer &container, QWidget *parent);
QWidget *makeZnsWalletCard(ProviderContainer &container, QWidget *parent);

}  // namespace quoven
