#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class LabeledSwitch;
class ProviderContainer;

// The per-PC switch of biometric sign-in for the signed-in account. It
// reads the stored account when it opens; turning it on asks for a
// fingerprint or face first, turning it off always succeeds.
class BiometricSettingsDialog : public QWidget
{
    Q_OBJECT
public:
    explicit BiometricSettingsDialog(ProviderContainer &container, QWidget *parent = nullptr);

    LabeledSwitch *toggle() const { return m_switch; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *noteLabel() const { return m_note; }
    // none while the stored account is being read
    std::optional<bool> switchValue() const { return m_value; }
    bool isBusy() const { return m_busy; }

    void toggleBiometricSignIn(bool on);

private:
    void loadBiometricSwitchState();
    void apply(std::optional<QString> error, std::optional<QString> note);
    void refreshSwitch();

    ProviderContainer &m_container;
    LabeledSwitch *m_switch = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_note = nullptr;
    std::optional<bool> m_value;
    bool m_busy = false;
};

// Opens the biometric sign-in dialog; completes when it has closed.
QCoro::Task<> showBiometricSettingsDialog(QWidget *context, ProviderContainer &container);

}  // namespace quoven
