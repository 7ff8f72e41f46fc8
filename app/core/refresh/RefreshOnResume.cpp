/*
 * Reacts to the application becoming active by running up to three steps: socket, permissions,
 * then the data lists and page refreshers. The first two run on every return, before the age check
 * that can end the function early.
 */
#include "core/refresh/RefreshOnResume.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/DetachedTask.h"
#include "core/refresh/RefreshHub.h"
#include "core/refresh/RefreshLog.h"

namespace quoven {

void refreshOnResume(ProviderContainer &container, Qt::ApplicationState state, const ResumeActions &actions)
{
    if (state != Qt::ApplicationActive)
        return;
    // A throwing reconnect is caught here so that the permission and list steps still run.
    if (actions.reconnectRealtimeSocketNow) {
        try {
            actions.reconnectRealtimeSocketNow();
        } catch (const std::exception &e) {
            qCWarning(lcRefresh).noquote() << "[refresh] nối lại kênh trực tiếp hỏng:" << e.what();
        }
    }
    if (actions.refreshPermissions)
        runDetached(actions.refreshPermissions, QStringLiteral("tải lại quyền"));
    if (!isRefreshDue(container))
        return;
    invalidateAllDataProviders(container);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    runDetached(
        [c, alive]() -> QCoro::Task<> {
            // The task may start after the container is gone, so the token is checked before `c`
            // is used. This lambda is no coroutine itself and must hand back a task, here an empty
            // one.
            if (alive.expired())
                return []() -> QCoro::Task<> { co_return; }();
            return runRefreshers(*c);
        },
        QStringLiteral("chạy các trang làm mới"));
}

}  // namespace quoven
