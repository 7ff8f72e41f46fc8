#pragma once

namespace quoven {

// The system's accessibility wish to do without animations (Windows: the
// "Show animations" setting; Linux: the desktop's "enable animations").
// The host registers one reader; without one the app animates.
class ReducedMotionSource
{
public:
    virtual ~ReducedMotionSource() = default;
    // True when the system asks for no animations; false when it does not say.
    virtual bool animationsDisabled() const = 0;
};

}  // namespace quoven
