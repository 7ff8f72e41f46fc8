#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace quoven {

// How the app introduces itself to the system's notification centre.
struct ToasterRegistration
{
    QString appName;
    QString appId;        // the app user model id on Windows
    QString activatorId;  // the toast activator's GUID on Windows
};

struct Toast
{
    QString id;
    QString title;
    QString body;
    std::optional<QString> payload;  // handed back when the user clicks the toast
    QString sound;                   // a system sound name; empty: the default
};

// System notifications (toasts) that show even while the window is hidden.
class Toaster
{
public:
    virtual ~Toaster() = default;

    // Answers false when toasts cannot be shown on this system.
    virtual QCoro::Task<bool> initialize(ToasterRegistration registration) = 0;
    virtual QCoro::Task<> show(Toast toast) = 0;
    // Called with the toast's payload when the user clicks it.
    virtual void setActivationHandler(std::function<void(const std::optional<QString> &payload)> handler) = 0;
};

}  // namespace quoven
