#pragma once

#include "ui/PressScaleButton.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>

namespace quoven {

class DialogRoute;
class GoogleDesktopCancel;
class ProviderContainer;

// The one way into the browser sign-in with Google. It asks the server once,
// right after it is created, whether the flow is offered, and takes no space while
// it is not. A press opens the system browser and waits for the answer in
// a small dialog; closing that dialog abandons the run.
class GoogleSignInButton final : public PressScaleButton
{
    Q_OBJECT
public:
    struct Settings
    {
        // Awaited: the button stays busy until it is done.
        std::function<QCoro::Task<>(QString idToken)> onIdToken;
        // Failures before an id token exists (not the abandoned runs).
        std::function<void(std::exception_ptr)> onError;
        std::function<void(bool available)> onAvailabilityChanged;
        bool enabled = true;
    };

    GoogleSignInButton(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~GoogleSignInButton() override;

    void setButtonEnabled(bool enabled);
    bool isAvailable() const { return m_available; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> clientId() const { return m_clientId; }
    // The waiting dialog while a run is in progress.
    DialogRoute *waitingDialog() const;

    void checkGoogleDesktopAvailable();
    void startGoogleDesktopSignIn();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct GoogleSignInButtonSteps;

    void refreshPress();
    void setAvailable(bool available);

    ProviderContainer &m_container;
    Settings m_settings;
    bool m_available = false;
    bool m_busy = false;
    bool m_checked = false;
    // The last check got no answer: asked again once the server answers.
    bool m_checkUnanswered = false;
    std::optional<QString> m_clientId;
    QPointer<DialogRoute> m_waiting;
};

}  // namespace quoven
