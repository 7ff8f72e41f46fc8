/*
 * Answers location queries from fields the test sets beforehand and logs the name of each call in
 * order. Asking for permission changes the state that later checks report, while the position is
 * answered without looking at the permission or the enabled switch, so code under test has to
 * check those itself.
 */
#pragma once

#include "core/platform/LocationService.h"
#include "core/platform/PlatformFailure.h"

#include <QStringList>
#include <optional>

namespace quoven::test {

// A location service set by the test: on or off, the permission before and
// after asking, and a position (none: currentPosition fails).
class FakeLocationService final : public LocationService
{
public:
    QCoro::Task<bool> isServiceEnabled() override
    {
        calls.append(QStringLiteral("isServiceEnabled"));
        co_return enabled;
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        calls.append(QStringLiteral("checkPermission"));
        co_return permission;
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        calls.append(QStringLiteral("requestPermission"));
        // Overwrites the current permission, so with denied before and whileInUse after, a later
        // checkPermission() reports whileInUse.
        permission = permissionAfterRequest;
        co_return permission;
    }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeLimit) override
    {
        calls.append(QStringLiteral("currentPosition"));
        // Stored before the position check, so a test can read the limit even when the call fails.
        // Nothing waits for it to run out.
        lastTimeLimit = timeLimit;
        if (!position)
            throw PlatformFailure(QStringLiteral("no position (test)"));
        co_return *position;
    }

    bool enabled = true;
    LocationPermission permission = LocationPermission::whileInUse;
    LocationPermission permissionAfterRequest = LocationPermission::whileInUse;
    std::optional<GeoPosition> position = GeoPosition{10.7769, 106.7009, 15.0};
    std::chrono::milliseconds lastTimeLimit{0};
    QStringList calls;
};

}  // namespace quoven::test
