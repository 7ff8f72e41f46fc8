#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

class Toaster;
class WindowManager;

// Shows the app's toasts through the platform's notification service. Created
// not yet initialised; the app root sets the tap handler and initialises it
// after the first frame. A toast's payload is the route it opens.
class LocalNotifier : public std::enable_shared_from_this<LocalNotifier>
{
public:
    static inline const QString newOrdersChannel = QStringLiteral("new_orders");
    static inline const QString otherEventsChannel = QStringLiteral("hr_events");
    static inline const QString reminderSound = QStringLiteral("ms-winsoundevent:Notification.Reminder");
    static inline const QString defaultSound = QStringLiteral("ms-winsoundevent:Notification.Default");

    LocalNotifier(Toaster *toaster, WindowManager *window);

    // Runs with a toast's route after the window was brought forward.
    std::function<void(const QString &route)> tapHandler;

    // Registers the app with the notification centre, once per process: a
    // failure is logged and not retried, and later toasts still try to show.
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }

    // The one way to show a toast. Never fails to its caller: a failure is
    // logged. A toast with the id of one still shown replaces it.
    QCoro::Task<> showLocalNotification(QString title, QString body, std::optional<QString> tag,
                                        std::optional<QString> route, std::optional<QString> type);

    // A toast was clicked: the window comes forward first (restored when
    // minimised, shown, focused), then the route opens when it is one of the
    // routes toasts lead to. The payload comes back from outside the app and
    // could be anything: other text is logged and ignored.
    void activate(const std::optional<QString> &route);

private:
    Toaster *m_toaster;
    WindowManager *m_window;
    bool m_initialized = false;
};

// The toast's identity: the tag, or else the title, a line feed and the
// body, hashed (deterministically across runs) to a non-negative 31-bit int.
int toastIdFor(const std::optional<QString> &tag, const QString &title, const QString &body);
// "new_orders" for "NEW_ORDER" and "OVERDUE_ORDER", "hr_events" otherwise.
QString toastChannelFor(const std::optional<QString> &type);
// The sound of a channel.
QString toastSoundFor(const QString &channel);
// Whether a toast's payload names a screen a toast may open.
bool isToastRoute(const QString &route);

extern const Provider<std::shared_ptr<LocalNotifier>> localNotifierProvider;

// Brings the main window forward from the tray: restored when minimised,
// shown and focused.
void toggleWindowFromTray(WindowManager &window);

}  // namespace quoven
