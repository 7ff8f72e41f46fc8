/*
 * Checks a person's presence through the platform prompt and records which account biometric
 * sign-in belongs to. enableBiometricSignIn runs the steps in order: availability, prompt, then
 * the write to the token store. Platform and store failures are turned into result values, so
 * callers mostly choose on an enum.
 */
#include "auth/BiometricSetting.h"

#include "core/errors/ErrorTypeName.h"
#include "core/errors/SignInFailures.h"
#include "core/platform/BiometricPrompt.h"
#include "core/platform/PlatformFailure.h"
#include "core/platform/SecureStoreFailure.h"
#include "core/session/AuthLog.h"
#include "core/session/SessionHolder.h"
#include "core/session/TokenStore.h"

namespace quoven {

QString signedInEmail(ProviderContainer &container)
{
    const std::optional<SignedInUser> user = container.read(signedInUserProvider).user;
    return user ? user->email.trimmed().toLower() : QString();
}

// The prompt is held by reference, so it must outlive the whole task, not just the call.
QCoro::Task<KetQuaSinhTrac> promptBiometric(BiometricPrompt &prompt, BiometricPromptTexts texts)
{
    BiometricResult result = BiometricResult::error;
    // Only PlatformFailure is turned into a result; other exceptions reach the caller.
    try {
        result = co_await prompt.authenticate(texts.reason);
    } catch (const PlatformFailure &failure) {
        qCInfo(lcAuth).noquote() << "[sinh-trac] xác thực hỏng: " + errorTypeName(failure);
        result = BiometricResult::error;
    }
    switch (result) {
    case BiometricResult::success:
        co_return KetQuaSinhTrac::thanhCong;
    case BiometricResult::cancelled:
        co_return KetQuaSinhTrac::huy;
    case BiometricResult::unavailable:
        qCInfo(lcAuth).noquote() << "[sinh-trac] xác thực: không khả dụng";
        co_return KetQuaSinhTrac::khongKhaDung;
    case BiometricResult::error:
        break;
    }
    qCInfo(lcAuth).noquote() << "[sinh-trac] xác thực: lỗi";
    co_return KetQuaSinhTrac::loi;
}

QCoro::Task<KetQuaBatSinhTrac> enableBiometricSignIn(std::shared_ptr<TokenStore> tokens, QString email,
                                                     BiometricPromptTexts texts, std::shared_ptr<AppLockService> lock,
                                                     BiometricPrompt &prompt)
{
    // Tested before prompting, so a PC that cannot verify shows no dialog.
    if (!lock->isBiometricAvailable())
        co_return KetQuaBatSinhTrac::khongKhaDung;
    const KetQuaSinhTrac verified = co_await promptBiometric(prompt, texts);
    if (verified == KetQuaSinhTrac::khongKhaDung)
        co_return KetQuaBatSinhTrac::khongKhaDung;
    // A cancelled prompt and a failed one end alike: presence is unproven and nothing is written.
    if (verified != KetQuaSinhTrac::thanhCong)
        co_return KetQuaBatSinhTrac::chuaXacMinh;
    // Stays false if either write failure is caught, which turns the outcome into loiGhi.
    bool written = false;
    try {
        co_await tokens->writeBiometricAccount(email);
        written = true;
    } catch (const SinhTracGhiHong &failure) {
        qCWarning(lcAuth).noquote() << "[sinh-trac] ghi cờ hỏng: " + errorTypeName(failure);
    } catch (const SecureStoreFailure &failure) {
        qCWarning(lcAuth).noquote() << "[sinh-trac] ghi cờ hỏng: " + errorTypeName(failure);
    }
    co_return written ? KetQuaBatSinhTrac::daBat : KetQuaBatSinhTrac::loiGhi;
}

KetQuaCapKhoa issueBiometricKey(ProviderContainer &container)
{
    if (container.read(signedInUserProvider).user)
        container.read(appLockServiceProvider);
    return KetQuaCapKhoa::loi;
}

}  // namespace quoven
