/*
 * Asks the signed-in person to agree to both legal texts and reports one answer. The buttons lead
 * either to submitTermsConsent or straight to finishWith. submitTermsConsent checks the two tick
 * members, locks the controls and starts sendAgreement, which comes back through submitFinished:
 * success finishes with accepted, failure shows the save error and unlocks. finishWith alone sets
 * m_answer and emits answered, so whoever shows the dialog hears an answer at most once.
 */
#include "shell/root/TermsGateDialog.h"

#include "auth/AuthController.h"
#include "auth/LegalPages.h"
#include "auth/ui/ConsentCheckboxes.h"
#include "core/state/Watch.h"
#include "support/SupportContactProvider.h"
#include "ui/TextLinkButton.h"
#include "core/errors/ErrorTypeName.h"
#include "shell/root/RootLog.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/AppCheckbox.h"
#include "ui/Buttons.h"
#include "ui/PageAddressFallback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Plain text keeps the support contact details from being read as markup. The size is cut to whole
// pixels, so 13.5 would give 13.
QLabel *textLabel(QWidget *parent, double px)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(int(px));
    label->setFont(font);
    return label;
}

// Holds its own share of the controller but only a weak pointer to the dialog, because it can run
// on after submitTermsConsent has returned. Nobody awaits the task, so both catch blocks end the
// error here and leave ok false; otherwise the dialog would stay busy.
QCoro::Task<> sendAgreement(QPointer<TermsGateDialog> dialog, std::shared_ptr<AuthController> controller,
                            bool privacy, bool terms)
{
    bool ok = false;
    try {
        co_await controller->acceptTerms(privacy, terms);
        ok = true;
    } catch (const std::exception &error) {
        qCInfo(lcRoot).noquote() << "[root] chưa lưu được đồng ý điều khoản: " + errorTypeName(error);
    } catch (...) {
        qCInfo(lcRoot).noquote() << "[root] chưa lưu được đồng ý điều khoản";
    }
    // The dialog can be destroyed while the agreement is on its way; the result is then dropped.
    if (dialog)
        dialog->submitFinished(ok);
}

}  // namespace

TermsGateDialog::TermsGateDialog(ProviderContainer &container, Ticks ticks, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_termsTicked(ticks.terms)
    , m_privacyTicked(ticks.privacy)
{
    setObjectName(QStringLiteral("termsGateDialog"));
    const AppLocalizations texts = appTextsOf(container);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *intro = textLabel(this, 14);
    intro->setText(pickText(texts,
                            QStringLiteral("Quoven cần bạn đồng ý Điều khoản sử dụng và Chính sách bảo mật hiện hành "
                                           "trước khi dùng tiếp. Hãy đọc rồi đánh dấu hai ô dưới đây."),
                            QStringLiteral("Quoven needs you to agree to the current Terms of service and Privacy "
                                           "policy before you continue. Read them, then tick both boxes below.")));
    layout->addWidget(intro);

    // The boxes get pointers to the same two members that ticks() and submitTermsConsent read, and
    // a callback that clears the error.
    ConsentCheckboxes::Options consent =
        ConsentCheckboxes::Options::keptIn(QStringLiteral("consent-terms"), QStringLiteral("consent-privacy"),
                                           &m_termsTicked, &m_privacyTicked, [this] { setConsentError(false); });
    m_consent = new ConsentCheckboxes(container, std::move(consent), this);
    m_consent->setTicks(m_termsTicked, m_privacyTicked);
    layout->addWidget(m_consent);

    QPalette red = palette();
    red.setColor(QPalette::WindowText, palette::errorText);
    m_saveError = textLabel(this, 13);
    m_saveError->setObjectName(QStringLiteral("consent-save-error"));
    m_saveError->setPalette(red);
    m_saveError->setText(pickText(texts,
                                  QStringLiteral("Chưa lưu được sự đồng ý của bạn. Kiểm tra mạng rồi thử lại."),
                                  QStringLiteral("We could not save your agreement. Check your connection and try again.")));
    // Hidden with its text ready: submitFinished shows it after a failure and the next submit
    // hides it again.
    m_saveError->hide();
    layout->addWidget(m_saveError);

    // Someone who does not agree can still leave for good: the help page says how.
    m_deleteAccountLink = new TextLinkButton(
        pickText(texts, QStringLiteral("Không đồng ý? Xem cách xoá tài khoản Quoven"),
                 QStringLiteral("Don't agree? See how to delete your Quoven account")),
        [this] { openDeleteAccountHelp(); }, this);
    m_deleteAccountLink->setObjectName(QStringLiteral("consent-delete-account"));
    m_deleteAccountLink->setLook(palette::deepTeal, 13, 600);
    m_deleteAccountLink->setClickCursor(true);
    // Aligned left, the link keeps its own width, so the empty space beside it does not react to
    // clicks.
    layout->addWidget(m_deleteAccountLink, 0, Qt::AlignLeft);
    m_linkFailure = new PageAddressFallback(container, {.px = 13, .colour = palette::errorText}, this);
    m_linkFailure->setObjectName(QStringLiteral("consent-delete-account-failed"));
    m_linkFailure->hide();
    layout->addWidget(m_linkFailure);

    m_supportLine = textLabel(this, 13);
    m_supportLine->setObjectName(QStringLiteral("consent-support-line"));
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, palette::muted);
    m_supportLine->setPalette(grey);
    m_supportLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_supportLine->hide();
    layout->addWidget(m_supportLine);
    askSupportContactAgainIfMissing(container);
    // Until a contact is loaded, an empty one stands in and the line stays hidden. Email and phone
    // together are joined by the dot; one alone stands without it.
    watch(this, container, supportContactProvider, [this](const AsyncValue<SupportContact> &contact) {
        const SupportContact shown = contact.value.value_or(SupportContact{});
        QStringList parts;
        for (const QString &part : {shown.email.trimmed(), shown.phone.trimmed()}) {
            if (!part.isEmpty())
                parts << part;
        }
        const bool any = !shown.email.trimmed().isEmpty() || !shown.phone.trimmed().isEmpty()
            || !shown.zalo.trimmed().isEmpty();
        m_supportLine->setText(parts.join(QStringLiteral(" · ")));
        m_supportLine->setVisible(any && !parts.isEmpty());
    });

    m_signOut = new SecondaryButton(pickText(texts, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
                                    [this] { finishWith(TermsGateResult::logout); }, this);
    m_signOut->setObjectName(QStringLiteral("consent-sign-out"));
    m_support = new SecondaryButton(pickText(texts, QStringLiteral("Nhắn hỗ trợ"), QStringLiteral("Message support")),
                                    [this] { finishWith(TermsGateResult::support); }, this);
    m_support->setObjectName(QStringLiteral("consent-support"));
    m_accept = new AccentButton(
        pickText(texts, QStringLiteral("Đồng ý và tiếp tục"), QStringLiteral("Agree and continue")),
        [this] { submitTermsConsent(); }, this);
    m_accept->setObjectName(QStringLiteral("consent-accept"));
    // The buttons go in the dialog card's footer (see actionButtons).
}

// The constructor puts these in no layout, so the caller has to place them.
QList<QWidget *> TermsGateDialog::actionButtons() const
{
    return {m_signOut, m_support, m_accept};
}

QString TermsGateDialog::title(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Đồng ý điều khoản để tiếp tục"), QStringLiteral("Agree to the terms to continue"));
}

// The address that failed to open is the one shown for opening by hand; a later success hides it
// again.
void TermsGateDialog::openDeleteAccountHelp()
{
    const QString address = accountDeletionHelpUrl();
    openLegalPageThen(m_container, address, this, [this, address](bool opened) {
        if (opened)
            m_linkFailure->hide();
        else
            m_linkFailure->showAddress(address);
    });
}

AppCheckbox *TermsGateDialog::termsBox() const
{
    return m_consent->termsBox();
}

AppCheckbox *TermsGateDialog::privacyBox() const
{
    return m_consent->privacyBox();
}

QLabel *TermsGateDialog::consentError() const
{
    return m_consent->errorLabel();
}

// Also writes the tick members back to the boxes, so the members decide what is shown. No text
// means no error.
void TermsGateDialog::setConsentError(bool on)
{
    const AppLocalizations texts = appTextsOf(m_container);
    m_consent->setTicks(m_termsTicked, m_privacyTicked);
    m_consent->setErrorText(on ? std::optional<QString>(pickText(texts, QStringLiteral("Hãy đánh dấu cả hai ô đồng ý để tiếp tục."),
                                                                 QStringLiteral("Tick both boxes to continue.")))
                               : std::nullopt);
}

// Locks the boxes too, so the ticks cannot be changed by hand while the agreement is being sent.
// The account deletion link stays usable.
void TermsGateDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_consent->setBoxesEnabled(!busy);
    // The casts give the list one element type; the differing button pointers would not deduce
    // one.
    for (QWidget *w : {static_cast<QWidget *>(m_signOut), static_cast<QWidget *>(m_support),
                       static_cast<QWidget *>(m_accept)})
        w->setEnabled(!busy);
}

void TermsGateDialog::submitTermsConsent()
{
    // The method is public, so a call can come in past the disabled button; a second one would
    // send the agreement twice.
    if (m_busy)
        return;
    if (!m_termsTicked || !m_privacyTicked) {
        setConsentError(true);
        return;
    }
    // Must come before the task starts: the task runs at once up to its first suspension and could
    // reach submitFinished before returning here. Locking afterwards would then undo its unlock.
    setBusy(true);
    setConsentError(false);
    m_saveError->hide();
    // Privacy goes before terms here, the reverse of the order in Ticks. Both are bools, so a swap
    // would compile unnoticed.
    sendAgreement(QPointer<TermsGateDialog>(this), m_container.read(authControllerProvider), m_privacyTicked,
                  m_termsTicked);
}

void TermsGateDialog::submitFinished(bool ok)
{
    // Busy stays set on success, which keeps the buttons locked while the dialog closes.
    if (ok) {
        finishWith(TermsGateResult::accepted);
        return;
    }
    m_saveError->show();
    setBusy(false);
}

void TermsGateDialog::finishWith(TermsGateResult answer)
{
    // While an agreement is being sent, signing out or asking for support is ignored, so the
    // result of the sending decides. accepted passes because it arrives with busy still set.
    if (m_busy && answer != TermsGateResult::accepted)
        return;
    if (m_answer)
        return;
    // Stored before the signal, so a slot reading answer() finds it and a nested call stops at the
    // check above.
    m_answer = answer;
    Q_EMIT answered(answer);
}

}  // namespace quoven
