#pragma once

#include "core/enums/SignInEnums.h"
#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace quoven {

class AppRouter;
class DialogRoute;
class TermsGateDialog;

// Keeps the blocking terms dialog up while the terms gate is set, the
// password gate is not, someone is signed in and no support page is open.
// Checks again after route changes and whenever the gates move; every check
// waits for the next turn of the event loop, so a burst of triggers opens
// one dialog.
class TermsGateWatcher : public QObject
{
    Q_OBJECT
public:
    TermsGateWatcher(ProviderContainer &container, AppRouter &router, QWidget *dialogParent);

    TermsGateDialog *dialog() const;
    bool isShowing() const { return m_showing; }

    void scheduleTermsGateRecheck();
    void showTermsGateDialog();

    // "/support" or a page below it.
    bool isOnSupportRoute() const;

private:
    void answered(std::optional<TermsGateResult> answer);

    ProviderContainer &m_container;
    QPointer<AppRouter> m_router;
    QPointer<QWidget> m_dialogParent;
    QPointer<TermsGateDialog> m_dialog;
    QPointer<DialogRoute> m_route;
    // The ticks set before a visit to support, given back when the gate
    // opens again; forgotten when the signed-in person changes.
    bool m_termsTicked = false;
    bool m_privacyTicked = false;
    QString m_ticksOf;
    bool m_showing = false;
    bool m_checkScheduled = false;
};

}  // namespace quoven
