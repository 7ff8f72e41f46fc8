#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;

// The one referral code the sample store knows, and whose it is.
QString sampleReferralCode();
QString sampleReferrerName();

// The last sign-up verification code "mailed" to an address ("" when none).
// The demo program prints it; tests read it here.
QString lastEmailVerificationCode(SampleStore &store, const QString &email);
// Switches the sign-up e-mail check off (on by default), as a server may.
void setSampleEmailVerificationEnabled(SampleStore &store, bool enabled);

}  // namespace quoven::standin
