#pragma once

#include <QString>
#include <QUrl>

namespace quoven {

// The one-time values of one browser sign-in (authorization code with PKCE,
// method S256). Both random values come from the system's secure generator,
// so another program on the PC cannot guess them.

// 64 characters, each uniformly from the 66 unreserved URL characters.
QString makeCodeVerifier();
// 24 random bytes in base64url without "=" (32 characters).
QString makeOAuthState();
// base64url (no "=") of the SHA-256 of the verifier's UTF-8 bytes.
QString codeChallengeFor(const QString &codeVerifier);

struct GoogleAuthorizationRequest
{
    QString clientId;
    QString redirectUri;
    QString codeChallenge;
    QString state;
};

// The address opened in the browser: the endpoint with client_id,
// redirect_uri, response_type, scope, code_challenge, code_challenge_method,
// state and prompt, in that order, each value percent-encoded.
QUrl googleAuthorizationUrl(const QUrl &endpoint, const GoogleAuthorizationRequest &request);

// Where the browser is sent to sign in: a setting of the build (the
// stand-in's own page in non-release builds, Google's accounts service in
// release builds).
QUrl googleAuthorizationEndpoint();

}  // namespace quoven
