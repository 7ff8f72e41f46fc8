#pragma once

#include "core/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace quoven {

class AccentButton;
class SecondaryButton;

// "Store pending deletion": the days left, when the store goes and who
// asked, what goes with it, and the three ways out: restore, sign out, or
// delete the owner's own account (on the frozen navigator it sits in).
class StoreFrozenScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StoreFrozenScreen(ProviderContainer &container, QStackedWidget *navigator = nullptr,
                               QWidget *parent = nullptr);

    AccentButton *restoreButton() const { return m_restore; }
    SecondaryButton *signOutButton() const { return m_signOut; }
    SecondaryButton *deleteAccountButton() const { return m_deleteAccount; }
    QLabel *daysLabel() const { return m_days; }
    QLabel *purgeLabel() const { return m_purge; }
    QLabel *requestLabel() const { return m_request; }
    QLabel *failureLabel() const { return m_failure; }
    bool isBusy() const { return m_busy; }

    // Cancels the scheduled deletion; the gate lets the app back in once the
    // reloaded state is no longer pending.
    void restoreStore();
    // The restore's answer, while the screen is still shown.
    void restoreFinished(bool ok);
    // The account deletion page on top of this one; its Back comes here.
    void openAccountDeletion();

private:
    void setBusy(bool busy);

    ProviderContainer &m_container;
    QPointer<QStackedWidget> m_navigator;
    QLabel *m_days = nullptr;
    QLabel *m_purge = nullptr;
    QLabel *m_request = nullptr;
    QLabel *m_failure = nullptr;
    AccentButton *m_restore = nullptr;
    SecondaryButton *m_signOut = nullptr;
    SecondaryButton *m_deleteAccount = nullptr;
    bool m_busy = false;
};

}  // namespace quoven
