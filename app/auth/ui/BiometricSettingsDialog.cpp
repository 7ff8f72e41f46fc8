/*
 * Shows a switch that turns biometric sign-in on or off for the signed-in account, with an error
 * line and a note line below it. The last known state stays empty until secure storage has been
 * read, and a busy flag covers a toggle in progress. refreshSwitch derives the switch from both,
 * so it has to run after either one changes. Loading and toggling are detached coroutines that can
 * outlive the widget, so they hold a guarded pointer and test it before touching the dialog. A
 * finished toggle stores the new state and then hands its texts to apply.
 */
#include "auth/ui/BiometricSettingsDialog.h"

#include "auth/AppLockService.h"
#include "auth/AuthController.h"
#include "auth/BiometricSetting.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/SecureStoreFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/session/TokenStore.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

BiometricSettingsDialog::BiometricSettingsDialog(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("biometricSettingsDialog"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *intro = plainLabel(
        pickText(t,
                 QStringLiteral("Mở app và đăng nhập lại — kể cả sau khi đăng xuất — bằng vân tay hoặc khuôn mặt. Dữ liệu "
                                "sinh trắc chỉ nằm trên máy này, không gửi lên máy chủ."),
                 QStringLiteral("Open the app and sign back in — even after signing out — with your fingerprint or face. "
                                "Biometric data stays on this device and is never sent to the server.")),
        14, 400, palette::muted, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);

    const QString label = pickText(t, QStringLiteral("Dùng vân tay / khuôn mặt"), QStringLiteral("Use fingerprint or face"));
    auto *row = new QHBoxLayout;
    row->addWidget(plainLabel(label, 14, 600, palette::ink, this), 1);
    // Starts off and without a handler; refreshSwitch decides both from here on.
    m_switch = new LabeledSwitch(false, {}, label, this);
    m_switch->setObjectName(QStringLiteral("sinh-trac-cong-tac"));
    row->addWidget(m_switch);
    column->addLayout(row);

    m_error = plainLabel(QString(), 13, 400, palette::errorText, this);
    m_error->setObjectName(QStringLiteral("sinh-trac-loi"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(0, 12, 0, 0);
    // A hidden label takes no room in the layout, so neither message line leaves a gap while it
    // has nothing to say.
    m_error->hide();
    column->addWidget(m_error);
    m_note = plainLabel(QString(), 13, 400, palette::muted, this);
    m_note->setObjectName(QStringLiteral("sinh-trac-chua-cap-khoa"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(0, 12, 0, 0);
    m_note->hide();
    column->addWidget(m_note);
    // Runs before the load so that the switch cannot be pressed while the stored state is still
    // unknown.
    refreshSwitch();
    loadBiometricSwitchState();
}

void BiometricSettingsDialog::refreshSwitch()
{
    // An unknown state is drawn as off.
    m_switch->setValue(m_value.value_or(false));
    // A press is accepted only when the stored state is known, no toggle is running and somebody
    // is signed in, as the setting belongs to an account's e-mail.
    const bool enabled = m_value.has_value() && !m_busy && !signedInEmail(m_container).isEmpty();
    if (!enabled) {
        // Taking the handler away leaves a press with nothing to run.
        m_switch->setOnPressed({});
        return;
    }
    QPointer<BiometricSettingsDialog> self(this);
    // The new value is worked out at the moment of the press, not when the handler is installed: a
    // known true asks for false.
    m_switch->setOnPressed([self] {
        if (self)
            self->toggleBiometricSignIn(!self->m_value.value_or(false));
    });
}

void BiometricSettingsDialog::loadBiometricSwitchState()
{
    QPointer<BiometricSettingsDialog> self(this);
    // The shared pointer keeps the store alive during the wait, and the e-mail is taken now, so
    // the comparison uses the account that was signed in when loading began.
    const std::shared_ptr<TokenStore> tokens = m_container.read(tokenStoreProvider);
    const QString email = signedInEmail(m_container);
    runDetached(
        [self, tokens, email]() -> QCoro::Task<> {
            bool on = false;
            try {
                const std::optional<QString> stored = co_await tokens->readBiometricAccount();
                // Compared as stored: a differently written address is another account.
                on = stored && *stored == email;
            } catch (const SecureStoreFailure &) {
                // An unreadable store shows as off, which still leaves the switch usable, whereas
                // an empty state would keep it disabled.
                on = false;
            }
            // The dialog may have been closed while the store was being read.
            if (!self)
                co_return;
            self->m_value = on;
            self->refreshSwitch();
        },
        QStringLiteral("[sinh-trac] đọc cờ"));
}

// Ends a toggle: a missing text hides its line, a present one shows it. Callers set m_value first,
// because refreshSwitch draws from it here.
void BiometricSettingsDialog::apply(std::optional<QString> error, std::optional<QString> note)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
    // Cleared before the refresh, otherwise the switch would stay without a handler.
    m_busy = false;
    refreshSwitch();
}

// Starts turning the setting on or off and returns at once. The state is left alone until the
// outcome is known, so the switch keeps its old position meanwhile. Turning on from off, for
// example, still shows off during the fingerprint prompt, and moves only if the result is daBat.
void BiometricSettingsDialog::toggleBiometricSignIn(bool on)
{
    if (m_busy)
        return;
    m_busy = true;
    m_error->hide();
    // With the busy flag set, this removes the handler, so a second press cannot start another
    // toggle.
    refreshSwitch();
    QPointer<BiometricSettingsDialog> self(this);
    // Reached through its own pointer and not through self, which may be null after a wait.
    ProviderContainer *c = &m_container;
    runDetached(
        [self, c, on]() -> QCoro::Task<> {
            const AppLocalizations t = appTextsOf(*c);
            const std::shared_ptr<TokenStore> tokens = c->read(tokenStoreProvider);
            if (!on) {
                // Turning off asks for no fingerprint. The flag is cleared and the service primed
                // even if the dialog has closed meanwhile; only the display update depends on it.
                co_await tokens->clearBiometricFlag();
                c->read(authControllerProvider)->primeBiometricService();
                if (self) {
                    self->m_value = false;
                    self->apply(std::nullopt, std::nullopt);
                }
                co_return;
            }
            // Without a saved language no code is passed on, and biometricPromptTexts makes the
            // choice.
            const std::optional<AppLocale> saved = c->read(appLocaleProvider);
            const BiometricPromptTexts texts =
                biometricPromptTexts(saved ? std::optional<QString>(saved->languageCode()) : std::nullopt, true);
            PlatformServices *services = c->read(platformServicesProvider);
            const KetQuaBatSinhTrac result = co_await enableBiometricSignIn(
                tokens, signedInEmail(*c), texts, c->read(appLockServiceProvider), services->biometricPrompt());
            std::optional<QString> error;
            std::optional<QString> note;
            // The three failures fill only the error. Success leaves the error empty and may add a
            // note, so the switch can be on with a caveat below it.
            switch (result) {
            case KetQuaBatSinhTrac::chuaXacMinh:
                error = pickText(t, QStringLiteral("Chưa xác minh được nên chưa bật. Thử lại khi sẵn sàng."),
                                 QStringLiteral("Not verified, so it was not turned on. Try again when ready."));
                break;
            case KetQuaBatSinhTrac::khongKhaDung:
                error = pickText(t, QStringLiteral("Máy này chưa có vân tay hoặc khuôn mặt nào được đăng ký."),
                                 QStringLiteral("No fingerprint or face is set up on this device."));
                break;
            case KetQuaBatSinhTrac::loiGhi:
                error = pickText(t, QStringLiteral("Không lưu được cài đặt trên máy này. Thử lại."),
                                 QStringLiteral("Could not save the setting on this device. Try again."));
                break;
            case KetQuaBatSinhTrac::daBat:
                // This build has no server-side biometric key, so signing back in
                // after a sign-out is not set up: say so beside the switch.
                if (issueBiometricKey(*c) == KetQuaCapKhoa::loi)
                    note = pickText(t,
                                    QStringLiteral("Đã bật mở khoá bằng vân tay trên máy này, nhưng chưa bật được đăng "
                                                   "nhập lại sau khi đăng xuất. Hãy thử tắt rồi bật lại khi có mạng."),
                                    QStringLiteral("Unlocking with your fingerprint is on for this device, but signing back "
                                                   "in after you sign out is not set up yet. Try turning it off and on "
                                                   "again when you are online."));
                break;
            }
            // The outcome stands even when the dialog is gone; there is just nothing left to show
            // it on.
            if (!self)
                co_return;
            // Any result other than daBat puts the switch at off, next to its error text.
            self->m_value = result == KetQuaBatSinhTrac::daBat;
            self->apply(error, note);
        },
        QStringLiteral("[sinh-trac] bật tắt"));
}

// Opens the settings form in an app dialog with a single close button. Each opening builds a new
// form, which reads the stored state again. The container is captured by address, so it must
// outlive the dialog.
QCoro::Task<> showBiometricSettingsDialog(QWidget *context, ProviderContainer &container)
{
    ProviderContainer *c = &container;
    co_await showAppDialog(context, [c](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        auto *form = new BiometricSettingsDialog(*c);
        // Guarded, so a press that arrives after the route has gone does nothing.
        QPointer<DialogRoute> closing(&route);
        auto *close = new SecondaryButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), [closing] {
            if (closing)
                closing->dismiss();
        });
        close->setObjectName(QStringLiteral("sinh-trac-dong"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Đăng nhập bằng sinh trắc"), QStringLiteral("Biometric sign-in"));
        settings.content = form;
        settings.actions = {close};
        settings.maxWidth = 420;
        return new AppDialog(settings);
    });
}

}  // namespace quoven
