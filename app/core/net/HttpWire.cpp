#include "core/net/HttpWire.h"

#include "core/net/OneShotWait.h"
#include "core/platform/ProgramModule.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace quoven {

namespace {

constinit ModuleSlot<HttpWireSend> wire("quoven_network");
using ForgetChoices = void (*)();
constinit ForgetChoices forgetter = nullptr;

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
    wire.fill(send);
    forgetter = forgetChoices;
}

HttpWireSend providedHttpWire()
{
    return wire.filled();
}

void forgetConnectionChoices()
{
    if (forgetter)
        forgetter();
}

bool loadNetworkCode()
{
    return wire.get() != nullptr;
}

QCoro::Task<HttpWireSend> httpWire()
{
    if (!wire.filled() && hold().held) {
        LaterPtr<OneShotWait> released(new OneShotWait);
        hold().waiting.append(released.get());
        co_await *released;
    }
    co_return wire.get();
}

void holdNetworkCode()
{
    if (!wire.filled())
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
