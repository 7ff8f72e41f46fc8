#pragma once

#include "orders/OfflineOrderQueue.h"

#include <QString>

namespace quoven {

class AppLocalizations;

// The sentence for a code the server refused a queued order with.
QString offlineQueueErrorMessage(const QString &code, const AppLocalizations &texts);

// The banner's one line for the current store, parts joined by " · ";
// empty when there is nothing to say.
QString offlineQueueBannerText(const OfflineQueueState &state, const QString &storeId, bool orderingPaused,
                               const AppLocalizations &texts);
// Whether the banner uses the warning tone (offline, refused or unreadable
// records) rather than the info tone.
bool offlineQueueBannerWarns(const OfflineQueueState &state, const QString &storeId);

// The message after a manual sync, and whether it counts as a success:
// only a run that sent everything it had (not deferred, nothing refused,
// nothing left waiting) is one.
QString offlineSyncMessage(const OfflineSyncResult &result, const AppLocalizations &texts);
bool offlineSyncSucceeded(const OfflineSyncResult &result);

// The question before a sign-out while `count` orders are on the device.
QString offlineLogoutQuestionTitle(const AppLocalizations &texts);
QString offlineLogoutQuestion(int count, const AppLocalizations &texts);

}  // namespace quoven
