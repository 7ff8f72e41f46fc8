#pragma once

#include "core/net/SharedResult.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class PushService;

// Push messages of the service. Desktop builds have no push backend: the
// service is initialised once, finds none and stays off; sign-out still
// resets it so that work of an ended session is dropped.
class PushNotificationService : public std::enable_shared_from_this<PushNotificationService>
{
public:
    using MessageData = QMap<QString, QString>;

    // What a message leads to on this PC: the system status refresh and the
    // toast. Set by the provider; tests may put their own in.
    struct Outlets
    {
        std::function<void()> refreshSystemStatus;
        std::function<void(QString title, QString body, std::optional<QString> tag, std::optional<QString> route,
                           QString type)>
            showToast;
    };

    explicit PushNotificationService(PushService *platform, Outlets outlets = {});

    // A server message for the user (from the desk channel): a platform
    // notice refreshes the system status, and every message raises a toast
    // whose click opens the message's route.
    void presentIncomingMessage(const QString &title, const QString &body, const MessageData &data);

    // Runs with a message's route when the user opens it.
    std::function<void(const QString &route)> openHandler;

    // One shared run: a call while it runs awaits it, a call after it
    // succeeded returns at once. A run that failed is forgotten (its callers
    // get its failure), so the next call starts a new one.
    QCoro::Task<> initialize();
    bool isActive() const { return m_active; }

    // A new generation; pending work and the counter are dropped. The device
    // token and the open handler stay.
    void resetPushService();
    quint64 generation() const { return m_generation; }

private:
    PushService *m_platform;
    Outlets m_outlets;
    static QCoro::Task<bool> runInitialization(std::weak_ptr<PushNotificationService> weak);

    std::optional<SharedResult<bool>> m_init;
    bool m_initFailed = false;
    bool m_active = false;
    quint64 m_generation = 0;
    int m_counter = 0;
};

extern const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider;

// The screen a message type leads to; none for other types. Exact,
// case-sensitive comparison.
std::optional<QString> routeForType(const QString &type);
// As routeForType, except that a support reply meant for the staff app
// ("support_scope" "worker") leads nowhere here.
std::optional<QString> routeForMessage(const PushNotificationService::MessageData &data);
// "type:ref_id" when the message names a record; none otherwise.
std::optional<QString> toastTagFor(const PushNotificationService::MessageData &data);
// Every route a message or a toast may open.
const QStringList &notificationRoutes();

}  // namespace quoven
