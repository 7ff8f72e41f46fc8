/*
 * Runs Google sign-in through the system browser and gives back an id token.
 * runGoogleDesktopSignIn opens a loopback listener, sends the browser to Google and waits on a
 * GoogleCodeResult. The redirect, a cancel or the time limit settles that result, and whichever
 * comes first wins. A code is then redeemed through the repository, and the listener is closed on
 * success and failure alike.
 */
#include "auth/GoogleDesktopFlow.h"

#include "auth/AuthRepository.h"
#include "auth/GoogleDesktopFailures.h"
#include "auth/GoogleDesktopPkce.h"
#include "core/net/OneShotWait.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/AuthLog.h"
#include "core/time/Clock.h"

#include <QMetaObject>

namespace quoven {

const Provider<QUrl> googleAuthorizationEndpointProvider(
    "googleAuthorizationEndpoint", [](Ref &) { return googleAuthorizationEndpoint(); }, ProviderLifetime::keepAlive);

void GoogleCodeResult::settleWithCode(QString code)
{
    // The first outcome stands: a timeout or cancel that arrives after the code changes nothing.
    if (m_settled)
        return;
    m_settled = true;
    m_code = std::move(code);
    resumeLater();
}

void GoogleCodeResult::settleWithFailure(std::exception_ptr failure)
{
    if (m_settled)
        return;
    m_settled = true;
    m_failure = std::move(failure);
    resumeLater();
}

QString GoogleCodeResult::take() const
{
    // Rethrows a settled failure inside the waiting run. Call it only once the result is settled,
    // otherwise it returns an empty code.
    if (m_failure)
        std::rethrow_exception(m_failure);
    return m_code;
}

void GoogleCodeResult::resumeLater()
{
    // Queued, so the run continues from the event loop and not inside the loopback handler, which
    // can first return its page. The waiter is moved out before resuming, so it is resumed once at
    // most. Qt drops the queued call if this object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resumed = true;
            if (auto waiter = std::exchange(m_waiter, {}))
                waiter.resume();
        },
        Qt::QueuedConnection);
}

QByteArray googleDesktopDonePage()
{
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Quoven</title></head>"
                          "<body style=\"font-family:sans-serif;text-align:center;padding-top:15vh\">"
                          "<h2>Xong — quay lại Quoven</h2><p>Done — you can return to Quoven.</p></body></html>")
        .toUtf8();
}

LoopbackAnswer handleLoopbackRequest(const LoopbackRequest &request, const QString &oauthState,
                                     GoogleCodeResult *result)
{
    // Only the redirect of this run counts: a page icon, a stray visit or
    // another program guessing the port gets nothing.
    if (request.method != u"GET" || request.path != u"/" || !request.hasQueryItem(QStringLiteral("state"))
        || request.queryValue(QStringLiteral("state")) != oauthState) {
        return LoopbackAnswer{};
    }
    const LoopbackAnswer page{200, QByteArrayLiteral("text/html; charset=utf-8"), googleDesktopDonePage()};
    // Reloading the page, or a redirect after the run ended, still shows the closing text but has
    // no effect.
    if (!result || result->isSettled())
        return page;
    // An error item takes precedence over any code. Neither error nor code gives missing_code.
    if (!request.hasQueryItem(QStringLiteral("error"))) {
        const QString code = request.queryValue(QStringLiteral("code"));
        if (!code.isEmpty())
            result->settleWithCode(code);
        else
            result->settleWithFailure(std::make_exception_ptr(GoogleDesktopLoi(QStringLiteral("missing_code"))));
        return page;
    }
    const QString error = request.queryValue(QStringLiteral("error"));
    // Refusing consent counts as a cancel; another value, such as server_error, becomes a failure
    // carrying that text.
    if (error == u"access_denied")
        result->settleWithFailure(std::make_exception_ptr(GoogleDesktopHuy(LyDoHuyGoogleDesktop::tuChoi)));
    else
        result->settleWithFailure(std::make_exception_ptr(GoogleDesktopLoi(error)));
    return page;
}

QCoro::Task<QString> runGoogleDesktopSignIn(GoogleDesktopSignInSetup setup, std::shared_ptr<GoogleDesktopCancel> cancel)
{
    // Stays in this run: the browser gets only the challenge derived from it, and the exchange
    // later presents the verifier itself.
    const QString codeVerifier = makeCodeVerifier();
    const QString oauthState = makeOAuthState();

    LaterPtr<LoopbackListener> listener(LoopbackListener::create());
    if (!listener) {
        qCWarning(lcAuth).noquote() << "[auth] không nạp được mã mạng cho cổng nhận kết quả Google";
        throw LoopbackListenFailure(QStringLiteral("the network code could not be loaded"));
    }
    if (!listener->listen()) {
        qCWarning(lcAuth).noquote() << "[auth] không mở được cổng nhận kết quả Google: " + listener->errorText();
        throw LoopbackListenFailure(listener->errorText());
    }
    // Held by the run; a failure settled into it is only read when the run
    // waits, so an unread one is simply dropped with it.
    LaterPtr<GoogleCodeResult> result(new GoogleCodeResult);
    // Needs the open listener's port, hence listening comes first. The same text goes into the
    // authorization request and the exchange, because OAuth requires the two to match.
    const QString redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(listener->port());
    // A weak pointer, so a handler called after the result is gone finds null.
    QPointer<GoogleCodeResult> resultRef(result.get());
    listener->setHandler([oauthState, resultRef](const LoopbackRequest &request) {
        return handleLoopbackRequest(request, oauthState, resultRef.data());
    });
    const auto cancelled = [resultRef] {
        if (resultRef)
            resultRef->settleWithFailure(std::make_exception_ptr(GoogleDesktopHuy(LyDoHuyGoogleDesktop::nguoiDungHuy)));
    };
    if (cancel) {
        // Connected before the check below, so a cancel made before this run started is noticed as
        // well.
        QObject::connect(cancel.get(), &GoogleDesktopCancel::cancelled, result.get(), cancelled);
        if (cancel->isCancelled())
            cancelled();
    }

    try {
        GoogleAuthorizationRequest authorization;
        authorization.clientId = setup.clientId;
        authorization.redirectUri = redirectUri;
        authorization.codeChallenge = codeChallengeFor(codeVerifier);
        authorization.state = oauthState;
        const QUrl url = googleAuthorizationUrl(setup.authorizationEndpoint, authorization);
        // A missing launcher and a browser that did not open give the same failure.
        if (!setup.launcher || !co_await setup.launcher->openUrl(url))
            throw GoogleDesktopLoi(QStringLiteral("browser"));
        qCInfo(lcAuth).noquote() << "[auth] đã mở trình duyệt để đăng nhập Google";

        ClockTimer *limit = appClock().createTimer(result.get());
        limit->setSingleShot(true);
        QObject::connect(limit, &ClockTimer::timeout, result.get(), [resultRef] {
            if (resultRef)
                resultRef->settleWithFailure(std::make_exception_ptr(GoogleDesktopHuy(LyDoHuyGoogleDesktop::hetHan)));
        });
        // Started only after the browser opened, so opening it does not use up the person's time.
        limit->start(setup.timeLimit);

        co_await *result;
        // Throws for a cancel, refusal or timeout, which skips the exchange and goes to the catch
        // block.
        const QString code = result->take();
        limit->stop();

        const QString idToken =
            co_await setup.repository->exchangeGoogleDesktopCode(code, codeVerifier, redirectUri);
        listener->close();
        co_return idToken;
    } catch (...) {
        // Frees the port on every failure after the listener opened, then passes the original
        // exception on.
        listener->close();
        throw;
    }
}

}  // namespace quoven
