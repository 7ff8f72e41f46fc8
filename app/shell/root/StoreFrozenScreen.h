#pragma once

#include "core/state/ProviderContainer.h"

#include <QWidget>

class QLabel;

namespace quoven {

class AccentButton;
class SecondaryButton;

// "Store pending deletion": the days left, the restore and the sign-out.
class StoreFrozenScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StoreFrozenScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AccentButton *restoreButton() const { return m_restore; }
    SecondaryButton *signOutButton() const { return m_signOut; }
    QLabel *daysLabel() const { return m_days; }
    QLabel *failureLabel() const { return m_failure; }

    // Cancels the scheduled deletion; the gate lets the app back in once the
    // reloaded state is no longer pending.
    void restoreStore();
    // The restore's answer, while the screen is still shown.
    void restoreFinished(bool ok);

private:
    void setBusy(bool busy);

    ProviderContainer &m_container;
    QLabel *m_days = nullptr;
    QLabel *m_failure = nullptr;
    AccentButton *m_restore = nullptr;
    SecondaryButton *m_signOut = nullptr;
    bool m_busy = false;
};

}  // namespace quoven
