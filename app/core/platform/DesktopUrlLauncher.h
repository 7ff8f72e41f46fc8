#pragma once

#include "core/platform/UrlLauncher.h"

#include <functional>

namespace quoven {

// Opens allowed addresses through QDesktopServices. The opener can be
// replaced so tests check the rule without starting a browser.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    DesktopUrlLauncher();
    explicit DesktopUrlLauncher(Opener opener);

    bool openUrl(const QUrl &url) override;

private:
    Opener m_opener;
};

}  // namespace quoven
