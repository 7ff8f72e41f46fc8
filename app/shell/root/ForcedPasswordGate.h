#pragma once

#include "core/state/ProviderContainer.h"
#include "ui/DialogRoute.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quoven {

class AppRouter;


// Keeps the forced password change in front while the password gate is up:
// checks after every route change and whenever the gate rises. The dialog
// cannot be dismissed; it ends with a changed password or a sign-out, and
// if it closes any other way it comes back after the next check.
class ForcedPasswordGate : public QObject
{
    Q_OBJECT
public:
    ForcedPasswordGate(ProviderContainer &container, AppRouter &router, QWidget *dialogParent);

    bool isDialogOpen() const { return m_dialogOpen; }
    DialogRoute *dialog() const { return m_dialog; }

    // Runs the check on the next turn of the event loop, once however often
    // it is asked before then.
    void scheduleCheck();
    void check();

private:
    friend struct ForcedPasswordGateSteps;

    ProviderContainer &m_container;
    QPointer<QWidget> m_dialogParent;
    QPointer<DialogRoute> m_dialog;
    bool m_dialogOpen = false;
    bool m_checkScheduled = false;
};

}  // namespace quoven
