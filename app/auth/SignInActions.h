#pragma once

#include "core/session/SignedInUser.h"
#include "core/state/ProviderContainer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace quoven {

class AppLocalizations;

// What the sign-in actions need of the sign-in page, without knowing its
// widgets. The page fills in what it has; every hook is optional. Nothing is
// called once `screen` is gone (the page was closed meanwhile).
struct SignInScreenHooks
{
    QPointer<QObject> screen;
    std::function<void(bool busy)> setBusy;
    // none clears the error line (the page also clears the sign-out reason
    // and the throttle notice with it).
    std::function<void(const std::optional<QString> &text)> setErrorText;
    // The page's sentence for a failed Google sign-in.
    std::function<QString(std::exception_ptr error)> googleErrorText;
    // The failure dialog for a role that may not use the app.
    std::function<void(const QString &message)> showNoAccess;
    // The remembered-account step after a sign-in.
    std::function<QCoro::Task<>(const SignedInUser &user)> rememberAccount;
    std::function<QCoro::Task<>()> forgetRememberedAccount;
    // Hides the remembered greeting and empties the e-mail and password.
    std::function<void()> clearRememberedAccount;
    std::function<void(const QString &route)> goTo;

    bool isShown() const { return !screen.isNull(); }
};

// "Bạn không có quyền truy cập…" / "You don't have access…".
QString noAccessMessage(const AppLocalizations &texts);
// The Google button delivered an id token (an empty one is refused as a
// failed sign-in without a request). Never fails: every failure ends in the
// page's error line.
QCoro::Task<> googleSignInAction(ProviderContainer &container, SignInScreenHooks screen, QString idToken);

// "Use another account": signs a stored session out, forgets the remembered
// account and resets the page. The page is reset also when that fails; the
// failure is then passed on.
QCoro::Task<> useAnotherAccountAction(ProviderContainer &container, SignInScreenHooks screen);

// "Unlock with fingerprint or face". True when a session was restored;
// otherwise the unlock button's availability is asked again.
QCoro::Task<bool> biometricUnlockAction(ProviderContainer &container, SignInScreenHooks screen);

}  // namespace quoven
