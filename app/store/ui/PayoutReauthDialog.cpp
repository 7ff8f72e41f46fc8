/*
 * Asks for a fresh proof of identity and hands it back to a waiting coroutine. askPayoutReauth
 * shows the dialog that build puts together, the form's confirm closes the route with a small map,
 * and the coroutine turns that map into a PayoutReauth. Cancelling goes through the same route but
 * brings no map, which the caller receives as an empty optional. The Google control and the
 * forgot-password dialog come in as hooks, and the form works without either.
 */
#include "store/ui/PayoutReauthDialog.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/PasswordField.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantMap>

namespace quoven {

namespace {

// These names are the contract between confirm, which writes the map, and askPayoutReauth, which
// reads it. A name that differed on one side would arrive as an empty string, not as an error.
const QString payoutMethodKey = QStringLiteral("method");
const QString payoutPasswordKey = QStringLiteral("password");
const QString payoutIdTokenKey = QStringLiteral("id_token");

}  // namespace

PayoutReauthDialog::PayoutReauthDialog(ProviderContainer &container, DialogRoute &route,
                                       const PayoutReauthHooks &hooks, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_route(&route)
    , m_hooks(hooks)
{
    setObjectName(QStringLiteral("pg-reauth"));
    const AppLocalizations texts = appTextsOf(container);
    const SessionState session = container.read(signedInUserProvider);
    // Empty when no user is signed in; the forgot-password hook then receives an empty address.
    m_email = session.user ? session.user->email : QString();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(wrappedLabel(
        pickText(texts,
                 QStringLiteral("Đổi tài khoản nhận tiền là thao tác không hoàn tác được. Hãy xác thực lại trước khi "
                                "lưu."),
                 QStringLiteral("Changing the payout account cannot be undone. Confirm your identity before saving.")),
        appFont(14), palette::muted, this));

    PasswordFieldSettings password;
    password.label = pickText(texts, QStringLiteral("Mật khẩu hiện tại"), QStringLiteral("Current password"));
    password.key = QStringLiteral("pg-reauth-password");
    password.container = &container;
    password.autofocus = true;
    // Submitting from the field takes the same path as the Confirm button, with the same checks.
    password.onSubmitted = [this](const QString &) { confirm(); };
    m_password = new PasswordField(password, this);
    column->addWidget(m_password);

    auto *forgotRow = new QHBoxLayout;
    forgotRow->setContentsMargins(0, 0, 0, 0);
    m_forgot = linkButton(
        [this] {
            if (m_hooks.forgotPassword)
                m_hooks.forgotPassword(this, m_container, m_email);
        },
        appFont(13, 600), palette::deepTeal,
        pickText(texts, QStringLiteral("Quên mật khẩu?"), QStringLiteral("Forgot password?")), this);
    m_forgot->setObjectName(QStringLiteral("pg-reauth-forgot"));
    forgotRow->addWidget(m_forgot);
    forgotRow->addStretch(1);
    column->addLayout(forgotRow);

    // Both the hook and the widget it returns are optional; if either is missing, the column
    // simply has no Google line.
    if (m_hooks.googleReauth) {
        if (QWidget *google = m_hooks.googleReauth(container, QStringLiteral("pg-reauth-google")))
            column->addWidget(google);
    }

    // The two buttons are made without a parent and are not part of this form's layout. build
    // passes them to the dialog as its actions, so a form constructed directly has them but shows
    // them nowhere.
    m_cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [this] {
        if (m_route)
            m_route->dismiss();
    });
    m_cancel->setObjectName(QStringLiteral("pg-reauth-cancel"));
    m_confirm = new PrimaryButton(pickText(texts, QStringLiteral("Xác nhận"), QStringLiteral("Confirm")),
                                  [this] { confirm(); });
    m_confirm->setObjectName(QStringLiteral("pg-reauth-confirm"));
}

AppDialog *PayoutReauthDialog::build(ProviderContainer &container, DialogRoute &route, const PayoutReauthHooks &hooks)
{
    auto *form = new PayoutReauthDialog(container, route, hooks);
    const AppLocalizations texts = appTextsOf(container);
    AppDialog::Settings settings;
    settings.title = pickText(texts, QStringLiteral("Xác thực lại danh tính"), QStringLiteral("Confirm your identity"));
    settings.content = form;
    settings.actions = {form->m_cancel, form->m_confirm};
    settings.maxWidth = 368;
    settings.maxHeight = 756;
    auto *dialog = new AppDialog(settings);
    dialog->setObjectName(QStringLiteral("pg-reauth-dialog"));
    return dialog;
}

void PayoutReauthDialog::confirm()
{
    // Enter and a click can follow each other closely. Once the route is closing, or gone, a
    // second confirmation is dropped, so the dialog is answered once.
    if (!m_route || m_route->isClosing())
        return;
    QVariantMap proof;
    // A Google token takes precedence: with both a token and a typed password present, the proof
    // is "google" and its password is left empty, so the two are never sent together.
    if (!m_googleIdToken.isEmpty()) {
        proof = {{payoutMethodKey, QStringLiteral("google")}, {payoutPasswordKey, QString()},
                 {payoutIdTokenKey, m_googleIdToken}};
    } else if (!m_password->text().isEmpty()) {
        // Sent as typed: a password may begin or end with a space.
        proof = {{payoutMethodKey, QStringLiteral("password")}, {payoutPasswordKey, m_password->text()},
                 {payoutIdTokenKey, QString()}};
    } else {
        // With neither proof the dialog stays open, without a message.
        return;
    }
    m_route->closeWith(proof);
}

// The hooks are copied into the coroutine and again into the builder, but the container is held by
// reference, so it has to stay alive until the dialog has been answered.
QCoro::Task<std::optional<PayoutReauth>> askPayoutReauth(QWidget *context, ProviderContainer &container,
                                                         PayoutReauthHooks hooks)
{
    ProviderContainer *c = &container;
    const DialogBuilder builder = [c, hooks](DialogRoute &route) -> QWidget * {
        return PayoutReauthDialog::build(*c, route, hooks);
    };
    const QVariant answer = co_await showAppDialog(context, builder);
    // Only a map counts as a proof. An answer that is invalid or of another type is treated as a
    // cancellation.
    if (!answer.isValid() || answer.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap proof = answer.toMap();
    co_return PayoutReauth{proof.value(payoutMethodKey).toString(), proof.value(payoutPasswordKey).toString(),
                           proof.value(payoutIdTokenKey).toString()};
}

}  // namespace quoven
