#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace quoven {

// True when the platform asks to reduce motion; false when it does not say.
// Every animation of the app asks this (directly or through motionDuration)
// and then shows its end state at once.
bool animationsDisabled();

// Zero when animations are disabled, else `duration`.
std::chrono::milliseconds motionDuration(std::chrono::milliseconds duration);
// The same in whole milliseconds, for Qt's animation classes.
int motionMs(std::chrono::milliseconds duration);

// Where the platform's reduced-motion flag comes from. The host's platform
// layer installs a reader of the system setting; without one the answer is
// false.
void setReducedMotionSource(std::function<bool()> source);

// Forces the answer of animationsDisabled (tests, and a future in-app
// setting); none goes back to asking the platform.
void overrideAnimationsDisabled(std::optional<bool> disabled);

// Forces animationsDisabled for the life of the object (tests).
class ScopedAnimationsDisabled
{
public:
    explicit ScopedAnimationsDisabled(bool disabled = true);
    ~ScopedAnimationsDisabled();
    ScopedAnimationsDisabled(const ScopedAnimationsDisabled &) = delete;
    ScopedAnimationsDisabled &operator=(const ScopedAnimationsDisabled &) = delete;

private:
    std::optional<bool> m_previous;
};

}  // namespace quoven
