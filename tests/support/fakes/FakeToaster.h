/*
 * Stands for the notification service: initialize() keeps the registration and answers as the test
 * chose, show() keeps the toast or throws, and activate() passes a payload to the handler set
 * last. None of these needs another to have run first.
 */
#pragma once

#include "core/platform/PlatformFailure.h"
#include "core/platform/Toaster.h"

#include <QList>

namespace quoven::test {

// Records the registration and every toast; activate() plays a click.
class FakeToaster final : public Toaster
{
public:
    QCoro::Task<bool> initialize(ToasterRegistration value) override
    {
        registration = value;
        ++initializeCount;
        co_return initializeAnswer;
    }
    QCoro::Task<> show(Toast toast) override
    {
        if (showFails)
            throw PlatformFailure(QStringLiteral("toast refused (test)"));
        toasts.append(toast);
        co_return;
    }
    void setActivationHandler(std::function<void(const std::optional<QString> &)> handler) override
    {
        m_activated = std::move(handler);
    }

    // The user clicked a toast carrying the payload.
    void activate(const std::optional<QString> &payload)
    {
        // A click before a handler is set does nothing; calling an empty std::function would
        // throw.
        if (m_activated)
            m_activated(payload);
    }

    bool initializeAnswer = true;
    bool showFails = false;
    // Empty until the first initialize(), then the latest value, kept even when initializeAnswer
    // is false.
    std::optional<ToasterRegistration> registration;
    int initializeCount = 0;
    QList<Toast> toasts;

private:
    std::function<void(const std::optional<QString> &)> m_activated;
};

}  // namespace quoven::test
