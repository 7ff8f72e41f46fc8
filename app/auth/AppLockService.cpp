/*
 * Provides the app lock service, the biometric availability answers and the wording of the
 * biometric prompt. The answers come from whichever service appLockServiceProvider holds, so
 * replacing that one provider changes them together.
 */
#include "auth/AppLockService.h"

#include "core/texts/AppLocale.h"

namespace quoven {

const Provider<std::shared_ptr<AppLockService>> appLockServiceProvider(
    "appLockService", [](Ref &) { return std::make_shared<AppLockService>(); }, ProviderLifetime::keepAlive);

namespace {

QCoro::Task<bool> biometricAvailable(Ref &ref)
{
    co_return ref.read(appLockServiceProvider)->isBiometricAvailable();
}

}  // namespace

// One function serves three providers, so each keeps its own answer and can be invalidated without
// reloading the others.
const AsyncProvider<bool> biometricSupportedProvider("biometricSupported", biometricAvailable);
const AsyncProvider<bool> biometricUnlockAvailableProvider("biometricUnlockAvailable", biometricAvailable);
const AsyncProvider<bool> biometricSignInAvailableProvider("biometricSignInAvailable", biometricAvailable);

BiometricPromptTexts biometricPromptTexts(const std::optional<QString> &savedLanguage, bool enabling)
{
    // No saved language means Vietnamese, as does a code whose canonical form is not "en".
    const bool english = savedLanguage && canonicalLanguageCode(*savedLanguage) == u"en";
    auto pick = [english](const char *vi, const char *en) { return QString::fromUtf8(english ? en : vi); };
    BiometricPromptTexts texts;
    texts.reason = enabling ? pick("Xác minh để bật đăng nhập bằng sinh trắc", "Verify to turn on biometric sign-in")
                            : pick("Xác minh để mở Quoven", "Verify to open Quoven");
    texts.title = pick("Đăng nhập Quoven", "Sign in to Quoven");
    texts.hint = pick("Dùng vân tay hoặc khuôn mặt", "Use your fingerprint or face");
    texts.fallback = pick("Đăng nhập cách khác", "Sign in another way");
    return texts;
}

MoKhoa AppLockService::checkUnlock(const BiometricPromptTexts &texts) const
{
    // The base service never asks, so the texts go unused and start-up goes straight on to
    // restoring the session.
    Q_UNUSED(texts)
    return MoKhoa::khongCanHoi;
}

}  // namespace quoven
