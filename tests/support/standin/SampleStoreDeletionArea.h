#pragma once

#include <QStringList>
#include <optional>

namespace quoven::standin {

class SampleStore;

// The demo store's scheduled deletion, kept per store for the run.
// The methods every deletion answer offers (the password and the e-mailed
// code unless changed); none sends no list at all.
void setSampleDeletionMethods(SampleStore &store, std::optional<QStringList> methods);
// Schedules the deletion of `storeId` as if its owner had asked `daysAgo`
// days ago.
void setSampleStorePendingDeletion(SampleStore &store, const QString &storeId, int daysAgo = 0);
bool isSampleStorePendingDeletion(SampleStore &store, const QString &storeId);

}  // namespace quoven::standin
