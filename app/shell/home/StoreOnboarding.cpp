#include "shell/home/StoreOnboarding.h"

#include "core/session/SessionHolder.h"
#include "shell/home/ShellSources.h"

namespace quoven {

bool isStoreOnboardingDue(const StoreOnboardingPlan &plan)
{
    return plan.ready && !plan.missingSteps.isEmpty();
}

bool isStoreOnboardingComplete(const StoreOnboardingPlan &plan)
{
    return plan.ready && plan.missingSteps.isEmpty();
}

const Provider<StoreOnboardingPlan> storeOnboardingProvider("storeOnboarding", [](Ref &ref) {
    if (ref.watch(currentStoreIdProvider).isEmpty())
        return StoreOnboardingPlan{};
    const SessionState session = ref.watch(signedInUserProvider);
    if (!session.user || session.user->role != u"OWNER")
        return StoreOnboardingPlan{};
    const AsyncValue<StoreProfile> profile = ref.watch(storeProfileProvider);
    const AsyncValue<AttendanceNetworkStatus> networks = ref.watch(attendanceNetworksProvider);
    if (!profile.value || !networks.value)
        return StoreOnboardingPlan{};
    StoreOnboardingPlan plan;
    plan.ready = true;
    if (profile.value->wifiName.trimmed().isEmpty())
        plan.missingSteps.append(OnboardingStep::wifi);
    if (!profile.value->storeLat || !profile.value->storeLng)
        plan.missingSteps.append(OnboardingStep::location);
    if (!networks.value->gateEffective)
        plan.missingSteps.append(OnboardingStep::network);
    return plan;
});

}  // namespace quoven
