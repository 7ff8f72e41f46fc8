#include "core/net/HttpWire.h"

#include "core/net/OneShotWait.h"
#include "core/platform/ProgramModule.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace quoven {

namespace {

HttpWireSend &provided()
{
    static HttpWireSend send = nullptr;
    return send;
}

using Forget = void (*)();
Forget &forgetter()
{
    static Forget forget = nullptr;
    return forget;
}

struct Hold
{
    bool held = false;
    QList<QPointer<OneShotWait>> waiting;
};

Hold &hold()
{
    static Hold state;
    return state;
}

}  // namespace

void provideHttpWire(HttpWireSend send, void (*forgetChoices)())
{
    provided() = send;
    forgetter() = forgetChoices;
}

HttpWireSend providedHttpWire()
{
    return provided();
}

void forgetConnectionChoices()
{
    if (forgetter())
        forgetter()();
}

bool loadNetworkCode()
{
    // The library carries the code and has provided it already.
    if (!provided())
        loadProgramModule(QStringLiteral("quoven_network"));
    return provided() != nullptr;
}

QCoro::Task<HttpWireSend> httpWire()
{
    if (!provided() && hold().held) {
        LaterPtr<OneShotWait> released(new OneShotWait);
        hold().waiting.append(released.get());
        co_await *released;
    }
    loadNetworkCode();
    co_return provided();
}

void holdNetworkCode()
{
    if (!provided())
        hold().held = true;
}

void releaseNetworkCode()
{
    Hold &state = hold();
    if (!state.held)
        return;
    state.held = false;
    if (state.waiting.isEmpty() || !QCoreApplication::instance())
        return;
    // The waiters resume, and the code loads, on the loop's next turn: what
    // was queued before (the rest of a frame's work) goes first.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Each waiter resumes at once and sends: take the list first.
        const QList<QPointer<OneShotWait>> waiting = std::exchange(hold().waiting, {});
        for (const QPointer<OneShotWait> &wait : waiting) {
            if (wait)
                wait->finish();
        }
    });
}

}  // namespace quoven
