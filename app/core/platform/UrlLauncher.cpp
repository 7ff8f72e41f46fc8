/*
 * Decides whether an address may be opened, comparing its scheme without regard to letter case.
 */
#include "core/platform/UrlLauncher.h"

namespace quoven {

bool UrlLauncher::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

}  // namespace quoven
