#pragma once

#include <QCoro/QCoroTask>
#include <chrono>

namespace quoven {

enum class LocationPermission { denied, deniedForever, whileInUse, always };

struct GeoPosition
{
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees
    double accuracyMeters = 0;
};

// The computer's position, for the store's address. currentPosition fails
// with PlatformFailure when no position comes within the time limit.
class LocationService
{
public:
    virtual ~LocationService() = default;

    virtual QCoro::Task<bool> isServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // The most accurate position available.
    virtual QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeLimit) = 0;
};

}  // namespace quoven
