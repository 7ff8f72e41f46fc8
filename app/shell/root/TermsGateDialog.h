#pragma once

#include "core/enums/SignInEnums.h"
#include "core/state/ProviderContainer.h"

#include <QDialog>
#include <optional>

class QLabel;

namespace quoven {

class AccentButton;
class AppCheckbox;
class ConsentCheckboxes;
class SecondaryButton;
class TextLinkButton;

// The blocking terms dialog: both boxes ticked and "Agree and continue"
// send the agreement; "Sign out" and "Message support" close it with that
// answer. Neither Escape nor a click outside closes it.
class TermsGateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TermsGateDialog(ProviderContainer &container, QWidget *parent = nullptr);

    // The answer it closed with; none while open or closed another way.
    std::optional<TermsGateResult> answer() const { return m_answer; }

    ConsentCheckboxes *consentBoxes() const { return m_consent; }
    AppCheckbox *termsBox() const;
    AppCheckbox *privacyBox() const;
    AccentButton *acceptButton() const { return m_accept; }
    SecondaryButton *signOutButton() const { return m_signOut; }
    SecondaryButton *supportButton() const { return m_support; }
    QLabel *consentError() const;
    QLabel *saveError() const { return m_saveError; }
    TextLinkButton *deleteAccountLink() const { return m_deleteAccountLink; }
    QLabel *supportLine() const { return m_supportLine; }
    bool isBusy() const { return m_busy; }

    void submitTermsConsent();
    // The agreement's answer, while the dialog is still shown.
    void submitFinished(bool ok);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finishWith(TermsGateResult answer);
    void setBusy(bool busy);
    void setConsentError(bool on);

    ProviderContainer &m_container;
    ConsentCheckboxes *m_consent = nullptr;
    bool m_termsTicked = false;
    bool m_privacyTicked = false;
    QLabel *m_saveError = nullptr;
    TextLinkButton *m_deleteAccountLink = nullptr;
    QLabel *m_supportLine = nullptr;
    SecondaryButton *m_signOut = nullptr;
    SecondaryButton *m_support = nullptr;
    AccentButton *m_accept = nullptr;
    std::optional<TermsGateResult> m_answer;
    bool m_busy = false;
};

}  // namespace quoven
