#pragma once

#include "core/platform/Toaster.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace quoven {

class TrayService;

// Toasts through the desktop's notification service
// (org.freedesktop.Notifications on the session bus): a click on the toast
// is its "default" action. Where no service answers, the tray's balloon
// message shows the toast instead, and a click on it counts as a click on
// the toast.
class FreedesktopToaster final : public QObject, public Toaster
{
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

    // `tray` may be null: then a missing service means no toasts. The bus
    // is asked for when the first toast is set up, not before: connecting
    // starts D-Bus's own thread and waits for it, which the app's start has
    // no need to do.
    FreedesktopToaster(std::function<QDBusConnection()> bus, TrayService *tray, QObject *parent = nullptr);
    ~FreedesktopToaster() override;

    QCoro::Task<bool> initialize(ToasterRegistration registration) override;
    QCoro::Task<> show(Toast toast) override;
    void setActivationHandler(std::function<void(const std::optional<QString> &payload)> handler) override;

    bool usesNotificationService() const { return m_serviceAnswers; }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<bool> probeService();
    bool showInTray(const Toast &toast);
    // The connection, made (and its signals hooked) on first use.
    const QDBusConnection &bus();

    std::function<QDBusConnection()> m_connect;
    std::optional<QDBusConnection> m_bus;
    TrayService *m_tray;
    QString m_appName = QStringLiteral("Quoven Owner");
    QString m_desktopEntry;
    bool m_serviceAnswers = false;
    bool m_bodyMarkup = false;
    std::function<void(const std::optional<QString> &)> m_activated;
    // The service's number of every toast still shown, by the toast's id, so
    // a toast with the same id replaces it; and the payloads by number.
    QHash<QString, uint> m_shownIds;
    QHash<uint, std::optional<QString>> m_payloads;
    std::optional<QString> m_trayPayload;
};

}  // namespace quoven
