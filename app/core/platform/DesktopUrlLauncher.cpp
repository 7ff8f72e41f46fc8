/*
 * Checks an address against the allowed rule and then hands it to a replaceable opener, which on
 * Windows is the shell and elsewhere a child program. The program's opener races three events: the
 * process ending, the process failing to start, and a time limit. Whichever comes first stores the
 * answer in a shared Outcome and finishes the wait on which the coroutine is suspended; later
 * events see the wait finished or gone and leave the answer alone.
 */
#include "core/platform/DesktopUrlLauncher.h"

#include "core/net/OneShotWait.h"
#include "core/platform/PlatformLog.h"
#include "core/time/Clock.h"

#include <QDesktopServices>
#include <QProcess>
#include <QPointer>
#include <memory>

namespace quoven {

namespace {

QCoro::Task<bool> runOpenerProgram(QString program, QUrl url, std::chrono::milliseconds patience)
{
    struct Outcome
    {
        bool opened = false;
        bool stillRunning = false;
    };
    LaterPtr<OneShotWait> wait(new OneShotWait);
    // Held by shared_ptr because the process handlers can run after the coroutine has returned and
    // its locals are gone.
    auto outcome = std::make_shared<Outcome>();
    QPointer<OneShotWait> waitRef(wait.get());
    // Not a child of the wait: an opener that outlives the patience (the
    // browser it runs in front) must not be killed when the wait goes.
    auto *process = new QProcess;
    // An opener that stays in front for hours would otherwise have its output collected in
    // QProcess's buffers, which nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, outcome, waitRef, program](int code, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && code == 0;
                         if (!opened)
                             qCWarning(lcPlatform).noquote()
                                 << "[platform]" << program << "ended with"
                                 << (status == QProcess::NormalExit ? QStringLiteral("code %1").arg(code)
                                                                    : QStringLiteral("a crash"));
                         if (waitRef && !waitRef->isFinished()) {
                             outcome->opened = opened;
                             waitRef->finish();
                         }
                         // Without a parent, the process has to delete itself here or in the
                         // start-failure handler.
                         process->deleteLater();
                     });
    // A program that cannot start emits no finished(), so this handler must end the wait itself.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, outcome, waitRef, program](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;  // a crash also ends in finished()
                         qCWarning(lcPlatform).noquote() << "[platform]" << program << "did not start";
                         if (waitRef && !waitRef->isFinished()) {
                             outcome->opened = false;
                             waitRef->finish();
                         }
                         process->deleteLater();
                     });
    ClockTimer *limit = appClock().createTimer(wait.get());
    limit->setSingleShot(true);
    // With a patience of 5 s, exit code 3 after 1 s answers false, while a program still running
    // at 5 s answers true.
    QObject::connect(limit, &ClockTimer::timeout, wait.get(), [outcome, waitRef] {
        if (waitRef && !waitRef->isFinished()) {
            outcome->opened = true;
            outcome->stillRunning = true;
            waitRef->finish();
        }
    });
    limit->start(patience);
    // The address travels as one argument without a shell, so "&" or ";" in it has no special
    // meaning.
    process->start(program, {url.toString(QUrl::FullyEncoded)});
    co_await *wait;
    if (outcome->stillRunning)
        qCInfo(lcPlatform).noquote() << "[platform]" << program << "still runs; the browser took the address";
    co_return outcome->opened;
}

}  // namespace

DesktopUrlLauncher::Opener programUrlOpener(QString program, std::chrono::milliseconds patience)
{
    return [program, patience](QUrl url) { return runOpenerProgram(program, std::move(url), patience); };
}

DesktopUrlLauncher::DesktopUrlLauncher()
#ifdef Q_OS_WIN
    // The shell's answer is final there: it says no when nothing is
    // associated with the address.
    : DesktopUrlLauncher([](QUrl url) -> QCoro::Task<bool> { co_return QDesktopServices::openUrl(url); })
#else
    : DesktopUrlLauncher(programUrlOpener())
#endif
{
}

DesktopUrlLauncher::DesktopUrlLauncher(Opener opener) : m_opener(std::move(opener)) {}

QCoro::Task<bool> DesktopUrlLauncher::openUrl(const QUrl &url)
{
    if (!isAllowed(url)) {
        // Logs the scheme alone, keeping the rest of the address out of the log.
        qCWarning(lcPlatform).noquote() << "[platform] refused to open an address with scheme"
                                        << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        co_return false;
    }
    // The opener gets its own copy: the caller's address may be gone by the
    // time it resumes.
    co_return co_await m_opener(QUrl(url));
}

}  // namespace quoven
