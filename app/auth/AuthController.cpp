/*
 * Runs the life of a session: restoring it at start-up, signing in and registering, changing the
 * password, and ending it on request or on the server's word. Sign-ins and registrations pass a
 * role check and meet in storeSession, while the ways out meet in clearLocalSession. The results
 * are published through the container's notifiers for the user, permissions, flags and sign-out
 * reason. The methods are coroutines that can outlive the container, so those that use its raw
 * pointer after a wait first check the alive token. They also hold a shared pointer to the
 * controller while suspended.
 */
#include "auth/AuthController.h"

#include "auth/AppLockService.h"
#include "core/session/AuthControllerHooks.h"
#include "core/session/AuthLog.h"
#include "auth/AuthRepository.h"
#include "auth/ReauthProof.h"
#include "auth/RememberedAccountStore.h"
#include "core/errors/ApiErrorBody.h"
#include "core/net/HttpFailure.h"
#include "auth/RoleNotAllowedFailure.h"
#include "auth/SignOutListeners.h"
#include "auth/SignOutReason.h"
#include "core/session/TokenStore.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/SignInFailures.h"
#include "core/net/TokenRefresher.h"
#include "core/refresh/CacheRegistry.h"
#include "desktop/DeskRegistration.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"

namespace quoven {

namespace {

const QStringList serverSignOutReasons{QStringLiteral("ACCOUNT_DISABLED"), QStringLiteral("STORE_SUSPENDED"),
                                       QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("SESSION_REVOKED")};
// Set on this device by finishAccountDeletion, not sent by the server. signOutForServerReason
// looks for it and leaves it in place.
const QString accountDeletedReason = QStringLiteral("CLIENT_ACCOUNT_DELETED");

QString describe(std::exception_ptr error)
{
    try {
        // An exception_ptr can only be inspected by throwing it again. Something not derived from
        // std::exception falls through to "unknown".
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorTypeName(e);
    } catch (...) {
    }
    return QStringLiteral("unknown");
}

// Sets the sign-in status unless the restore already gave up.
void setStatusUnlessTimedOut(ProviderContainer &container, const std::shared_ptr<bool> &timedOut, AuthStatus status)
{
    if (!*timedOut)
        container.notifier(authStatusProvider).set(status);
}

}  // namespace

const Provider<std::shared_ptr<AuthController>> authControllerProvider(
    "authController",
    [](Ref &ref) {
        auto controller = std::make_shared<AuthController>(ref.container());
        const std::shared_ptr<AuthControllerHooks> hooks = ref.read(authControllerHooksProvider);
        // The hooks hold the controller weakly, so the stored callbacks do not prolong its life.
        // Once it is gone, the sign-out callback does nothing and isSigningOut answers false.
        std::weak_ptr<AuthController> weak = controller;
        hooks->signOutForServerReason = [weak]() -> QCoro::Task<> {
            if (auto strong = weak.lock())
                co_await strong->signOutForServerReason();
        };
        hooks->isSigningOut = [weak] {
            auto strong = weak.lock();
            return strong && strong->isSigningOut();
        };
        return controller;
    },
    ProviderLifetime::keepAlive);

AuthController::AuthController(ProviderContainer &container)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

QCoro::Task<MoKhoa> AuthController::checkAppUnlock()
{
    ProviderContainer &c = *m_container;
    c.read(tokenStoreProvider);
    const std::shared_ptr<AppLockService> lock = c.read(appLockServiceProvider);
    const std::optional<AppLocale> saved = c.read(appLocaleProvider);
    // Stays empty when no language was saved, which biometricPromptTexts reads as Vietnamese. The
    // false below picks the wording for opening the app, not for turning the feature on.
    std::optional<QString> language;
    if (saved)
        language = saved->languageCode();
    co_return lock->checkUnlock(biometricPromptTexts(language, false));
}

QCoro::Task<bool> AuthController::restoreSession()
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    // Shared by the coroutine and the timer callback. Once true, this restore may no longer change
    // the sign-in status, however its requests end.
    auto timedOut = std::make_shared<bool>(false);

    // The watchdog bounds the splash wait: whoever acts on `unknown` first wins.
    std::unique_ptr<ClockTimer> watchdog(appClock().createTimer());
    watchdog->setSingleShot(true);
    // The timer belongs to the coroutine frame, so each exit, early returns included, destroys it
    // and its connection. The container is looked at only after the alive check, because c is a
    // plain pointer.
    QObject::connect(watchdog.get(), &ClockTimer::timeout, [c, alive, timedOut] {
        *timedOut = true;
        if (alive.expired())
            return;
        if (c->read(authStatusProvider) == AuthStatus::unknown) {
            qCInfo(lcAuth).noquote() << "[auth] khôi phục phiên quá 8 giây, chuyển sang đăng nhập";
            c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        }
    });
    watchdog->start(restoreWatchdog);

    bool restored = false;
    try {
        const std::shared_ptr<TokenStore> tokens = c->read(tokenStoreProvider);
        const std::optional<QString> access = co_await tokens->readAccessToken();
        // The container may have been destroyed during the wait, which would leave c dangling. The
        // same check follows the later waits for that reason.
        if (alive.expired())
            co_return false;
        if (!access || access->isEmpty()) {
            setStatusUnlessTimedOut(*c, timedOut, AuthStatus::unauthenticated);
        } else {
            const std::shared_ptr<AuthRepository> repository = c->read(authRepositoryProvider);
            const MeReply me = co_await repository->fetchMe();
            if (alive.expired())
                co_return false;
            // The watchdog has already settled the status, so a late answer must not sign the
            // person in behind the sign-in page. Nothing is stored and restored stays false.
            if (*timedOut) {
                qCInfo(lcAuth).noquote() << "[auth] câu trả lời /auth/me đến muộn, bỏ qua";
            } else if (!me.user.isOwnerOrManager()) {
                qCInfo(lcAuth).noquote() << "[auth] vai trò không dùng được ứng dụng, xoá phiên trên máy";
                // The server holds a live session for this role: end it there too.
                std::optional<QString> refresh;
                // An unreadable refresh token only means that no logout can be sent. It must not
                // stop the local session from being cleared.
                try {
                    refresh = co_await tokens->readRefreshToken();
                } catch (...) {
                }
                if (alive.expired())
                    co_return false;
                if (refresh && !refresh->isEmpty())
                    co_await repository->sendLogout(*refresh);
                if (alive.expired())
                    co_return false;
                // The tokens are wiped before the status changes, so the next start does not find
                // this session again.
                co_await clearLocalSession();
                if (alive.expired())
                    co_return false;
                setStatusUnlessTimedOut(*c, timedOut, AuthStatus::unauthenticated);
            } else {
                // The permission set goes in first: the router picks the first
                // page the moment the status turns authenticated.
                co_await applyPermissions(me.permissions);
                if (alive.expired())
                    co_return false;
                // The time can run out while the permissions load. The set just applied is then
                // cleared, or it would remain with nobody signed in.
                if (*timedOut) {
                    c->notifier(permissionSetProvider).clear();
                } else {
                    // The flags go in before the user, so whatever reacts to the new user already
                    // sees a required password change or terms acceptance.
                    applySessionFlags(me.user);
                    acceptSignedInUser(me.user);
                    primeBiometricService();
                    restored = true;
                }
            }
        }
    } catch (...) {
        qCInfo(lcAuth).noquote() << "[auth] không khôi phục được phiên: " + describe(std::current_exception());
        // This branch clears no tokens: after a failed request the person sees the sign-in page,
        // but the saved session can be tried again at the next start.
        if (!alive.expired())
            setStatusUnlessTimedOut(*c, timedOut, AuthStatus::unauthenticated);
    }
    watchdog->stop();
    co_return restored;
}

// A refused role is not an error here: the user is returned as if signed in, but nothing is
// stored. Callers must check the returned user's role before treating the sign-in as done.
QCoro::Task<SignedInUser> AuthController::establishSession(LoginReply reply)
{
    const auto self = shared_from_this();
    ProviderContainer *c = m_container;
    if (!reply.user.isOwnerOrManager()) {
        // Nothing is kept locally; the session the server just made is ended
        // at once so no live session is left behind.
        co_await c->read(authRepositoryProvider)->sendLogout(reply.refreshToken);
        co_return reply.user;
    }
    // Copied first because the reply is moved into storeSession on the next line.
    const SignedInUser user = reply.user;
    co_await self->storeSession(std::move(reply));
    co_return user;
}

QCoro::Task<SignedInUser> AuthController::establishOwnerSession(LoginReply reply)
{
    const auto self = shared_from_this();
    // Unlike establishSession, a role that is neither owner nor manager throws, so a normal return
    // means that the session was stored.
    if (!reply.user.isOwnerOrManager())
        throw RoleNotAllowedFailure(reply.user.role);
    const SignedInUser user = reply.user;
    co_await self->storeSession(std::move(reply));
    co_return user;
}

QCoro::Task<> AuthController::storeSession(LoginReply reply)
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    // The tokens are saved first because applyPermissions may have to ask the server for the new
    // user's permissions. If saving throws, neither user nor permissions are published.
    co_await c->read(tokenStoreProvider)->saveTokens(reply.accessToken, reply.refreshToken);
    if (alive.expired())
        co_return;
    primeBiometricService();
    co_await applyPermissions(reply.permissions);
    if (alive.expired())
        co_return;
    applySessionFlags(reply.user);
    acceptSignedInUser(reply.user);
    // Comes last, once tokens, permissions and user are all in place.
    registerDeskDeviceQuietly(*c);
}

QCoro::Task<SignedInUser> AuthController::acceptTerms(bool acceptedPrivacy, bool acceptedTerms)
{
    const auto self = shared_from_this();
    // postTermsAcceptance is given the terms flag first, the reverse of this method's own order.
    // Both are bool, so a mix-up would still compile. The answer is a full login reply and is
    // stored like a new sign-in.
    LoginReply reply =
        co_await m_container->read(authRepositoryProvider)->postTermsAcceptance(acceptedTerms, acceptedPrivacy);
    co_return co_await self->establishOwnerSession(std::move(reply));
}

QCoro::Task<bool> AuthController::runStartupSignIn()
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    const MoKhoa answer = co_await checkAppUnlock();
    if (alive.expired())
        co_return false;
    // Both "no need to ask" and "opened" go on to the restore. tuChoi shows the sign-in page but
    // leaves the tokens, so a later unlock can still use them; boPhien deletes them first.
    switch (answer) {
    case MoKhoa::khongCanHoi:
    case MoKhoa::daMo:
        co_return co_await self->restoreSession();
    case MoKhoa::tuChoi:
        qCInfo(lcAuth).noquote() << "[auth] mở khoá bị từ chối, giữ token đã lưu";
        c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        co_return false;
    case MoKhoa::boPhien:
        qCInfo(lcAuth).noquote() << "[auth] mở khoá bỏ phiên đã lưu";
        co_await self->clearLocalSession();
        if (!alive.expired())
            c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        co_return false;
    }
    co_return false;
}

QCoro::Task<bool> AuthController::unlockApp()
{
    const auto self = shared_from_this();
    const MoKhoa answer = co_await checkAppUnlock();
    if (m_containerAlive.expired())
        co_return false;
    // Only daMo restores here, while runStartupSignIn also restores on khongCanHoi. With the base
    // AppLockService, which answers khongCanHoi, start-up restores the session but this method
    // returns false. It leaves the sign-in status alone unless the restore or the clearing changes
    // it.
    switch (answer) {
    case MoKhoa::daMo:
        co_return co_await self->restoreSession();
    case MoKhoa::boPhien:
        co_await self->clearLocalSession();
        co_return false;
    case MoKhoa::khongCanHoi:
    case MoKhoa::tuChoi:
        break;
    }
    co_return false;
}

QCoro::Task<> AuthController::useAnotherAccount(std::function<QCoro::Task<>()> forgetRemembered)
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    const std::optional<QString> access = co_await c->read(tokenStoreProvider)->readAccessToken();
    if (alive.expired())
        co_return;
    // With no saved access token there is no session to end, so the sign-out and its server calls
    // are skipped.
    if (access && !access->isEmpty()) {
        co_await self->signOut();
        if (alive.expired())
            co_return;
    }
    primeBiometricService();
    // Runs after the sign-out, and only if that did not throw. An empty function is allowed and
    // means that the remembered account stays.
    if (forgetRemembered)
        co_await forgetRemembered();
}

QCoro::Task<SignedInUser> AuthController::signInWithPassword(QString email, QString password)
{
    const auto self = shared_from_this();
    // A failed request throws here, before anything is stored. The Google and Apple sign-ins below
    // follow the same path and differ only in the request.
    LoginReply reply = co_await m_container->read(authRepositoryProvider)->loginRequest(email, password);
    co_return co_await self->establishSession(std::move(reply));
}

QCoro::Task<SignedInUser> AuthController::signInWithGoogle(QString idToken)
{
    const auto self = shared_from_this();
    LoginReply reply = co_await m_container->read(authRepositoryProvider)->googleLoginRequest(idToken);
    co_return co_await self->establishSession(std::move(reply));
}

QCoro::Task<SignedInUser> AuthController::signInWithApple(QString idToken)
{
    const auto self = shared_from_this();
    LoginReply reply = co_await m_container->read(authRepositoryProvider)->appleLoginRequest(idToken);
    co_return co_await self->establishSession(std::move(reply));
}

QCoro::Task<> AuthController::registerOwner(OwnerRegistration registration)
{
    const auto self = shared_from_this();
    LoginReply reply = co_await m_container->read(authRepositoryProvider)->registerRequest(std::move(registration));
    // The returned user is dropped, since a refused role has already thrown. Registration with a
    // ticket ends the same way.
    co_await self->establishOwnerSession(std::move(reply));
}

QCoro::Task<> AuthController::registerOwnerWithTicket(TicketRegistration registration)
{
    const auto self = shared_from_this();
    LoginReply reply =
        co_await m_container->read(authRepositoryProvider)->registerWithTicketRequest(std::move(registration));
    co_await self->establishOwnerSession(std::move(reply));
}

QCoro::Task<std::optional<SignedInUser>> AuthController::signInWithBiometrics()
{
    primeBiometricService();
    co_return std::nullopt;
}

bool AuthController::acceptSignedInUser(const SignedInUser &user)
{
    // Refuses before touching any state. The callers in this class have already checked the role
    // and ignore the result.
    if (!user.isOwnerOrManager())
        return false;
    ProviderContainer &c = *m_container;
    c.notifier(signedInUserProvider).setSignedInUser(user);
    c.read(sessionServiceHooksProvider)->attachCrashReportUser(c, user.id);
    // A reason left from an earlier sign-out must not be shown to someone who is now signed in.
    c.notifier(lastSignOutReasonProvider).set(std::nullopt);
    return true;
}

void AuthController::applySessionFlags(const SignedInUser &user)
{
    // This flag is only raised here; a user without it leaves the current value, and
    // clearLocalSession lowers it. The terms flag is set both ways.
    if (user.mustChangePassword)
        m_container->notifier(mustChangePasswordProvider).set(true);
    m_container->notifier(termsRequiredProvider).set(user.termsRequired);
}

QCoro::Task<> AuthController::applyPermissions(std::optional<PermissionSet> permissions)
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    // Cleared before any wait, so the previous permissions cannot apply to the new user while the
    // fetch runs.
    c->notifier(permissionSetProvider).clear();
    if (permissions) {
        c->notifier(permissionSetProvider).set(*permissions);
        co_return;
    }
    // A failed fetch is logged and swallowed: the sign-in continues with an empty set.
    // refreshPermissions can load it later.
    try {
        const PermissionSet fetched = co_await c->read(authRepositoryProvider)->fetchPermissions();
        if (!alive.expired())
            c->notifier(permissionSetProvider).set(fetched);
    } catch (...) {
        qCInfo(lcAuth).noquote() << "[auth] không tải được quyền, tạm để trống: " + describe(std::current_exception());
    }
}

QCoro::Task<> AuthController::refreshPermissions()
{
    const auto self = shared_from_this();
    ProviderContainer *c = m_container;
    const std::shared_ptr<AuthRepository> repository = c->read(authRepositoryProvider);
    // Named before the co_await: GCC 12 destroys a capturing lambda that is a
    // temporary of a co_await expression twice, which released the
    // repository one time too many.
    std::function<QCoro::Task<QStringList>()> fetch = [repository]() -> QCoro::Task<QStringList> {
        co_return co_await repository->fetchPermissions();
    };
    co_await reloadPermissions(*c, std::move(fetch));
}

void AuthController::primeBiometricService()
{
    // The result is dropped on purpose; the read is there to have the kept service ready.
    m_container->read(appLockServiceProvider);
}

namespace {

// Holds the signing-out flag up while a sign-out runs, however it ends.
struct SigningOutScope
{
    explicit SigningOutScope(bool &flag)
        : flag(flag)
    {
        flag = true;
    }
    ~SigningOutScope() { flag = false; }
    // A copy's destructor would lower the flag while the sign-out is still running.
    SigningOutScope(const SigningOutScope &) = delete;
    SigningOutScope &operator=(const SigningOutScope &) = delete;
    bool &flag;
};

}  // namespace

QCoro::Task<> AuthController::signOut()
{
    const auto self = shared_from_this();
    ProviderContainer *c = m_container;
    // Declared after self, so it is destroyed first and its reference into the controller is still
    // valid when the flag goes down. While the flag is up, signOutForServerReason records no
    // forced sign-out.
    const SigningOutScope signingOut(m_signingOut);
    // The desk channel goes first: its unregistration still needs the
    // session's token.
    c->read(sessionServiceHooksProvider)->resetPushService(*c);
    co_await unregisterDeskDevice(*c);
    std::optional<QString> refresh;
    try {
        refresh = co_await c->read(tokenStoreProvider)->readRefreshToken();
    } catch (const TokenReadFailure &) {
        qCInfo(lcAuth).noquote() << "[auth] không đọc được refresh token, đăng xuất trên máy";
    }
    if (refresh && !refresh->isEmpty())
        co_await c->read(authRepositoryProvider)->sendLogout(*refresh);
    co_await clearLocalSession();
}

QCoro::Task<> AuthController::signOutEverywhere()
{
    const auto self = shared_from_this();
    ProviderContainer *c = m_container;
    const SigningOutScope signingOut(m_signingOut);
    c->read(sessionServiceHooksProvider)->resetPushService(*c);
    co_await unregisterDeskDevice(*c);
    try {
        // Unlike signOut, a server failure stops here: the local session is kept and the error
        // goes to the caller, because the other sessions were not confirmed as ended.
        co_await c->read(authRepositoryProvider)->sendLogoutAll();
    } catch (...) {
        // Still signed in: the desk channel comes back.
        registerDeskDeviceQuietly(*c);
        throw;
    }
    co_await clearLocalSession();
}

QCoro::Task<> AuthController::signOutForServerReason()
{
    const auto self = shared_from_this();
    ProviderContainer &c = *m_container;
    // Read before the first wait, so the code belongs to the refusal that led here.
    const std::optional<QString> code = c.read(tokenRefresherProvider)->lastFailureCode();
    auto &reason = c.notifier(lastSignOutReasonProvider);
    // finishAccountDeletion sets its reason before it clears the session, and a refused token
    // arriving meanwhile must not replace it. Otherwise STORE_SUSPENDED is kept as the reason when
    // the status is authenticated, but becomes none while it is still unknown.
    if (reason.state() != std::optional<QString>(accountDeletedReason)) {
        // A token refused while the person is signing out (the session had
        // already ended on the server), or while a session is still being
        // restored (or its restore has given up), is not a forced sign-out
        // of someone signed in: telling them to change their password would
        // be a false alarm.
        if (m_signingOut || c.read(authStatusProvider) != AuthStatus::authenticated)
            reason.set(std::nullopt);
        else if (code && serverSignOutReasons.contains(*code))
            reason.set(code);
        else
            reason.set(std::nullopt);
    }
    // Runs whatever reason was chosen, as the refused tokens are of no more use.
    co_await clearLocalSession();
}

QCoro::Task<> AuthController::changePassword(QString currentPassword, QString newPassword)
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    const ReauthProof held = c->read(changePasswordProofProvider);
    // Chooses between the typed password and a proof held from an earlier step. With neither,
    // method and secret go out as empty strings.
    const std::optional<ChosenReauthProof> proof = pickChangePasswordProof(currentPassword, held);
    const QString proofMethod = proof ? proof->method : QString();
    const QString proofSecret = proof ? proof->secret : QString();
    const std::shared_ptr<AuthRepository> repository = c->read(authRepositoryProvider);
    std::optional<TokenPair> tokens;
    try {
        tokens = co_await repository->changePassword(currentPassword, newPassword, proofMethod, proofSecret);
    } catch (const HttpFailure &failure) {
        const std::optional<QString> code = failure.hasResponse() ? apiErrorCode(failure.json) : std::nullopt;
        // These codes reject the held proof itself, so it is dropped and the next attempt needs a
        // new one. Other failures, such as a lost connection, keep it for a retry.
        if (!alive.expired()
            && (code == u"REAUTH_IDENTITY_MISMATCH" || code == u"REAUTH_TOKEN_INVALID" || code == u"REAUTH_TOKEN_STALE"))
            c->notifier(changePasswordProofProvider).clearReauthProof();
        throw;
    }
    if (alive.expired())
        co_return;
    c->notifier(changePasswordProofProvider).clearReauthProof();
    // A new pair replaces the saved one; without one, the stored tokens stay as they are.
    if (tokens)
        co_await c->read(tokenStoreProvider)->saveTokens(tokens->accessToken, tokens->refreshToken);
    qCInfo(lcAuth).noquote() << "[auth] đã đổi mật khẩu";
}

QCoro::Task<> AuthController::finishAccountDeletion()
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    // Set before the clearing, so it is already in place when the sign-out listeners run. No
    // logout is sent, since the login no longer exists on the server.
    c->notifier(lastSignOutReasonProvider).set(accountDeletedReason);
    primeBiometricService();
    co_await clearLocalSession();
    if (alive.expired())
        co_return;
    c->read(rememberedAccountStoreProvider)->forgetRememberedAccount();
}

QCoro::Task<> AuthController::clearLocalSession()
{
    const auto self = shared_from_this();
    const std::weak_ptr<bool> alive = m_containerAlive;
    ProviderContainer *c = m_container;
    // The only wait in this method. If it throws, nothing below runs and the published session
    // stays; after it, the rest runs without a suspension, so no other coroutine on this thread
    // sees it half cleared.
    co_await c->read(tokenStoreProvider)->clearTokens();
    if (alive.expired())
        co_return;
    const std::shared_ptr<SessionServiceHooks> hooks = c->read(sessionServiceHooksProvider);
    hooks->resetPushService(*c);
    c->notifier(signedInUserProvider).setSignedInUser(std::nullopt);
    hooks->attachCrashReportUser(*c, QString());
    c->notifier(permissionSetProvider).clear();
    c->notifier(termsRequiredProvider).set(false);
    c->notifier(mustChangePasswordProvider).set(false);
    // Told after the user, permissions and flags are reset, so listeners see the signed-out state.
    // The kept cache entries are disposed after that. The sign-out reason is left alone, so what a
    // caller set beforehand survives until the next sign-in.
    notifySignOutListeners(*c);
    cacheRegistryOf(*c)->disposeKeptEntries();
    qCInfo(lcAuth).noquote() << "[auth] đã xoá phiên trên máy";
}

}  // namespace quoven
