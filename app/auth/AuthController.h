#pragma once

#include "auth/SessionRecords.h"
#include "core/enums/SignInEnums.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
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

    QCoro::Task<SignedInUser> establishSession(LoginReply reply);
    QCoro::Task<SignedInUser> signInWithPassword(QString email, QString password);
    QCoro::Task<SignedInUser> signInWithGoogle(QString idToken);
    QCoro::Task<std::optional<SignedInUser>> signInWithBiometrics();

    // Stores the user as signed in (the status becomes authenticated). The
    // permission set must be in place before: the router decides the first
    // page from it the moment the status changes.
    bool acceptSignedInUser(const SignedInUser &user);
    void applySessionFlags(const SignedInUser &user);
    QCoro::Task<> applyPermissions(std::optional<PermissionSet> permissions);
    QCoro::Task<> refreshPermissions();
    void primeBiometricService();

    QCoro::Task<> signOut();
    QCoro::Task<> signOutEverywhere();
    QCoro::Task<> signOutForServerReason();
    QCoro::Task<> clearLocalSession();

private:
    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    bool m_signingOut = false;
};

// Creating it plugs its forced sign-out and busy flag into the hooks the HTTP
// client uses.
extern const Provider<std::shared_ptr<AuthController>> authControllerProvider;

}  // namespace quoven
