#pragma once

#include "core/platform/UrlLauncher.h"

#include <QString>
#include <chrono>
#include <functional>

namespace quoven {

// Opens allowed addresses with the system's own means: the shell's
// association on Windows, the desktop's opener program (xdg-open)
// elsewhere. The opener can be replaced so tests check the rule without
// starting a browser.
class DesktopUrlLauncher final : public UrlLauncher
{
public:
    using Opener = std::function<QCoro::Task<bool>(QUrl url)>;

    DesktopUrlLauncher();
    explicit DesktopUrlLauncher(Opener opener);

    QCoro::Task<bool> openUrl(const QUrl &url) override;

private:
    Opener m_opener;
};

// Runs `program` (looked up on PATH) with the address and answers once it
// ended: yes on exit code 0, no on any other code, a crash or a program that
// does not start. An opener still running after `patience` (app clock) is
// taken as a browser that took the address and stays in front (a plain
// xdg-open runs the browser until it closes); it goes on running, unwaited.
DesktopUrlLauncher::Opener programUrlOpener(QString program = QStringLiteral("xdg-open"),
                                            std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace quoven
