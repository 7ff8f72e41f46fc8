#pragma once

#include <QUrl>

namespace quoven {

// Opens web addresses in the user's browser. Only http and https addresses
// with a host are opened; anything else (file:, javascript:, custom schemes)
// is refused, so outside text can never start a local program or file.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // Answers false when the address was refused or no browser took it.
    virtual bool openUrl(const QUrl &url) = 0;

    static bool isAllowed(const QUrl &url);
};

}  // namespace quoven
