#pragma once

#include "auth/SessionRecords.h"
#include "auth/SignUpRecords.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;

// The token pair a password change may hand back.
struct TokenPair
{
    QString accessToken;
    QString refreshToken;
    bool operator==(const TokenPair &) const = default;
};

// The session requests of the sign-in area, over the app's HTTP client (so
// they carry the token and the session stamp, and get its retry and
// refresh-and-replay unless an extra says otherwise). Failures arrive as
// HttpFailure, or RecordParseFailure for a reply of the wrong shape.
class AuthRepository
{
public:
    explicit AuthRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<MeReply> fetchMe();
    // Absent or null "permissions" gives the empty set.
    QCoro::Task<PermissionSet> fetchPermissions();
    QCoro::Task<LoginReply> loginRequest(QString email, QString password);
    // A 401 is a refused identity, not a dead session.
    QCoro::Task<LoginReply> googleLoginRequest(QString idToken);
    // Never fails; sends nothing for an empty refresh token.
    QCoro::Task<> sendLogout(QString refreshToken);
    QCoro::Task<> sendLogoutAll();
    // POST "/me/terms/accept"; the reply is a new sign-in reply.
    QCoro::Task<LoginReply> postTermsAcceptance(bool acceptedTerms, bool acceptedPrivacy);

    // The client id of the browser sign-in; none when the server does not
    // offer it (a 503, or no usable "client_id"). Other failures pass on.
    QCoro::Task<std::optional<QString>> fetchGoogleDesktopClientId();
    // The server redeems the browser's one-time code; the answer's id token.
    // A reply without one fails with GoogleDesktopLoi("missing_id_token").
    QCoro::Task<QString> exchangeGoogleDesktopCode(QString code, QString codeVerifier, QString redirectUri);

    // With a proof method the proof goes in place of the old password. The
    // new token pair when the server sent one.
    QCoro::Task<std::optional<TokenPair>> changePassword(QString currentPassword, QString newPassword,
                                                         QString proofMethod, QString proofSecret);
    QCoro::Task<> requestPasswordResetCode(QString email);
    QCoro::Task<> resetPassword(QString email, QString code, QString newPassword);
    // Asks for an e-mailed re-authentication code; the seconds to wait
    // before asking again. A 401 is a refused request, not a dead session.
    QCoro::Task<int> requestReauthCode();

    // Sign-up. The two registrations answer a sign-in reply for the new
    // owner; neither carries request extras of its own beyond what is said.
    QCoro::Task<LoginReply> registerRequest(OwnerRegistration registration);
    // A 401 is a refused ticket or identity, not a dead session.
    QCoro::Task<LoginReply> registerWithTicketRequest(TicketRegistration registration);
    QCoro::Task<OAuthStartResult> startOAuthSignUpRequest(QString provider, QString idToken);
    QCoro::Task<LoginReply> appleLoginRequest(QString idToken);
    // A 429 means a code is already on its way: enabled, with the server's
    // wait. Other failures pass on.
    QCoro::Task<EmailVerificationAnswer> sendEmailVerification(QString email);
    // A refused code fails with the request's failure.
    QCoro::Task<> verifyEmail(QString email, QString code);
    // The display name of whoever owns the referral code; none for an empty
    // code (no request), an unknown one and any failure.
    QCoro::Task<std::optional<QString>> referrerDisplayName(QString code);

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

}  // namespace quoven
