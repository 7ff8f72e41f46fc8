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

// Shows Windows toasts through the platform's notification service. Created
// not yet initialised; the app root sets the tap handler and initialises it
// after the first frame. A toast's payload is the route it opens.
class LocalNotifier : public std::enable_shared_from_this<LocalNotifier>
{
public:
    LocalNotifier(Toaster *toaster, WindowManager *window);

    // Runs with a toast's route after the window was brought forward.
    std::function<void(const QString &route)> tapHandler;

    // Registers the app with the notification centre; fails when the
    // platform service does. False when toasts cannot be shown here.
    QCoro::Task<bool> initialize();
    bool isInitialized() const { return m_initialized; }

    // A toast was clicked: the window comes forward first (restored when
    // minimised, shown, focused), then the route opens when there is one.
    void activate(const std::optional<QString> &route);

private:
    Toaster *m_toaster;
    WindowManager *m_window;
    bool m_initialized = false;
};

extern const Provider<std::shared_ptr<LocalNotifier>> localNotifierProvider;

// Brings the main window forward from the tray: restored when minimised,
// shown and focused.
void toggleWindowFromTray(WindowManager &window);

}  // namespace quoven
