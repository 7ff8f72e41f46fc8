#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quoven {

enum class BiometricResult { success, cancelled, unavailable, error };

// Fingerprint or face confirmation by the operating system.
class BiometricPrompt
{
public:
    virtual ~BiometricPrompt() = default;

    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<BiometricResult> authenticate(QString reason) = 0;
};

}  // namespace quoven
