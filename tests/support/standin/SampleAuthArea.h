#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;

// What the sample store's "mail" would carry: the last password reset code
// and re-authentication code sent to an address (empty when none). The demo
// program prints them; tests read them here.
QString lastPasswordResetCode(SampleStore &store, const QString &email);
QString lastReauthCode(SampleStore &store, const QString &email);

// How a re-authentication code typed for `email` compares with the one
// mailed last: a good code is used up.
enum class ReauthCodeCheck { good, notRequested, expired, wrong };
ReauthCodeCheck useReauthCode(SampleStore &store, const QString &email, const QString &code);

// The Google identities of the stand-in's account page: the sample owner,
// and a newcomer without an account who can sign up with it.
QString sampleNewGoogleEmail();
// The e-mail behind an id token the browser sign-in handed out (without
// using it up); "" for an unknown token.
QString sampleGoogleIdentityOf(SampleStore &store, const QString &idToken);
// An id token for `email` as the browser sign-in would hand it out, for
// tests that skip the browser.
QString issueSampleGoogleIdToken(SampleStore &store, const QString &email);

// The client id the sample store hands out for the browser sign-in.
QString sampleGoogleDesktopClientId();

}  // namespace quoven::standin
