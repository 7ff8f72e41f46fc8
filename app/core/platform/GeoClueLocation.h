#pragma once

#include "core/platform/LocationService.h"

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace quoven {

// The desktop's location service on Linux (GeoClue over the system D-Bus).
// It is off when the bus or the service is missing. GeoClue asks the user
// (through its agent) when a client starts, so asking for the permission
// starts this app's client; a refusal there is a denied permission.
class GeoClueLocation final : public LocationService
{
public:
    // On the system bus, connected when the location is first asked for:
    // connecting starts D-Bus's own thread and waits for it, which the app's
    // start has no need to do.
    explicit GeoClueLocation(QString desktopId);
    GeoClueLocation(QString desktopId, QDBusConnection bus);

    QCoro::Task<bool> isServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeLimit) override;

private:
    const QDBusConnection &bus();

    QString m_desktopId;
    std::optional<QDBusConnection> m_bus;
    QString m_clientPath;  // the started client; "" before the permission
};

}  // namespace quoven
