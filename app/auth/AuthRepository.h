#pragma once

#include "auth/SessionRecords.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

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

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

}  // namespace quoven
