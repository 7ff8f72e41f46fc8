#include "shell/home/HeaderPulse.h"

#include "core/state/Watch.h"
#include "store/StoreProfileProvider.h"

namespace quoven {

HeaderPulse::HeaderPulse(ProviderContainer &container, QWidget *header, QWidget *parent)
    : PulseOnChange(header, parent)
{
    setObjectName(QStringLiteral("headerPulse"));
    // The count is the pulse's value from the start, so its first step is a
    // change the pulse plays.
    setValue(m_count);
    listenWhileAlive(this, container, storeProfileProvider, [this](const AsyncValue<StoreProfile> &profile) {
        onAcceptingOrders(profile.value ? std::optional<bool>(profile.value->acceptingOrders) : std::nullopt);
    });
    m_accepting = [&container] {
        const AsyncValue<StoreProfile> profile = container.read(storeProfileProvider);
        return profile.value ? std::optional<bool>(profile.value->acceptingOrders) : std::nullopt;
    }();
}

void HeaderPulse::onAcceptingOrders(std::optional<bool> accepting)
{
    // Only that one field counts: other profile changes reach here with the
    // same value and change nothing.
    const std::optional<bool> previous = std::exchange(m_accepting, accepting);
    if (previous == std::optional<bool>(true) && accepting == std::optional<bool>(false)) {
        ++m_count;
        setValue(m_count);
    }
}

}  // namespace quoven
