/*
 * Sets a shared boolean flag to true if it is not so already, once for direct use and once in a
 * form that survives a failure by retrying from the event loop.
 */
#include "ui/PageSearchFlag.h"

#include "core/state/ProviderContainer.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace quoven {

void turnPageSearchOn(ProviderContainer &container, const StateProvider<bool> *flag)
{
    if (!flag)
        return;
    if (!container.read(*flag))
        container.notifier(*flag).set(true);
}

void turnPageSearchOnAfterPage(ProviderContainer &container, const StateProvider<bool> *flag)
{
    if (!flag)
        return;
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    // Returning true means nothing is left to do, which includes a container that has expired;
    // only an exception asks for the second try. The token is checked on each run because the
    // container may go before the queued one.
    auto turnOn = [c, alive, flag] {
        if (alive.expired())
            return true;
        try {
            if (!c->read(*flag))
                c->notifier(*flag).set(true);
            return true;
        } catch (...) {
            return false;
        }
    };
    if (!turnOn())
        QTimer::singleShot(0, qApp, [turnOn] { turnOn(); });
}

}  // namespace quoven
