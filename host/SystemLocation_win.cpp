/*
 * Answers location questions through the Windows geolocation API. Each request is handed to a
 * worker thread, which joins a COM apartment, makes the blocking call and returns a plain value,
 * while the awaiting coroutine leaves its own thread free. Nothing is kept between requests: a
 * position or status query builds its own Geolocator. Windows errors become PlatformFailure,
 * except in the service check, where an error means the service is off.
 */
#include "host/SystemLocation.h"

#include "core/platform/LocationService.h"
#include "core/platform/PlatformFailure.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <winrt/Windows.Devices.Geolocation.h>
#include <winrt/Windows.Foundation.h>

namespace quoven {

namespace {

using winrt::Windows::Devices::Geolocation::GeolocationAccessStatus;
using winrt::Windows::Devices::Geolocation::Geolocator;
using winrt::Windows::Devices::Geolocation::PositionAccuracy;
using winrt::Windows::Devices::Geolocation::PositionStatus;

// The Windows calls block until they answer, so they run on a worker
// thread of their own apartment, never on the UI thread.
void joinWindowsApartment()
{
    try {
        // A pool thread that has joined the multithreaded apartment before passes here without an
        // exception; the catch is for a thread that is in an apartment of another kind.
        winrt::init_apartment(winrt::apartment_type::multi_threaded);
    } catch (const winrt::hresult_error &) {
        // Already in an apartment: its calls work as they are.
    }
}

LocationPermission permissionOf(GeolocationAccessStatus status)
{
    switch (status) {
    case GeolocationAccessStatus::Allowed:
        return LocationPermission::whileInUse;
    case GeolocationAccessStatus::Denied:
        return LocationPermission::deniedForever;
    // An unspecified status lands here, as a plain denial and not the permanent one.
    default:
        return LocationPermission::denied;
    }
}

LocationPermission askWindowsAccess()
{
    joinWindowsApartment();
    try {
        // Blocks the thread until Windows has answered, so this runs on a worker and the apartment
        // is joined first.
        return permissionOf(Geolocator::RequestAccessAsync().get());
    } catch (const winrt::hresult_error &e) {
        throw PlatformFailure(QStringLiteral("location access: ") + QString::fromWCharArray(e.message().c_str()));
    }
}

class WindowsLocation final : public LocationService
{
public:
    QCoro::Task<bool> isServiceEnabled() override
    {
        co_return co_await QtConcurrent::run([] {
            joinWindowsApartment();
            try {
                Geolocator locator;
                const PositionStatus status = locator.LocationStatus();
                // Just these two states count as off. A new locator that has not started yet
                // reports another state, and so counts as enabled.
                return status != PositionStatus::Disabled && status != PositionStatus::NotAvailable;
            } catch (const winrt::hresult_error &) {
                return false;
            }
        });
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        // A desktop program gets the answer of the privacy settings at once.
        co_return co_await QtConcurrent::run(askWindowsAccess);
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        co_return co_await QtConcurrent::run(askWindowsAccess);
    }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeLimit) override
    {
        const qint64 limitMs = timeLimit.count();
        // Captures the limit as a number, so the worker uses nothing of this object or of the
        // coroutine.
        co_return co_await QtConcurrent::run([limitMs] {
            joinWindowsApartment();
            try {
                Geolocator locator;
                locator.DesiredAccuracy(PositionAccuracy::High);
                locator.MovementThreshold(0);
                // The first argument is the greatest age of a cached reading: zero asks for a
                // fresh one. The second is the time limit, converted to 100-nanosecond ticks, so
                // 5000 ms becomes 50,000,000. Running out of time ends in the catch below.
                const auto position = locator
                                          .GetGeopositionAsync(winrt::Windows::Foundation::TimeSpan(0),
                                                               std::chrono::milliseconds(limitMs))
                                          .get();
                const auto coordinate = position.Coordinate();
                const auto point = coordinate.Point().Position();
                return GeoPosition{point.Latitude, point.Longitude, coordinate.Accuracy()};
            } catch (const winrt::hresult_error &e) {
                throw PlatformFailure(QStringLiteral("location: ") + QString::fromWCharArray(e.message().c_str()));
            }
        });
    }
};

}  // namespace

std::unique_ptr<LocationService> makeSystemLocation()
{
    return std::make_unique<WindowsLocation>();
}

}  // namespace quoven
