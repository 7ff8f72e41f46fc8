#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>

class QDialog;

namespace quoven {

class AppRouter;

// Keeps the forced password change in front while the password gate is up.
// Checks after every route change and whenever the gate rises. The change
// form itself comes with the account screens; until then the dialog only
// says so and returns after it is closed, as the forced form does.
class ForcedPasswordGate : public QObject
{
    Q_OBJECT
public:
    ForcedPasswordGate(ProviderContainer &container, AppRouter &router, QWidget *dialogParent);

    bool isDialogOpen() const { return m_dialogOpen; }
    QDialog *dialog() const { return m_dialog; }

    // Runs the check on the next turn of the event loop, once however often
    // it is asked before then.
    void scheduleCheck();
    void check();

private:
    ProviderContainer &m_container;
    QPointer<QWidget> m_dialogParent;
    QPointer<QDialog> m_dialog;
    bool m_dialogOpen = false;
    bool m_checkScheduled = false;
};

}  // namespace quoven
