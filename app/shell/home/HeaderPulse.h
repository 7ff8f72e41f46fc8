#pragma once

#include "ui/ValueMotion.h"

#include <optional>

namespace quoven {

class ProviderContainer;

// Wraps a page header and pulses it once each time the current store stops
// accepting orders (its profile's accepting_orders goes from true to
// false). Loading a profile that is already paused, resuming, or any other
// profile change does not pulse; a new header starts from zero and never
// pulses for a pause that happened before it existed.
class HeaderPulse final : public PulseOnChange
{
    Q_OBJECT
public:
    HeaderPulse(ProviderContainer &container, QWidget *header, QWidget *parent = nullptr);

    int pulseCount() const { return m_count; }

private:
    void onAcceptingOrders(std::optional<bool> accepting);

    std::optional<bool> m_accepting;
    int m_count = 0;
};

}  // namespace quoven
