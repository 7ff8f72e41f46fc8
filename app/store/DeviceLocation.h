#pragma once

#include "core/enums/StoreEnums.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <chrono>

namespace quoven {

class LocationService;
class ProviderContainer;

struct DevicePosition
{
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees
    bool operator==(const DevicePosition &) const = default;
};

// How long each question to the location service may take: whether it is on
// and the current permission (5 s each), the position itself (15 s asked,
// 20 s in all). Asking for the permission has no limit: the user answers it.
inline constexpr std::chrono::milliseconds locationServiceWait{5000};
inline constexpr std::chrono::milliseconds locationFixLimit{15000};
inline constexpr std::chrono::milliseconds locationFixWait{20000};

// The PC's current position for the store's coordinates. Fails with
// StoreLocationException: serviceOff when the service is off or does not
// answer, denied when the permission is refused, failed when no position
// comes in time or the service fails otherwise.
QCoro::Task<DevicePosition> readDeviceLocation(LocationService &service);
QCoro::Task<DevicePosition> readDeviceLocation(ProviderContainer &container);

// The sentence under the location button for a failed reading.
QString storeLocationErrorText(StoreLocationError error, const AppLocalizations &texts);

}  // namespace quoven
