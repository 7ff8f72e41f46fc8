#pragma once

#include "core/enums/StoreEnums.h"
#include "core/state/Providers.h"

#include <QList>

namespace quoven {

// The owner's store set-up: the steps still missing, and whether the store
// data it was worked out from has loaded (the empty plan is not ready).
struct StoreOnboardingPlan
{
    QList<OnboardingStep> missingSteps;
    bool ready = false;
    bool operator==(const StoreOnboardingPlan &) const = default;
};

bool isStoreOnboardingDue(const StoreOnboardingPlan &plan);
// Ready with nothing missing: the set-up is known to be complete.
bool isStoreOnboardingComplete(const StoreOnboardingPlan &plan);

extern const Provider<StoreOnboardingPlan> storeOnboardingProvider;

}  // namespace quoven
