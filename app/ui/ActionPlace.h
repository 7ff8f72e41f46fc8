#pragma once

#include "core/state/ProviderContainer.h"
#include "ui/OutcomeHost.h"

#include <QPointer>
#include <memory>

namespace quoven {

// Where an action a page started reports: the page while it is there, the
// window holding it for the outcome (see OutcomeHost), and the container
// while it lives. The action holds this and ids, never the pressed row: a
// reload may rebuild the list while its dialog is open.
template<class Page>
struct ActionPlace
{
    QPointer<Page> page;
    OutcomeHost host;
    ProviderContainer *container = nullptr;
    std::weak_ptr<bool> alive;

    ActionPlace(Page *from, ProviderContainer &c)
        : page(from)
        , host(from)
        , container(&c)
        , alive(c.aliveToken())
    {
    }
    // The page and the container are both still there.
    bool pageThere() const { return page && !alive.expired(); }
};

}  // namespace quoven
