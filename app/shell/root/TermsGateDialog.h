#pragma once

#include "core/enums/SignInEnums.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class AccentButton;
class AppCheckbox;
class ConsentCheckboxes;
class PageAddressFallback;
class SecondaryButton;
class TextLinkButton;

// The two ticks of the terms dialog.
struct TermsGateTicks
{
    bool terms = false;
    bool privacy = false;
};

// The blocking terms dialog's card, shown on the kit's dialog layer like
// every other dialog: both boxes ticked and "Agree and continue" send the
// agreement; "Sign out" and "Message support" close it with that answer.
// Neither Escape nor a click outside closes it. It opens with the ticks the
// person had set before a visit to support.
class TermsGateDialog : public QWidget
{
    Q_OBJECT
public:
    using Ticks = TermsGateTicks;

    TermsGateDialog(ProviderContainer &container, Ticks ticks = {}, QWidget *parent = nullptr);

    Ticks ticks() const { return {m_termsTicked, m_privacyTicked}; }
    // "Sign out", "Message support", "Agree and continue", for the card's footer.
    QList<QWidget *> actionButtons() const;
    static QString title(const AppLocalizations &texts);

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
    // "Could not open the page. Go directly to: …" after the help link found
    // no browser.
    PageAddressFallback *linkFailure() const { return m_linkFailure; }
    bool isBusy() const { return m_busy; }

    void submitTermsConsent();
    // The agreement's answer, while the dialog is still shown.
    void submitFinished(bool ok);

Q_SIGNALS:
    // The person answered (agreed, signed out or asked for support).
    void answered(quoven::TermsGateResult answer);

private:
    void openDeleteAccountHelp();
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
    PageAddressFallback *m_linkFailure = nullptr;
    SecondaryButton *m_signOut = nullptr;
    SecondaryButton *m_support = nullptr;
    AccentButton *m_accept = nullptr;
    std::optional<TermsGateResult> m_answer;
    bool m_busy = false;
};

}  // namespace quoven
