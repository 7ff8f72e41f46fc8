/*
 * Reads the deletion state of a store from JSON and offers it for the current store. Parsing is
 * lenient: a missing field or one of the wrong type becomes empty, false or 0, with the exception
 * of the method list, where a wrong item fails the reply. The provider fetches through the
 * repository and is listed for the app-wide reset.
 */
#include "store/StoreDeletionState.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "store/StoreDeletionRepository.h"

#include <QJsonArray>
#include <cmath>

namespace quoven {

namespace {

std::optional<QDateTime> localTimeOf(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> parsed = recordfields::parseIsoTime(value.toString());
    if (!parsed)
        return std::nullopt;
    return toStoreTime(*parsed);
}

// A missing list gives nullopt and an empty array an empty list, so the two stay distinguishable.
std::optional<QStringList> methodsOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList methods;
    for (const QJsonValue &item : value.toArray()) {
        // Fails the whole reply, since skipping the item would pass off a shortened list as
        // complete.
        if (!item.isString())
            throw RecordParseFailure("store deletion: reauth_methods holds a value that is not a text");
        methods << item.toString();
    }
    return methods;
}

QCoro::Task<StoreDeletionState> emptyState()
{
    co_return StoreDeletionState{};
}

}  // namespace

StoreDeletionState StoreDeletionState::fromJson(const QJsonObject &json)
{
    StoreDeletionState state;
    // Only a JSON true counts; 1, "true" or a missing key read as false.
    state.pending = json.value(QStringLiteral("pending")) == QJsonValue(true);
    state.purgeAfter = localTimeOf(json.value(QStringLiteral("purge_after")));
    // Truncates towards zero, so 2.9 gives 2. The range is tested before the cast because
    // converting a double that doesn't fit an int is undefined in C++: 2147483647 passes,
    // 2147483648 gives 0.
    const QJsonValue days = json.value(QStringLiteral("days_left"));
    // A count past the range of int reads as one of the wrong type: 0.
    state.daysLeft = days.isDouble() && std::abs(days.toDouble()) < 2147483648.0 ? int(std::trunc(days.toDouble())) : 0;
    state.requestedAt = localTimeOf(json.value(QStringLiteral("requested_at")));
    const QJsonValue name = json.value(QStringLiteral("requested_by_name"));
    state.requestedByName = name.isString() ? name.toString() : QString();
    state.reauthMethods = methodsOf(json.value(QStringLiteral("reauth_methods")));
    return state;
}

const AsyncProvider<StoreDeletionState> storeDeletionStateProvider(
    "storeDeletionState", [](Ref &ref) -> QCoro::Task<StoreDeletionState> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // With no store chosen there is nothing to ask the server about, so the empty state is
        // returned without a request.
        if (storeId.isEmpty())
            return emptyState();
        return fetchStoreDeletionState(ref.read(storeDeletionRepositoryProvider), storeId);
    });

namespace {
const AppResetListEntry storeDeletionLists{&storeDeletionStateProvider};
}

}  // namespace quoven
