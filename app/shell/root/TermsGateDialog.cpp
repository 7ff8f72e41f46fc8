#include "shell/root/TermsGateDialog.h"

#include "auth/AuthController.h"
#include "core/errors/ErrorTypeName.h"
#include "shell/root/RootLog.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/AppCheckbox.h"
#include "ui/Buttons.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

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
    if (dialog)
        dialog->submitFinished(ok);
}

}  // namespace

TermsGateDialog::TermsGateDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("termsGateDialog"));
    setModal(true);
    setMaximumSize(520, 756);
    const AppLocalizations texts = appTextsOf(container);
    const QString title =
        pickText(texts, QStringLiteral("Đồng ý điều khoản để tiếp tục"), QStringLiteral("Agree to the terms to continue"));
    setWindowTitle(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    auto *heading = textLabel(this, 18);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setText(title);
    layout->addWidget(heading);
    auto *intro = textLabel(this, 14);
    intro->setText(pickText(texts,
                            QStringLiteral("Quoven cần bạn đồng ý Điều khoản sử dụng và Chính sách bảo mật hiện hành "
                                           "trước khi dùng tiếp. Hãy đọc rồi đánh dấu hai ô dưới đây."),
                            QStringLiteral("Quoven needs you to agree to the current Terms of service and Privacy "
                                           "policy before you continue. Read them, then tick both boxes below.")));
    layout->addWidget(intro);

    auto makeBox = [this, layout](const QString &key, const QString &label) {
        auto *box = new AppCheckbox(this);
        box->setObjectName(key);
        box->setLabelText(label);
        box->setOnChanged([this, box](bool value) {
            box->setValue(value);
            setConsentError(false);
        });
        layout->addWidget(box);
        return box;
    };
    m_terms = makeBox(QStringLiteral("consent-terms"),
                      pickText(texts, QStringLiteral("Tôi đã đọc và đồng ý với Điều khoản sử dụng của Quoven."),
                               QStringLiteral("I have read and agree to Quoven's Terms of service.")));
    m_privacy = makeBox(QStringLiteral("consent-privacy"),
                        pickText(texts, QStringLiteral("Tôi đã đọc và đồng ý với Chính sách bảo mật của Quoven."),
                                 QStringLiteral("I have read and agree to Quoven's Privacy policy.")));

    QPalette red = palette();
    red.setColor(QPalette::WindowText, palette::errorText);
    m_consentError = textLabel(this, 12.5);
    m_consentError->setObjectName(QStringLiteral("consent-error"));
    m_consentError->setPalette(red);
    m_consentError->setText(pickText(texts, QStringLiteral("Hãy đánh dấu cả hai ô đồng ý để tiếp tục."),
                                     QStringLiteral("Tick both boxes to continue.")));
    m_consentError->hide();
    layout->addWidget(m_consentError);
    m_saveError = textLabel(this, 13);
    m_saveError->setObjectName(QStringLiteral("consent-save-error"));
    m_saveError->setPalette(red);
    m_saveError->setText(pickText(texts,
                                  QStringLiteral("Chưa lưu được sự đồng ý của bạn. Kiểm tra mạng rồi thử lại."),
                                  QStringLiteral("We could not save your agreement. Check your connection and try again.")));
    m_saveError->hide();
    layout->addWidget(m_saveError);

    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("consent-actions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_signOut = new SecondaryButton(pickText(texts, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")),
                                    [this] { finishWith(TermsGateResult::logout); }, actions);
    m_signOut->setObjectName(QStringLiteral("consent-sign-out"));
    m_support = new SecondaryButton(pickText(texts, QStringLiteral("Nhắn hỗ trợ"), QStringLiteral("Message support")),
                                    [this] { finishWith(TermsGateResult::support); }, actions);
    m_support->setObjectName(QStringLiteral("consent-support"));
    m_accept = new AccentButton(
        pickText(texts, QStringLiteral("Đồng ý và tiếp tục"), QStringLiteral("Agree and continue")),
        [this] { submitTermsConsent(); }, actions);
    m_accept->setObjectName(QStringLiteral("consent-accept"));
    row->addWidget(m_signOut);
    row->addWidget(m_support);
    row->addWidget(m_accept);
    layout->addWidget(actions);
}

void TermsGateDialog::setConsentError(bool on)
{
    m_consentError->setVisible(on);
    m_terms->setError(on && !m_terms->value());
    m_privacy->setError(on && !m_privacy->value());
}

void TermsGateDialog::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w : {static_cast<QWidget *>(m_terms), static_cast<QWidget *>(m_privacy),
                       static_cast<QWidget *>(m_signOut), static_cast<QWidget *>(m_support),
                       static_cast<QWidget *>(m_accept)})
        w->setEnabled(!busy);
}

void TermsGateDialog::submitTermsConsent()
{
    if (m_busy)
        return;
    if (!m_terms->value() || !m_privacy->value()) {
        setConsentError(true);
        return;
    }
    setBusy(true);
    setConsentError(false);
    m_saveError->hide();
    sendAgreement(QPointer<TermsGateDialog>(this), m_container.read(authControllerProvider), m_privacy->value(),
                  m_terms->value());
}

void TermsGateDialog::submitFinished(bool ok)
{
    if (ok) {
        finishWith(TermsGateResult::accepted);
        return;
    }
    m_saveError->show();
    setBusy(false);
}

void TermsGateDialog::finishWith(TermsGateResult answer)
{
    if (m_busy && answer != TermsGateResult::accepted)
        return;
    m_answer = answer;
    done(QDialog::Accepted);
}

void TermsGateDialog::reject()
{
    // Escape and the window's close button do not end the gate.
}

void TermsGateDialog::closeEvent(QCloseEvent *event)
{
    if (!m_answer)
        event->ignore();
}

}  // namespace quoven
