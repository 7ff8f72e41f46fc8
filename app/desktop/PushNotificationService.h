#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace quoven {

class PushService;

// Push messages of the service. Desktop builds have no push backend: the
// service is initialised once, finds none and stays off; sign-out still
// resets it so that work of an ended session is dropped.
class PushNotificationService : public std::enable_shared_from_this<PushNotificationService>
{
public:
    explicit PushNotificationService(PushService *platform);

    // Runs with a message's route when the user opens it.
    std::function<void(const QString &route)> openHandler;

    // Once; later calls do nothing.
    QCoro::Task<> initialize();
    bool isActive() const { return m_active; }

    // A new generation; pending work and the counter are dropped. The device
    // token and the open handler stay.
    void resetPushService();
    quint64 generation() const { return m_generation; }

private:
    PushService *m_platform;
    bool m_initStarted = false;
    bool m_active = false;
    quint64 m_generation = 0;
    int m_counter = 0;
};

extern const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider;

}  // namespace quoven
