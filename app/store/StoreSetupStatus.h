#pragma once

#include "core/enums/StoreEnums.h"
#include "core/state/Providers.h"

#include <QList>

namespace quoven {

struct AttendanceNetworkStatus;
struct StoreProfile;

// The owner's store set-up: the steps still open, in the order wifi,
// location, network, and whether the store data they come from has loaded.
struct StoreSetupStatus
{
    QList<OnboardingStep> openSteps;
    bool ready = false;
    bool operator==(const StoreSetupStatus &) const = default;
};

// The open steps by the server's data: no Wi-Fi name (blanks do not count),
// a missing coordinate, the network gate not in force.
QList<OnboardingStep> openSetupSteps(const StoreProfile &profile, const AttendanceNetworkStatus &networks);

// Ready and something still open: the set-up wizard takes the page's place.
bool needsStoreSetup(const StoreSetupStatus &status);

// Empty and not ready while no store is chosen, the user is not the owner,
// or the profile or the networks have no value (loading or failed).
extern const Provider<StoreSetupStatus> storeSetupStatusProvider;

}  // namespace quoven
