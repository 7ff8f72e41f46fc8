#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace quoven {

class AppCheckbox;
class PageAddressFallback;
class ProviderContainer;
class TextLinkButton;

// The two agreement boxes (terms of service first, then privacy policy).
// The page names inside the sentences are links that open the page in the
// browser; when that fails the address is spelled out under the boxes so the
// person can type it in. The owner keeps the ticks: a click hands the wanted
// value to the callback, and the owner sets it back with setTicks.
class ConsentCheckboxes : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString termsKey;
        QString privacyKey;
        std::function<void(bool)> onTermsChanged;
        std::function<void(bool)> onPrivacyChanged;

        // Callbacks that keep the wanted ticks in the owner's `terms` and
        // `privacy` and then run `changed` (the owner drops its consent
        // error and redraws).
        static Options keptIn(QString termsKey, QString privacyKey, bool *terms, bool *privacy,
                              std::function<void()> changed);
    };

    ConsentCheckboxes(ProviderContainer &container, Options options, QWidget *parent = nullptr);

    void setTicks(bool terms, bool privacy);
    // A non-empty text shows under the boxes and marks every unticked box.
    void setErrorText(const std::optional<QString> &text);
    void setBoxesEnabled(bool enabled);

    AppCheckbox *termsBox() const { return m_terms; }
    AppCheckbox *privacyBox() const { return m_privacy; }
    TextLinkButton *termsLink() const { return m_termsLink; }
    TextLinkButton *privacyLink() const { return m_privacyLink; }
    QLabel *errorLabel() const { return m_error; }
    PageAddressFallback *failedPage() const { return m_failedPage; }
    // The address of the last page that would not open, none once one opened.
    std::optional<QString> failedAddress() const { return m_failedAddress; }

    void openConsentPage(const QString &address);

private:
    struct Row
    {
        AppCheckbox *box = nullptr;
        TextLinkButton *link = nullptr;
        QList<QLabel *> words;
        std::function<void(bool)> changed;
    };
    Row makeRow(const QString &key, const QString &pageName, const QString &address, std::function<void(bool)> changed);
    void refreshLook();

    ProviderContainer &m_container;
    AppCheckbox *m_terms = nullptr;
    AppCheckbox *m_privacy = nullptr;
    TextLinkButton *m_termsLink = nullptr;
    TextLinkButton *m_privacyLink = nullptr;
    std::function<void(bool)> m_onTerms;
    std::function<void(bool)> m_onPrivacy;
    QList<QLabel *> m_termsWords;
    QList<QLabel *> m_privacyWords;
    QLabel *m_error = nullptr;
    PageAddressFallback *m_failedPage = nullptr;
    std::optional<QString> m_errorText;
    std::optional<QString> m_failedAddress;
};

}  // namespace quoven
