#pragma once

#include "core/platform/UrlLauncher.h"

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
        co_return browserAnswers;
    }

    bool browserAnswers = true;  // false: no browser took the address
    QList<QUrl> requested;
    QList<QUrl> opened;
};

}  // namespace quoven::test
