#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace quoven {

// Opens web addresses in the user's browser. Only http and https addresses
// with a host are opened; anything else (file:, javascript:, custom schemes)
// is refused, so outside text can never start a local program or file.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // Answers false when the address was refused or no browser took it. It
    // may take a moment: the desktop's opener is asked and waited for, so
    // that a PC without a browser answers no and the caller can spell the
    // address out instead.
    virtual QCoro::Task<bool> openUrl(const QUrl &url) = 0;

    static bool isAllowed(const QUrl &url);
};

}  // namespace quoven
