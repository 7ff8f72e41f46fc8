/*
 * Runs the sign-in page's actions as coroutines between the page's hooks and AuthController. Each
 * one marks the page busy, awaits the controller, then updates the page and the providers. The
 * page or the container may disappear during an await, so both are checked again afterwards:
 * isShown() guards the hooks and the alive token guards the container. A failed Google sign-in
 * ends in the page's error line, while the other two actions tidy up first and rethrow.
 */
#include "auth/SignInActions.h"

#include "core/errors/SignInFailures.h"

#include "auth/AppLockService.h"
#include "auth/AuthController.h"
#include "core/session/AuthLog.h"
#include "core/errors/ErrorTypeName.h"
#include "core/errors/FriendlyError.h"
#include "core/router/RouteGuards.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"

namespace quoven {

QString noAccessMessage(const AppLocalizations &texts)
{
    return pickText(texts,
                    QStringLiteral("Bạn không có quyền truy cập. Ứng dụng này dành cho chủ quán, quản lý và nhân sự; "
                                   "nhân viên khác vui lòng dùng app Nhân viên."),
                    QStringLiteral("You don't have access. This app is for the owner, managers and HR; other staff "
                                   "should use the Staff app."));
}

namespace {

void setBusy(const SignInScreenHooks &screen, bool busy)
{
    // Two conditions, because the page may be gone or may not have supplied this hook; an empty
    // std::function would throw when called.
    if (screen.isShown() && screen.setBusy)
        screen.setBusy(busy);
}

void setError(const SignInScreenHooks &screen, const std::optional<QString> &text)
{
    if (screen.isShown() && screen.setErrorText)
        screen.setErrorText(text);
}

}  // namespace

// The hooks and the token are taken by value so that the coroutine owns them across its
// suspensions. The container is a reference and is therefore guarded by the alive token.
QCoro::Task<> googleSignInAction(ProviderContainer &container, SignInScreenHooks screen, QString idToken)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    // Fetched before the first await, so messages can still be built later without touching the
    // container.
    const AppLocalizations texts = appTextsOf(container);
    if (idToken.isEmpty()) {
        // Nothing to sign in with: said as a failed sign-in, never sent.
        const auto error = std::make_exception_ptr(GoogleDesktopLoi(QStringLiteral("missing_id_token")));
        setError(screen, screen.googleErrorText ? screen.googleErrorText(error) : friendlyError(error, texts));
        co_return;
    }
    setBusy(screen, true);
    setError(screen, std::nullopt);
    try {
        // The local shared pointer keeps the controller alive while the sign-in is suspended.
        const std::shared_ptr<AuthController> controller = c->read(authControllerProvider);
        const SignedInUser user = co_await controller->signInWithGoogle(idToken);
        if (!alive.expired()) {
            // A successful request is not enough: a user who is neither owner nor manager by this
            // test gets the dialog and is not remembered or sent on.
            if (user.isOwnerOrManager()) {
                if (screen.isShown() && screen.rememberAccount)
                    co_await screen.rememberAccount(user);
                // Remembering the account may have suspended too, so page and container are
                // checked once more before the permissions are read for the home route.
                if (screen.isShown() && screen.goTo && !alive.expired())
                    screen.goTo(homeRouteFor(user.role, c->read(permissionSetProvider)));
            } else if (screen.isShown() && screen.showNoAccess) {
                screen.showNoAccess(noAccessMessage(texts));
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCInfo(lcAuth).noquote() << "[auth] đăng nhập Google không thành: " + errorTypeName(error);
        if (screen.isShown())
            setError(screen, screen.googleErrorText ? screen.googleErrorText(error) : friendlyError(error, texts));
    }
    setBusy(screen, false);
}

QCoro::Task<> useAnotherAccountAction(ProviderContainer &container, SignInScreenHooks screen)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    setBusy(screen, true);
    // The failure is held rather than thrown at once, so the page is reset first.
    std::exception_ptr failure;
    try {
        co_await c->read(authControllerProvider)->useAnotherAccount(screen.forgetRememberedAccount);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!screen.isShown() || alive.expired())
        co_return;
    // Signing out may change what biometrics can offer, so both answers are dropped and worked out
    // again on next use.
    c->invalidate(biometricUnlockAvailableProvider);
    c->invalidate(biometricSignInAvailableProvider);
    setBusy(screen, false);
    if (screen.clearRememberedAccount)
        screen.clearRememberedAccount();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> biometricUnlockAction(ProviderContainer &container, SignInScreenHooks screen)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    setBusy(screen, true);
    bool unlocked = false;
    std::exception_ptr failure;
    try {
        unlocked = co_await c->read(authControllerProvider)->unlockApp();
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers both a false result and an exception, since unlocked stays false when the await
    // throws.
    if (!alive.expired() && !unlocked)
        c->invalidate(biometricUnlockAvailableProvider);
    setBusy(screen, false);
    if (failure)
        std::rethrow_exception(failure);
    co_return unlocked;
}

}  // namespace quoven
