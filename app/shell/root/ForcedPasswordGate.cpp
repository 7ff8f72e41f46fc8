/*
 * Route changes and a rising password flag both queue a deferred check, which opens the dialog if
 * the flag is up and a user is signed in. A coroutine then waits for the outcome: true lowers the
 * flag, anything else queues another check.
 */
#include "shell/root/ForcedPasswordGate.h"

#include "auth/ui/ChangePasswordDialog.h"
#include "core/refresh/AppResetList.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "shell/root/RootLog.h"
#include "ui/DialogRoute.h"
#include "ui/router/AppRouter.h"

#include <QCoro/QCoroSignal>

namespace quoven {

struct ForcedPasswordGateSteps
{
    static QCoro::Task<> awaitDialog(QPointer<ForcedPasswordGate> gate, ProviderContainer *container,
                               std::shared_ptr<DialogOutcome> outcome)
    {
        // A signal emitted before the wait began would never resume it, so a settled outcome skips
        // the wait.
        if (!outcome->isSettled())
            co_await qCoro(outcome.get(), &DialogOutcome::settled);
        // The gate can be destroyed during the wait, which leaves this pointer null.
        if (!gate)
            co_return;
        // Cleared before the follow-up check, which would otherwise return early.
        gate->m_dialogOpen = false;
        gate->m_dialog = nullptr;
        const QVariant value = outcome->value();
        if (value.isValid() && value.toBool()) {
            container->notifier(mustChangePasswordProvider).set(false);
            // With the terms still to accept, their gate reloads after it.
            if (!container->read(termsRequiredProvider))
                invalidateAllDataProviders(*container);
            co_return;
        }
        gate->scheduleCheck();
    }
};

ForcedPasswordGate::ForcedPasswordGate(ProviderContainer &container, AppRouter &router, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_container(container)
    , m_dialogParent(dialogParent)
{
    connect(&router, &AppRouter::locationChanged, this, [this] { scheduleCheck(); });
    listenWhileAlive(this, container, mustChangePasswordProvider, [this](bool up) {
        if (up)
            scheduleCheck();
    });
}

void ForcedPasswordGate::scheduleCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    appClock().singleShot(std::chrono::milliseconds(0), this, [this] {
        // Reset before check() runs, so a request made during it queues a new one.
        m_checkScheduled = false;
        check();
    });
}

void ForcedPasswordGate::check()
{
    if (m_dialogOpen || !m_container.read(mustChangePasswordProvider))
        return;
    // With nobody signed in, the flag is lowered instead of opening a dialog.
    if (!m_container.read(signedInUserProvider).user) {
        m_container.notifier(mustChangePasswordProvider).set(false);
        return;
    }
    if (!m_dialogParent)
        return;
    // Set before opening, so another check in the meantime cannot open a second dialog.
    m_dialogOpen = true;
    DialogRoute *route = openChangePasswordDialog(m_dialogParent, m_container, true);
    m_dialog = route;
    qCInfo(lcRoot).noquote() << "[root] cần đổi mật khẩu";
    ForcedPasswordGateSteps::awaitDialog(QPointer<ForcedPasswordGate>(this), &m_container, route->outcome());
}

}  // namespace quoven
