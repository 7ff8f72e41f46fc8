/*
 * Decides when the terms dialog has to be open and acts on its answer. Triggers go through
 * scheduleTermsGateRecheck, which queues one showTermsGateDialog; that method tests the conditions
 * and opens the dialog. When the dialog's route settles, its ticks are saved and answered() leaves
 * for support, signs out or reloads the data. m_showing spans the whole cycle, including a running
 * sign-out, and blocks a second dialog.
 */
#include "shell/root/TermsGateWatcher.h"

#include "auth/AuthController.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/DetachedTask.h"
#include "shell/root/RootLog.h"
#include "shell/root/TermsGateDialog.h"
#include "ui/AppDialog.h"
#include "ui/Dialogs.h"
#include "ui/router/AppRouter.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"

namespace quoven {

TermsGateWatcher::TermsGateWatcher(ProviderContainer &container, AppRouter &router, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_container(container)
    , m_router(&router)
    , m_dialogParent(dialogParent)
{
    connect(&router, &AppRouter::locationChanged, this, [this] { scheduleTermsGateRecheck(); });
    // Only the changes that can make the dialog due ask for a check: the terms gate going on and,
    // below, the password gate going off.
    listenWhileAlive(this, container, termsRequiredProvider, [this](bool required) {
        if (required)
            scheduleTermsGateRecheck();
    });
    listenWhileAlive(this, container, mustChangePasswordProvider, [this](bool mustChange) {
        if (!mustChange)
            scheduleTermsGateRecheck();
    });
}

TermsGateDialog *TermsGateWatcher::dialog() const
{
    return m_dialog;
}

void TermsGateWatcher::scheduleTermsGateRecheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the check, so a trigger raised while the dialog opens queues another
            // check instead of being swallowed.
            m_checkScheduled = false;
            showTermsGateDialog();
        },
        Qt::QueuedConnection);
}

// The slash in the prefix matters: "/support/new" counts, "/supporters" does not. Without a router
// the path is empty and the answer is no.
bool TermsGateWatcher::isOnSupportRoute() const
{
    const QString location = m_router ? m_router->location() : QString();
    return location == u"/support" || location.startsWith(QStringLiteral("/support/"));
}

void TermsGateWatcher::showTermsGateDialog()
{
    if (m_showing || !m_container.read(termsRequiredProvider) || m_container.read(mustChangePasswordProvider))
        return;
    if (!m_container.read(signedInUserProvider).user || isOnSupportRoute() || !m_dialogParent)
        return;
    m_showing = true;
    const SignedInUser user = *m_container.read(signedInUserProvider).user;
    // Ticks belong to one person: another user id starts with both boxes empty.
    if (m_ticksOf != user.id) {
        m_ticksOf = user.id;
        m_termsTicked = m_privacyTicked = false;
    }
    ProviderContainer *c = &m_container;
    const TermsGateDialog::Ticks ticks{m_termsTicked, m_privacyTicked};
    QPointer<TermsGateWatcher> self(this);
    DialogRoute *route = openAppDialog(
        m_dialogParent,
        [c, ticks, self](DialogRoute &route) -> QWidget * {
            auto *dialog = new TermsGateDialog(*c, ticks);
            // The route may be gone by the time the answer comes, hence the weak pointer. The
            // answer travels as an int and is turned back into the enum when the outcome settles.
            QPointer<DialogRoute> held(&route);
            connect(dialog, &TermsGateDialog::answered, dialog, [held](TermsGateResult answer) {
                if (held)
                    held->closeWith(int(answer));
            });
            if (self)
                self->m_dialog = dialog;
            return new AppDialog({.title = TermsGateDialog::title(appTextsOf(*c)),
                                  .content = dialog,
                                  .actions = dialog->actionButtons(),
                                  .maxWidth = 520});
        },
        {.barrierDismissible = false, .dismissWithEsc = false});
    m_route = route;
    connect(route->outcome().get(), &DialogOutcome::settled, this, [this, outcome = route->outcome()] {
        // Read before the pointer is cleared. If the dialog is already destroyed, the ticks saved
        // earlier stay.
        if (m_dialog) {
            const TermsGateDialog::Ticks seen = m_dialog->ticks();
            m_termsTicked = seen.terms;
            m_privacyTicked = seen.privacy;
        }
        m_dialog = nullptr;
        const QVariant value = outcome->value();
        answered(value.isValid() ? std::optional<TermsGateResult>(TermsGateResult(value.toInt())) : std::nullopt);
    });
    qCInfo(lcRoot).noquote() << "[root] cần đồng ý điều khoản";
}

void TermsGateWatcher::answered(std::optional<TermsGateResult> answer)
{
    m_showing = false;
    // Closed without an answer, the dialog comes back on the next check if the gate is still set.
    if (!answer) {
        scheduleTermsGateRecheck();
        return;
    }
    // Only a visit to support keeps the ticks. Leaving the support pages changes the route, which
    // triggers the check that reopens the dialog with them.
    if (*answer != TermsGateResult::support)
        m_termsTicked = m_privacyTicked = false;
    switch (*answer) {
    case TermsGateResult::support:
        if (m_router)
            m_router->go(QStringLiteral("/support"));
        break;
    case TermsGateResult::logout: {
        // No second dialog while the session ends.
        m_showing = true;
        std::shared_ptr<AuthController> controller = m_container.read(authControllerProvider);
        QPointer<TermsGateWatcher> self(this);
        runDetached(
            [controller, self]() -> QCoro::Task<> {
                bool ended = false;
                try {
                    co_await controller->signOut();
                    ended = true;
                } catch (...) {
                    // Released on failure too, or no later check could open the dialog again.
                    if (self)
                        self->m_showing = false;
                    throw;
                }
                if (ended && self) {
                    self->m_showing = false;
                    self->scheduleTermsGateRecheck();
                }
            },
            QStringLiteral("[root] đăng xuất từ cổng điều khoản"));
        break;
    }
    case TermsGateResult::accepted:
        // The check is queued, so it reads the gate after this invalidation has run.
        invalidateAllDataProviders(m_container);
        scheduleTermsGateRecheck();
        break;
    }
}

}  // namespace quoven
