#include "host/SystemLocation.h"

#include "core/platform/GeoClueLocation.h"

namespace quoven {

std::unique_ptr<LocationService> makeSystemLocation()
{
    // The id of the installed desktop entry, which the location agent shows.
    return std::make_unique<GeoClueLocation>(QStringLiteral("quoven-owner"));
}

}  // namespace quoven
