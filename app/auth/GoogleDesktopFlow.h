#pragma once

#include "auth/LoopbackListener.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace quoven {

class AuthRepository;
class UrlLauncher;

// Settled when the waiting dialog closes; a run started after it was
// settled ends at once.
class GoogleDesktopCancel final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool isCancelled() const { return m_cancelled; }
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        Q_EMIT cancelled();
    }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// How one run ends before the exchange: the first of the redirect, the
// cancel and the time limit wins; later settles change nothing. The waiting
// run resumes on the next turn of the event loop, so the browser's answer
// is written before the run goes on (and closes the listener).
class GoogleCodeResult final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSettled() const { return m_settled; }
    void settleWithCode(QString code);
    void settleWithFailure(std::exception_ptr failure);

    // The code, or the failure rethrown.
    QString take() const;

    auto operator co_await()
    {
        struct Awaiter
        {
            GoogleCodeResult *result;
            bool await_ready() const noexcept { return result->m_resumed; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { result->m_waiter = handle; }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    void resumeLater();

    bool m_settled = false;
    bool m_resumed = false;
    QString m_code;
    std::exception_ptr m_failure;
    std::coroutine_handle<> m_waiter;
};

struct GoogleDesktopSignInSetup
{
    QString clientId;
    std::shared_ptr<AuthRepository> repository;
    UrlLauncher *launcher = nullptr;
    QUrl authorizationEndpoint;
    std::chrono::milliseconds timeLimit{180'000};
};

// Where the browser is sent to sign in: the build's setting (the stand-in's
// own account page in non-release builds). Tests override it.
extern const Provider<QUrl> googleAuthorizationEndpointProvider;

// The page the browser shows after the redirect (the same for every outcome).
QByteArray googleDesktopDonePage();

// One answer of the listener: the page for GET "/" with the run's state
// (settling the result from code or error unless it is settled already),
// 404 for everything else.
LoopbackAnswer handleLoopbackRequest(const LoopbackRequest &request, const QString &oauthState,
                                     GoogleCodeResult *result);

// The browser sign-in: listener on 127.0.0.1, the account page in the
// browser, the redirect's code exchanged by the server. Answers the id
// token; fails with GoogleDesktopHuy, GoogleDesktopLoi, LoopbackListenFailure
// or the exchange's API error. The listener is closed whatever the end.
QCoro::Task<QString> runGoogleDesktopSignIn(GoogleDesktopSignInSetup setup, std::shared_ptr<GoogleDesktopCancel> cancel);

}  // namespace quoven
