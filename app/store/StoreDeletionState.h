#pragma once

#include "core/state/Providers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// The server's word on the current store's scheduled deletion
// ("/stores/{id}/deletion"). The empty state: not pending, 0 days left.
struct StoreDeletionState
{
    bool pending = false;
    std::optional<QDateTime> purgeAfter;
    int daysLeft = 0;
    std::optional<QDateTime> requestedAt;
    QString requestedByName;

    // "pending" counts only as the literal true; a missing or mistyped field
    // gets its default.
    static StoreDeletionState fromJson(const QJsonObject &json);
    bool operator==(const StoreDeletionState &) const = default;
};

// Store-scoped and kept for the session; the empty state without a request
// while no store is chosen. In the app-wide reset list.
extern const AsyncProvider<StoreDeletionState> storeDeletionStateProvider;

}  // namespace quoven
