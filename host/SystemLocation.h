#pragma once

#include <memory>

namespace quoven {

class LocationService;

// The platform's location service: the Windows location API on Windows,
// the desktop's location service over D-Bus on Linux.
std::unique_ptr<LocationService> makeSystemLocation();

}  // namespace quoven
