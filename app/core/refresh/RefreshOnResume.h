#pragma once

#include <QCoro/QCoroTask>
#include <Qt>
#include <functional>

namespace quoven {

class ProviderContainer;

// What the return to the foreground does besides reloading lists; the owner
// of the store's live updates supplies both.
struct ResumeActions
{
    // Reconnects the store's realtime socket at once with a reset back-off;
    // empty when there is no socket client.
    std::function<void()> reconnectRealtimeSocketNow;
    // Reloads the session's permissions (an answer that arrives after the
    // session changed is dropped by the reload itself); not awaited.
    std::function<QCoro::Task<>()> refreshPermissions;
};

// Runs for every application state change and acts only on the return to
// the foreground: socket, permissions, and, when the last app-wide reload is
// at least 30 s old or never happened, every list and the page refreshers.
void refreshOnResume(ProviderContainer &container, Qt::ApplicationState state, const ResumeActions &actions);

}  // namespace quoven
