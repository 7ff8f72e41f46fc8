#include "host/SystemLocation.h"

#include "core/platform/GeoClueLocation.h"

namespace quoven {

std::unique_ptr<LocationService> makeSystemLocation()
{
    // The app's id, as its desktop entries are named; the location agent
    // shows it when it asks the user.
    return std::make_unique<GeoClueLocation>(QStringLiteral("Yelmar.QuovenOwner"));
}

}  // namespace quoven
