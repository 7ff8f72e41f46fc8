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
// wired in: nothing is available and the start-up needs no unlock.
class AppLockService
{
public:
    bool isBiometricAvailable() const { return false; }
    MoKhoa checkUnlock(const BiometricPromptTexts &texts) const;
};

extern const Provider<std::shared_ptr<AppLockService>> appLockServiceProvider;

}  // namespace quoven
