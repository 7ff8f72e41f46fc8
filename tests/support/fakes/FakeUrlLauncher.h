#pragma once

#include "core/platform/UrlLauncher.h"
#include "support/fakes/FakeDialogHold.h"

#include <QList>

namespace quoven::test {

// Keeps the real launcher's rule (http and https only) and records every
// address asked for and every address it would have opened.
class FakeUrlLauncher final : public UrlLauncher
{
public:
    QCoro::Task<bool> openUrl(const QUrl &url) override
    {
        requested.append(url);
        if (!isAllowed(url))
            co_return false;
        opened.append(url);
        co_await answer.wait();
        co_return browserAnswers;
    }

    bool browserAnswers = true;  // false: no browser took the address
    // Held, an address asked for gets no answer until released: what the
    // app does while the desktop's opener is still answering.
    FakeDialogHold answer;
    QList<QUrl> requested;
    QList<QUrl> opened;
};

}  // namespace quoven::test
