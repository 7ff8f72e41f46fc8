#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;

// What the sample store's "mail" would carry: the last password reset code
// and re-authentication code sent to an address (empty when none). The demo
// program prints them; tests read them here.
QString lastPasswordResetCode(SampleStore &store, const QString &email);
QString lastReauthCode(SampleStore &store, const QString &email);

// The client id the sample store hands out for the browser sign-in.
QString sampleGoogleDesktopClientId();

}  // namespace quoven::standin
