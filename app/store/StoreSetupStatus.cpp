/*
 * Derives the owner's open set-up steps from the profile and the attendance networks. The provider
 * watches its sources, so the status follows them, and needsStoreSetup reduces it to a yes or no.
 */
#include "store/StoreSetupStatus.h"

#include "store/AttendanceNetworks.h"
#include "core/session/SessionHolder.h"
#include "store/StoreProfileProvider.h"

namespace quoven {

// A blank Wi-Fi name, a latitude without a longitude and a gate in force give {wifi, location}.
QList<OnboardingStep> openSetupSteps(const StoreProfile &profile, const AttendanceNetworkStatus &networks)
{
    QList<OnboardingStep> open;
    if (profile.wifiName.trimmed().isEmpty())
        open.append(OnboardingStep::wifi);
    if (!profile.hasLocation())
        open.append(OnboardingStep::location);
    if (!networks.gateEffective)
        open.append(OnboardingStep::network);
    return open;
}

bool needsStoreSetup(const StoreSetupStatus &status)
{
    return status.ready && !status.openSteps.isEmpty();
}

// The store and role checks come first, so for anyone but an owner the provider returns before it
// watches the profile or the networks. An empty step list means "done" only together with ready.
const Provider<StoreSetupStatus> storeSetupStatusProvider("storeSetupStatus", [](Ref &ref) {
    if (ref.watch(currentStoreIdProvider).isEmpty())
        return StoreSetupStatus{};
    const SessionState session = ref.watch(signedInUserProvider);
    if (!session.user || session.user->role != u"OWNER")
        return StoreSetupStatus{};
    const AsyncValue<StoreProfile> profile = ref.watch(storeProfileProvider);
    const AsyncValue<AttendanceNetworkStatus> networks = ref.watch(attendanceNetworksProvider);
    if (!profile.value || !networks.value)
        return StoreSetupStatus{};
    return StoreSetupStatus{openSetupSteps(*profile.value, *networks.value), true};
});

}  // namespace quoven
