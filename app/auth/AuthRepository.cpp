/*
 * Turns sign-in, sign-up, password and verification steps into HTTP requests, and their JSON
 * replies into typed records. The methods share only the client and keep no session state, so
 * storing the tokens a reply carries is left to the caller. Requests that answer with a session
 * build a body, post it and pass the reply through objectOf to a fromJson parser, which makes a
 * wrong shape a failure. Others read the reply leniently and answer with nothing, or turn one
 * expected status into an ordinary answer. Several requests set business401, so that a 401 counts
 * as a refusal of what was sent and not as the end of the session.
 */
#include "auth/AuthRepository.h"

#include "core/net/OrderedJson.h"
#include "core/session/AuthLog.h"
#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"

#include "auth/GoogleDesktopFailures.h"
#include "core/time/WaitTime.h"
#include "core/net/HttpFailure.h"

#include <QJsonArray>

namespace quoven {

namespace {

const QString mePath = QStringLiteral("/auth/me");
const QString permissionsPath = QStringLiteral("/auth/permissions");
const QString loginPath = QStringLiteral("/auth/login");
const QString googlePath = QStringLiteral("/auth/google");
const QString logoutPath = QStringLiteral("/auth/logout");
const QString logoutAllPath = QStringLiteral("/auth/logout-all");
const QString termsAcceptPath = QStringLiteral("/me/terms/accept");
const QString googleDesktopPath = QStringLiteral("/auth/google/desktop");
const QString googleDesktopTokenPath = QStringLiteral("/auth/google/desktop/token");
const QString changePasswordPath = QStringLiteral("/auth/change-password");
const QString forgotPasswordPath = QStringLiteral("/auth/forgot-password");
const QString resetPasswordPath = QStringLiteral("/auth/reset-password");
const QString reauthOtpPath = QStringLiteral("/auth/reauth-otp");
const QString registerPath = QStringLiteral("/auth/register");
const QString registerOAuthPath = QStringLiteral("/auth/register/oauth");
const QString oauthStartPath = QStringLiteral("/auth/oauth/start");
const QString applePath = QStringLiteral("/auth/apple");
const QString sendEmailVerificationPath = QStringLiteral("/auth/send-email-verification");
const QString verifyEmailPath = QStringLiteral("/auth/verify-email");
const QString emailKey = QStringLiteral("email");
const QString passwordKey = QStringLiteral("password");
// Serves both directions: sent in the Google and Apple bodies, and read from the answer in
// exchangeGoogleDesktopCode.
const QString idTokenKey = QStringLiteral("id_token");
// Names the token that sendLogout sends and the one that changePassword reads back.
const QString refreshTokenKey = QStringLiteral("refresh_token");
const QString permissionsKey = QStringLiteral("permissions");

// Guards the parsers that need an object: an array, for example, throws RecordParseFailure here
// and never reaches fromJson. Methods that can live without a usable object test isObject
// themselves and do not call this.
QJsonObject objectOf(const ApiReply &reply)
{
    if (!reply.json.isObject())
        throw RecordParseFailure("reply is not an object");
    return reply.object();
}

QString referralPathFor(const QString &code)
{
    return apiPath({u"auth", u"referral", code});
}

// Sends JSON text that is already written out, as raw bytes with the JSON content type. A
// QJsonObject keeps its keys sorted, so a body given as provider, id_token would go out as
// id_token, provider; text keeps the order it was built in.
RequestBody orderedJsonBody(const QByteArray &text)
{
    return RequestBody::bytes(text, QByteArrayLiteral("application/json"));
}

}  // namespace

// The repository takes its client once, when it is created, and is then kept alive with it.
const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    "authRepository", [](Ref &ref) { return std::make_shared<AuthRepository>(ref.read(apiClientProvider)); },
    ProviderLifetime::keepAlive);

AuthRepository::AuthRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<MeReply> AuthRepository::fetchMe()
{
    // The local copy lives in the coroutine frame, so the client outlasts the wait even if this
    // repository is destroyed meanwhile. The other requests do the same; after a co_await they
    // must not touch m_client or any other member.
    const auto client = m_client;
    const ApiReply reply = co_await client->get(mePath);
    co_return MeReply::fromJson(objectOf(reply));
}

QCoro::Task<PermissionSet> AuthRepository::fetchPermissions()
{
    const auto client = m_client;
    const ApiReply reply = co_await client->get(permissionsPath);
    const QJsonObject body = objectOf(reply);
    const QJsonValue list = body.value(permissionsKey);
    // A reply without the list means no permissions, but a list of the wrong type is a broken
    // reply and throws. So {} and a null list give the empty set, while a text in its place fails.
    if (list.isUndefined() || list.isNull())
        co_return PermissionSet{};
    if (!list.isArray())
        throw RecordParseFailure("permissions is not a list");
    // The whole body goes to the parser, not the list; when the parser finds no set, the answer is
    // the empty one.
    co_return parsePermissionSet(body).value_or(PermissionSet{});
}

// Both values go out exactly as given, without trimming. No extra is set, so a 401 here gets the
// client's usual treatment, unlike in the Google and Apple requests.
QCoro::Task<LoginReply> AuthRepository::loginRequest(QString email, QString password)
{
    const auto client = m_client;
    QJsonObject body;
    body.insert(emailKey, email);
    body.insert(passwordKey, password);
    const ApiReply reply = co_await client->post(loginPath, body);
    co_return LoginReply::fromJson(objectOf(reply));
}

QCoro::Task<LoginReply> AuthRepository::googleLoginRequest(QString idToken)
{
    const auto client = m_client;
    RequestOptions options;
    // Without this extra a 401 for a refused Google identity would be handled as an expired
    // session.
    options.extras.insert(extra::business401, true);
    QJsonObject body;
    body.insert(idTokenKey, idToken);
    const ApiReply reply =
        co_await client->post(googlePath, body, options);
    co_return LoginReply::fromJson(objectOf(reply));
}

// The refresh token comes in as an argument and is not looked up here, so the caller may drop its
// stored copy without affecting this request.
QCoro::Task<> AuthRepository::sendLogout(QString refreshToken)
{
    if (refreshToken.isEmpty())
        co_return;
    const auto client = m_client;
    QJsonObject body;
    body.insert(refreshTokenKey, refreshToken);
    // Sign-out on the server is best effort: a failure must not stop the caller from ending the
    // session on this PC. Only the type of the error is logged, not its text.
    try {
        co_await client->post(logoutPath, body);
    } catch (const std::exception &error) {
        qCInfo(lcAuth).noquote() << "[auth] đăng xuất trên máy chủ không thành, bỏ qua: " + errorTypeName(error);
    } catch (...) {
    }
}

// Unlike sendLogout, lets failures through, so the caller learns that the other sessions may still
// be open.
QCoro::Task<> AuthRepository::sendLogoutAll()
{
    const auto client = m_client;
    co_await client->post(logoutAllPath);
}

// Takes the terms tick first and the privacy tick second, the reverse of
// AuthController::acceptTerms. Both are plain bools, so swapped arguments would compile and send
// the wrong consent.
QCoro::Task<LoginReply> AuthRepository::postTermsAcceptance(bool acceptedTerms, bool acceptedPrivacy)
{
    const auto client = m_client;
    QJsonObject body;
    body.insert(QStringLiteral("accepted_terms"), acceptedTerms);
    body.insert(QStringLiteral("accepted_privacy"), acceptedPrivacy);
    const ApiReply reply = co_await client->post(termsAcceptPath, body);
    co_return LoginReply::fromJson(objectOf(reply));
}

QCoro::Task<std::optional<QString>> AuthRepository::fetchGoogleDesktopClientId()
{
    const auto client = m_client;
    // Declared outside the try block so that only the request itself is covered by the 503 rule,
    // and the checks below can still read the reply.
    ApiReply reply;
    try {
        reply = co_await client->get(googleDesktopPath);
    } catch (const HttpFailure &failure) {
        // The server's way of saying that the browser sign-in is not set up.
        if (failure.status == 503)
            co_return std::nullopt;
        // A 500, for instance, is a real failure and must not look like a sign-in that is merely
        // not offered.
        throw;
    }
    if (!reply.json.isObject())
        co_return std::nullopt;
    // A missing, non-text or empty id is treated like the 503: without it no authorization address
    // can be built.
    const QJsonValue clientId = reply.object().value(QStringLiteral("client_id"));
    if (!clientId.isString() || clientId.toString().isEmpty())
        co_return std::nullopt;
    co_return clientId.toString();
}

QCoro::Task<QString> AuthRepository::exchangeGoogleDesktopCode(QString code, QString codeVerifier, QString redirectUri)
{
    const auto client = m_client;
    QJsonObject body;
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("code_verifier"), codeVerifier);
    body.insert(QStringLiteral("redirect_uri"), redirectUri);
    const ApiReply reply = co_await client->post(googleDesktopTokenPath, body);
    // A reply that is no object yields a null value here, so it ends in the same missing_id_token
    // failure as an absent or empty token, not in a RecordParseFailure.
    const QJsonValue idToken = reply.json.isObject() ? reply.object().value(idTokenKey) : QJsonValue();
    if (!idToken.isString() || idToken.toString().isEmpty())
        throw GoogleDesktopLoi(QStringLiteral("missing_id_token"));
    co_return idToken.toString();
}

QCoro::Task<std::optional<TokenPair>> AuthRepository::changePassword(QString currentPassword, QString newPassword,
                                                                     QString proofMethod, QString proofSecret)
{
    const auto client = m_client;
    QJsonObject body;
    // The proof method alone picks the form of the body. When it is set, currentPassword is
    // ignored and the old password is not sent at all; when it is empty, proofSecret is ignored.
    if (proofMethod.isEmpty()) {
        body.insert(QStringLiteral("old_password"), currentPassword);
        body.insert(QStringLiteral("new_password"), newPassword);
    } else {
        body.insert(QStringLiteral("new_password"), newPassword);
        body.insert(QStringLiteral("reauth_method"), proofMethod);
        body.insert(QStringLiteral("reauth_secret"), proofSecret);
    }
    const ApiReply reply = co_await client->post(changePasswordPath, body);
    // By now the server has accepted the change, since a refusal would have thrown. A reply
    // without a usable access token therefore means only that there is no new pair, not that the
    // change failed.
    if (!reply.json.isObject())
        co_return std::nullopt;
    const QJsonObject answer = reply.object();
    const QJsonValue access = answer.value(QStringLiteral("access_token"));
    if (!access.isString() || access.toString().isEmpty())
        co_return std::nullopt;
    // Only the access token is required: an answer that has access_token but no refresh_token
    // gives a pair whose refreshToken is empty, which the caller has to expect.
    co_return TokenPair{access.toString(), answer.value(refreshTokenKey).toString()};
}

QCoro::Task<> AuthRepository::requestPasswordResetCode(QString email)
{
    const auto client = m_client;
    QJsonObject body;
    // Trimmed because pasted addresses often carry spaces; resetPassword trims in the same way, so
    // both steps name the same account.
    body.insert(emailKey, email.trimmed());
    co_await client->post(forgotPasswordPath, body);
}

QCoro::Task<> AuthRepository::resetPassword(QString email, QString code, QString newPassword)
{
    const auto client = m_client;
    QJsonObject body;
    body.insert(emailKey, email.trimmed());
    body.insert(QStringLiteral("code"), code.trimmed());
    // The password is the one value left untrimmed here, as spaces can be part of it.
    body.insert(QStringLiteral("new_password"), newPassword);
    co_await client->post(resetPasswordPath, body);
}

QCoro::Task<int> AuthRepository::requestReauthCode()
{
    const auto client = m_client;
    RequestOptions options;
    options.extras.insert(extra::business401, true);
    // The body is empty: the server knows the person from the session the client attaches. The
    // reply goes to retryAfterSeconds unchecked, so no object is demanded as in the session
    // requests.
    const ApiReply reply = co_await client->post(reauthOtpPath, RequestBody{}, options);
    co_return retryAfterSeconds(reply.json);
}

QCoro::Task<LoginReply> AuthRepository::registerRequest(OwnerRegistration registration)
{
    const auto client = m_client;
    // The record writes its own body text, which goes out unchanged through orderedJsonBody.
    const ApiReply reply = co_await client->post(registerPath, orderedJsonBody(registration.bodyText()));
    co_return LoginReply::fromJson(objectOf(reply));
}

QCoro::Task<LoginReply> AuthRepository::registerWithTicketRequest(TicketRegistration registration)
{
    const auto client = m_client;
    RequestOptions options;
    // The ticket stands in for a password here, so a 401 speaks about the ticket and must leave
    // session handling alone.
    options.extras.insert(extra::business401, true);
    const ApiReply reply = co_await client->post(registerOAuthPath, orderedJsonBody(registration.bodyText()), options);
    co_return LoginReply::fromJson(objectOf(reply));
}

QCoro::Task<OAuthStartResult> AuthRepository::startOAuthSignUpRequest(QString provider, QString idToken)
{
    const auto client = m_client;
    RequestOptions options;
    options.extras.insert(extra::business401, true);
    // Written as ordered text so that provider stays ahead of id_token.
    const QByteArray body = orderedJsonObjectText({{QStringLiteral("provider"), provider}, {idTokenKey, idToken}});
    const ApiReply reply = co_await client->post(oauthStartPath, orderedJsonBody(body), options);
    co_return OAuthStartResult::fromJson(objectOf(reply));
}

QCoro::Task<LoginReply> AuthRepository::appleLoginRequest(QString idToken)
{
    const auto client = m_client;
    RequestOptions options;
    // Same rule as for Google: a 401 refuses this identity token and says nothing about a stored
    // session.
    options.extras.insert(extra::business401, true);
    QJsonObject body;
    body.insert(idTokenKey, idToken);
    const ApiReply reply = co_await client->post(applePath, body, options);
    co_return LoginReply::fromJson(objectOf(reply));
}

QCoro::Task<EmailVerificationAnswer> AuthRepository::sendEmailVerification(QString email)
{
    const auto client = m_client;
    QJsonObject body;
    body.insert(emailKey, email);
    try {
        const ApiReply reply = co_await client->post(sendEmailVerificationPath, body);
        // The raw JSON is passed on without objectOf, so what a reply that is no object means is
        // decided by the parser.
        co_return EmailVerificationAnswer::fromJson(reply.json);
    } catch (const HttpFailure &failure) {
        // Only a 429 becomes an answer. If its error body asks for a wait of 40 seconds, the
        // result is {true, 40}, and the page can go on to the code entry; a 500 is thrown on.
        if (failure.status != 429)
            throw;
        co_return EmailVerificationAnswer{true, retryAfterSeconds(failure.json)};
    }
}

// The reply's content is ignored: finishing without an exception is the confirmation.
QCoro::Task<> AuthRepository::verifyEmail(QString email, QString code)
{
    const auto client = m_client;
    const QByteArray body = orderedJsonObjectText({{emailKey, email}, {QStringLiteral("code"), code}});
    co_await client->post(verifyEmailPath, orderedJsonBody(body));
}

QCoro::Task<std::optional<QString>> AuthRepository::referrerDisplayName(QString code)
{
    // Without a code there is nothing to look up, and the path would have an empty last segment.
    if (code.isEmpty())
        co_return std::nullopt;
    const auto client = m_client;
    try {
        // Callers pass a normalised code ([A-Z0-9] only); the path is still
        // built the one safe way, so no text can change its shape.
        const ApiReply reply = co_await client->get(referralPathFor(code));
        if (!reply.json.isObject())
            co_return std::nullopt;
        const QJsonValue name = reply.object().value(QStringLiteral("display_name"));
        if (!name.isString() || name.toString().isEmpty())
            co_return std::nullopt;
        co_return name.toString();
    } catch (const std::exception &error) {
        qCInfo(lcAuth).noquote() << "[auth] không tra được mã giới thiệu: " + errorTypeName(error);
    } catch (...) {
    }
    // Reached only after a caught failure. The name is a courtesy on the sign-up page, so callers
    // see the same empty answer for a network error as for an unknown code.
    co_return std::nullopt;
}

}  // namespace quoven
