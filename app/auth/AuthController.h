#pragma once

#include "auth/SessionRecords.h"
#include "auth/SignUpRecords.h"
#include "core/enums/SignInEnums.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace quoven {

// The one object that turns sign-in answers into a signed-in session and
// back. It holds no session data itself: tokens live in the token store and
// everything else in the sign-in state holders of the container.
//
// Held by shared pointer; its coroutines keep a weak link to the container
// and stop when it is gone.
class AuthController : public std::enable_shared_from_this<AuthController>
{
public:
    explicit AuthController(ProviderContainer &container);

    bool isSigningOut() const { return m_signingOut; }

    // How long the start-up restore may keep the splash page.
    static constexpr std::chrono::milliseconds restoreWatchdog{8000};

    QCoro::Task<MoKhoa> checkAppUnlock();
    // True when the stored session was resumed. Never fails.
    QCoro::Task<bool> restoreSession();
    // The start-up decision, run once after the app root is shown: the unlock
    // question, then the restore. A refused unlock keeps the stored tokens; a
    // dropped session clears them. True when a session was restored.
    QCoro::Task<bool> runStartupSignIn();
    // The sign-in page's unlock button: restores only after a successful
    // unlock; a dropped session is cleared.
    QCoro::Task<bool> unlockApp();
    // Signs this PC out when a token is still stored, readies the biometric
    // service and forgets the remembered account through `forgetRemembered`
    // (none: nothing to forget).
    QCoro::Task<> useAnotherAccount(std::function<QCoro::Task<>()> forgetRemembered);

    QCoro::Task<SignedInUser> establishSession(LoginReply reply);
    // The same steps for replies that create or confirm an owner's account;
    // fails with RoleNotAllowedFailure, before anything is stored, for a role
    // that may not use the app.
    QCoro::Task<SignedInUser> establishOwnerSession(LoginReply reply);
    // The terms gate's agreement: sends both ticks and takes the reply as
    // the new session (its flags clear the gate when the server says so).
    QCoro::Task<SignedInUser> acceptTerms(bool acceptedPrivacy, bool acceptedTerms);
    QCoro::Task<SignedInUser> signInWithPassword(QString email, QString password);
    QCoro::Task<SignedInUser> signInWithGoogle(QString idToken);
    QCoro::Task<SignedInUser> signInWithApple(QString idToken);
    // Sign-up: creates the owner and the store, then the owner's session
    // (establishOwnerSession). Fails with the request's failure or with
    // RoleNotAllowedFailure.
    QCoro::Task<> registerOwner(OwnerRegistration registration);
    QCoro::Task<> registerOwnerWithTicket(TicketRegistration registration);
    QCoro::Task<std::optional<SignedInUser>> signInWithBiometrics();

    // Stores the user as signed in (the status becomes authenticated). The
    // permission set must be in place before: the router decides the first
    // page from it the moment the status changes.
    bool acceptSignedInUser(const SignedInUser &user);
    void applySessionFlags(const SignedInUser &user);
    QCoro::Task<> applyPermissions(std::optional<PermissionSet> permissions);
    QCoro::Task<> refreshPermissions();
    void primeBiometricService();

    // The password change: the current password, or a held identity proof
    // when none is typed. An accepted change clears the held proof and keeps
    // the session (a new token pair, when sent, replaces the stored one); a
    // refused proof is cleared too. Fails with the request's failure.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);

    QCoro::Task<> signOut();
    QCoro::Task<> signOutEverywhere();
    QCoro::Task<> signOutForServerReason();
    QCoro::Task<> clearLocalSession();
    // After the server deleted the person's own login: the sign-in page gets
    // its "account deleted" notice, the session is dropped here without a
    // server sign-out (the login no longer exists) and the remembered
    // account is forgotten so the deleted address is not offered again.
    QCoro::Task<> finishAccountDeletion();

private:
    QCoro::Task<> storeSession(LoginReply reply);

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    bool m_signingOut = false;
};

// Creating it plugs its forced sign-out and busy flag into the hooks the HTTP
// client uses.
extern const Provider<std::shared_ptr<AuthController>> authControllerProvider;

}  // namespace quoven
