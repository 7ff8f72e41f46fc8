#pragma once

#include "core/state/Providers.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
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
    // The re-authentication methods the server takes for a deletion, in its
    // order; none when it sent no list.
    std::optional<QStringList> reauthMethods;

    // "pending" counts only as the literal true; a missing or mistyped field
    // gets its default. A method list holding anything but texts fails the
    // whole read with RecordParseFailure.
    static StoreDeletionState fromJson(const QJsonObject &json);
    bool operator==(const StoreDeletionState &) const = default;
};

// Store-scoped and kept for the session; the empty state without a request
// while no store is chosen. In the app-wide reset list.
extern const AsyncProvider<StoreDeletionState> storeDeletionStateProvider;

}  // namespace quoven
