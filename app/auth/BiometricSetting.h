#pragma once

#include "auth/AppLockService.h"
#include "core/enums/SignInEnums.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

class BiometricPrompt;
class ProviderContainer;
class TokenStore;

// The signed-in e-mail, trimmed and in lower case; "" when nobody is signed
// in. Biometric sign-in is on exactly when the stored account equals it.
QString signedInEmail(ProviderContainer &container);

// Asks the platform prompt (fingerprint or face only, no PIN fallback).
QCoro::Task<KetQuaSinhTrac> promptBiometric(BiometricPrompt &prompt, BiometricPromptTexts texts);

// Checks that the PC can verify, proves presence, then records which account
// biometric sign-in belongs to. A failed write gives loiGhi and is logged.
QCoro::Task<KetQuaBatSinhTrac> enableBiometricSignIn(std::shared_ptr<TokenStore> tokens, QString email,
                                                     BiometricPromptTexts texts, std::shared_ptr<AppLockService> lock,
                                                     BiometricPrompt &prompt);

// This build has no server-side biometric key, so the answer is loi.
KetQuaCapKhoa issueBiometricKey(ProviderContainer &container);

}  // namespace quoven
