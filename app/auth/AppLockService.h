#pragma once

#include "core/enums/SignInEnums.h"
#include "core/state/Providers.h"

#include <QString>
#include <memory>
#include <optional>

namespace quoven {

// Texts of the platform's biometric prompt, in the app's language.
struct BiometricPromptTexts
{
    QString reason;
    QString title;
    QString hint;
    QString fallback;
    bool operator==(const BiometricPromptTexts &) const = default;
};

// The saved language code (or none) picks the language: "en" English,
// anything else Vietnamese.
BiometricPromptTexts biometricPromptTexts(const std::optional<QString> &savedLanguage, bool enabling);

// The biometric unlock of this PC. Desktop builds have no biometric prompt
// wired in: nothing is available and the start-up needs no unlock. A build
// with a prompt (or a test) replaces it through appLockServiceProvider.
class AppLockService
{
public:
    virtual ~AppLockService() = default;
    virtual bool isBiometricAvailable() const { return false; }
    virtual MoKhoa checkUnlock(const BiometricPromptTexts &texts) const;
};

extern const Provider<std::shared_ptr<AppLockService>> appLockServiceProvider;

// Whether this PC can verify a fingerprint or face (the account menu offers
// its biometric entry only then).
extern const AsyncProvider<bool> biometricSupportedProvider;
// The sign-in page's two biometric buttons show only while their answer is
// yes; the page invalidates them to ask again.
extern const AsyncProvider<bool> biometricUnlockAvailableProvider;
extern const AsyncProvider<bool> biometricSignInAvailableProvider;

}  // namespace quoven
