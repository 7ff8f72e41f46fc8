#include "shell/home/StoreOnboarding.h"

#include "store/StoreSetupStatus.h"

namespace quoven {

bool isStoreOnboardingDue(const StoreOnboardingPlan &plan)
{
    return plan.ready && !plan.missingSteps.isEmpty();
}

bool isStoreOnboardingComplete(const StoreOnboardingPlan &plan)
{
    return plan.ready && plan.missingSteps.isEmpty();
}

// The shell's view of the store set-up status: the same rules, so that the
// gate, the tour and the wizard never disagree.
const Provider<StoreOnboardingPlan> storeOnboardingProvider("storeOnboarding", [](Ref &ref) {
    const StoreSetupStatus status = ref.watch(storeSetupStatusProvider);
    return StoreOnboardingPlan{status.openSteps, status.ready};
});

}  // namespace quoven
