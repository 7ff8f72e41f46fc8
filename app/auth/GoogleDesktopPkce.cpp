/*
 * Makes the one-time values of a browser sign-in and builds the address that carries them. The
 * verifier itself never goes into that address, only its hash from codeChallengeFor, so whoever
 * starts a run must keep the verifier for the code exchange and the state to compare with the
 * redirect.
 */
#include "auth/GoogleDesktopPkce.h"

#include "core/net/ApiBaseUrl.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#ifndef QUOVEN_GOOGLE_AUTH_ENDPOINT
#define QUOVEN_GOOGLE_AUTH_ENDPOINT "https://accounts.google.com/o/oauth2/v2/auth"
#endif

namespace quoven {

namespace {

constexpr QByteArrayView pkceVerifierAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
// PKCE allows 43 to 128 characters, so a changed length must stay in that range.
constexpr int pkceVerifierLength = 64;
// A multiple of 3, so base64 needs no padding: 24 / 3 * 4 = 32 characters.
constexpr int oauthStateBytes = 24;

QString base64UrlWithoutPadding(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString percentEncodedQueryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

QString makeCodeVerifier()
{
    QRandomGenerator *secure = QRandomGenerator::system();
    QString verifier;
    verifier.reserve(pkceVerifierLength);
    // bounded(66) gives 0 to 65, so the index stays inside the alphabet.
    for (int i = 0; i < pkceVerifierLength; ++i)
        verifier.append(QLatin1Char(pkceVerifierAlphabet.at(secure->bounded(int(pkceVerifierAlphabet.size())))));
    return verifier;
}

QString makeOAuthState()
{
    QRandomGenerator *secure = QRandomGenerator::system();
    // The bytes start uninitialized; the loop must fill all of them before they are encoded.
    QByteArray bytes(oauthStateBytes, Qt::Uninitialized);
    for (int i = 0; i < oauthStateBytes; ++i)
        bytes[i] = char(secure->bounded(256));
    return base64UrlWithoutPadding(bytes);
}

QString codeChallengeFor(const QString &codeVerifier)
{
    // Encodes the raw 32-byte digest, not its hex form, which gives 43 characters.
    return base64UrlWithoutPadding(QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl googleAuthorizationUrl(const QUrl &endpoint, const GoogleAuthorizationRequest &request)
{
    // Built by hand: QUrlQuery leaves "+" and other reserved characters as
    // they are, which a server would read differently.
    const std::pair<const char *, QString> items[] = {
        {"client_id", request.clientId},
        {"redirect_uri", request.redirectUri},
        {"response_type", QStringLiteral("code")},
        {"scope", QStringLiteral("openid email profile")},
        {"code_challenge", request.codeChallenge},
        {"code_challenge_method", QStringLiteral("S256")},
        {"state", request.state},
        {"prompt", QStringLiteral("select_account")},
    };
    QStringList parts;
    for (const auto &[name, value] : items)
        parts.append(QLatin1String(name) + u'=' + percentEncodedQueryValue(value));
    QUrl url = endpoint;
    // Replaces any query the endpoint already had.
    url.setQuery(parts.join(u'&'), QUrl::StrictMode);
    return url;
}

QUrl googleAuthorizationEndpoint()
{
#ifndef QUOVEN_RELEASE_BUILD
    // Like the API address: a development build may be pointed elsewhere at
    // run time (scripts/demo does, for the stand-in's port), but only at an
    // https address or a loopback one.
    const QString fromEnvironment = qEnvironmentVariable("QUOVEN_GOOGLE_AUTH_ENDPOINT");
    // A refused address is not an error: the run falls back to the built-in endpoint.
    if (!fromEnvironment.isEmpty() && isAcceptedBaseUrl(fromEnvironment, false))
        return QUrl(fromEnvironment);
#endif
    return QUrl(QStringLiteral(QUOVEN_GOOGLE_AUTH_ENDPOINT));
}

}  // namespace quoven
