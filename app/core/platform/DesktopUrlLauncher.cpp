#include "core/platform/DesktopUrlLauncher.h"

#include "core/platform/PlatformLog.h"

#include <QDesktopServices>

namespace quoven {

DesktopUrlLauncher::DesktopUrlLauncher()
    : DesktopUrlLauncher([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

DesktopUrlLauncher::DesktopUrlLauncher(Opener opener) : m_opener(std::move(opener)) {}

bool DesktopUrlLauncher::openUrl(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcPlatform).noquote() << "[platform] refused to open an address with scheme"
                                        << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme());
        return false;
    }
    return m_opener(url);
}

}  // namespace quoven
