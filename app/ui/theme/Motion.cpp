/*
 * Resolves the reduced-motion question from two function-local statics: a forced answer, which
 * wins while it is set, and an installed callback, asked afresh on each call. The duration helpers
 * go through that same decision, so an override reaches them too.
 */
#include "ui/theme/Motion.h"

namespace quoven {

namespace {

std::function<bool()> &reducedMotionSource()
{
    static std::function<bool()> source;
    return source;
}

std::optional<bool> &forcedAnswer()
{
    static std::optional<bool> forced;
    return forced;
}

}  // namespace

bool animationsDisabled()
{
    // Tests whether an answer is held, not its value: a forced false returns here without asking
    // the source.
    if (forcedAnswer())
        return *forcedAnswer();
    const auto &source = reducedMotionSource();
    return source ? source() : false;
}

std::chrono::milliseconds motionDuration(std::chrono::milliseconds duration)
{
    return animationsDisabled() ? std::chrono::milliseconds(0) : duration;
}

int motionMs(std::chrono::milliseconds duration)
{
    return int(motionDuration(duration).count());
}

void setReducedMotionSource(std::function<bool()> source)
{
    reducedMotionSource() = std::move(source);
}

void overrideAnimationsDisabled(std::optional<bool> disabled)
{
    forcedAnswer() = disabled;
}

// The old answer is saved before the body overwrites it, so nested scopes unwind correctly in
// reverse order.
ScopedAnimationsDisabled::ScopedAnimationsDisabled(bool disabled)
    : m_previous(forcedAnswer())
{
    forcedAnswer() = disabled;
}

ScopedAnimationsDisabled::~ScopedAnimationsDisabled()
{
    forcedAnswer() = m_previous;
}

}  // namespace quoven
