#pragma once

#include "core/state/Providers.h"
#include "desktop/DeskSocket.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

namespace quoven {

class ApiClient;
class PreferencesStore;

// Registers this PC with the server as a desk device ("/devices/register")
// while a user is signed in, owns the desk socket that follows a successful
// registration, and retries failed registrations with deskBackoff for as
// long as it lives.
class DeskDeviceRegistrar : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<std::shared_ptr<ApiClient>()> api;
        std::function<PreferencesStore *()> preferences;
        // The socket's token reader, refresh and connector; onMessage is
        // the registrar's own.
        std::function<DeskSocketHooks()> socketHooks;
        std::function<void(const DeskMessage &)> onMessage;
        // Runs after each successful registration (the automatic start with
        // the OS); its failure is logged and does not undo the registration.
        std::function<QCoro::Task<>()> afterRegistration;
    };

    explicit DeskDeviceRegistrar(Hooks hooks, QObject *parent = nullptr);
    ~DeskDeviceRegistrar() override;

    // Never throws: failures are logged and retried.
    QCoro::Task<> registerDesk();
    // Stops the channel, then DELETE "/devices/register" with this PC's
    // device token; a failure of the DELETE is only logged.
    QCoro::Task<> unregisterDeskDevice();
    // Stops without telling the server.
    void stopDeskChannel();

    DeskSocket *socket() const { return m_socket; }
    bool hasPendingRetry() const;
    int retryCount() const { return m_retryCount; }

Q_SIGNALS:
    void socketChanged();

private:
    void scheduleRetry();
    void cancelRetry();
    void dropSocket();

    Hooks m_hooks;
    DeskSocket *m_socket = nullptr;
    class ClockTimer *m_retryTimer = nullptr;
    int m_retryCount = 0;
    int m_generation = 0;
};

// The registrar of the app, wired to the container's HTTP client, token
// store and refresher, websocket connector and push service. Disposing the
// container stops the channel.
extern const Provider<std::shared_ptr<DeskDeviceRegistrar>> deskDeviceRegistrarProvider;

}  // namespace quoven
