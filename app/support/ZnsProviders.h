#pragma once

#include "core/state/Providers.h"
#include "support/ZnsSettings.h"
#include "support/ZnsUsage.h"
#include "support/ZnsWallet.h"

namespace quoven {

// The current store's Zalo message lists, kept for the session per store
// and in the app-wide reset list. While no store is chosen they send nothing
// and stay loading.
extern const AsyncProvider<ZnsSettings> znsSettingsProvider;
// One month's usage, keyed by its month key ("2025-03"); each month loads
// and stays cached on its own.
extern const AsyncFamily<ZnsUsageMonth> znsUsageProvider;
extern const AsyncProvider<ZnsWallet> znsWalletProvider;

// The name of a top-up of the store being created, among the writes under
// way (core/state/WritesUnderWay.h): one at a time per store.
QString znsTopUpWriteName(const QString &storeId);

}  // namespace quoven
